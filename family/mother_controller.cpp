/*
 * Leads her from fighting to following to sleep, with an animator, a navigation agent and routines
 * that run frame by frame. A danger met by MotherSensor starts a loop of running and attacking,
 * which CheckFamilyDangers ends when its count reaches three, turning the sensor to the player.
 * The player's contact then starts TrackPlayer, and contact with the breeding place starts
 * SleepNextToBreedPlace. The sensor's dontFight and following flags decide which step may begin,
 * and StopAllRoutines keeps an earlier step from steering her during a later one.
 */
#include "family/mother_controller.h"

#include "platform/game.h"
#include "platform/log.h"
#include "platform/null_safe.h"
#include "platform/store.h"
#include "progression/guide_steps.h"

namespace {

// The guide's texts when she sleeps.
constexpr int kLionSleepStep = 12;
constexpr int kCrocSleepStep = 7;

constexpr int kFamilyDangers = 3;

using plat::SetActive;

}  // namespace

// ---- Creation and the calls of others ----

void MotherController::Awake() {
    // Must come before the key test, since putting her to sleep fires an animator trigger.
    animator = GetComponent<plat::Animator>();
    // Only the key's presence counts.
    if ((IsCroc() && store().HasKey(kMotherSleepsCrocKey)) || (IsBear() && store().HasKey(kMotherSleepsBearKey)))
        SetMotherNextToBreedPlace();
}

// Puts her straight into the state that the walk home would end in. dontFight also tells
// CheckFamilyDangers later that she is already settled.
void MotherController::SetMotherNextToBreedPlace() {
    if (motherSensor) {
        motherSensor->following = false;
        motherSensor->dontFight = true;
    }
    SetActive(breedManager, true);
    if (IsBear()) SetActive(dangerManager, true);
    Trigger("Sleep");
    // The agent goes off before she is placed, so that it cannot move her away from the spot.
    SetAgent(false);
    if (motherContainer) motherContainer->SetLocalPosition(sleepVector);
}

void MotherController::CheckFamilyDangers() {
    enemyIndex += 1;
    // At counts 1 and 2 she waits for the next danger; her sensor switched its collider off when
    // it met the last one.
    if (enemyIndex < kFamilyDangers) {
        // A danger already inside her trigger becomes her new target.
        if (motherSensor && motherSensor->sensorCollider) motherSensor->sensorCollider->SetEnabled(true);
        return;
    }
    // Count 3 goes on and later counts stop here, so the turn to following happens once.
    if (enemyIndex > kFamilyDangers) return;
    // A mate already asleep at home (put there by her keys) keeps to what she is doing: turned to
    // follow the player, she would leave a breeding walk waiting for her for ever.
    if (motherSensor && motherSensor->dontFight) return;
    // RunAway renews itself without end, so it has to be stopped here. This also has to come
    // before ToggleCollider is started, or that would be stopped too.
    StopAllRoutines();
    Trigger("Idle");
    SetSpeed(0);
    if (motherSensor) {
        motherSensor->dontFight = true;
        motherSensor->following = true;
        // A player already standing by her is reported a second later.
        StartRoutine(motherSensor->ToggleCollider());
    }
}

// Only sends her off: nothing here watches for her arrival, which the caller reports through
// MotherReachedHidePlace. The main collider stays off until MotherNeedsSleep has brought her to
// the breeding place.
void MotherController::MotherGoToHidePlace() {
    if (mainCollider) mainCollider->SetEnabled(false);
    SetAgent(true);
    GoTo(hidePlace);
    Trigger("Walk");
}

void MotherController::MotherReachedHidePlace() {
    SetAgent(false);
    Trigger("Idle");
}

