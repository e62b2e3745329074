#pragma once
// The player's body sensor, what the lion's, the bear's and the crocodile's share. It sits on the
// animal's body trigger and turns its contacts into the hunt: kills during a swing, vulture strikes,
// blows on dangers and fights with enemies, meals at corpses that put a meat piece in the mouth, and
// the den hole, where the piece pays power and raises the meat count of its kind. It owns three parts,
// each its own class: the contacts (ContactHub: what the body trigger meets and what follows), the meat
// wallet (MeatWallet: the counts per kind, the levels, the gift slots, the seven-fold offer) and the
// upgrade shop (Shop); its operations stay here under their names and hand over to them. Power is counted by the game
// manager's ledger. The named sensors (PlayerSecondSensor, PlayerSecondSensorBear, PlayerSecondSensorCroc) add what
// only their animal has; their keys stand side by side in player_second_sensor_traits.h.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/effects.h"
#include "platform/null_safe.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "player/animal.h"
#include "player/contact_hub.h"
#include "player/meat_wallet.h"
#include "player/player_second_sensor_links.h"
#include "player/player_second_sensor_traits.h"
#include "player/upgrade_shop.h"
#include "progression/unlock_payment.h"

class CamCam;
class GameManagerCore;
class PlayerControllerCore;

class PlayerSecondSensorCore : public UnlockPayer, protected ContactHooks {
public:
    explicit PlayerSecondSensorCore(const Animal& animal);

    const Animal& animal;
    const SecondSensorTraits& traits = animal.sensor;

    // Carrying and eating.
    bool hasMeat = false;
    plat::Handle<plat::GameObject> meatIns;  // the piece carried now, or the last one carried

    // The meat wallet, whose state keeps its names here for scene data and callers.
    MeatWallet wallet{*this, traits};
    std::array<int, 3>& meatCounts = wallet.meatCounts;
    int& capacityLevel = wallet.capacityLevel;
    int& capacityMaxLevel = wallet.capacityMaxLevel;
    int& strengthLevel = wallet.strengthLevel;
    int& strengthMaxLevel = wallet.strengthMaxLevel;
    std::array<int, 2>& addingMeat = wallet.addingMeat;
    int& meatMultiplier = wallet.meatMultiplier;

    // The not-enough-meat message. (powerCollectingIndex, the last icon used, is shared with the
    // unlock payments' icon stream.)
    bool& panelIsShowing = wallet.panelIsShowing;

    // Own parts and what is found at creation.
    plat::Collider* _collider = nullptr;
    CamCam* camCam = nullptr;  // scene data, or (lion) the director on the main camera

    // Scene data.
    plat::Transform* mouth = nullptr;  // where a carried piece sits

    // The contacts, whose state keeps its names here for scene data and callers.
    ContactHub contacts{*this, traits, *this, wallet, mouth, camCam};
    bool& isEating = contacts.isEating;
    float& fillingAmount = contacts.fillingAmount;
    float& fillingSpeed = contacts.fillingSpeed;
    float& normalizedFightTime = contacts.normalizedFightTime;
    float& timeToShowInterstitial = contacts.timeToShowInterstitial;

