#pragma once
// What the lion's, the bear's and the crocodile's fighting keeps apart: whether a danger behind the
// animal is struck, the bear's extension-panel countdown, and the rage boost. The three stand side
// by side so that a difference is seen at once.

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

inline constexpr CombatTraits kLionCombat{
    .facingTest = true,
    .resetsExtensionPanel = false,
    .rageButton = true,
    .rageScale = 0.195f,
    .rageHealth = 180,
    .rageDamage = 75,
    .rageTopWindow = 36,
    .ragingTime = 25,
};
inline constexpr CombatTraits kBearCombat{
    .facingTest = true,
    .resetsExtensionPanel = true,
    .rageButton = true,
    .rageScale = 0.075f,
    .rageHealth = 120,
    .rageDamage = 50,
    .rageTopWindow = -1,
    .ragingTime = 25,
};
inline constexpr CombatTraits kCrocCombat{
    .facingTest = false,
    .resetsExtensionPanel = false,
    .rageButton = false,
    .rageScale = 0.195f,
    .rageHealth = 180,
    .rageDamage = 75,
    .rageTopWindow = 36,
    .ragingTime = 10,
};