plat::Routine MotherController::MotherNeedsSleep() {
    SetAgent(true);
    SetSpeed(walkSpeed);
    Trigger("Walk");
    GoTo(breedPlace);
    // Without a breeding place the walk is skipped and she turns and sleeps where she is.
    while (breedPlace && plat::Distance(BodyPosition(), breedPlace->position()) > 1) {
        GoTo(breedPlace);
        co_await plat::WaitFrame{};
    }
    SetAgent(false);
    // She turns to face the place's way before she lies down.
    const plat::Quat facing = plat::Euler(0, 180, 0);
    // Each frame closes only a share of the angle, so the 2 degree tolerance is what ends the
    // loop. At 60 frames a second the share is one twelfth, and a half turn takes about 52 frames.
    while (motherContainer && plat::QuatAngle(motherContainer->rotation(), facing) > 2) {
        motherContainer->SetRotation(
            plat::Slerp(motherContainer->rotation(), facing, static_cast<float>(time().deltaTime) * 5));
        co_await plat::WaitFrame{};
    }
    if (mainCollider) mainCollider->SetEnabled(true);
    Trigger("Sleep");
}

// ---- The rescue ----

void MotherController::SetDangerTarget(plat::Transform* danger) {
    dangerTarget = danger ? &danger->gameObject() : nullptr;
}

void MotherController::StartFightAndRun() {
    // A later danger only changes dangerTarget; the loop already running turns her towards it.
    if (fightIsStarted) return;
    if (runPoints.empty()) {
        log().Warning("The mate " + gameObject().name() + " has no run points");
        return;
    }
    fightIsStarted = true;
    ResetTrigger("Run");
    Trigger("Run");
    runAway = StartRoutine(RunAway());
}

// One leg of the rescue: run to a point, attack for a while, then start the next leg as a new
// routine. It goes on until StopAllRoutines is called.
plat::Routine MotherController::RunAway() {
    SetSpeed(runSpeed);
    SetAgent(true);
    // The index is kept between legs, so it is checked against the present size of the list before
    // use.
    if (runIndex < 0 || runIndex >= static_cast<int>(runPoints.size())) runIndex = 0;
    plat::Transform* point = runPoints[static_cast<size_t>(runIndex)];
    GoTo(point);
    while (point && plat::Distance(BodyPosition(), point->position()) > remainTargetDistance) {
        GoTo(point);
        co_await plat::WaitFrame{};
    }
    Trigger("Attack");
    float timer = 0;
    // The timer gains a fifth of the frame time, so the attack lasts about 5 seconds.
    while (timer <= 1) {
        if (dangerTarget && motherContainer) {
            plat::Vec3 look = dangerTarget->transform().position() - motherContainer->position();
            // Dropping the height keeps her level as she turns. A danger right above or below her
            // then leaves no direction to face, hence the length test.
            look.y = 0;
            if (plat::Magnitude(look) > 1e-4f)
                motherContainer->SetRotation(plat::Slerp(motherContainer->rotation(), plat::LookRotation(look),
                                                         static_cast<float>(time().deltaTime) * 5));
        }
        timer += static_cast<float>(time().deltaTime) / 5;
        co_await plat::WaitFrame{};
    }
    // With three points the legs go 0, 1, 2 and back to 0.
    runIndex += 1;
    if (runIndex >= static_cast<int>(runPoints.size())) runIndex = 0;
    Trigger("Run");
    runAway = StartRoutine(RunAway());
}

// ---- Following the player ----

void MotherController::FollowPlayer() {
    // Cleared at the first contact, so the player coming near again does not restart the walk.
    if (!startTrackingPlayer) return;
    startTrackingPlayer = false;
    CallGuide(&GuideSteps::TargetIsBreedPlace);
    StopAllRoutines();
    ResetTrigger("Wait");
    Trigger("Walk");
    playerTracker = StartRoutine(TrackPlayer());
}