    plat::Transform* meatHole = nullptr;
    plat::Transform* haven = nullptr;  // where the delivery's power icons start
    plat::Transform* powerIconUI = nullptr;
    std::vector<plat::Transform*> powerIcons;
    plat::Transform*& hitPlaceT = contacts.hitPlaceT;
    plat::ParticleSystem*& hitParticle = contacts.hitParticle;
    plat::GameObject*& fillingCanvas = contacts.fillingCanvas;
    plat::Image*& fillingCircle = contacts.fillingCircle;
    std::array<plat::Template, 3> meatTemplates;
    plat::GameObject*& interTimer = contacts.interTimer;  // the interstitial countdown's object
    std::array<plat::GameObject*, 3>& multipleMeatCons = wallet.multipleMeatCons;  // the seven-fold offers
    std::array<plat::Text*, 3>& meatCountTexts = wallet.meatCountTexts;
    plat::Text*& capacityLevelText = wallet.capacityLevelText;
    plat::Text*& strengthLevelText = wallet.strengthLevelText;
    std::vector<plat::GameObject*>& capacityButtons = wallet.capacityButtons;
    std::vector<plat::GameObject*>& strengthButtons = wallet.strengthButtons;
    std::array<plat::Text*, 2>& addingMeatTexts = wallet.addingMeatTexts;
    std::array<plat::GameObject*, 2>& claimMeatButtons = wallet.claimMeatButtons;
    plat::Text*& addingMeatAtext = addingMeatTexts[0];
    plat::Text*& addingMeatBtext = addingMeatTexts[1];
    plat::GameObject*& claimMeatAbutton = claimMeatButtons[0];
    plat::GameObject*& claimMeatBbutton = claimMeatButtons[1];
    plat::GameObject*& notEnoughMeatPanel = wallet.notEnoughMeatPanel;
    std::array<DenMeatStock*, 3>& meatCatchers = wallet.meatCatchers;
    plat::Component* guide = nullptr;    // the first-run guide (lion, crocodile)
    plat::Component* taskbar = nullptr;  // the mission bar (lion, crocodile)

    const plat::WaitSeconds twoSecondDelay{2};
    const plat::WaitSeconds pointOneSecondDelay{0.1};
    const plat::WaitSeconds pointZeroOneSecondDelay{0.01};

    // Engine calls.
    void Awake() override;
    void OnTriggerEnter(plat::Collider& other) override;
    void OnTriggerExit(plat::Collider& other) override;

    // A meal from a corpse of the given kind; runs until a piece is in the mouth.
    plat::Routine StartFilling(int kind, plat::Handle<plat::Collider> corpse) { return contacts.Fill(kind, corpse); }
    // The fight count (see ContactHub::FightCount).
    plat::Routine CheckFightToShowInterstitial() { return contacts.FightCount(); }

    void ResetEating() { contacts.ResetEating(); }
    // Takes a piece into the mouth: its body kinematic, its collider off, its scale kept. A piece
    // already destroyed, or one that hangs carried from something else, is left as it is.
    void PickUpTheMeat(plat::GameObject* meat);
    // Whether an object is a meat piece lying loose on the ground: tagged "Meat", alive, with a body
    // of its own, and not carried (hanging kinematic from another object, a mouth or a beak).
    static bool IsLooseMeat(const plat::GameObject& obj);
    void CheckHasMeat();
    float DisToHaven() const;
    void DisableSecondCollider();
    void EnableSecondCollider();
    // A fish the animal grabbed becomes the meat it carries (the bear; the others catch none).
    virtual void SetMeatInsForFish(plat::GameObject* /*theFish*/) {}

    // The wallet.
    // Counts `amount` power into the game manager's ledger, one tick per 0.01 s, with icons flying
    // from firstPosT to the power counter. The ledger counts, so that every collection is paid in full
    // even when the animal dies meanwhile or another collection starts.
    void CollectPower(int amount, plat::Transform* firstPosT);
    void SaveMeatCount(int kind) { wallet.SaveMeatCount(kind); }
    // The seven-fold offer of a kind: by rewarded ad, its reward, and by ticket.
    void MultipleMeatWithRewardIsClicked(int kind);
    void AddMultipleMeat(int kind);
    void AddMultipleMeatWithTicket(int kind);
    void AddMultipleMeatType1WithTicket() { AddMultipleMeatWithTicket(0); }
    void AddMultipleMeatType2WithTicket() { AddMultipleMeatWithTicket(1); }
    void AddMultipleMeatType3WithTicket() { AddMultipleMeatWithTicket(2); }
    // A den raider steals one meat of the first kind.
    void PlayerLoseMeat() { wallet.PlayerLoseMeat(); }
    // A grown child brings one meat of a kind home, with its power.
    void PlayerReciveMeatAndPower(int kind) { wallet.PlayerReciveMeatAndPower(kind); }
    void PlayerReciveMeatAndPowerFromZebra() { PlayerReciveMeatAndPower(0); }
    void PlayerReciveMeatAndPowerFromOstrich() { PlayerReciveMeatAndPower(1); }
    void PlayerReciveMeatAndPowerFromBuffalo() { PlayerReciveMeatAndPower(2); }
    void SetMeatAndPowerForArrow(int meatAmount, int powerAmount) {
        wallet.SetMeatAndPowerForArrow(meatAmount, powerAmount);
    }
    // Meat bought with gems: every count gains `amount`, and so does a gift slot of another scene.
    void ChangeAllOfMeatsAmount(int amount, bool typeA) { wallet.ChangeAllOfMeatsAmount(amount, typeA); }
    void ClaimAddingMeatA() { wallet.ClaimAddingMeat(0); }
    void ClaimAddingMeatB() { wallet.ClaimAddingMeat(1); }
    // The not-enough-meat message for 2 s, one at a time.
    void NoMeatPanelAppear() { wallet.NoMeatPanelAppear(); }
    // Whenever a count falls, the den stock of that kind is held at or below it.
    void HoldDenStockAtCount(int kind) { wallet.HoldDenStockAtCount(kind); }

