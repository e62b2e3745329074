#pragma once
// What the body sensor reads of components around it that keep state of their own: the den's meat
// stock of each kind (its meat catcher), the first-run guide's flags and the mission bar's current
// mission. The guide's steps and the missions' advances are called by their operation names.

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

// The flags of the lion's and the crocodile's first-run guides that the body sensor reads and sets.
class HuntGuideFlags {
public:
    virtual ~HuntGuideFlags() = default;
    bool childTutIsDone = false;
    bool zebrasTutsIsDone = false;  // lion
    bool lastMeatTut = false;       // lion
    bool deersTutsIsDone = false;   // crocodile
};

// The mission bar of the lion and crocodile scenes: the current mission, counted from 1.
class MissionLevel {
public:
    virtual ~MissionLevel() = default;
    virtual int CurrentMission() const = 0;
};
