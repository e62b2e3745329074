/*
 * Takes a cub from its kind roll through its first walk and its meals to its grown form, and
 * breaks the egg a crocodile cub comes from. Awake finds the shared objects, Start rolls the kind
 * and GotoMeatPlace plays the arrival. A matching piece of meat then starts EatMeat, which ends on
 * the Eat trigger; CheckGrowing counts the pieces from there, and a dry stock ends the meal. The
 * cub's own collider is the gate: off during a meal, on again in GoIdleAtPlace.
 */
#include "family/child_controller.h"

#include <algorithm>
#include <string>

#include "platform/effects.h"
#include "platform/game.h"
#include "platform/log.h"
#include "platform/null_safe.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "player/cam_cam.h"
#include "player/player_controller_core.h"
#include "player/player_second_sensor_core.h"
#include "player/player_second_sensor_links.h"
#include "progression/game_manager_core.h"
#include "progression/unlock_place.h"

namespace {

using plat::SetActive;

bool InTutorial(const GameManagerCore* gm) { return gm && gm->tutorial; }

}  // namespace

// ---- Creation ----

void ChildControllerCore::Awake() {
    _collider = GetComponent<plat::Collider>();
    animator = GetComponent<plat::Animator>();
    gameManager = FindObjectOfType<GameManagerCore>();
    // A cub made from the template asks the manager for the scene's guide.
    if (gameManager && !guide) guide = gameManager->Guide();
    camCam = FindObjectOfType<CamCam>();
    playerController = FindObjectOfType<PlayerControllerCore>();
}

void ChildControllerCore::Start() { ChooseBabyType(); }

void ChildControllerCore::ChooseBabyType() {
    if (!meatImages.empty()) SetActive(meatImages[0], false);
    const int level = gameManager ? std::clamp(gameManager->extendShrineLevel, 0, 3) : 0;
    // Levels 0 to 3 give bounds 2 to 5, and the roll leaves the bound itself out. Level 0 can only
    // roll 1, level 1 rolls 1 or 2. At level 3 an uncapped cub rolls 1 to 4, and both 3 and 4
    // become kind 3; the lion's cap of 4 leaves 1 to 3.
    int bound = level + 2;
    if (traits.kindBoundCap > 0) bound = std::min(bound, traits.kindBoundCap);
    const int r = random().Range(1, bound);
    babyType = r == 2 ? 2 : (r == 1 ? 1 : 3);
    meatTag = traits.meatTags[static_cast<size_t>(babyType - 1)];
    // A missing icon costs only the picture: kind and tag are already set, so the cub can still
    // eat.
    if (static_cast<int>(meatImages.size()) < babyType)
        log().Warning("The cub " + gameObject().name() + " has no icon for meat kind " + std::to_string(babyType));
    else
        SetActive(meatImages[static_cast<size_t>(babyType - 1)], true);
}

// ---- The newborn's walk ----

plat::Routine ChildControllerCore::WalkTo(plat::Transform* target, float speed, const char* trigger) {
    // The manager runs this routine, so it can outlive the cub; after a wait, members may be read
    // only once self has been checked.
    plat::Handle<ChildControllerCore> self(this);
    if (agent) agent->SetEnabled(true);
    SetSpeed(speed);
    Trigger(trigger);
    // Without a target the loop is skipped and the cub goes straight to Idle; a goal destroyed on
    // the way ends the walk likewise.
    plat::Handle<plat::GameObject> goal(target ? &target->gameObject() : nullptr);
    while (self && goal && childContainer &&
           plat::Distance(goal->transform().position(), childContainer->position()) > remainTargetDistance) {
        // Set again each frame, so a moving goal is followed.
        if (agent && agent->isActiveAndEnabled()) agent->SetDestination(goal->transform().position());
        co_await plat::WaitFrame{};
    }
    if (!self) co_return;
    SetSpeed(0);
    Trigger("Idle");
}

