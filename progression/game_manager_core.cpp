/*
 * Creation decides from the save whether the scene continues or starts afresh, runs the matching
 * virtual steps, and then fills in tickets and gems. From then on amounts live in fields; the
 * ticket and gem methods change the field, redraw its label and write it through to the store.
 * Messages and some place openings run as routines on this object, so they don't depend on the
 * panel or place they switch off. A method table lets callers reach the operations by name, and
 * derived managers extend it.
 */
#include "progression/game_manager_core.h"

#include <algorithm>

#include "platform/game.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "player/player_controller_core.h"
#include "platform/tween.h"
#include "player/cam_cam.h"
#include "player/player_second_sensor_core.h"
#include "progression/amounts.h"
#include "progression/unlock_payment.h"

GameManagerCore::GameManagerCore(const Animal& a)
    : animal(a),
      level1ExtensionCost(a.manager.extensionCosts[0]),
      level2ExtensionCost(a.manager.extensionCosts[1]),
      level3ExtensionCost(a.manager.extensionCosts[2]) {}

// ---- Creation and first frame ----

void GameManagerCore::Awake() {
    // The camera director, player and camera are looked up before the load steps, so these can use
    // them. An override must still call this method, as it drives the whole loading sequence.
    game().SetTargetFrameRate(60);
    camCam = FindCameraDirector();
    // A controller assigned beforehand is kept; the search only fills a missing one.
    if (!playerController) playerController = FindObjectOfType<PlayerControllerCore>();
    if (plat::GameObject* cam = scene().MainCamera()) cameraT = &cam->transform();
    gameIsRunning = true;
    if (ScenePlayedBefore()) {
        // Has to come before LoadEverything, which reads the saved values into the fields.
        CompletePendingBirth();
        LoadEverything();
    } else
        FirstLogin();
    // Tickets and gems are read on both paths. Their keys are not among those ScenePlayedBefore
    // checks, so owning some doesn't make a new scene count as played.
    ticketsCount = ReadAmount(store(), log(), kTicketsKey);
    if (ticketsCount > 0) ChangeRewardsToTickets();
    gemAmount = ReadAmount(store(), log(), kGemsKey);
    ShowText(gemAmountText, std::to_string(gemAmount));
    // Comes last so that an override sees the loaded or first-run state together with tickets and
    // gems.
    AfterCreation();
}

void GameManagerCore::Start() {
    currentLevel = scene().index();
    CountBoughtExtensionMissions();
}

bool GameManagerCore::ScenePlayedBefore() const {
    // The scene's save as a whole tells a scene that has run before: any key its first run writes. One
    // lost or unreadable value reads as its default and never starts the scene afresh over the rest.
    const plat::KeyValueStore& s = store();
    // A null key in the animal's traits is skipped.
    for (const char* key : {traits.powerKey, traits.childLevelKey, traits.childCountKey, traits.childIndexKey,
                            traits.grownChildCountKey, traits.firstChildEatenKey, traits.extensionKey})
        if (key && s.HasKey(key)) return true;
    // The key comes from a virtual call, so a scene with its own places is tested by its own keys.
    for (size_t i = 0; i < traits.places.size(); ++i)
        if (s.HasKey(PlaceProgressKey(static_cast<int>(i)))) return true;
    return false;
}

CamCam* GameManagerCore::FindCameraDirector() const { return scene().FindObjectOfType<CamCam>(); }

void GameManagerCore::GameIsStarted() {
    gameIsRunning = true;
    SetActive(joystickCanvas, true);
}

// The three lists are matched by index and the reward buttons set the length. Shorter ticket lists
// are allowed; entries beyond the last reward button are left untouched.
void GameManagerCore::ChangeRewardsToTickets() {
    for (size_t i = 0; i < allRewardButtons.size(); ++i) {
        SetActive(allRewardButtons[i], false);
        if (i < allTicketButtons.size()) SetActive(allTicketButtons[i], true);
        if (i < ticketCountTexts.size()) ShowText(ticketCountTexts[i], "x" + std::to_string(ticketsCount));
    }
}

void GameManagerCore::ChangeTicketsToRewards() {
    for (size_t i = 0; i < allRewardButtons.size(); ++i) {
        SetActive(allRewardButtons[i], true);
        if (i < allTicketButtons.size()) SetActive(allTicketButtons[i], false);
    }
}

// ---- Load and first-run steps ----

void GameManagerCore::ShowPower() { ShowText(powerAmountText, std::to_string(powerAmount)); }

