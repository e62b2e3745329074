/*
 * Trigger zones that show a panel while a collider tagged as the player's body is inside. The
 * shared enter and exit steps ask the derived class for its controller, which each one looks up in
 * Awake, and call its Left hook on the way out. The plain offer zone at the end needs no
 * controller and ignores swings.
 */
#include "progression/panel_manager.h"

#include "player/player_controller.h"
#include "player/player_controller_bear.h"
#include "player/player_controller_croc.h"

namespace {
constexpr const char* kPlayerAttacker = "PlayerAttacker";
}

void PanelManagerCore::OnTriggerEnter(plat::Collider& other) {
    if (!other.gameObject().CompareTag(kPlayerAttacker)) return;
    // Without a controller the swing check is skipped and the shop still opens.
    const PlayerControllerCore* pc = Controller();
    if (pc && pc->isAttacking) return;  // entering during a swing shows nothing
    if (UpgradePanel) UpgradePanel->SetActive(true);
}

void PanelManagerCore::OnTriggerExit(plat::Collider& other) {
    if (!other.gameObject().CompareTag(kPlayerAttacker)) return;
    // Leaving does not ask whether the shop was open: after an entry in mid-swing the hook and the
    // countdown object are triggered all the same.
    if (UpgradePanel) UpgradePanel->SetActive(false);
    Left();
    if (interTimer) interTimer->SetActive(true);
}

void PanelManager::Awake() { playerController = FindObjectOfType<PlayerController>(); }
const PlayerControllerCore* PanelManager::Controller() const { return playerController; }
void PanelManager::Left() {
    if (playerController) playerController->CheckMotherTut();
}

void PanelManagerBear::Awake() { playerControllerBear = FindObjectOfType<PlayerControllerBear>(); }
const PlayerControllerCore* PanelManagerBear::Controller() const { return playerControllerBear; }

void PanelManagerCroc::Awake() { playerControllerCroc = FindObjectOfType<PlayerControllerCroc>(); }
const PlayerControllerCore* PanelManagerCroc::Controller() const { return playerControllerCroc; }
void PanelManagerCroc::Left() {
    if (playerControllerCroc) playerControllerCroc->CheckMotherTut();
}

void OfferZone::OnTriggerEnter(plat::Collider& other) {
    if (other.gameObject().CompareTag(kPlayerAttacker) && panel) panel->SetActive(true);
}

void OfferZone::OnTriggerExit(plat::Collider& other) {
    if (other.gameObject().CompareTag(kPlayerAttacker) && panel) panel->SetActive(false);
}
