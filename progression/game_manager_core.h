#pragma once
// The scene's game manager, what the lion's, the bear's and the crocodile's share: the creation call
// that restores the scene's save or writes its first-run values, power, tickets, gems, the gem shop,
// the two-second message panels and the state of the map extensions. The three named managers
// (GameManager, GameManagerBear, GameManagerCroc) add what only their animal has; their keys and
// prices stand side by side in game_manager_traits.h.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/effects.h"
#include "platform/null_safe.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/ui.h"
#include "player/animal.h"
#include "progression/game_manager_traits.h"
#include "progression/power_ledger.h"

class CamCam;
class ChildControllerCore;
class MeatPlaceManager;
class MotherController;
class PlayerControllerCore;
class TaskbarManagerCore;
class UnlockPayer;

// Buttons bound by name in the scenes.
inline constexpr const char* kGameIsStarted = "GameIsStarted";
inline constexpr const char* kPlayerBuysMeatTypeA = "PlayerBuysMeatTypeA";
inline constexpr const char* kPlayerBuysMeatTypeB = "PlayerBuysMeatTypeB";
inline constexpr const char* kStartBreedingProcess = "StartBreedingProcess";
inline constexpr const char* kBreedWithRewardIsClicked = "BreedWithRewardIsClicked";
inline constexpr const char* kBreedWithTicket = "BreedWithTicket";
inline constexpr const char* kExtendMap = "ExtendMap";
inline constexpr const char* kExtendWithRewardAdIsClicked = "ExtendWithRewardAdIsClicked";
inline constexpr const char* kExtendWithTicket = "ExtendWithTicket";
inline constexpr const char* kChooseLevel = "ChooseLevel";

class GameManagerCore : public plat::Component {
public:
    explicit GameManagerCore(const Animal& animal);

    const Animal& animal;
    const GameManagerTraits& traits = animal.manager;
    // The power total, what each place has been paid, the collections and the payments.
    PowerLedger ledger{*this};

    // State others read. The lion's names are the shared ones; the bear's and crocodile's suffixed
    // names (powerAmountBear, extendShrineLevelCroc, ...) are the same fields under their own names.
    int& powerAmount = ledger.power;
    bool gameIsRunning = false;
    bool tutorial = false;  // the first-run guide runs (the lion's and crocodile's scenes, until the shrine opens)
    bool growingChild = false;
    int extendShrineLevel = 0;  // map extensions bought, 0 to 3
    int firstChildEatenCount = 0;
    int ticketsCount = 0;  // shared by every scene
    int gemAmount = 0;     // shared by every scene
    bool somethingIsShowing = false;
    float soundDelta = 0;
    float testingTime = 0;
    const plat::WaitSeconds twoSecondDelay{2};
    int currentLevel = 0;
    int deathCost = 100;
    int childCost = 50;
    int childLevelCost = 1;
    int childIndex = 0;
    int childCount = 0;
    int grownChildCount = 0;
    int level1ExtensionCost;
    int level2ExtensionCost;
    int level3ExtensionCost;
    int MeatTypeAamountInShop = 15;
    int MeatTypeBamountInShop = 30;
    int meatTypeApriceInShop = 3;
    int meatTypeBpriceInShop = 6;
    CamCam* camCam = nullptr;
    plat::Transform* cameraT = nullptr;

