/*
 * Keeps an upgrade count, three kill flags and a bank, and derives both fill lines from them
 * rather than storing line positions. An upgrade raises the count and perhaps the bank, sets new
 * targets and leaves a per-frame routine to raise the lines to them. The first and second kills
 * pour banked steps out and move the three-head line at once. Awake restores this state, or stores
 * the starting values on a first run. Counted upgrades and new milestones are flushed to the store
 * before their methods return.
 */
#include "progression/taskbar_manager_bear.h"

#include <algorithm>
#include <string>

#include "platform/game.h"
#include "platform/null_safe.h"
#include "platform/store.h"

namespace {

// The presence of this key alone marks a bar that ran before; the other four are then read without
// a check of their own.
constexpr const char* kLevelKey = "taskbarLevelBear";
constexpr const char* kRemainKey = "taskbarRemainBear";
constexpr const char* kFirstKey = "firstHugePreyIsKilledBear";
constexpr const char* kSecondKey = "secondHugePreyIsKilledBear";
constexpr const char* kThirdKey = "thirdHugePreyIsKilledBear";

// The three-head line's start, and what the second milestone adds to it.
constexpr float kThreeHeadStart = 0.16f;
constexpr float kSecondMilestone = 0.16f;
// Upgrades 1 and 2 go on the two-head line; the first milestone brings at most two banked steps.
constexpr int kTwoHeadSteps = 2;
constexpr int kFirstMilestoneSteps = 2;
// Past these counts, upgrades in the first and second stretch are banked.
constexpr int kBankFromInFirstStretch = 3;
constexpr int kBankFromInSecondStretch = 5;

using plat::SetActive;

}  // namespace

void TaskbarManagerBear::Awake() { LoadEverything(); }

// ---- The line as a function of the state ----

float TaskbarManagerBear::TwoHeadLine() const {
    return addingAmountForTwoHead * static_cast<float>(std::min(taskbarLevelBear, kTwoHeadSteps));
}

float TaskbarManagerBear::MostBanked() const {
    return addingAmountForThreeHead * static_cast<float>(std::max(taskbarLevelBear - kTwoHeadSteps, 0));
}

// Each upgrade after the second counts here, less what still lies in the bank. At count 5 with
// 0.13 banked and only the first kill made, the line stands at 0.16 + 0.39 - 0.13 = 0.42.
float TaskbarManagerBear::ThreeHeadLine() const {
    return kThreeHeadStart + (secondHugePreyIsKilledBear ? kSecondMilestone : 0.f) + MostBanked() - taskbarRemainBear;
}

void TaskbarManagerBear::ShowLines() {
    if (taskbarLineWithTwoHead) taskbarLineWithTwoHead->SetFillAmount(lineAmountForTwoHead);
    if (taskbarLineWithThreeHead) taskbarLineWithThreeHead->SetFillAmount(lineAmountForThreeHead);
}

// ---- Creation ----

void TaskbarManagerBear::LoadEverything() {
    if (!store().HasKey(kLevelKey)) {
        store().SetInt(kLevelKey, 0);
        store().SetFloat(kRemainKey, taskbarRemainBear);
        store().SetInt(kFirstKey, 0);
        store().SetInt(kSecondKey, 0);
        store().SetInt(kThirdKey, 0);
        store().Flush();
        return;
    }
    firstHugePreyIsKilledBear = store().GetInt(kFirstKey) > 0;
    secondHugePreyIsKilledBear = store().GetInt(kSecondKey) > 0;
    thirdHugePreyIsKilledBear = store().GetInt(kThirdKey) > 0;
    if (firstHugePreyIsKilledBear) {
        SetActive(taskbarWithTwoHead, false);
        SetActive(taskbarWithThreeHead, true);
        SetActive(firstCirlceFilled, true);
    }
    if (secondHugePreyIsKilledBear) SetActive(secondCirlceFilled, true);
    if (thirdHugePreyIsKilledBear) SetActive(thirdCirlceFilled, true);

    // The count must be in place before the bank is read, because MostBanked, the bank's upper
    // limit, is computed from it.
    const int storedLevel = store().GetInt(kLevelKey);
    taskbarLevelBear = std::max(storedLevel, 0);
    if (taskbarLevelBear != storedLevel) log().Warning("The stored upgrade count of the bear's line is read as 0");
    const float storedRemain = store().GetFloat(kRemainKey);
    // Count 4 allows a bank of 0.26, so a stored 0.5 is read as 0.26 and a negative value as 0.
    taskbarRemainBear = std::clamp(storedRemain, 0.f, MostBanked());
    if (taskbarRemainBear != storedRemain)
        log().Warning("The stored bank of the bear's line is read as " + std::to_string(taskbarRemainBear));

    // Line and target get the same value, so the restored position shows at once without a fill.
    taskbarTarget1 = lineAmountForTwoHead = TwoHeadLine();
    taskbarTarget2 = lineAmountForThreeHead = ThreeHeadLine();
    ShowLines();
    if (!firstHugePreyIsKilledBear && taskbarLevelBear < kTwoHeadSteps) {
        CheckWarningPanel();
        return;
    }
    SetHands(false);
    CheckWarningPanel();
}

