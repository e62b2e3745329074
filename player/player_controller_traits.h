#pragma once
// What the lion's, the bear's and the crocodile's player controllers keep apart: save-key suffix,
// first-run scale, speeds, turn rate, level caps and which run effects they drive.

struct PlayerTraits {
    const char* animal;
    const char* keySuffix;  // appended to every save key
    float firstRunScale;
    float maxSpeed;             // top speed at full deflection, speed level 1
    float upgradeSpeedAmount;   // added per speed level above 1
    float rotateToTargetSpeed;  // heading blend rate
    int maxSpeedLevel;          // the speed label reads "Lvl. Max" from this level on
    double thirdDelay;          // the third reusable wait, seconds
    // Dust, wind and the four foot trails follow walking and running; running drains energy.
    bool runEffects;
    // The spine bender on the player object is driven by steering and body contacts.
    bool drivesSpine;
};

inline constexpr PlayerTraits kLionPlayer{"Lion", "", 1.0f, 5.3f, 0.25f, 5, 10, 0.5, true, true};
inline constexpr PlayerTraits kBearPlayer{"Bear", "Bear", 1.45f, 6.5f, 0.4f, 5, 5, 0.5, true, false};
inline constexpr PlayerTraits kCrocPlayer{"Croc", "Croc", 1.45f, 6.1f, 0.25f, 4, 10, 0.8, false, false};