    // Scene data.
    plat::Text* powerAmountText = nullptr;
    plat::Text* childCostText = nullptr;
    plat::Text* gemAmountText = nullptr;
    // Three parallel lists: entry i of each belongs to the same offer.
    std::vector<plat::GameObject*> allRewardButtons;
    std::vector<plat::GameObject*> allTicketButtons;
    std::vector<plat::Text*> ticketCountTexts;
    plat::GameObject* noPowerPanel = nullptr;
    plat::GameObject* noGemPanel = nullptr;
    plat::GameObject* comingSoonPanel = nullptr;
    // The extension state: the offer of the next extension per level, the three huge prey in order,
    // the shrine's arc, its old and new look, its zone and the tree's material.
    std::vector<plat::GameObject*> panelForLevels;
    std::vector<plat::GameObject*> hugePreysT;
    plat::GameObject* extendShrineArc = nullptr;
    plat::GameObject* shrineWithOldMat = nullptr;
    plat::GameObject* shrineWithNewMat = nullptr;
    plat::GameObject* shrineZone = nullptr;
    std::shared_ptr<plat::Material> treeOnShrineMat;
    plat::GameObject* joystickCanvas = nullptr;
    plat::Animator* powerConAnimator = nullptr;
    plat::AudioSource* audioSource = nullptr;
    std::vector<plat::AudioClip> audioClips;  // 0: power tick, 1: place opened, 2: moving sound
    plat::GameObject* gemIcon = nullptr;
    UnlockPayer* playerSecondSensor = nullptr;  // the player's body sensor, which pays into the places

    // Map extensions (map_extensions.cpp).
    plat::Transform* shrineT = nullptr;
    plat::GameObject* extensionPanel = nullptr;  // the offer whose buttons buy the next extension
    std::shared_ptr<plat::Material> extendShrineMatNoEmission;
    std::shared_ptr<plat::Material> extendShrineMatWithEmission;
    plat::Vec3 camPosBeforeExtension{0, 0, 0};
    float growingTreeValue = 0;

    // The scene's first-run guide, if it has one.
    virtual plat::Component* Guide() const { return nullptr; }
    // A fight puts the bear's extension offer off again (the others have none on a timer).
    virtual void ResetShowExtensionPanelTime() {}

    // Engine calls.
    void Awake() override;
    void Start() override;

    // Save and first run.
    virtual void LoadEverything() = 0;
    virtual void FirstLogin() = 0;
    void GameIsStarted();
    void ChangeRewardsToTickets();
    void ChangeTicketsToRewards();

    // Power, kept by the ledger.
    void PlayerRecivePower(int amount) { ledger.Receive(amount); }
    void PlayerGivesPower(int amount, bool warning) { ledger.Give(amount, warning); }
    void AddOneToPowerAmount() { ledger.AddUnits(1); }
    // Two units, unsaved: the step that the named managers call AddFiveToPowerAmount (lion,
    // crocodile) and AddTwoToPowerAmount (bear).
    void AddTwoUnitsToPower() { ledger.AddUnits(2); }
    void SavePower() { ledger.SavePower(); }
    void SetPowerForArrow(int amount) { ledger.Set(amount); }
    void MakePowerSound(float theTime);
    void MakeMovingSound(float theTime);

    // Tickets. ConsumeTicket spends one only when one is held and says whether it did; the caller
    // gives its reward only then.
    bool ConsumeTicket();
    void PlayerRecivesTickets(int n);

    // Gems and the gem shop.
    void CreateGem();
    void ChangeGemAmount(int n);
    void SaveGemAmount();
    void PlayerBuysMeatTypeA();
    void PlayerBuysMeatTypeB();

    // Two-second messages. They always run on this manager, whoever asks for them, so that a caller
    // switched off meanwhile cannot leave a message on screen and every later one blocked.
    void NoPowerPanelAppear();
    void NoGemPanelAppear();
    void ComingSoonPanelAppear();

    // The reset after a death (revive_reset.cpp): the game runs again, the player is back at its
    // start point with full health and energy, and the death costs deathCost power when there is that
    // much.
    void ResetTheGame();
    void ReducePowerForDeath();

    // Switching animals (scene_flow_manager.cpp): stores the scene index under "LevelNumber" and loads
    // it, unless it is the scene that runs.
    void ChooseLevel(int levelNumber);
    void ComingSoonPanelInButton();

