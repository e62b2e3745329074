#pragma once
// What the lion's, the bear's and the crocodile's vitals and growth keep apart: energy drain and
// refill, death and revive details, the strength step, how health and energy maxima grow and which
// mission steps an upgrade advances. The three stand side by side so that a difference is seen at once.

// The missions (counted from 1) advanced when a stat reaches level 2 and level 3 (0: none).
struct LevelHooks {
    int atLevel2;
    int atLevel3;
};

struct VitalsTraits {
    // Energy.
    float cunsumingEnergySpeed;  // drain in energy points per second
    float gettingEnergySpeed;    // refill in bar fractions per second
    bool drainsOnLand;           // drains every physics step out of the water, moving or not
    bool offerDuringTutorial;    // the full-energy offer shows with the low-energy panel in the tutorial
    // Death and revive.
    bool deathEndsFight;        // dying clears isFighting
    bool liftsOutOfWater;       // a revive below height 0 lifts the animal to height 1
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
    .cunsumingEnergySpeed = 1.5f,
    .gettingEnergySpeed = 0.2f,
    .drainsOnLand = false,
    .offerDuringTutorial = false,
    .deathEndsFight = true,
    .liftsOutOfWater = true,
    .colliderOffAfterDead = false,
    .strengthScaleStep = 0.035f,
    .strengthDamageStep = 25,
    .maximaFromTable = true,
    .maximumStep = 0,
    .healthHooks = {.atLevel2 = 7, .atLevel3 = 15},
    .upgradesRaiseMilestoneLine = false,
    .strengthMovesReceiver = false,
};

inline constexpr VitalsTraits kBearVitals{
    .cunsumingEnergySpeed = 1.8f,
    .gettingEnergySpeed = 0.2f,
    .drainsOnLand = false,
    .offerDuringTutorial = true,
    .deathEndsFight = false,
    .liftsOutOfWater = false,
    .colliderOffAfterDead = false,
    .strengthScaleStep = 0.075f,
    .strengthDamageStep = 50,
    .maximaFromTable = false,
    .maximumStep = 120,
    .healthHooks = {.atLevel2 = 0, .atLevel3 = 0},
    .upgradesRaiseMilestoneLine = true,
    .strengthMovesReceiver = false,
};

inline constexpr VitalsTraits kCrocVitals{
    .cunsumingEnergySpeed = 1.8f,
    .gettingEnergySpeed = 0.2f,
    .drainsOnLand = true,
    .offerDuringTutorial = true,
    .deathEndsFight = false,
    .liftsOutOfWater = false,
    .colliderOffAfterDead = true,
    .strengthScaleStep = 0.045f,
    .strengthDamageStep = 25,
    .maximaFromTable = true,
    .maximumStep = 0,
    .healthHooks = {.atLevel2 = 7, .atLevel3 = 18},
    .upgradesRaiseMilestoneLine = false,
    .strengthMovesReceiver = true,
};