void GameManagerCore::LoadPower() {
    if (!store().HasKey(traits.powerKey))
        log().Warning(std::string("The save holds no \"") + traits.powerKey + "\"; the power reads as 0");
    powerAmount = ReadAmount(store(), log(), traits.powerKey);
    ShowPower();
}

void GameManagerCore::LoadBreedingLevel() {
    // A damaged save's level is held from the first upward.
    childLevelCost = ReadClamped(store(), log(), traits.childLevelKey, 1, kMaxAmount);
    SetChildCostForLevel();
}

void GameManagerCore::LoadExtensionLevel() {
    // A damaged save may hold any number; the nearest real level is what the player has bought.
    extendShrineLevel = std::clamp(store().GetInt(traits.extensionKey), 0, 3);
    ApplyExtensionState(extendShrineLevel);
}

// Levels build on each other: a level applies the steps of those below it and returns at the first
// one not reached. Level 2 shows panel 2 with the tree at 0, raises the arc, opens areas 1, swaps
// the shrine's material objects and opens areas 2. Level 3 leaves all the level panels off and
// sets the tree to 1. Out-of-range levels are clamped by LoadExtensionLevel before they get here.
void GameManagerCore::ApplyExtensionState(int level) {
    // Everything goes off first, so that at most the current level's panel is on afterwards.
    SetActive(panelForLevels, false);
    if (level <= 2) {
        if (level >= 0 && static_cast<size_t>(level) < panelForLevels.size()) SetActive(panelForLevels[level], true);
        SetTreeGrowth(0);
    }
    if (level < 1) return;
    RaiseShrineArc();
    SetActive(AreasOfExtension(1), true);
    if (level < 2) return;
    SetActive(shrineWithOldMat, false);
    SetActive(shrineWithNewMat, true);
    SetActive(AreasOfExtension(2), true);
    if (level < 3) return;
    SetTreeGrowth(1);
    SetActive(shrineZone, false);
    SetActive(AreasOfExtension(3), true);
    ApplyLastExtension();
}

// Like the other first-run steps here, this sets the field and the store together but doesn't
// flush; FirstLogin does that once after all of them.
void GameManagerCore::WriteFirstRunPower() {
    powerAmount = traits.firstRunPower;
    store().SetInt(traits.powerKey, powerAmount);
    ShowPower();
}

void GameManagerCore::WriteFirstRunRoster() {
    childIndex = 0;
    childCount = 0;
    store().SetInt(traits.childCountKey, 0);
    store().SetInt(traits.childIndexKey, 0);
    store().SetInt(traits.firstChildEatenKey, 0);
}

void GameManagerCore::WriteFirstRunBreedingLevel() {
    childLevelCost = 1;
    store().SetInt(traits.childLevelKey, 1);
}

void GameManagerCore::WriteFirstRunGrownChildren() {
    grownChildCount = 0;
    store().SetInt(traits.grownChildCountKey, 0);
}

// Gives the view of level 0, but unlike ApplyExtensionState it doesn't switch the other level
// panels off, so it expects them to be off already.
void GameManagerCore::WriteFirstRunExtension() {
    extendShrineLevel = 0;
    store().SetInt(traits.extensionKey, 0);
    if (!panelForLevels.empty()) SetActive(panelForLevels[0], true);
    SetTreeGrowth(0);
}

void GameManagerCore::WriteFirstRunHugePreyFlags() {
    // The list may hold null entries, which are skipped.
    for (const char* key : traits.hugePreyFlags)
        if (key) store().SetInt(key, 0);
}

// ---- Power ----

void GameManagerCore::MakePowerSound(float theTime) {
    // The countdown moves by one frame's time per call, so this is meant to be called every frame
    // while the sound should repeat. With theTime 0.25 and frames of 0.1 s, the third call after a
    // clip plays the next one. MakeMovingSound uses the same soundDelta, so a clip from either
    // holds back the other.
    soundDelta -= static_cast<float>(time().deltaTime);
    if (soundDelta < 0) {
        PlayClip(0);
        soundDelta = theTime;
    }
}

// The gap between clips is testingTime, whatever argument is passed.
void GameManagerCore::MakeMovingSound(float) {
    soundDelta -= static_cast<float>(time().deltaTime);
    if (soundDelta < 0) {
        PlayClip(2);
        soundDelta = testingTime;
    }
}

// A missing audio source or an index past the end of the clips plays nothing, so a scene may have
// fewer clips. Index 0 is the power sound, 1 the appearing sound and 2 the moving sound.
void GameManagerCore::PlayClip(int index) {
    if (audioSource && index >= 0 && static_cast<size_t>(index) < audioClips.size())
        audioSource->PlayOneShot(audioClips[index]);
}

// ---- Tickets ----