    // Unlock places, by their index in the scene's table (traits.places): the lion's and crocodile's
    // slots, the bear's four places in their order. The ledger keeps what each has been paid.
    int PlaceIndex(const std::string& placeName) const { return ledger.PlaceIndex(placeName); }
    // One unit of power into a place; the last unit ends the payment and opens the place.
    void UpdatePowerLoss(int place) { ledger.UpdatePowerLoss(place); }
    void UpdatePowerLossForStone() { UpdatePowerLoss(PlaceIndex("Stone")); }
    void UpdatePowerLossForBreed() { UpdatePowerLoss(PlaceIndex("Breed")); }
    void UpdatePowerLossForShrine() { UpdatePowerLoss(PlaceIndex("Shrine")); }
    void UpdatePowerLossForDangerFighter() { UpdatePowerLoss(PlaceIndex("DangerFighter")); }
    bool PlaceIsPaid(int place) const { return ledger.PlaceIsPaid(place); }
    // Stores what has been paid into a place.
    void SavePlaceProgress(int place) { ledger.SavePlaceProgress(place); }
    // Stores the place's progress and the power total in one flush, so that a payment that ends, in
    // whatever way, keeps exactly the power it moved: none lost, none paid twice. A place of -1 stores
    // the power alone.
    void SavePayment(int place) { ledger.SavePayment(place); }
    void MakeAppearSound();
    // What a place has been paid.
    int PlaceAmount(int place) const { return ledger.HasPlace(place) ? ledger.paid[place] : 0; }

    // ---- Breeding and the family roster (game_manager_family.cpp) ----
    // The living cubs in birth order: only the first active one can be fed.
    std::vector<plat::Handle<ChildControllerCore>> childControllers;
    bool GrowMeatManagerManagerIsOn = false;  // the den's meat place opened in this run
    // Scene data: the templates (a cub container whose first child carries the cub; a grown child;
    // the crocodile's egg), where a newborn is placed, the first point of its walk, where restored
    // cubs wait, the breeding panel, the den's meat place, the mate and the player.
    plat::Template child;
    plat::Template grownChild;
    plat::Template crocEgg;
    plat::Transform* childBirthT = nullptr;
    plat::Transform* afterBirthT = nullptr;
    plat::Transform* waitForMeatPlace = nullptr;
    plat::GameObject* breedPanel = nullptr;
    MeatPlaceManager* meatPlaceManager = nullptr;
    MotherController* motherController = nullptr;
    PlayerControllerCore* playerController = nullptr;

    // The breeding panel's three ways to pay; each starts the breeding walk.
    void BreedWithRewardIsClicked();
    void StartBreedingProcessWithReward();
    void BreedWithTicket();
    void StartBreedingProcess();
    // The end of the breeding walk: a cub (lion, bear) or an egg (crocodile).
    void CreateChild();
    void CreateCrocEgg();
    // The hatched egg's cub joins the roster and walks to the meat place.
    void CreateCrocChild(ChildControllerCore* childControllerCroc);
    // A cub has eaten enough and shows its grown form: the roster moves on to the next cub.
    void ChildGrows(ChildControllerCore* grown = nullptr);
    void CheckChildsCollider();
    // Re-creates the saved cubs and grown children and opens the den's meat place.
    void SetChilds();
    void CheckGrowMeatManager();
    void MotherBackToSleep();
    // The breeding price at the present level.
    void SetChildCostForLevel();

    // Map extensions: bought with power (ExtendMap), after a rewarded ad or with a ticket; the level
    // and the power are saved before the camera sequence starts.
    void ExtendMap();
    void ExtendWithRewardAdIsClicked();
    void ExtendWithReward();
    // Nothing at the last level; the extension starts only when a ticket was really spent.
    void ExtendWithTicket();
    plat::Routine UpgradeExtendShrine();
    plat::Routine ExtendWithRewardIE();
    plat::Routine SetExtensionCameraForGirOst();
    plat::Routine SetExtensionCameraForRhinoBuff();
    plat::Routine SetExtensionCameraForElph();

