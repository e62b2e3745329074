#pragma once
// What the lion's, the bear's and the crocodile's player controllers keep apart: first-run scale,
// speeds, turn rate, level caps and which run effects they drive.

struct PlayerTraits {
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
    // Meat on the ground is left alone while the body sensor eats (or since a death, until the next
    // meal), and picking it up during the first-run tutorial sends the guide to the den.
    bool groundMeatWaitsForMeal;
    bool groundMeatGuideStep;
    // The breeding walk: the first-run guide goes off during the tutorial; the walk holds the roaming
    // dangers off (growingChild); how near the hide place the animals stop; an egg instead of a cub.
    bool breedingGuideOff;
    bool growingChildOnWalk;
    float hidePlaceArrival;
    bool laysEgg;
};

inline constexpr PlayerTraits kLionPlayer{
    .firstRunScale = 1.0f,
    .maxSpeed = 5.3f,
    .upgradeSpeedAmount = 0.25f,
    .rotateToTargetSpeed = 5,
    .maxSpeedLevel = 10,
    .thirdDelay = 0.5,
    .runEffects = true,
    .drivesSpine = true,
    .groundMeatWaitsForMeal = true,
    .groundMeatGuideStep = true,
    .breedingGuideOff = true,
    .growingChildOnWalk = true,
    .hidePlaceArrival = 1,
    .laysEgg = false,
};

inline constexpr PlayerTraits kBearPlayer{
    .firstRunScale = 1.45f,
    .maxSpeed = 6.5f,
    .upgradeSpeedAmount = 0.4f,
    .rotateToTargetSpeed = 5,
    .maxSpeedLevel = 5,
    .thirdDelay = 0.5,
    .runEffects = true,
    .drivesSpine = false,
    .groundMeatWaitsForMeal = false,
    .groundMeatGuideStep = false,
    .breedingGuideOff = false,
    .growingChildOnWalk = false,
    .hidePlaceArrival = 1,
    .laysEgg = false,
};

inline constexpr PlayerTraits kCrocPlayer{
    .firstRunScale = 1.45f,
    .maxSpeed = 6.1f,
    .upgradeSpeedAmount = 0.25f,
    .rotateToTargetSpeed = 4,
    .maxSpeedLevel = 10,
    .thirdDelay = 0.8,
    .runEffects = false,
    .drivesSpine = false,
    .groundMeatWaitsForMeal = false,
    .groundMeatGuideStep = false,
    .breedingGuideOff = true,
    .growingChildOnWalk = false,
    .hidePlaceArrival = 2,
    .laysEgg = true,
};
