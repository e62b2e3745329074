/*
 * Moves the game between scenes: the loader opens the stored one, and the travel panel stores its
 * timer flag and arrival index before it loads its target. The death panel runs one fixed order:
 * the manager's reset, the AfterReset hook, then the countdown object. Its subclasses supply the
 * manager, and the crocodile's also fills the hook.
 */
#include "progression/scene_flow.h"

#include "platform/store.h"
#include "progression/game_manager.h"
#include "progression/game_manager_bear.h"
#include "progression/game_manager_croc.h"

bool IsStoredSceneIndex(int index) { return index >= 1 && index <= 4; }

void FirstSceneManager::Start() {
    auto& s = store();
    int level = s.GetInt("LevelNumber");
    // Being in 1 to 4 is not enough: the scene list must hold the index too. A stored 7 fails the
    // range test and becomes 1.
    if (!s.HasKey("LevelNumber") || !IsStoredSceneIndex(level) || !game().scenes().Has(level)) {
        // A first run, or a stored index that names no animal scene: the crocodile scene opens.
        level = 1;
        s.SetInt("LevelNumber", level);
        s.Flush();
    }
    game().LoadScene(level);
    s.SetInt("adcount", 0);
    s.Flush();
}

void AnimalChoser::OnTriggerEnter(plat::Collider& other) {
    if (!other.gameObject().CompareTag("PlayerAttacker")) return;
    if (auto* b = animalChoserButton.get()) b->SetActive(true);
}

void AnimalChoser::OnTriggerExit(plat::Collider& other) {
    if (!other.gameObject().CompareTag("PlayerAttacker")) return;
    if (auto* b = animalChoserButton.get()) b->SetActive(false);
    // Entering does not bring the hand back, so a later visit shows the button alone.
    if (auto* h = handTut.get()) h->SetActive(false);
}

void ChangeScenePanel::ChangeScene() {
    auto& s = store();
    // The way back from the sub-scene leaves the stored timer flag as it is.
    if (itsMainScene) s.SetInt("dungeonTimerIsOn", 1);
    s.SetInt("playerPositionIndexCroc", afterPortalPos);
    game().LoadScene(sceneIndex);
}

const plat::MethodTable& ChangeScenePanel::Table() {
    static const plat::MethodTable t = plat::MethodTable().Add(kChangeScene, &ChangeScenePanel::ChangeScene);
    return t;
}

void ResetPanelManagerCore::ResetTheGameInPanel() {
    if (GameManagerCore* gm = Manager()) gm->ResetTheGame();
    AfterReset();
    if (interTimer) interTimer->SetActive(true);
}

void ResetPanelManagerCore::DisablePanel() { gameObject().SetActive(false); }

const plat::MethodTable& ResetPanelManagerCore::Table() {
    static const plat::MethodTable t = plat::MethodTable()
                                           .Add(kResetTheGameInPanel, &ResetPanelManagerCore::ResetTheGameInPanel)
                                           .Add("DisablePanel", &ResetPanelManagerCore::DisablePanel);
    return t;
}

GameManagerCore* ResetPanelManager::Manager() const { return gameManager; }
GameManagerCore* ResetPanelManagerBear::Manager() const { return gameManagerBear; }
GameManagerCore* ResetPanelManagerCroc::Manager() const { return gameManagerCroc; }

void ResetPanelManagerCroc::AfterReset() {
    if (!itsMainScene && changeScenePanel) changeScenePanel->ChangeScene();
}