// Keeps her within a band of distances behind the player. The agent's speed serves as the memory
// of whether she is walking, so triggers, guide calls and ring colour change only when she stops
// or sets off, not on each frame.
plat::Routine MotherController::TrackPlayer() {
    SetSpeed(walkSpeed);
    SetAgent(true);
    GoTo(playerT);
    if (IsCroc() || IsBear()) {
        SetSmallGuide(true);
        CallSmallGuide(&GuideSteps::TargetIsBreedPlace);
    }
    SetActive(circleCanvas, true);
    while (playerT) {
        const float d = plat::Distance(playerT->position(), BodyPosition());
        // Between minDisToPlayer and one unit more neither branch applies and she keeps doing what
        // she did. With a minimum of 3, she stops below 3 and sets off again above 4, which
        // prevents flicker at the edge.
        if (d < minDisToPlayer) {
            if (Speed() > 0) {
                ResetTrigger("Walk");
                Trigger("Idle");
                CallSmallGuide(&GuideSteps::TargetIsBreedPlace);
                SetRing(true);
            }
            SetSpeed(0);
        } else if (d > minDisToPlayer + 1 && d <= maxDisToPlayer) {
            if (Speed() < 0.1f) {
                CallGuide(&GuideSteps::TargetIsBreedPlace);
                Trigger("Walk");
                CallSmallGuide(&GuideSteps::TargetIsBreedPlace);
                SetRing(true);
            }
            SetSpeed(walkSpeed);
        } else if (d > maxDisToPlayer) {
            if (Speed() > 0) {
                CallGuide(&GuideSteps::TargetIsMotherInFollowing);
                ResetTrigger("Walk");
                Trigger("Idle");
                CallSmallGuide(&GuideSteps::TargetIsMother);
                SetRing(false);
            }
            SetSpeed(0);
        }
        GoTo(playerT);
        co_await plat::WaitFrame{};
    }
}

// ---- Going to sleep at the breeding place ----

plat::Routine MotherController::SleepNextToBreedPlace() {
    // MotherSensor starts this routine on itself, so stopping her own routines ends TrackPlayer
    // but not this one. Started on her, it would be among those stopped.
    StopAllRoutines();
    // Keeps a further contact with the player or the breeding place from starting another walk.
    if (motherSensor) motherSensor->following = false;
    SetAgent(true);
    SetSpeed(walkSpeed);
    SetActive(circleCanvas, false);
    GoTo(breedPlace);
    while (breedPlace && plat::Distance(BodyPosition(), breedPlace->position()) > disToSleepPlace) {
        GoTo(breedPlace);
        co_await plat::WaitFrame{};
    }
    // Breeding opens only when she has arrived, not when she sets out.
    SetActive(breedManager, true);
    SetAgent(false);
    Trigger("Sleep");
    // Her keys are written through: the story she has come through survives an app kill.
    if (IsCroc()) {
        store().SetInt(kMotherSleepsCrocKey, 1);
        store().Flush();
        SetSmallGuide(false);
    } else if (IsBear()) {
        store().SetInt(kMotherSleepsBearKey, 1);
        store().SetInt(kMotherTutBearKey, 1);
        store().Flush();
        SetSmallGuide(false);
        SetActive(dangerManager, true);
    } else if (arrowController) {
        if (GuideSteps* guide = GuideStepsOf(arrowController)) guide->EnableStepText(kLionSleepStep);
    } else if (arrowControllerFullCroc) {
        if (GuideSteps* guide = GuideStepsOf(arrowControllerFullCroc)) guide->EnableStepText(kCrocSleepStep);
    }
}

// ---- Swimming ----

void MotherController::Swimming() {
    // The swim sensor calls this for as long as she is in water, so the flag limits the animator
    // to real changes.
    if (motherSwimming) return;
    motherSwimming = true;
    if (animator) animator->SetBool("IsSwimming", true);
}

void MotherController::NotSwimming() {
    if (!motherSwimming) return;
    motherSwimming = false;
    if (animator) animator->SetBool("IsSwimming", false);
}

// ---- Helpers ----

plat::Vec3 MotherController::BodyPosition() const {
    // The container is what gets turned and placed, so distances are taken from it; her own
    // transform stands in when there is none.
    return motherContainer ? motherContainer->position() : transform().position();
}