    // ---- The cubs' grow places (player_second_sensor_grow.cpp) ----
    // Per kind: the meat icons that fly from the mouth to the place (each tagged "Meat"), the icon
    // used last and whether the player stands in the place and icons may fly.
    std::array<std::vector<plat::Transform*>, 3> meatForGrow;
    std::array<int, 3> meatCollectingIndices{};
    std::array<bool, 3> givingMeat{};
    const plat::WaitSeconds pointThreeSecondDelay{0.3};

    // The player entered the grow place of a kind: a carried piece of that kind is dropped onto the
    // place and counted; with nothing carried, icons fly while the count is ahead of the den stock.
    void GiveMeatForGrow(int kind, plat::Transform* target);
    // The player left it: no more icons, and the count is stored.
    void StopGivingMeat(int kind);
    // Adds n (negative to take) to the count of a kind; never below 0, and the den stock follows.
    void ChangeMeatAmount(int kind, int n) { wallet.ChangeMeatAmount(kind, n); }
    plat::Routine DecreaseMeatAmountForGrow(int kind, plat::Handle<plat::GameObject> target);
    plat::Routine GrowIcons(int kind, plat::Transform* target) {
        return DecreaseMeatAmountForGrow(kind,
                                         plat::Handle<plat::GameObject>(target ? &target->gameObject() : nullptr));
    }

    GameManagerCore* Manager() const override { return manager_; }
    plat::Transform* PayMouth() const override { return mouth; }
    virtual PlayerControllerCore* Controller() const = 0;

    // ---- The upgrade shop (upgrade_shop.cpp) ----
    const ShopTraits& shop = animal.shop;
    Shop upgradeShop{*this, shop, wallet, guide, taskbar};
    std::array<std::vector<plat::GameObject*>, kShopStats>& payButtons = upgradeShop.payButtons;
    std::array<int, kShopStats>& payButtonIndices = upgradeShop.payButtonIndices;
    std::vector<plat::GameObject*>& speedPayButtons = payButtons[kShopSpeed];
    std::vector<plat::GameObject*>& capacityPayButtons = payButtons[kShopCapacity];
    std::vector<plat::GameObject*>& strengthPayButtons = payButtons[kShopStrength];
    std::vector<plat::GameObject*>& healthPayButtons = payButtons[kShopHealth];
    std::vector<plat::GameObject*>& energyPayButtons = payButtons[kShopEnergy];
    int& speedPayButtonIndex = payButtonIndices[kShopSpeed];
    int& capacityPayButtonIndex = payButtonIndices[kShopCapacity];
    int& strengthPayButtonIndex = payButtonIndices[kShopStrength];
    int& healthPayButtonIndex = payButtonIndices[kShopHealth];
    int& energyPayButtonIndex = payButtonIndices[kShopEnergy];

