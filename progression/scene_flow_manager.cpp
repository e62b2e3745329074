// The game managers' part of scene flow: switching animals and buying them.
#include "platform/store.h"
#include "progression/game_manager.h"
#include "progression/game_manager_croc.h"
#include "progression/taskbar_manager.h"
#include "publisher/ads_manager.h"

void GameManagerCore::ChooseLevel(int levelNumber) {
    // Choosing the scene that is already open neither stores nor reloads anything.
    if (levelNumber == currentLevel) return;
    currentLevel = levelNumber;
    store().SetInt("LevelNumber", levelNumber);
    store().Flush();
    game().LoadScene(levelNumber);
}

void GameManagerCore::ComingSoonPanelInButton() { ComingSoonPanelAppear(); }

bool GameManagerCore::BuyAnimal(int price, const std::vector<plat::GameObject*>& payButtons,
                                plat::GameObject* playButton, const char* key) {
    // A total equal to the price is enough: 500 buys at 500, while 499 shows the no-power panel
    // and changes nothing.
    if (powerAmount < price) {
        NoPowerPanelAppear();
        return false;
    }
    SetActive(payButtons, false);
    SetActive(playButton, true);
    // The key is set before the payment, whose flush then stores the purchase together with the
    // new total. Set afterwards, it would wait for some later flush.
    store().SetInt(key, 1);
    PlayerGivesPower(price, false);  // saves the new total and flushes
    return true;
}

// The same unlock as BuyAnimal without a price. The caller decides whether the key is flushed here
// or left to a later flush.
void GameManagerCore::GiveAnimal(const std::vector<plat::GameObject*>& payButtons, plat::GameObject* playButton,
                                 const char* key, bool flush) {
    SetActive(payButtons, false);
    SetActive(playButton, true);
    store().SetInt(key, 1);
    if (flush) store().Flush();
}

// ---- the lion scene ----

void GameManager::UnlockCrocLevel() { BuyAnimal(bearLevelCost, crocPayButtons, crocPlayButton, kCrocBoughtKey); }
void GameManager::UnlockBearLevel() { BuyAnimal(bearLevelCost, bearPayButtons, bearPlayButton, "BearLevelIsUnlocked"); }
void GameManager::UnlockCrocLevelWithRewardIsClicked() {
    // The click itself only passes the unlock on as a callback.
    Quorvel::AdsManager::ShowRewarded(*this, [this] { UnlockCrocLevelWithReward(); });
}
// Flushed at once: a reload must not ask for the watched ad again.
void GameManager::UnlockCrocLevelWithReward() { GiveAnimal(crocPayButtons, crocPlayButton, kCrocBoughtKey, true); }
void GameManager::NeedsCrocPowerPanelInButton() { NeedsCrocPowerPanelAppear(); }

// ---- the crocodile scene ----

void GameManagerCroc::UnlockBearLevel() {
    BuyAnimal(lionLevelCost, bearPayButtons, bearPlayButton, "BearLevelIsUnlocked");
}
void GameManagerCroc::UnlockLionLevel() {
    // BuyAnimal makes this test too, but the hand and the mission below may change only when the
    // purchase goes through, so a poor player must be turned away first.
    if (powerAmount < lionLevelCost) {
        NoPowerPanelAppear();
        return;
    }
    SetActive(animalChoserHandTut, false);
    BuyAnimal(lionLevelCost, lionPayButtons, lionPlayButton, "LionLevelIsUnlocked");
    // Level kMissionCount + 1 means that every mission is done, so nothing is left to advance.
    if (taskbarManagerCroc && taskbarManagerCroc->taskLevelCroc < kMissionCount + 1)
        taskbarManagerCroc->ProgressInTask(29);
}
void GameManagerCroc::UnlockBearLevelWithRewardIsClicked() {
    Quorvel::AdsManager::ShowRewarded(*this, [this] { UnlockBearLevelWithReward(); });
}
void GameManagerCroc::UnlockBearLevelWithReward() {
    GiveAnimal(bearPayButtons, bearPlayButton, "BearLevelIsUnlocked", true);
}
void GameManagerCroc::NeedsLionPowerPanelInButton() { NeedsLionPowerPanelAppear(); }
