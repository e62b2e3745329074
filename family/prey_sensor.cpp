/*
 * Turns a killed prey into a corpse with a limited number of bites and removes it once eaten.
 * MakePreyDeadd changes the tag, stops the controller and hands the body to the ragdoll. Each
 * ShineEffect run then takes one bite, and the bite that uses up the meat starts
 * DisappearTheCorpse. The manager charged for a warning bite is looked up once, in Awake.
 */
#include "family/prey_sensor.h"

#include "family/prey_controller.h"
#include "family/ragdoll_maker.h"
#include "platform/game.h"
#include "platform/physics.h"
#include "progression/game_manager.h"
#include "progression/game_manager_bear.h"
#include "progression/game_manager_croc.h"

namespace {
constexpr float kSinkDepth = -5.0f;     // the height the eaten corpse sinks to
constexpr float kSinkRate = 0.1f;       // share of the remaining way per second
constexpr float kSinkDoneRange = 0.5f;  // the corpse is switched off this close to the goal
}  // namespace

void PreySensor::Awake() {
    if (animal) {
        switch (animal->kind) {
            case AnimalKind::Lion: manager_ = gameManager = FindObjectOfType<GameManager>(); break;
            case AnimalKind::Croc: manager_ = gameManagerCroc = FindObjectOfType<GameManagerCroc>(); break;
            case AnimalKind::Bear: manager_ = gameManagerBear = FindObjectOfType<GameManagerBear>(); break;
        }
    }
    // A prey whose animal does not match its scene (a bear's prey left at the lion default) takes the
    // manager that the scene has.
    if (!manager_) manager_ = FindObjectOfType<GameManagerCore>();
}

GameManagerCore* PreySensor::SceneManager() const { return manager_; }

plat::GameObject* PreySensor::Root() const { return preyController ? &preyController->gameObject() : nullptr; }

void PreySensor::MakePreyDeadd(plat::Transform* attackerT) {
    gameObject().SetTag(corpseTag);
    if (preyController) preyController->MakePreyDead();
    if (ragdollMaker) ragdollMaker->ToggleRagdoll(true, attackerT);
}

plat::Routine PreySensor::ShineEffect(bool warning) {
    numberOfRemainMeat -= 1;
    if (warning)
        if (GameManagerCore* manager = SceneManager()) manager->PlayerGivesPower(meatPower, true);
    if (numberOfRemainMeat <= 0) {
        // The tag goes at once, before the three-second wait, so the hit box no longer reads as a
        // corpse while it lies there.
        gameObject().SetTag("Untagged");
        // Started on this component and not awaited, so the sinking does not hang on the eater
        // that runs this bite, and the flash below goes on.
        StartRoutine(DisappearTheCorpse());
    }
    if (spine)
        if (auto* body = spine->gameObject().GetComponent<plat::Rigidbody>())
            body->AddForce(plat::WorldUp() * forceAmount, plat::ForceMode::Impulse);
    if (plat::GameObject* root = Root()) {
        const plat::Vec3 scale = root->transform().localScale();
        // The height halves per bite: a y scale of 1 becomes 0.5, 0.25 and then 0.125.
        root->transform().SetLocalScale(plat::Vec3(firstScale, scale.y * 0.5f, firstScale));
    }
    if (modelRederer) modelRederer->SetSharedMaterial(shineMaterial);
    co_await pointTwoSecondDelay;
    if (modelRederer) modelRederer->SetSharedMaterial(normalMaterial);
}

plat::Routine PreySensor::DisappearTheCorpse() {
    co_await threeSecondDelay;
    plat::GameObject* root = Root();
    if (!root) co_return;
    // The controller keeps even a dead animal fitted to the ground, so it must be off before the
    // root can sink.
    preyController->SetEnabled(false);
    if (ragdollMaker) ragdollMaker->RagdollToDisappear();
    const plat::Vec3 start = root->transform().position();
    const plat::Vec3 goal(start.x, kSinkDepth, start.z);
    while (true) {
        const plat::Vec3 at = root->transform().position();
        if (plat::Distance(at, goal) <= kSinkDoneRange) {
            root->SetActive(false);
            co_return;
        }
        // The step shrinks with the remaining way, so the goal is approached but not met, hence
        // the range test above. From height 0 the gap of 5 takes about 23 seconds to shrink to
        // 0.5. The clamp keeps a long frame from overshooting.
        const float share = plat::Clamp01(static_cast<float>(time().deltaTime) * kSinkRate);
        root->transform().SetPosition(plat::LerpUnclamped(at, goal, share));
        co_await plat::WaitFrame{};
    }
}
