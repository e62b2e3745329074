#pragma once
// What the lion's, the bear's and the crocodile's vitals and growth keep apart: energy drain and
// refill, death and revive details, the strength step, how health and energy maxima grow and which
// mission steps an upgrade advances. The three stand side by side so that a difference is seen at once.
#include <string_view>

#include "player/player_controller_traits.h"

// Mission steps advanced when a stat reaches level 2 and level 3 (null: none).
struct LevelHooks {
    const char* atLevel2;
    const char* atLevel3;
};

struct VitalsTraits {
    // Energy.
    float cunsumingEnergySpeed;  // drain in energy points per second
    float gettingEnergySpeed;    // refill in bar fractions per second
    bool drainsOnLand;           // drains every physics step out of the water, moving or not
    bool offerDuringTutorial;    // the full-energy offer shows with the low-energy panel in the tutorial
    // Death and revive.
    bool deathEndsFight;  // dying clears isFighting
    bool liftsOutOfWater;  // a revive below height 0 lifts the animal to height 1
    bool colliderOffAfterDead;  // dying sets "Dead" before the body's collider goes off
    // Growth.
    float strengthScaleStep;  // body scale added per strength level
    int strengthDamageStep;   // damage added per strength level
    // Health and energy maxima: the table of maxima per level, or a fixed step per level up to a cap.
    bool maximaFromTable;
    float maximumStep;
    LevelHooks healthHooks;
    // The milestone bar's line rises with every health and strength upgrade.
    bool upgradesRaiseMilestoneLine;
    // A strength upgrade moves the hit receiver's height test.
    bool strengthMovesReceiver;
};

inline constexpr VitalsTraits kLionVitals{
    1.5f, 0.2f, false, false,
    true, true, false,
    0.035f, 25,
    true, 0, {"ProgressInTask7", "ProgressInTask15"},
    false, false,
};

inline constexpr VitalsTraits kBearVitals{
    1.8f, 0.2f, false, true,
    false, false, false,
    0.075f, 50,
    false, 120, {nullptr, nullptr},
    true, false,
};

inline constexpr VitalsTraits kCrocVitals{
    1.8f, 0.2f, true, true,
    false, false, true,
    0.045f, 25,
    true, 0, {"ProgressInTask7", "ProgressInTask18"},
    false, true,
};

inline const VitalsTraits& VitalsTraitsOf(const PlayerTraits& player) {
    const std::string_view animal = player.animal;
    if (animal == "Bear") return kBearVitals;
    if (animal == "Croc") return kCrocVitals;
    return kLionVitals;
}