void MotherController::CallGuide(void (GuideSteps::*step)()) {
    // arrowController goes first when both are set, and a controller without guide steps is passed
    // over.
    if (GuideSteps* guide = GuideStepsOf(arrowController ? arrowController : arrowControllerFullCroc)) (guide->*step)();
}

void MotherController::CallSmallGuide(void (GuideSteps::*step)()) {
    if (!IsCroc() && !IsBear()) return;
    if (GuideSteps* guide = GuideStepsOf(arrowControllerCroc)) (guide->*step)();
}

void MotherController::SetSmallGuide(bool on) {
    if (arrowControllerCroc) arrowControllerCroc->gameObject().SetActive(on);
}

void MotherController::SetRing(bool green) {
    if (circle) circle->color = green ? plat::Color{0, 1, 0, 1} : plat::Color{1, 1, 1, 1};
}

void MotherController::Trigger(const char* name) {
    if (animator) animator->SetTrigger(name);
}

void MotherController::ResetTrigger(const char* name) {
    if (animator) animator->ResetTrigger(name);
}

void MotherController::SetAgent(bool on) {
    if (agent) agent->SetEnabled(on);
}

void MotherController::SetSpeed(float speed) {
    if (agent) agent->SetSpeed(speed);
}

// Without an agent she counts as standing.
float MotherController::Speed() const { return agent ? agent->speed() : 0; }

void MotherController::GoTo(const plat::Transform* target) {
    // A disabled agent gets no destination, so callers switch it on with SetAgent(true) before
    // their first GoTo.
    if (agent && target && agent->isActiveAndEnabled()) agent->SetDestination(target->position());
}

const plat::MethodTable* MotherController::Methods() const {
    static const plat::MethodTable table = [] {
        using M = MotherController;
        plat::MethodTable t;
        // These strings are the names that callers use. MotherNeedsSleep waits between frames and
        // is therefore added as a routine.
        t.Add("CheckFamilyDangers", &M::CheckFamilyDangers)
            .Add("SetMotherNextToBreedPlace", &M::SetMotherNextToBreedPlace)
            .Add("MotherGoToHidePlace", &M::MotherGoToHidePlace)
            .Add("MotherReachedHidePlace", &M::MotherReachedHidePlace)
            .AddRoutine("MotherNeedsSleep", &M::MotherNeedsSleep);
        return t;
    }();
    return &table;
}

// ---- Her sensors ----

void MotherSensor::Awake() { sensorCollider = GetComponent<plat::Collider>(); }

void MotherSensor::OnTriggerEnter(plat::Collider& other) {
    if (!motherController) return;
    plat::GameObject& o = other.gameObject();
    if (o.CompareTag("DangerSensor") && !dontFight) {
        motherController->SetDangerTarget(&o.transform());
        motherController->StartFightAndRun();
        // Takes one danger at a time; CheckFamilyDangers switches the collider on again for the
        // next.
        if (sensorCollider) sensorCollider->SetEnabled(false);
    }
    if (!following) return;
    if (o.CompareTag("PlayerAttacker"))
        motherController->FollowPlayer();
    else if (o.CompareTag("Breed"))
        StartRoutine(motherController->SleepNextToBreedPlace());
}

// Switching the collider off and on brings a fresh enter event for a player who was inside all
// along.
plat::Routine MotherSensor::ToggleCollider() {
    if (sensorCollider) sensorCollider->SetEnabled(false);
    co_await oneSecondDelay;
    if (sensorCollider) sensorCollider->SetEnabled(true);
}

// Stay is used instead of enter: where two waters overlap, leaving one ends the swimming and the
// next stay event in the other resumes it.
void MotherSwimSensor::OnTriggerStay(plat::Collider& other) {
    if (motherController && other.gameObject().CompareTag("Swim")) motherController->Swimming();
}

void MotherSwimSensor::OnTriggerExit(plat::Collider& other) {
    if (motherController && other.gameObject().CompareTag("Swim")) motherController->NotSwimming();
}