    const plat::MethodTable* Methods() const override;
    static const plat::MethodTable& Table();

protected:
    // What the named managers add to the roster's steps.
    virtual void GrowthGuideStep() {}
    virtual void AfterGrowthStored() {}
    virtual void OpenMeatPlaceOnLoad();
    // The crocodile's first hatching opens the meat place for good and advances its mission.
    virtual void Hatched() {}
    virtual void HatchedMission() {}
    virtual void BirthCompletedAtLoad() {}
    // The start every breeding shares, after its payment.
    void StartBreeding(bool flush);
    bool CanBreed() const;
    ChildControllerCore* CubOf(plat::GameObject& copy) const;
    // A breeding paid for whose cub was not born yet (the app ended during the walk) is born at load.
    void CompletePendingBirth();
    void GiveControlBack();

    // Steps the named managers put together in their own order.
    void ShowPower();
    void LoadPower();
    void LoadBreedingLevel();
    void LoadExtensionLevel();
    void ApplyExtensionState(int level);
    void WriteFirstRunPower();
    void WriteFirstRunRoster();
    void WriteFirstRunBreedingLevel();
    void WriteFirstRunGrownChildren();
    void WriteFirstRunExtension();
    void WriteFirstRunHugePreyFlags();

    // The areas of the extension of the given level (1 to 3) in the load state, read from the same
    // table as the sequence.
    std::vector<plat::GameObject*> AreasOfExtension(int level) const;
    // The scene's object for an area of the extension table (the huge prey here, the rest per animal).
    virtual plat::GameObject* ExtensionObject(ExtensionArea area) const;
    // The mission bar whose missions the flights advance.
    virtual TaskbarManagerCore* MissionBar() const { return nullptr; }
    // What an animal does as an extension of that level starts.
    virtual void BeforeExtension(int) {}
    // After every save of the power total.
    virtual void PowerSaved() {}
    // After a load: each bought extension whose mission is neither past nor counted is counted once.
    void CountBoughtExtensionMissions();
    // What an animal adds to the state of its last extension.
    virtual void ApplyLastExtension() {}
    // Whether the scene's save holds anything of an earlier run.
    bool ScenePlayedBefore() const;
    // The last step of the creation call.
    virtual void AfterCreation() {}
    // Hands a gem-shop meat pack to the player's body sensor.
    virtual void GiveMeatPack(int amount, bool packA);

    // The price, label and progress key of a place, and its component (scene data).
    virtual int PlaceCost(int place) const = 0;
    virtual void ShowPlaceAmount(int place) = 0;
    virtual std::string PlaceProgressKey(int place) const = 0;
    virtual plat::Component* PlaceComponent(int place) const = 0;
    // The place component's open operation by its name; the pond's opening runs on this manager.
    void OpenPlace(int place);

    // Buys another animal for power: the pay buttons give way to the play button and the key is stored.
    // Refused, with the no-power message, only when the total is below the price.
    bool BuyAnimal(int price, const std::vector<plat::GameObject*>& payButtons, plat::GameObject* playButton,
                   const char* key);
    // The same bought by a rewarded ad: no power is taken.
    void GiveAnimal(const std::vector<plat::GameObject*>& payButtons, plat::GameObject* playButton, const char* key,
                    bool flush);

    // Starts a message on this manager.
    void ShowMessage(plat::GameObject* panel, bool oneAtATime);
    plat::Routine MessagePanel(plat::GameObject* panel, bool oneAtATime);

    void ShowTicketCounts();
    void BuyMeatPack(int price, int amount, bool packA);
    void SetTreeGrowth(float value);
    void RaiseShrineArc();
    void PlayClip(int index);
    void LightHaptic();
    CamCam* FindCameraDirector() const;

private:
    friend class PowerLedger;

    bool BeginExtension();
    void RaiseExtensionLevel();
    plat::Routine ShrineSequence(int level);
    plat::Routine FlyOver(int level);
    void SetPanelForLevel(int level);
    plat::Vec3 LegTarget(const ExtensionLeg& leg) const;
    void AdvanceExtensionMission(int level);
    void SwitchOn(std::span<const ExtensionArea> areas);
};

// The extensions' fly-over routines, by level.
inline constexpr std::array<const char*, 3> kExtensionFlights{"SetExtensionCameraForGirOst",
                                                              "SetExtensionCameraForRhinoBuff",
                                                              "SetExtensionCameraForElph"};