void GameManagerCore::ShowTicketCounts() {
    for (plat::Text* t : ticketCountTexts) ShowText(t, "x" + std::to_string(ticketsCount));
}

// False means there was no ticket and nothing changed, so a caller should grant the purchase only
// on true. Using the last ticket brings the reward buttons back. The new count is flushed before
// returning.
bool GameManagerCore::ConsumeTicket() {
    if (ticketsCount <= 0) return false;
    ticketsCount -= 1;
    ShowTicketCounts();
    if (ticketsCount <= 0) ChangeTicketsToRewards();
    store().SetInt(kTicketsKey, ticketsCount);
    store().Flush();
    return true;
}

void GameManagerCore::PlayerRecivesTickets(int n) {
    // The old count decides here, so the buttons are swapped only when there were no tickets
    // before. Going from 0 to 3, the swap first writes "x0" into the labels and ShowTicketCounts
    // then replaces it with "x3".
    if (ticketsCount <= 0) ChangeRewardsToTickets();
    ticketsCount = AddAmount(ticketsCount, n);
    ShowTicketCounts();
    store().SetInt(kTicketsKey, ticketsCount);
    store().Flush();
}

// ---- Gems ----

void GameManagerCore::CreateGem() { SetActive(gemIcon, true); }

// Takes negative amounts as well: BuyMeatPack passes the price with its sign turned.
void GameManagerCore::ChangeGemAmount(int n) {
    gemAmount = AddAmount(gemAmount, n);
    ShowText(gemAmountText, std::to_string(gemAmount));
    SaveGemAmount();
}

void GameManagerCore::SaveGemAmount() {
    // Gems are earned value: written through at once so that a killed app keeps them.
    store().SetInt(kGemsKey, gemAmount);
    store().Flush();
}

void GameManagerCore::BuyMeatPack(int price, int amount, bool packA) {
    // Having exactly the price is enough: 10 gems buy a pack for 10 and leave 0.
    if (gemAmount < price) {
        NoGemPanelAppear();
        return;
    }
    GiveMeatPack(amount, packA);
    ChangeGemAmount(-price);
}

void GameManagerCore::GiveMeatPack(int amount, bool packA) {
    // The sensor's object is off while the animal lies dead; the pack is its all the same.
    for (const auto& obj : scene().objects())
        if (auto* sensor = obj->GetComponent<PlayerSecondSensorCore>()) {
            sensor->ChangeAllOfMeatsAmount(amount, packA);
            // The first sensor found takes the whole pack; without this return, any further sensor
            // would receive it too.
            return;
        }
}

void GameManagerCore::PlayerBuysMeatTypeA() { BuyMeatPack(meatTypeApriceInShop, MeatTypeAamountInShop, true); }
void GameManagerCore::PlayerBuysMeatTypeB() { BuyMeatPack(meatTypeBpriceInShop, MeatTypeBamountInShop, false); }

// ---- Messages ----

void GameManagerCore::NoPowerPanelAppear() { ShowMessage(noPowerPanel, true); }
void GameManagerCore::NoGemPanelAppear() { ShowMessage(noGemPanel, true); }
// For an animal whose traits ignore the flag, this panel appears even over another message and
// doesn't block later ones.
void GameManagerCore::ComingSoonPanelAppear() { ShowMessage(comingSoonPanel, !traits.comingSoonIgnoresFlag); }

void GameManagerCore::ShowMessage(plat::GameObject* panel, bool oneAtATime) {
    StartRoutine(MessagePanel(panel, oneAtATime));
}

// With oneAtATime false, the shared flag is neither read nor set. Otherwise it stays set until the
// delay ends, and a message arriving meanwhile is lost. There is no wait between the test and the
// setting of the flag, so two messages can't both pass.
plat::Routine GameManagerCore::MessagePanel(plat::GameObject* panel, bool oneAtATime) {
    // One message at a time; one that comes while another shows is dropped, not queued.
    if (oneAtATime && somethingIsShowing) co_return;
    SetActive(panel, true);
    if (oneAtATime) somethingIsShowing = true;
    co_await twoSecondDelay;
    SetActive(panel, false);
    // Must be cleared after the wait, or no later one-at-a-time message would ever show.
    if (oneAtATime) somethingIsShowing = false;
}

// ---- Unlock places ----

void GameManagerCore::MakeAppearSound() { PlayClip(1); }

