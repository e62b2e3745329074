/*
 * Runs a chain of missions, one current at a time. An advance counts, shows and stores a mission's
 * amount; when the target is met, NextTask swaps the row for its reward and stores the next level,
 * and EnableTask later shows the next row. A row whose stored amount already meets its target
 * completes through a fill animation instead. Levels count from 1 and the lists from 0, so mission
 * n sits at n - 1. Awake restores level and amounts before Start opens the places, spawns and
 * hands that belong to them.
 */
#include "progression/taskbar_manager.h"

#include <algorithm>
#include <cmath>

#include "platform/game.h"
#include "platform/analytics.h"
#include "platform/effects.h"
#include "platform/null_safe.h"
#include "platform/services.h"
#include "platform/store.h"

namespace {

using plat::SetActive;

// Whole amounts print without decimals: "2 / 3".
std::string AmountText(float amount) {
    if (amount == std::floor(amount)) return std::to_string(static_cast<long long>(amount));
    // 2.5 becomes "2.500000" and then loses its trailing zeros.
    std::string s = std::to_string(amount);
    s.erase(s.find_last_not_of('0') + 1);
    return s;
}

// At 0.7 a second a fill passes 0.95, where it counts as complete, after about 1.4 s.
constexpr float kFillSpeed = 0.7f;
constexpr float kFillDone = 0.95f;

}  // namespace

// ---- Creation ----

void TaskbarManagerCore::Awake() {
    WarnShortLists();
    lastTaskLevel = std::min(static_cast<int>(tasks.size()), kMissionCount);
    // The amounts must be in place before LoadEverything, because ShowStoredAmount takes them from
    // this list and not from the store.
    taskAmounts.resize(kMissionCount, 0.f);
    // Progress earned for later missions is kept from run to run.
    for (int i = 0; i < kMissionCount; ++i)
        if (HasStoredAmount(i)) taskAmounts[i] = StoredAmount(i);
    if (store().HasKey(traits.levelKey))
        LoadEverything();
    else
        FirstLogin();
}

void TaskbarManagerCore::Start() { CheckEverything(); }

void TaskbarManagerCore::FirstLogin() {
    taskLevel = 1;
    SetActive(Entry(tasks, 0), true);
    SaveTaskLevel();
}

void TaskbarManagerCore::LoadEverything() {
    const int stored = store().GetInt(traits.levelKey);
    // kMissionCount + 1 is a valid level: all missions are done. A stored 0 is read as 1; the
    // corrected level is not written back here.
    taskLevel = std::clamp(stored, 1, kMissionCount + 1);
    if (taskLevel != stored)
        log().Warning(std::string("The stored mission level ") + std::to_string(stored) + " is read as " +
                      std::to_string(taskLevel));
    if (taskLevel > lastTaskLevel) return;
    SetActive(Entry(tasks, taskLevel - 1), true);
    ShowStoredAmount(taskLevel - 1);
}

void TaskbarManagerCore::ShowStoredAmount(int i) {
    if (!HasStoredAmount(i)) return;
    const int target = traits.missions[i].target;
    if (store().GetInt(TargetKey(i)) != target)
        log().Warning("The stored target of mission " + std::to_string(i + 1) + " is read as " +
                      std::to_string(target));
    // The stored amount was read at creation and kept up to date since.
    ShowAmount(i, taskAmounts[i], target);
    // Amounts may be fractions, so a mission is met once it is above target - 1: with a target of
    // 3, 2.5 is enough and 2 is not.
    if (taskAmounts[i] > target - 1) {
        ShowAmount(i, static_cast<float>(target), target);
        FillTheLine(i);
    }
}

bool TaskbarManagerCore::HasStoredAmount(int i) const { return store().HasKey(AmountKey(i)); }

float TaskbarManagerCore::StoredAmount(int i) {
    const float amount = store().GetFloat(AmountKey(i));
    // A NaN fails this test as a negative amount does, and is read as 0 too.
    if (amount >= 0) return amount;
    log().Warning("The stored amount of mission " + std::to_string(i + 1) + " is read as 0");
    return 0;
}

