#pragma once
// The mission bar of the lion and crocodile scenes: one row shown at a time (its amount " / " its
// target and a bar), advanced by the parts of the game where the player does something. Reaching the
// target shows the mission's reward, raises and stores the level and runs the mission's completion
// step; taking the reward shows the next row. Progress for a later mission is counted and stored and
// completes through a short fill once its row shows. Without progress the bar nudges every 40 s.
#include <array>
#include <utility>
#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/ui.h"
#include "player/player_second_sensor_links.h"
#include "progression/mission_spawners.h"
#include "progression/taskbar_traits.h"

// The advances of missions 1 to 29, by the names callers use.
inline constexpr std::array<const char*, kMissionCount> kProgressInTask{
    "ProgressInTask1",  "ProgressInTask2",  "ProgressInTask3",  "ProgressInTask4",  "ProgressInTask5",
    "ProgressInTask6",  "ProgressInTask7",  "ProgressInTask8",  "ProgressInTask9",  "ProgressInTask10",
    "ProgressInTask11", "ProgressInTask12", "ProgressInTask13", "ProgressInTask14", "ProgressInTask15",
    "ProgressInTask16", "ProgressInTask17", "ProgressInTask18", "ProgressInTask19", "ProgressInTask20",
    "ProgressInTask21", "ProgressInTask22", "ProgressInTask23", "ProgressInTask24", "ProgressInTask25",
    "ProgressInTask26", "ProgressInTask27", "ProgressInTask28", "ProgressInTask29",
};
inline constexpr const char* kInvokeMission = "InvokeMission";
// What the danger spawner and the tribes' spawner are asked to create for a mission.
inline constexpr const char* kCreateEnemyType1 = "CreateEnemyType1";
inline constexpr const char* kCreateEnemyType2 = "CreateEnemyType2";
inline constexpr const char* kCreateTribesForMission = "CreateTribesForMission";

// A mission row's reward button, bound by name in the scenes.
inline constexpr const char* kEnableTask = "EnableTask";

class TaskbarManagerCore : public plat::Component, public MissionLevel {
public:
    explicit TaskbarManagerCore(const TaskbarTraits& traits) : traits(traits) {}

    const TaskbarTraits& traits;

    int taskLevel = 1;  // the current mission, 1 to 29; 30 after the last
    int lastTaskLevel = 0;
    std::vector<float> taskAmounts = std::vector<float>(kMissionCount, 0.f);
    float warnDelta = 40;
    float warnTime = 40;
    bool isFilling = false;
    bool isFillingSecond = false;

    std::vector<plat::GameObject*> tasks;        // the rows
    std::vector<plat::GameObject*> taskRewards;  // each mission's reward
    std::vector<plat::GameObject*> unlockPlaces;
    std::vector<plat::GameObject*> lockPanels;
    plat::GameObject* handTut = nullptr;  // the first mission's hand (crocodile)
    plat::GameObject* breedHandTut = nullptr;
    plat::GameObject* strengthHandTut = nullptr;
    plat::GameObject* healthHandTut = nullptr;
    plat::GameObject* extendHandTut = nullptr;
    plat::GameObject* animalButtonHand = nullptr;  // crocodile
    MissionSpawner* dangerManager = nullptr;       // the roaming-danger spawner
    TribeSpawner* tribesManager = nullptr;         // the tribesmen's spawner
    plat::Animator* thisAnimator = nullptr;
    std::vector<plat::Image*> taskLines;
    std::vector<plat::Text*> taskAmountTexts;

    int CurrentMission() const override { return taskLevel; }

    void Awake() override;
    void Start() override;
    void Update() override;

    // Advances mission n (1 to 29) by one; any other number does nothing.
    void ProgressInTask(int n) override;
    // Advances mission n by its name in a delayed call of 0 s, after the caller has returned.
    void InvokeMission(int n) override;
    // Completes the mission of row taskIndex, when it is the current one.
    void NextTask(int taskIndex);
    // Applies what the current level needs: places, the mission's enemies, a hand.
    void CheckEverything();
    // The player takes the shown reward: the next row shows.
    void EnableTask();

    const plat::MethodTable* Methods() const override;

private:
    template <int N>
    void ProgressInTaskNumbered() {
        ProgressInTask(N);
    }
    template <size_t... I>
    static void AddAdvances(plat::MethodTable& table, std::index_sequence<I...>);

    void LoadEverything();
    void FirstLogin();
    void SaveTaskAmount(int taskIndex, float taskAmount, int howMany);
    void SaveTaskLevel();
    void DisableHands();
    // Start the fill of a row whose target is reached: the first fill, else the second; a third is
    // dropped, and so is one for a row that already fills.
    void FillTheLine(int nextTaskIndex);
    void FillTheSecondLine(int nextTaskIndex);
    plat::Routine Fill(int nextTaskIndex, int slot);

    // Shows row i's stored amount; a reached target starts the fill.
    void ShowStoredAmount(int taskIndex);
    void ShowAmount(int taskIndex, float amount, int target);
    void CompletionStep(int mission);
    void Spawn(MissionSpawn spawn);
    void OpenPlace(int place);
    plat::GameObject* Hand(MissionHand hand) const;
    // A stored amount read as a valid one: not negative.
    float StoredAmount(int taskIndex);
    bool HasStoredAmount(int taskIndex) const;
    std::string AmountKey(int taskIndex) const;
    std::string TargetKey(int taskIndex) const;
    template <class T>
    T* Entry(const std::vector<T*>& list, int i) const {
        return i >= 0 && static_cast<size_t>(i) < list.size() ? list[i] : nullptr;
    }
    void WarnShortLists();

    std::array<int, 2> fillingRow_{-1, -1};  // the row each of the two fills runs for
};

class TaskbarManagerLion : public TaskbarManagerCore {
public:
    TaskbarManagerLion() : TaskbarManagerCore(kLionTaskbar) {}
    int& taskLevelLion = taskLevel;
};

class TaskbarManagerCroc : public TaskbarManagerCore {
public:
    TaskbarManagerCroc() : TaskbarManagerCore(kCrocTaskbar) {}
    int& taskLevelCroc = taskLevel;
    MissionSpawner*& dangerManagerCroc = dangerManager;
};