plat::Routine ChildControllerCore::GotoMeatPlace(plat::Transform* afterBirth) {
    // The walk runs on the game manager: the cub is checked after every wait.
    plat::Handle<ChildControllerCore> self(this);
    GameManagerCore* gm = gameManager;
    // With this leg the mother goes back to sleep only after the first walk and a second's pause;
    // without it she goes at once.
    if (traits.afterBirthLeg) {
        if (camCam) StartRoutine(camCam->FollowChild(&transform()));
        afterBirthT = afterBirth;
        co_await WaitRoutine(gm->StartRoutine(WalkTo(afterBirthT, runSpeed, "Run")));
        if (!self) co_return;
        if (mainCollider) mainCollider->SetEnabled(true);
        co_await oneSecondDelay;
        if (!self) co_return;
        gm->MotherBackToSleep();
    } else {
        if (mainCollider) mainCollider->SetEnabled(true);
        gm->MotherBackToSleep();
    }
    co_await WaitRoutine(gm->StartRoutine(WalkTo(waitPlaceForMeat, runSpeed, "Run")));
    if (!self) co_return;
    co_await oneSecondDelay;
    if (!self) co_return;
    SetActive(eatingCanvas, true);
    if (playerController) playerController->StartMovementAfterBirth();
    if (camCam) camCam->notShowingPlayer = false;
    gm->CheckChildsCollider();
    if (traits.afterBirthLeg) gm->CheckGrowMeatManager();
    // Only the lion's cub has a mission here, number 11, and arriving during the tutorial does not
    // advance it.
    if (traits.arrivalMission > 0 && !InTutorial(gm)) AdvanceMission(taskbarManager, traits.arrivalMission);
}

// ---- Meals ----

void ChildControllerCore::EnableChildCollider() {
    if (_collider) _collider->SetEnabled(true);
}

void ChildControllerCore::EnableMeatCanvas() { SetActive(eatingCanvas, true); }

DenMeatStock* ChildControllerCore::Stock() const {
    // A kind outside 1 to 3 gives null, which the callers treat as an empty stock.
    return babyType >= 1 && babyType <= 3 ? meatCatchers[static_cast<size_t>(babyType - 1)] : nullptr;
}

// A count set above growCost through SetNumberOfEatenMeats also reads as grown.
bool ChildControllerCore::Grown() const { return numberOfEatenMeats >= growCost; }

void ChildControllerCore::OnTriggerEnter(plat::Collider& other) {
    // meatTag is empty until the kind has been rolled, so earlier contacts are ignored.
    if (Grown() || meatTag.empty() || !other.gameObject().CompareTag(meatTag)) return;
    StartRoutine(EatMeat());
}

plat::Routine ChildControllerCore::EatMeat() {
    // Off before the walk, so a second piece cannot start another meal while this one runs.
    if (_collider) _collider->SetEnabled(false);
    if (static_cast<int>(growPlaces.size()) < babyType || !growPlaces[static_cast<size_t>(babyType - 1)]) {
        log().Warning("The cub " + gameObject().name() + " has no grow place for meat kind " +
                      std::to_string(babyType));
        GoIdleAtPlace();
        co_return;
    }
    plat::Transform* place = growPlaces[static_cast<size_t>(babyType - 1)];
    if (agent) agent->SetEnabled(true);
    Trigger("Walk");
    SetSpeed(walkSpeed);
    while (childContainer && plat::Distance(place->position(), childContainer->position()) > remainTargetDistance) {
        if (agent && agent->isActiveAndEnabled()) agent->SetDestination(place->position());
        co_await plat::WaitFrame{};
    }
    // Nothing is counted here: CheckGrowing takes the pieces, and the collider stays off until
    // GoIdleAtPlace.
    Trigger("Eat");
    SetSpeed(0);
}

void ChildControllerCore::GoIdleAtPlace() {
    // The next matching piece can start a new meal from here on.
    if (_collider) _collider->SetEnabled(true);
    Trigger("Idle");
}

void ChildControllerCore::CheckGrowing() {
    if (Grown()) return;
    DenMeatStock* stock = Stock();
    // The meal takes a piece only when one lies there; a dry stock sends the cub to wait instead.
    if (!stock || stock->GrowMeatStock() <= 0) {
        GoIdleAtPlace();
        return;
    }
    // The cub's count, the manager's count, the stock and the player's count move together by one
    // piece; the player's sensor numbers the kinds from 0.
    numberOfEatenMeats += 1;
    if (gameManager) gameManager->firstChildEatenCount += 1;
    stock->ReduceGrowMeat();
    if (playerSecondSensor) playerSecondSensor->ChangeMeatAmount(babyType - 1, -1);
    // From empty, three pieces bring the bar to 0.99.
    if (eatingBar) eatingBar->SetFillAmount(eatingBar->fillAmount() + 0.33f);
    if (Grown()) {
        // Cleared before the save below, so the piece that completes a cub stores 0 and the next
        // cub starts afresh.
        if (gameManager) gameManager->firstChildEatenCount = 0;
        Trigger("Idle");
        if (grownChild) {
            grownChild->gameObject().SetActive(true);
            // Detached before the cub's body is switched off, so the grown form cannot vanish with
            // it.
            grownChild->SetParent(nullptr, true);
        }
        SetActive(growParticle, true);
        if (childContainer) childContainer->gameObject().SetActive(false);
        if (gameManager) gameManager->ChildGrows(this);
    }
    // Comes before the flush, so the key it may set is written along with the eaten count.
    SecondPieceStep();
    if (gameManager) {
        store().SetInt(gameManager->traits.firstChildEatenKey, gameManager->firstChildEatenCount);
        store().Flush();
    }
}