void TaskbarManagerCore::WarnShortLists() {
    struct Need {
        const char* name;
        size_t size;
        size_t needed;
    };
    const Need needs[] = {
        {"tasks", tasks.size(), kMissionCount},
        {"taskRewards", taskRewards.size(), kMissionCount},
        {"taskLines", taskLines.size(), kMissionCount},
        {"taskAmountTexts", taskAmountTexts.size(), kMissionCount},
        {"unlockPlaces", unlockPlaces.size(), kMissionPlaces},
        {"lockPanels", lockPanels.size(), kMissionPlaces},
    };
    for (const Need& n : needs)
        if (n.size < n.needed)
            log().Warning(std::string("The mission bar's ") + n.name + " holds " + std::to_string(n.size) + " of " +
                          std::to_string(n.needed) + " entries; the missing ones are skipped");
}

// ---- Keys ----

std::string TaskbarManagerCore::AmountKey(int i) const {
    // The index in the key counts from 0: mission 1 is stored under "task0Amount" plus the suffix.
    // Changing the form would lose the progress players have stored.
    return "task" + std::to_string(i) + "Amount" + traits.keySuffix;
}
std::string TaskbarManagerCore::TargetKey(int i) const { return "howManyTask" + std::to_string(i) + traits.keySuffix; }

void TaskbarManagerCore::SaveTaskAmount(int taskIndex, float taskAmount, int howMany) {
    store().SetFloat(AmountKey(taskIndex), taskAmount);
    store().SetInt(TargetKey(taskIndex), howMany);
    store().Flush();
}

void TaskbarManagerCore::SaveTaskLevel() {
    store().SetInt(traits.levelKey, taskLevel);
    store().Flush();
}

// ---- Advances ----

void TaskbarManagerCore::ProgressInTask(int n) {
    if (n < 1 || n > kMissionCount) return;
    const int i = n - 1;
    const MissionData& mission = traits.missions[i];
    // A mission that is not current yet counts as well. Its amount is kept, and ShowStoredAmount
    // completes the row by a fill if it is already met when its turn comes.
    taskAmounts[i] += 1;
    ShowAmount(i, taskAmounts[i], mission.target);
    if (traits.handTutAtFirstMission && n == 1) SetActive(handTut, false);
    // Progress puts off the nudge by a full wait.
    warnDelta = warnTime;
    SaveTaskAmount(i, taskAmounts[i], mission.target);
    // The same threshold as in ShowStoredAmount; the two must agree, or a mission could be met in
    // play and not after a reload.
    if (taskAmounts[i] <= mission.target - 1) return;
    // Changes the display only: 2.5 of 3 shows as "3 / 3" while the stored amount stays 2.5.
    if (mission.fullBarFirst) ShowAmount(i, static_cast<float>(mission.target), mission.target);
    plat::GameObject* row = Entry(tasks, i);
    // Some missions go by the level number, the others by their row being visible. In the second
    // case a missing row means that the mission does not complete here.
    const bool current = mission.completesAtLevel ? taskLevel == n : row && row->activeInHierarchy();
    if (!current) return;
    NextTask(i);
    CompletionStep(n);
}

void TaskbarManagerCore::ShowAmount(int i, float amount, int target) {
    if (plat::Text* label = Entry(taskAmountTexts, i))
        label->SetText(AmountText(amount) + " / " + std::to_string(target));
    if (plat::Image* bar = Entry(taskLines, i)) bar->SetFillAmount(amount / static_cast<float>(target));
}

void TaskbarManagerCore::InvokeMission(int n) {
    if (n < 1 || n > kMissionCount) {
        log().Warning("There is no mission " + std::to_string(n) + " to advance");
        return;
    }
    // The name must be one that AddAdvances has put into the method table.
    Invoke(kProgressInTask[n - 1], 0);
}

