#pragma once
// The bear scene's milestone line: every strength or health upgrade moves it a step, and the first
// kills of three huge prey fill its three circles. Before the first kill the line is drawn on a bar
// with two heads, from then on on a bar with three. Upgrades beyond what the current stretch holds
// are banked and poured onto the line at the next milestone. Where the line stands is one function
// of the count, the milestones and the bank, so a reload shows what the live line showed.
#include <array>
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"
#include "platform/ui.h"

// The milestones of huge prey 1, 2 and 3 (the hive is the second), as the bar's name table and the
// dangers and the hive that reach them call them.
inline constexpr std::array<const char*, 3> kHugePreyMilestones{"FirstHugePreyIsKilled", "SecondHugePreyIsKilled",
                                                                "ThirdHugePreyIsKilled"};

// The bear's milestone bar as the huge prey and the hive tell it: huge prey n (1 to 3) was killed for
// the first time (the hive counts as the second).
class HugePreyMilestones {
public:
    virtual void HugePreyIsKilled(int number) = 0;

protected:
    ~HugePreyMilestones() = default;
};

// The bear's milestone bar as the upgrades tell it: its line rises one step for each strength or
// health upgrade.
class UpgradeMilestones {
public:
    virtual void IncreaseLine() = 0;

protected:
    ~UpgradeMilestones() = default;
};

class TaskbarManagerBear : public plat::Component, public HugePreyMilestones, public UpgradeMilestones {
public:
    int taskbarLevelBear = 0;  // counted upgrades
    float addingAmountForTwoHead = 0.11f;
    float addingAmountForThreeHead = 0.13f;
    float fillingSpeed = 0.5f;
    float taskbarTarget1 = 0;
    float taskbarTarget2 = 0.16f;
    float taskbarRemainBear = 0;  // banked steps
    float lineAmountForTwoHead = 0;
    float lineAmountForThreeHead = 0.16f;
    bool firstHugePreyIsKilledBear = false;
    bool secondHugePreyIsKilledBear = false;
    bool thirdHugePreyIsKilledBear = false;
    bool filling = false;

    plat::GameObject* taskbarWithTwoHead = nullptr;
    plat::GameObject* taskbarWithThreeHead = nullptr;
    plat::GameObject* firstCirlceFilled = nullptr;
    plat::GameObject* secondCirlceFilled = nullptr;
    plat::GameObject* thirdCirlceFilled = nullptr;
    std::vector<plat::GameObject*> hugePreyWarningPanels;  // panel k: hunt huge prey k + 1
    plat::GameObject* upgradeWarningPanel = nullptr;
    plat::GameObject* handTut1 = nullptr;
    plat::GameObject* handTut2 = nullptr;
    plat::Image* taskbarLineWithTwoHead = nullptr;
    plat::Image* taskbarLineWithThreeHead = nullptr;

    void Awake() override;

    // One strength or health upgrade counted.
    void IncreaseLine() override;
    // Each milestone counts once; a repeated call does nothing.
    void FirstHugePreyIsKilled();
    void SecondHugePreyIsKilled();
    void ThirdHugePreyIsKilled();
    void HugePreyIsKilled(int number) override;
    // The first upgrades' hand pointers, while the count is at most 1.
    void HandTutState(bool state);

    const plat::MethodTable* Methods() const override;

private:
    void LoadEverything();
    void CheckWarningPanel();
    plat::Routine FillTheLines();
    void StartFill();

    // Where each line stands for the current count, milestones and bank.
    float TwoHeadLine() const;
    float ThreeHeadLine() const;
    // The most the bank can hold for the count: every upgrade after the second.
    float MostBanked() const;
    void MoveBankOnto(float amount);
    void ShowLines();
    void SaveRemain();
    void SetPreyPanel(int k, bool on);
    void SetHands(bool on);
};