// ---- Upgrades ----

void TaskbarManagerBear::IncreaseLine() {
    if (thirdHugePreyIsKilledBear) return;
    taskbarLevelBear += 1;
    const int count = taskbarLevelBear;
    // Between the first and second kills, upgrades 3 and 4 move the line and the fifth is the
    // first to be banked. Once the second kill is made as well, nothing more is banked.
    const bool banks = firstHugePreyIsKilledBear ? count >= kBankFromInSecondStretch && !secondHugePreyIsKilledBear
                                                 : count >= kBankFromInFirstStretch;
    // The cap also absorbs float rounding from repeated additions, so the stored bank stays within
    // the limit LoadEverything applies.
    if (banks) taskbarRemainBear = std::min(taskbarRemainBear + addingAmountForThreeHead, MostBanked());
    // The targets are taken after the bank has changed: a banked step raises MostBanked and the
    // bank alike, which leaves the three-head target where it was.
    taskbarTarget1 = TwoHeadLine();
    taskbarTarget2 = ThreeHeadLine();
    StartFill();
    CheckWarningPanel();
    if (count > 1) SetHands(false);
    store().SetInt(kLevelKey, taskbarLevelBear);
    store().SetFloat(kRemainKey, taskbarRemainBear);
    store().Flush();
}

void TaskbarManagerBear::StartFill() {
    if (filling) return;  // the running fill reads the targets every frame
    StartRoutine(FillTheLines());
}

plat::Routine TaskbarManagerBear::FillTheLines() {
    filling = true;
    while (filling) {
        // At the default speed of 0.5 a second, a step of 0.13 takes about 0.26 s. The minimum
        // lands each line exactly on its target, which the end test below relies on.
        const float step = static_cast<float>(time().deltaTime) * fillingSpeed;
        lineAmountForTwoHead = std::min(lineAmountForTwoHead + step, taskbarTarget1);
        lineAmountForThreeHead = std::min(lineAmountForThreeHead + step, taskbarTarget2);
        // A line above its target (a milestone moved it at once) is set to it.
        if (lineAmountForTwoHead > taskbarTarget1) lineAmountForTwoHead = taskbarTarget1;
        ShowLines();
        if (lineAmountForTwoHead >= taskbarTarget1 && lineAmountForThreeHead >= taskbarTarget2) filling = false;
        co_await plat::WaitFrame{};
    }
}

// ---- Warnings ----

void TaskbarManagerBear::SetPreyPanel(int k, bool on) {
    if (k >= 0 && static_cast<size_t>(k) < hugePreyWarningPanels.size()) SetActive(hugePreyWarningPanels[k], on);
}

void TaskbarManagerBear::SetHands(bool on) {
    SetActive(handTut1, on);
    SetActive(handTut2, on);
}

// Switches the upgrade panel off but never on, so the first two milestones switch it on before
// they call this.
void TaskbarManagerBear::CheckWarningPanel() {
    const int count = taskbarLevelBear;
    int stage = firstHugePreyIsKilledBear ? (secondHugePreyIsKilledBear ? 2 : 1) : 0;
    // The prey panel of a stage shows once the count passes 1, 3 or 5.
    const int passes[3] = {1, 3, 5};
    if (count > passes[stage]) {
        SetActive(upgradeWarningPanel, false);
        SetPreyPanel(stage, true);
    }
    // Has to come last, since the stage test above may just have switched the third prey panel on.
    if (thirdHugePreyIsKilledBear) {
        SetActive(upgradeWarningPanel, false);
        SetPreyPanel(2, false);
    }
}