// Leaves the next row off: the reward stands in its place until EnableTask runs.
void TaskbarManagerCore::NextTask(int taskIndex) {
    // Only the current mission completes: a second completion of one row would skip the next mission.
    if (taskIndex != taskLevel - 1) return;
    SetActive(Entry(tasks, taskIndex), false);
    SetActive(Entry(taskRewards, taskIndex), true);
    taskLevel += 1;
    SaveTaskLevel();
    game().Get<plat::Haptics>().MediumImpact();
    // The level has already been raised, so completing mission 3 reports 4.
    if (traits.reportsCompletion)
        plat::ServicesOf(game()).analytics().LogEvent("LevelComplete",
                                                      {{traits.reportParameter, static_cast<int64_t>(taskLevel)}});
}

void TaskbarManagerCore::CompletionStep(int mission) {
    const MissionData& m = traits.missions[mission - 1];
    Spawn(m.spawn);
    // Off comes before on, so a hand named by both ends up shown.
    SetActive(Hand(m.handOff), false);
    SetActive(Hand(m.handOn), true);
    if (m.placeOn >= 0) OpenPlace(m.placeOn);
}

void TaskbarManagerCore::EnableTask() {
    const int i = taskLevel - 1;
    // The reward to clear belongs to the mission before the current one: at level 4 it is index 2,
    // and the row shown next is index 3.
    SetActive(Entry(taskRewards, taskLevel - 2), false);
    warnDelta = warnTime;
    if (taskLevel > lastTaskLevel) return;
    SetActive(Entry(tasks, i), true);
    ShowStoredAmount(i);
}

// ---- Restore ----

void TaskbarManagerCore::CheckEverything() {
    // Places add up: every entry whose bound lies below the level is opened, so a bound of 4 opens
    // from level 5 on. Spawns and hands below stop at their first match for the exact level.
    for (int k = 0; k < traits.placesByLevelCount; ++k)
        if (taskLevel > traits.placesByLevel[k].above) OpenPlace(traits.placesByLevel[k].place);
    for (const SpawnAtLevel& s : traits.spawnsByLevel) {
        if (taskLevel != s.level) continue;
        Spawn(s.spawn);
        break;
    }
    if (traits.handTutAtFirstMission && taskLevel == 1) SetActive(handTut, true);
    for (int k = 0; k < traits.handsByLevelCount; ++k) {
        if (taskLevel != traits.handsByLevel[k].level) continue;
        DisableHands();
        SetActive(Hand(traits.handsByLevel[k].hand), true);
        break;
    }
}

// The first mission's handTut is not among these and is switched separately.
void TaskbarManagerCore::DisableHands() {
    for (plat::GameObject* hand : {breedHandTut, strengthHandTut, healthHandTut, extendHandTut, animalButtonHand})
        SetActive(hand, false);
}

plat::GameObject* TaskbarManagerCore::Hand(MissionHand hand) const {
    switch (hand) {
        case MissionHand::Breed: return breedHandTut;
        case MissionHand::Strength: return strengthHandTut;
        case MissionHand::Health: return healthHandTut;
        case MissionHand::Extend: return extendHandTut;
        case MissionHand::AnimalButton: return animalButtonHand;
        case MissionHand::None: break;
    }
    return nullptr;
}

void TaskbarManagerCore::Spawn(MissionSpawn spawn) {
    // The name serves the warning below and also marks a spawn that has nothing to create, for
    // which it stays null.
    const char* call = spawn == MissionSpawn::EnemyType1   ? kCreateEnemyType1
                       : spawn == MissionSpawn::EnemyType2 ? kCreateEnemyType2
                       : spawn == MissionSpawn::Tribes     ? kCreateTribesForMission
                                                           : nullptr;
    if (!call) return;
    const bool tribes = spawn == MissionSpawn::Tribes;
    // Only the manager this spawn needs is tested, so a scene without tribes can still create
    // enemies.
    if (tribes ? !tribesManager : !dangerManager) {
        log().Warning(std::string("The mission bar has no spawner for ") + call);
        return;
    }
    if (tribes)
        tribesManager->CreateTribesForMission();
    else if (spawn == MissionSpawn::EnemyType1)
        dangerManager->CreateEnemyType1();
    else
        dangerManager->CreateEnemyType2();
}

