#pragma once
// The body sensor's meat wallet: the count of each meat kind with its label, the carrying capacity and
// strength levels, the gift slots that a gem purchase in another scene fills, the seven-fold offer
// panels and the not-enough-meat message. Every change of a count is written under its key and
// flushed at once, except a gem purchase, whose own flush follows. The wallet belongs to the body
// sensor (PlayerSecondSensorCore), which hands it the scene's game manager at its creation.
#include <array>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"
#include "platform/ui.h"
#include "player/player_second_sensor_traits.h"

class DenMeatStock;
class GameManagerCore;

class MeatWallet {
public:
    MeatWallet(plat::Component& host, const SecondSensorTraits& traits);
    MeatWallet(const MeatWallet&) = delete;
    MeatWallet& operator=(const MeatWallet&) = delete;

    // The count of each kind, the levels, the gift slots A and B.
    std::array<int, 3> meatCounts{};
    int capacityLevel = 1;
    int capacityMaxLevel;
    int strengthLevel = 1;
    int strengthMaxLevel;
    std::array<int, 2> addingMeat{};
    int meatMultiplier = 7;
    bool panelIsShowing = false;  // the not-enough-meat message is up

    // Scene data.
    std::array<plat::Text*, 3> meatCountTexts{};
    plat::Text* capacityLevelText = nullptr;
    plat::Text* strengthLevelText = nullptr;
    std::vector<plat::GameObject*> capacityButtons;
    std::vector<plat::GameObject*> strengthButtons;
    std::array<plat::Text*, 2> addingMeatTexts{};
    std::array<plat::GameObject*, 2> claimMeatButtons{};
    std::array<plat::GameObject*, 3> multipleMeatCons{};  // the seven-fold offer of each kind
    plat::GameObject* notEnoughMeatPanel = nullptr;
    std::array<DenMeatStock*, 3> meatCatchers{};  // the den stock of each kind
    GameManagerCore* manager = nullptr;           // given by the sensor at its creation

    // The saved counts and levels, or the first run's values written unflushed; then the gift slots.
    // True when the save held a wallet.
    bool Load();
    void ShowCount(int kind);
    void SaveMeatCount(int kind);
    // Adds n to the count of a kind and shows it (unsaved).
    void Add(int kind, int n);
    // The seven-fold offer taken: the count grows by six times the capacity, the offer goes (unsaved).
    void Multiply(int kind);
    // Whenever a count falls, the den stock of that kind is held at or below it.
    void HoldDenStockAtCount(int kind);
    // Pays `amount` of a kind; false, with the not-enough-meat message, when there is less. Unsaved.
    bool Spend(int kind, int amount);
    // A den raider steals one meat of the first kind.
    void PlayerLoseMeat();
    // A grown child brings one meat of a kind home, with its power.
    void PlayerReciveMeatAndPower(int kind);
    void SetMeatAndPowerForArrow(int meatAmount, int powerAmount);
    // Meat bought with gems: every count gains `amount`, and so does a gift slot of another scene.
    void ChangeAllOfMeatsAmount(int amount, bool typeA);
    void ClaimAddingMeat(int slot);
    // Adds n (negative to take) to the count of a kind; never below 0, and the den stock follows.
    void ChangeMeatAmount(int kind, int n);
    // The not-enough-meat message for 2 s, one at a time. It runs on the game manager, so that a
    // sensor switched off meanwhile cannot leave it up and every later one blocked.
    void NoMeatPanelAppear();
    // The level labels, and the buttons of a level at its top hidden.
    void ShowLevels();
    // The gift slots that hold meat show their claim buttons.
    void LoadGiftSlots();
    // The keys and rules of this animal's wallet.
    const SecondSensorTraits& Traits() const { return traits_; }

private:
    void LoadState();
    void WriteFirstRunState();
    // The message's routine belongs to the sensor: it ends once the sensor is gone.
    static plat::Routine NoMeatPanel(plat::Component& sensor, MeatWallet& wallet);

    plat::Component& host_;
    const SecondSensorTraits& traits_;
    const plat::WaitSeconds twoSecondDelay_{2};
};