void ChildControllerCore::SecondPieceStep() {
    // Testing for exactly 2 keeps the step from coming again at the third piece.
    if (!traits.secondPieceStep || numberOfEatenMeats != 2) return;
    auto* flags = HuntGuideOf(guide);
    if (!flags || flags->childTutIsDone) return;
    // The crocodile's step needs the tutorial; the lion's can also come after it.
    if (traits.secondPieceStepInTutorialOnly && !InTutorial(gameManager)) return;
    if (GuideSteps* steps = GuideStepsOf(guide)) (steps->*traits.secondPieceStep)();
    store().SetInt(traits.childTutKey, 1);
}

void ChildControllerCore::CheckMeatAmount() {
    if (Grown()) return;
    DenMeatStock* stock = Stock();
    // With meat left nothing changes, and the cub goes on eating.
    if (stock && stock->thereIsMeat) return;
    GoIdleAtPlace();
}

// ---- Helpers ----

void ChildControllerCore::Trigger(const char* name) {
    if (animator) animator->SetTrigger(name);
}

void ChildControllerCore::SetSpeed(float speed) {
    if (agent) agent->SetSpeed(speed);
}

const plat::MethodTable* ChildControllerCore::Methods() const {
    static const plat::MethodTable table = [] {
        using C = ChildControllerCore;
        plat::MethodTable t;
        // The strings are the names used for lookup, so renaming a method must leave its string
        // unchanged.
        t.Add("CheckGrowing", &C::CheckGrowing)
            .Add("CheckMeatAmount", &C::CheckMeatAmount)
            .Add("EnableChildCollider", &C::EnableChildCollider)
            .Add("EnableMeatCanvas", &C::EnableMeatCanvas)
            .Add("SetNumberOfEatenMeats", &C::SetNumberOfEatenMeats);
        return t;
    }();
    return &table;
}

// ---- The crocodile's egg ----

void CrocEggController::Start() {
    // Taken once, so the egg keeps its first heading however its body turns.
    forwardDir = transform().forward();
    breakDir = transform().up();
}

void CrocEggController::Update() {
    // Set every frame, replacing whatever gravity and friction did to the speed, until the egg
    // breaks.
    if (!isBroken && eggRb) eggRb->SetVelocity(forwardDir * power);
}

void CrocEggController::OnTriggerEnter(plat::Collider&) {
    if (isBroken) return;
    StartRoutine(BreakTheEgg());
}

plat::Routine CrocEggController::BreakTheEgg() {
    if (_renderer) _renderer->SetEnabled(false);
    // Ends the push in Update and turns away later contacts.
    isBroken = true;
    if (eggRb) eggRb->SetKinematic(true);
    if (mainCollider) mainCollider->SetEnabled(false);
    SetActive(brokenEgg, true);
    if (crocBaby) {
        crocBaby->SetActive(true);
        // Detached, or the baby would be switched off with the egg's object at the end.
        crocBaby->transform().SetParent(nullptr, true);
        crocBaby->transform().SetRotation(plat::Euler(0, 150, 0));
    }
    if (gameManagerCroc) gameManagerCroc->CreateCrocChild(childControllerCroc);
    SetActive(breakParticle, true);
    if (topPartRb) topPartRb->AddForce(breakDir * breakPower, plat::ForceMode::Impulse);
    if (bottomPartRb) bottomPartRb->AddForce(-breakDir * breakPower, plat::ForceMode::Impulse);
    co_await threeSecondDelay;
    for (plat::Collider* part : partColliders)
        if (part) part->SetEnabled(false);
    // With their colliders off the halves would drop under gravity; kinematic bodies do not.
    if (topPartRb) topPartRb->SetKinematic(true);
    if (bottomPartRb) bottomPartRb->SetKinematic(true);
    const plat::Vec3 at = transform().position();
    const plat::Vec3 sink(at.x, -1, at.z);
    while (plat::Distance(transform().position(), sink) > 0.5f) {
        // Each step covers a tenth of deltaTime of the way that is left, so the sinking slows and
        // never quite arrives; the 0.5 limit ends it. From height 0 the distance shrinks from 1 to
        // 0.5 in about seven seconds.
        transform().SetPosition(plat::Lerp(transform().position(), sink, static_cast<float>(time().deltaTime) * 0.1f));
        co_await plat::WaitFrame{};
    }
    gameObject().SetActive(false);
}