void TaskbarManagerCore::OpenPlace(int place) {
    plat::GameObject* area = Entry(unlockPlaces, place);
    if (!area) return;  // a short list was told at creation
    area->SetActive(true);
    SetActive(Entry(lockPanels, place), false);
}

// ---- Fills and the nudge ----

void TaskbarManagerCore::FillTheLine(int nextTaskIndex) {
    // Two fills can run at once, each with its own slot for flag and row; the first slot is tried
    // first.
    if (isFilling) {
        // A second fill for the row already filling would complete the next mission unseen.
        if (fillingRow_[0] != nextTaskIndex) FillTheSecondLine(nextTaskIndex);
        return;
    }
    StartRoutine(Fill(nextTaskIndex, 0));
}

void TaskbarManagerCore::FillTheSecondLine(int nextTaskIndex) {
    // The row in the first slot is refused here too, so one row never fills in both slots.
    if (isFillingSecond || fillingRow_[0] == nextTaskIndex) return;  // a third concurrent fill is dropped
    StartRoutine(Fill(nextTaskIndex, 1));
}

plat::Routine TaskbarManagerCore::Fill(int nextTaskIndex, int slot) {
    // A reference, so that the loop watches the slot's own flag, and clearing that flag from
    // elsewhere would end the fill.
    bool& running = slot == 0 ? isFilling : isFillingSecond;
    running = true;
    fillingRow_[slot] = nextTaskIndex;
    plat::Image* bar = Entry(taskLines, nextTaskIndex);
    float fill = 0;
    if (bar) bar->SetFillAmount(0);
    while (running) {
        fill += static_cast<float>(time().deltaTime) * kFillSpeed;
        // Without a bar the count still runs, and the mission completes after the same time.
        if (bar) bar->SetFillAmount(fill);
        if (fill > kFillDone) {
            // NextTask raises the level first, so that CheckEverything opens and spawns what
            // belongs to the new mission. CompletionStep is not used on this path.
            NextTask(nextTaskIndex);
            CheckEverything();
            running = false;
            // Frees the slot's row; otherwise a later fill of the same row would be taken for a
            // repeat.
            fillingRow_[slot] = -1;
        }
        co_await plat::WaitFrame{};
    }
}

void TaskbarManagerCore::Update() {
    warnDelta -= static_cast<float>(time().deltaTime);
    if (warnDelta >= 0) return;
    // Starts the wait anew, so the nudge repeats every warnTime seconds until progress or a new
    // row puts it off.
    warnDelta = warnTime;
    if (thisAnimator) thisAnimator->SetTrigger("Warn");
}

// ---- Names ----

template <size_t... I>
void TaskbarManagerCore::AddAdvances(plat::MethodTable& table, std::index_sequence<I...>) {
    (table.Add(kProgressInTask[I], &TaskbarManagerCore::ProgressInTaskNumbered<static_cast<int>(I) + 1>), ...);
}

const plat::MethodTable* TaskbarManagerCore::Methods() const {
    // Built once, at the first call, and shared by all mission bars. The index sequence pairs name
    // 0 with the advance of mission 1, name 1 with mission 2 and so on, so the order of the names
    // matters.
    static const plat::MethodTable table = [] {
        plat::MethodTable t;
        AddAdvances(t, std::make_index_sequence<kMissionCount>{});
        t.Add(kInvokeMission, &TaskbarManagerCore::InvokeMission)
            .Add("NextTask", &TaskbarManagerCore::NextTask)
            .Add("CheckEverything", &TaskbarManagerCore::CheckEverything)
            .Add(kEnableTask, &TaskbarManagerCore::EnableTask);
        return t;
    }();
    return &table;
}
