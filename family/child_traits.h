#pragma once
// What the lion's, the bear's and the crocodile's cubs keep apart, side by side.
#include <array>

#include "progression/guide_steps.h"

struct ChildTraits {
    const char* scene;
    // The tag of the meat each kind eats from (kinds 1 to 3).
    std::array<const char*, 3> meatTags;
    // The kind roll draws from 1 up to, not including, the extension level + 2, at most this
    // (0: no cap).
    int kindBoundCap;
    // The newborn runs to the after-birth point first, and opens the den's meat place on arrival.
    bool afterBirthLeg;
    // The mission the newborn's arrival advances outside the tutorial (0: none).
    int arrivalMission;
    // The guide's step at the eldest cub's second piece, and the key that marks it done (null: none).
    void (GuideSteps::*secondPieceStep)();
    const char* childTutKey;
    // The step comes only during the tutorial.
    bool secondPieceStepInTutorialOnly;
};

inline constexpr ChildTraits kLionChild{
    .scene = "Lion",
    .meatTags = {"ZebraMeat", "OstrichMeat", "BuffaloMeat"},
    .kindBoundCap = 4,
    .afterBirthLeg = true,
    .arrivalMission = 11,
    .secondPieceStep = &GuideSteps::TargetIsZebras,
    .childTutKey = "ChildTutIsDone",
    .secondPieceStepInTutorialOnly = false,
};

inline constexpr ChildTraits kBearChild{
    .scene = "Bear",
    .meatTags = {"MeatType1", "MeatType2", "MeatType3"},
    .kindBoundCap = 0,
    .afterBirthLeg = true,
    .arrivalMission = 0,
    .secondPieceStep = nullptr,
    .childTutKey = nullptr,
    .secondPieceStepInTutorialOnly = false,
};

inline constexpr ChildTraits kCrocChild{
    .scene = "Croc",
    .meatTags = {"ZebraMeat", "OstrichMeat", "BuffaloMeat"},
    .kindBoundCap = 0,
    .afterBirthLeg = false,
    .arrivalMission = 0,
    .secondPieceStep = &GuideSteps::TargetIsDeers,
    .childTutKey = "ChildTutIsDoneCroc",
    .secondPieceStepInTutorialOnly = true,
};