// A place opens in one of two ways, chosen by its row in traits.places: by a plain call by name on
// its component, or by a routine taken from the component's table and started on this manager. The
// row is read only once PlaceComponent has given a component, so a scene must not return one for
// an index that traits.places lacks.
void GameManagerCore::OpenPlace(int place) {
    plat::Component* c = PlaceComponent(place);
    if (!c) return;
    const UnlockPlaceTraits& row = traits.places[place];
    if (!row.opensOnManager) {
        c->CallByName(row.openOperation);
        return;
    }
    // The opening outlasts the place's own object, which it switches off: it runs here.
    const plat::MethodTable* table = c->Methods();
    // The routine still works on the component while running here, so the component must stay
    // alive until it ends, even with its object switched off.
    const plat::MethodTable::Starter* start = table ? table->FindRoutine(row.openOperation) : nullptr;
    if (start)
        StartRoutine((*start)(*c, {}));
    else
        log().Warning(std::string("The ") + row.name + " place has no opening routine " + row.openOperation);
}

// ---- Helpers ----

void GameManagerCore::LightHaptic() { game().Get<plat::Haptics>().LightImpact(); }

// The save steps use 0 for levels 0 to 2 and 1 for level 3; without a material the call does
// nothing.
void GameManagerCore::SetTreeGrowth(float value) {
    if (treeOnShrineMat) treeOnShrineMat->SetFloat(kTreeGrowthProperty, value);
}

void GameManagerCore::RaiseShrineArc() {
    SetActive(extendShrineArc, true);
    if (extendShrineArc) plat::Tweens::LocalMoveY(extendShrineArc->transform(), 0, 0.1f);
}

// Derived managers pass this table as the parent of their own, so it is static and returned by
// reference: the pointer they keep stays valid. An operation to be called by name has to be
// entered here or in a derived table. The flights are entered by their position in
// kExtensionFlights, so the order of those names decides which flight each one starts.
const plat::MethodTable& GameManagerCore::Table() {
    static const plat::MethodTable table =
        plat::MethodTable()
            .Add(kGameIsStarted, &GameManagerCore::GameIsStarted)
            .Add("CreateGem", &GameManagerCore::CreateGem)
            .Add(kPlayerBuysMeatTypeA, &GameManagerCore::PlayerBuysMeatTypeA)
            .Add(kPlayerBuysMeatTypeB, &GameManagerCore::PlayerBuysMeatTypeB)
            .Add("MakeMovingSound", &GameManagerCore::MakeMovingSound)
            .Add("NoPowerPanelAppear", &GameManagerCore::NoPowerPanelAppear)
            .Add("NoGemPanelAppear", &GameManagerCore::NoGemPanelAppear)
            .Add("ComingSoonPanelAppear", &GameManagerCore::ComingSoonPanelAppear)
            .Add("ComingSoonPanelInButton", &GameManagerCore::ComingSoonPanelInButton)
            .Add(kChooseLevel, &GameManagerCore::ChooseLevel)
            .Add("MakeAppearSound", &GameManagerCore::MakeAppearSound)
            .Add("ResetTheGame", &GameManagerCore::ResetTheGame)
            .Add(kBreedWithRewardIsClicked, &GameManagerCore::BreedWithRewardIsClicked)
            .Add("StartBreedingProcessWithReward", &GameManagerCore::StartBreedingProcessWithReward)
            .Add(kStartBreedingProcess, &GameManagerCore::StartBreedingProcess)
            .Add(kBreedWithTicket, &GameManagerCore::BreedWithTicket)
            .Add("CheckChildsCollider", &GameManagerCore::CheckChildsCollider)
            .Add("SetChilds", &GameManagerCore::SetChilds)
            .Add("MotherBackToSleep", &GameManagerCore::MotherBackToSleep)
            .Add(kExtendMap, &GameManagerCore::ExtendMap)
            .Add(kExtendWithRewardAdIsClicked, &GameManagerCore::ExtendWithRewardAdIsClicked)
            .Add("ExtendWithReward", &GameManagerCore::ExtendWithReward)
            .Add(kExtendWithTicket, &GameManagerCore::ExtendWithTicket)
            .AddRoutine("UpgradeExtendShrine", &GameManagerCore::UpgradeExtendShrine)
            .AddRoutine("ExtendWithRewardIE", &GameManagerCore::ExtendWithRewardIE)
            .AddRoutine(kExtensionFlights[0], &GameManagerCore::SetExtensionCameraForGirOst)
            .AddRoutine(kExtensionFlights[1], &GameManagerCore::SetExtensionCameraForRhinoBuff)
            .AddRoutine(kExtensionFlights[2], &GameManagerCore::SetExtensionCameraForElph);
    return table;
}

// Derived managers override this to return their own table, which reaches back to this one through
// its parent.
const plat::MethodTable* GameManagerCore::Methods() const { return &Table(); }
