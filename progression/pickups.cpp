/*
 * Pickups move toward their target in Update, and within the arrival distance they pay, then
 * switch themselves off. The waiting kind is restarted by OnEnable, whose routine puts it back at
 * its start and holds it there until the moving flag is set; sparks have no such wait and return
 * to their start on arrival. What is paid is left to each derived class, and a missing manager
 * pays nothing.
 */
#include "progression/pickups.h"

#include <algorithm>

#include "platform/game.h"
#include "platform/mathx.h"
#include "progression/game_manager_croc.h"
#include "progression/game_manager_profile.h"

namespace {

constexpr const char* kScalingDown = "ScalingDown";
// The crocodile's manager shows and keeps a collected card under this name.

plat::Vec3 StepToward(const plat::Vec3& from, const plat::Vec3& to, float maxStep) {
    const plat::Vec3 d = to - from;
    const float length = plat::Magnitude(d);
    // A last step longer than the gap lands exactly on the target: at speed 1200 and a 0.02 s
    // frame the step is 24, so a gap of 20 is closed without overshooting. The zero test keeps the
    // division below sound.
    if (length <= maxStep || length <= 0) return to;
    return from + d * (maxStep / length);
}

}  // namespace

// ---- The gem and the card pickup ----

void WaitingPickup::Awake() {
    firstPos = transform().position();
    firstScale = transform().localScale();
}

void WaitingPickup::OnEnable() { StartRoutine(Fly()); }

plat::Routine WaitingPickup::Fly() {
    // Holds Update still during the wait, including when an earlier flight was cut short.
    moving = false;
    transform().SetPosition(firstPos);
    transform().SetLocalScale(firstScale);
    co_await plat::WaitSeconds{2};
    if (animator) animator->SetBool(kScalingDown, true);
    moving = true;
}

void WaitingPickup::Update() {
    if (!moving || !target) return;
    const float dt = static_cast<float>(time().deltaTime);
    const plat::Vec3 at = transform().position();
    const plat::Vec3 to = target->position();
    // The easing covers a share of the remaining gap, 4% in a 0.02 s frame, so it slows down near
    // the target and relies on the arrival distance to finish. The clamp stops a frame longer than
    // half a second from overshooting.
    transform().SetPosition(flight_.eases ? at + (to - at) * std::clamp(2 * dt, 0.0f, 1.0f)
                                          : StepToward(at, to, flight_.speed * dt));
    if (plat::Distance(transform().position(), to) >= flight_.arrival) return;
    moving = false;
    if (animator) animator->SetBool(kScalingDown, false);
    Pay();
    gameObject().SetActive(false);
}

void GemPickup::Pay() {
    if (gameManager) gameManager->ChangeGemAmount(1);
}

void AchieveAnObject::Pay() {
    if (gameManagerCroc) gameManagerCroc->EnableSpecialCard(index);
}

// ---- Sparks ----

void SparkPickup::Start() { firstPlace = transform().position(); }

void SparkPickup::Update() {
    if (!target) return;
    const float dt = static_cast<float>(time().deltaTime);
    transform().SetPosition(StepToward(transform().position(), target->position(), speed * dt));
    if (plat::Distance(transform().position(), target->position()) >= kArrival) return;
    Pay();
    // Put back before switching off, since Start records the place only once and the next flight
    // has to begin there.
    transform().SetPosition(firstPlace);
    gameObject().SetActive(false);
}

void RandomPower::Pay() {
    if (gameManagerCroc) gameManagerCroc->AddOneToPowerAmount();
}

void ExperienceSpark::Pay() {
    if (GameManagerWithProfile* gm = Manager()) gm->AddFiveToXP();
}