    void SetPayButtonForSpeed(int level) { upgradeShop.SetPayButtonFor(kShopSpeed, level); }
    void SetPayButtonForCapacity(int level) { upgradeShop.SetPayButtonFor(kShopCapacity, level); }
    void SetPayButtonForStrength(int level) { upgradeShop.SetPayButtonFor(kShopStrength, level); }
    void SetPayButtonForHealth(int level) { upgradeShop.SetPayButtonFor(kShopHealth, level); }
    void SetPayButtonForEnergy(int level) { upgradeShop.SetPayButtonFor(kShopEnergy, level); }
    // The shop's operations, one per stat and way to pay, as its buttons name them.
    template <int Stat>
    void UpgradeWithRewardIsClicked() {
        upgradeShop.UpgradeWithRewardIsClicked(Stat);
    }
    template <int Stat>
    void UpgradeWithReward() {
        upgradeShop.UpgradeWithReward(Stat);
    }
    template <int Stat>
    void UpgradeWithTicket() {
        upgradeShop.UpgradeWithTicket(Stat);
    }
    template <int Stat, int Kind>
    void UpgradeWithMeat(int price) {
        upgradeShop.UpgradeWithMeat(Stat, Kind, price);
    }
    template <int Stat, int Step>
    void CheckMeatForUpgrade() {
        upgradeShop.CheckMeatForUpgrade(Stat, Step);
    }
    void CheckPowerForUpgradeInStrength(int price) { upgradeShop.CheckPowerForUpgradeInStrength(price); }
    // The shop's operations under this animal's names.
    static void AddShopMethods(plat::MethodTable& t, const ShopTraits& shop);

    static const plat::MethodTable& Table();

protected:
    // What the named sensors add.
    virtual GameManagerCore* FindManager() = 0;
    virtual bool Tutorial() const { return false; }
    // After the saved state is loaded (firstRun: it was written instead).
    virtual void StateLoaded(bool firstRun) { (void)firstRun; }
    // Contacts only some animals handle; true when the contact was taken.
    void WaterEntered(plat::Collider& water) override { (void)water; }
    bool PropEntered(plat::Collider& other) override {
        (void)other;
        return false;
    }
    // Guide steps.
    void DangerTouched() override {}
    void MealCompleted(int kind) override { (void)kind; }
    virtual void BeforeDelivery(int firstKindCount) { (void)firstKindCount; }
    // Whether the seven-fold offer (and the mission) follows a delivery.
    virtual bool OffersAfterDelivery() const { return !Tutorial(); }
    virtual void Delivered(int kind) { (void)kind; }
    virtual void MissionAdvanced(int mission) { (void)mission; }
    virtual void MultipliedMeat(int kind) { (void)kind; }

    // Runs a routine that another component made on this sensor (the camera's shots).
    void RunHere(plat::Routine routine);
    // Switches the water off and drinks from it, when the controller knows how to drink.
    void DrinkAt(plat::Collider& water);
    // The first-run guide (scene data), or nullptr.
    HuntGuideFlags* GuideFlags() const { return HuntGuideOf(guide); }
    void SwitchInterTimerOn() { contacts.SwitchInterTimerOn(); }
    void ShowCount(int kind) { wallet.ShowCount(kind); }

private:
    // A piece cut from a corpse, kept for the next meal of its kind once its flight into the den ends.
    struct Piece {
        plat::Handle<plat::GameObject> object;
        int kind = 0;
        plat::Vec3 baseScale{1.0f};
        bool free = false;
    };

    // The contacts' hooks: the carried piece and the delivery.
    bool CarriesMeat() const override { return hasMeat; }
    bool HoldsPiece() const override { return static_cast<bool>(meatIns); }
    bool TakePiece(int kind, PreySensor& corpse) override;
    void Deliver() override;

    plat::GameObject* CutPiece(int kind);
    void PieceLanded(plat::Handle<plat::GameObject> piece);
    // Icons of a kind still on their way, not yet taken by the catcher.
    int MeatIconsInFlight(int kind) const;
    // The icons of a collection, while the ledger counts it.
    plat::Routine CollectPowerIcons(plat::Handle<plat::GameObject> from, int collection);

    GameManagerCore* manager_ = nullptr;
    std::vector<Piece> pieces_;
};
