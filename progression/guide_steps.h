#pragma once
// The first-run guides' steps: a scene holds the lion's guide, the crocodile's full guide, the small
// arrow of the crocodile and bear scenes, or none, and each answers the steps it has. Each step's
// name is written here once, for the guides' name tables and every caller by name; the other
// classes ask for theirs through GuideSteps.
#include "platform/object.h"

inline constexpr const char* kEnableStepText = "EnableStepText";              // with the text's index
inline constexpr const char* kArrowModelActivation = "ArrowModelActivation";  // with on or off
inline constexpr const char* kTutorialIsDone = "TutorialIsDone";
inline constexpr const char* kShowCloseHandTut = "ShowCloseHandTut";
inline constexpr const char* kHideHavenArrow = "HideHavenArrow";  // lion
inline constexpr const char* kSetTheMeat = "SetTheMeat";          // with the meat lying on the ground

inline constexpr const char* kTargetIsPrey = "TargetIsPrey";
inline constexpr const char* kTargetIsUpgradeStone = "TargetIsUpgradeStone";
inline constexpr const char* kTargetIsUpgradeZone = "TargetIsUpgradeZone";
inline constexpr const char* kTargetIsMother = "TargetIsMother";
inline constexpr const char* kTargetIsMotherInFollowing = "TargetIsMotherInFollowing";
inline constexpr const char* kTargetIsBreedPlace = "TargetIsBreedPlace";
inline constexpr const char* kTargetIsMeatPlace = "TargetIsMeatPlace";
inline constexpr const char* kTargetIsMeatPlaceAgain = "TargetIsMeatPlaceAgain";
inline constexpr const char* kTargetIsShrine = "TargetIsShrine";                    // the first cub has grown
inline constexpr const char* kTargetIsLake = "TargetIsLake";                        // lion
inline constexpr const char* kTargetIsFirstDanger = "TargetIsFirstDanger";          // lion
inline constexpr const char* kTargetIsMeat = "TargetIsMeat";                        // lion
inline constexpr const char* kTargetIsZebras = "TargetIsZebras";                    // lion
inline constexpr const char* kTargetIsDeers = "TargetIsDeers";                      // crocodile
inline constexpr const char* kTargetIsHavenInMissions = "TargetIsHavenInMissions";  // crocodile

// The steps the camera director, the mate, the player, the cubs, the upgrade stone and the game
// managers ask of whichever guide their scene data holds; a guide without a step does nothing for it.
class GuideSteps {
public:
    virtual ~GuideSteps() = default;
    virtual void ArrowModelActivation(bool /*on*/) {}
    virtual void EnableStepText(int /*n*/) {}
    virtual void HideHavenArrow() {}
    virtual void TargetIsFirstDanger() {}
    virtual void TargetIsMother() {}
    virtual void TargetIsMotherInFollowing() {}
    virtual void TargetIsBreedPlace() {}
    virtual void TargetIsMeatPlace() {}
    virtual void TargetIsUpgradeZone() {}
    virtual void TargetIsShrine() {}
    virtual void TargetIsZebras() {}  // lion
    virtual void TargetIsDeers() {}   // crocodile
};

// The guide behind a scene reference that may hold one, or nothing.
inline GuideSteps* GuideStepsOf(plat::Component* c) { return dynamic_cast<GuideSteps*>(c); }
