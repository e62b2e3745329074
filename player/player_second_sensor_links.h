#pragma once
// What the body sensor reads of components around it that keep state of their own: the den's meat
// stock of each kind (its meat catcher), the first-run guide's flags and the mission bar's current
// mission, and the steps of the guide and the advances of the missions that it and others ask for.
#include "platform/object.h"

// The den stock of one meat kind: the part of the player's count of that kind already laid down for
// the cubs.
class DenMeatStock {
public:
    virtual ~DenMeatStock() = default;
    bool thereIsMeat = false;  // the stock holds at least one piece
    virtual int GrowMeatStock() const = 0;
    // Sets the stock to n, shows it and saves it.
    virtual void SetGrowMeatAmount(int n) = 0;
    // One piece leaves the stock (a cub ate it, or the wallet lost it); never below empty.
    virtual void ReduceGrowMeat() = 0;
};

// The guide's step that points at the den, and its step text after meat was picked up from the
// ground.
inline constexpr const char* kGuideHavenStep = "TargetIsHaven";
inline constexpr int kHavenStepAfterGroundMeat = 8;

// The lion's and the crocodile's first-run guides as the body sensor and its shop see them: the flags
// the sensor reads and sets, and the steps they ask for.
class HuntGuideFlags {
public:
    virtual ~HuntGuideFlags() = default;
    bool childTutIsDone = false;
    bool zebrasTutsIsDone = false;  // lion
    bool lastMeatTut = false;       // lion
    bool deersTutsIsDone = false;   // crocodile

    // Points at the den, with the step text of that index.
    virtual void TargetIsHaven(int textIndex) = 0;
    virtual void TargetIsPrey() = 0;
    virtual void TargetIsUpgradeStone() = 0;
    virtual void TargetIsMeatPlaceAgain() = 0;
    // The hand that closes the upgrade shop.
    virtual void ShowCloseHandTut() = 0;
    // The lion's guide only.
    virtual void TargetIsLake() {}
    virtual void TargetIsMeat() {}
};

// The guide behind a scene reference that may hold it, or nothing.
inline HuntGuideFlags* HuntGuideOf(plat::Component* c) { return dynamic_cast<HuntGuideFlags*>(c); }

// The mission bar of the lion and crocodile scenes: the current mission, counted from 1, and its
// advances.
class MissionLevel {
public:
    virtual ~MissionLevel() = default;
    virtual int CurrentMission() const = 0;
    // Advances mission n (1 to 29) by one, now; any other number does nothing.
    virtual void ProgressInTask(int n) = 0;
    // Advances mission n after the caller has returned.
    virtual void InvokeMission(int n) = 0;
};

// The mission bar behind a scene reference that may hold one, or nothing.
inline MissionLevel* MissionLevelOf(plat::Component* c) { return dynamic_cast<MissionLevel*>(c); }
