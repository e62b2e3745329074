#pragma once
// What the lion's, the bear's and the crocodile's fighting keeps apart: whether a danger behind the
// animal is struck, the bear's extension-panel countdown, and the rage boost. The three stand side
// by side so that a difference is seen at once.
#include <string_view>

#include "player/player_controller_traits.h"

struct CombatTraits {
    bool facingTest;            // a danger blow needs the danger in front of the animal
    bool resetsExtensionPanel;  // every swing and blow restarts the game manager's extension-panel countdown
    bool rageButton;            // rage is bought with a rewarded ad (the crocodile's comes from its card)
    float rageScale;            // added to the body scale while raging
    float rageHealth;           // added to the maximum health
    int rageDamage;             // added to the damage
    // Where the damage-number window goes when the raging damage exceeds 250: to this first entry,
    // or (negative) it stays. At 250 or less it moves one window (four entries) on.
    int rageTopWindow;
    int ragingTime;  // seconds
};

inline constexpr CombatTraits kLionCombat{true, false, true, 0.195f, 180, 75, 36, 25};
inline constexpr CombatTraits kBearCombat{true, true, true, 0.075f, 120, 50, -1, 25};
inline constexpr CombatTraits kCrocCombat{false, false, false, 0.195f, 180, 75, 36, 10};

inline const CombatTraits& CombatTraitsOf(const PlayerTraits& player) {
    const std::string_view animal = player.animal;
    if (animal == "Bear") return kBearCombat;
    if (animal == "Croc") return kCrocCombat;
    return kLionCombat;
}