// ---- Milestones ----

void TaskbarManagerBear::MoveBankOnto(float amount) {
    // ThreeHeadLine subtracts the bank, so taking an amount out of it raises the line by as much.
    // Setting line and target together skips the fill, and a fill already running finds this line
    // at its target.
    taskbarRemainBear -= amount;
    lineAmountForThreeHead = taskbarTarget2 = ThreeHeadLine();
    ShowLines();
}

// Does not flush; the milestones flush afterwards, once both their flag and the bank are set.
void TaskbarManagerBear::SaveRemain() { store().SetFloat(kRemainKey, taskbarRemainBear); }

void TaskbarManagerBear::HugePreyIsKilled(int number) {
    switch (number) {
        case 1: FirstHugePreyIsKilled(); break;
        case 2: SecondHugePreyIsKilled(); break;
        case 3: ThirdHugePreyIsKilled(); break;
        default: break;
    }
}

void TaskbarManagerBear::FirstHugePreyIsKilled() {
    if (firstHugePreyIsKilledBear) return;
    SetActive(taskbarWithTwoHead, false);
    SetActive(taskbarWithThreeHead, true);
    SetActive(firstCirlceFilled, true);
    firstHugePreyIsKilledBear = true;
    SetActive(upgradeWarningPanel, true);
    SetPreyPanel(0, false);
    SetHands(false);
    if (taskbarRemainBear > 0) {
        const float twoSteps = addingAmountForThreeHead * kFirstMilestoneSteps;
        // With 0.39 banked at count 5, two steps (0.26) are poured and 0.13 stays for the second
        // milestone. At count 3 or 4 the bank holds two steps at most, so all of it goes.
        MoveBankOnto(taskbarLevelBear > 4 ? std::min(twoSteps, taskbarRemainBear) : taskbarRemainBear);
    } else {
        MoveBankOnto(0);
    }
    CheckWarningPanel();
    store().SetInt(kFirstKey, 1);
    SaveRemain();
    store().Flush();
}

void TaskbarManagerBear::SecondHugePreyIsKilled() {
    if (secondHugePreyIsKilledBear) return;
    SetActive(secondCirlceFilled, true);
    // Must be set before MoveBankOnto, because ThreeHeadLine adds the milestone's 0.16 only with
    // this flag. At count 5 with 0.13 banked, the line goes from 0.42 to 0.32 + 0.39 = 0.71.
    secondHugePreyIsKilledBear = true;
    SetActive(upgradeWarningPanel, true);
    SetPreyPanel(1, false);
    MoveBankOnto(taskbarRemainBear);  // the milestone's step and the whole bank, at once
    CheckWarningPanel();
    store().SetInt(kSecondKey, 1);
    SaveRemain();
    store().Flush();
}

void TaskbarManagerBear::ThirdHugePreyIsKilled() {
    if (thirdHugePreyIsKilledBear) return;
    SetActive(thirdCirlceFilled, true);
    // From here on IncreaseLine returns at once, so count, bank and line targets stay as they are.
    thirdHugePreyIsKilledBear = true;
    SetPreyPanel(2, false);
    CheckWarningPanel();
    store().SetInt(kThirdKey, 1);
    store().Flush();
}

void TaskbarManagerBear::HandTutState(bool state) {
    // Matches IncreaseLine, which hides the hands from the second upgrade on; a later call cannot
    // bring them back.
    if (taskbarLevelBear <= 1) SetHands(state);
}

const plat::MethodTable* TaskbarManagerBear::Methods() const {
    // Built once, on the first call, and shared by all instances.
    static const plat::MethodTable table = [] {
        using T = TaskbarManagerBear;
        plat::MethodTable t;
        t.Add("IncreaseLine", &T::IncreaseLine)
            .Add(kHugePreyMilestones[0], &T::FirstHugePreyIsKilled)
            .Add(kHugePreyMilestones[1], &T::SecondHugePreyIsKilled)
            .Add(kHugePreyMilestones[2], &T::ThirdHugePreyIsKilled)
            .Add("HandTutState", &T::HandTutState);
        return t;
    }();
    return &table;
}
