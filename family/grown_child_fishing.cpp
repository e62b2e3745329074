// The bear's grown child: its first kind is fish, caught in the river with its fish catcher and
// carried home as type-1 meat; its other two kinds are hunted on land as every grown child hunts.
#include "family/effect_pools.h"
#include "family/fishing.h"
#include "family/grown_child.h"
#include "platform/game.h"

namespace {

constexpr const char* kFishTag = "Fish";
constexpr const char* kUntagged = "Untagged";
constexpr float kSlowDownNearFish = 4.5f;  // closer than this, the run slows to 70 %

}  // namespace

// ---- Choosing between the river and the land ----

void GrownChildControllerBear::CheckTargetType() {
    SetPreyTarget();
    if (babyType == 1)
        StartRoutine(TrackFishTarget());
    else
        StartRoutine(TrackPreyTarget(false));
}

void GrownChildControllerBear::Hunts(bool onLand) {
    if (fishCatcherObject) fishCatcherObject->SetActive(!onLand);
    if (hunterObject) hunterObject->SetActive(onLand);
}

void GrownChildControllerBear::SetPreyTarget() {
    if (numberOfHunted >= 3) {
        numberOfHunted = 0;
        ChooseGChildType();
    }
    if (babyType == 1) {
        Hunts(false);
        TakeFirstTagged(1, kFishTag, fishTarget);
        return;
    }
    Hunts(true);
    TakeFirstTagged(babyType == 2 ? 2 : 3, "Prey", preyTarget);
}

void GrownChildControllerBear::PrepareForTrackingPreys() {
    ClearHunt();
    if (hunterCollider) hunterCollider->SetEnabled(true);
    Hunts(true);
}

void GrownChildControllerBear::PrepareForTrackingFishes() {
    ClearHunt();
    Hunts(false);
}

// ---- Fishing ----

plat::Routine GrownChildControllerBear::TrackFishTarget() {
    const int walk = ++walkEpoch_;
    PrepareForTrackingFishes();
    SetSpeed(walkSpeed);
    if (agent) agent->SetEnabled(true);
    if (fishTarget) WalkTo(fishTarget->transform().position());
    SetBool("IsWalking", static_cast<bool>(fishTarget));
    SetBool("IsRunning", false);
    tracking = true;
    bool firstStep = true;
    while (tracking && walk == walkEpoch_) {
        plat::GameObject* fish = fishTarget.get();
        if (!fish || !fish->CompareTag(kFishTag)) {
            // The fish has been taken. Found so at the start, a new choice now would take the same
            // fish again: wait a second first, so that the child looks again about once a second.
            if (firstStep) {
                co_await oneSecondDelay;
                if (!tracking || walk != walkEpoch_) co_return;
            }
            tracking = false;
            CheckTargetType();
            co_return;
        }
        WalkTo(fish->transform().position());
        firstStep = false;
        co_await plat::WaitFrame{};
    }
}

void GrownChildControllerBear::SetTargetFish(plat::GameObject* theFish) {
    tracking = false;
    targetFish = theFish;
}

void GrownChildControllerBear::RunTowardFish() {
    plat::GameObject* fish = targetFish.get();
    if (!isFishing) {
        isFishing = true;
        SetSpeed(runSpeed);
        if (fish) WalkTo(fish->transform().position());
        running = true;
        tracking = false;
        SetBool("IsRunning", true);
        return;
    }
    // A fish tracking started meanwhile (a new hunt) gives way to the catch.
    tracking = false;
    if (!fish) return;
    WalkTo(fish->transform().position());
    const bool near = plat::Distance(transform().position(), fish->transform().position()) < kSlowDownNearFish;
    SetSpeed(near ? runSpeed * 0.7f : runSpeed);
}

void GrownChildControllerBear::AttackFish() {
    running = false;
    SetSpeed(0);
    Trigger("AttackFish");
}

void GrownChildControllerBear::GrabFish() {
    if (!hasMeat) return;  // no catch is under way
    plat::GameObject* fish = targetFish.get();
    if (!fish) {
        // The fish went from the scene during the strike.
        hasMeat = false;
        CheckTargetType();
        return;
    }
    fish->SetTag(kUntagged);
    SetBool("IsRunning", false);
    SetBool("IsWalking", false);
    if (auto* swimmer = fish->GetComponent<FishController>()) swimmer->FishIsGrabbed();
    fish->transform().SetParent(fishPlace ? &fishPlace->gameObject() : nullptr, false);
    fish->transform().SetLocalPose(plat::Vec3(0.0f), plat::Identity());
    if (!fishPlace) fish->transform().SetPosition(transform().position());
    if (auto* collider = fish->GetComponent<plat::Collider>()) collider->SetEnabled(false);
    meatIns = fish;
    if (waterSplashManager && fishPlace) waterSplashManager->EnableWaterSplash(*fishPlace);
    StartRoutine(GoToHavenWithFish());
}

plat::Routine GrownChildControllerBear::GoToHavenWithFish() {
    co_await twoSecondDelay;
    SetSpeed(walkSpeed);
    if (haven)
        WalkTo(haven->position());
    else
        WarnOnce("The grown child " + gameObject().name() + " has no haven: it keeps its fish");
    SetBool("IsWalking", true);
    while (hasMeat) {
        if (haven) {
            WalkTo(haven->position());
            if (Near(*haven, disToHaven)) {
                hasMeat = false;
                carry.DropCarried(*this);
                Pay(0);  // a fish is type-1 meat, whatever its name
                numberOfHunted += 1;
                targetFish.reset();
                CheckTargetType();
                co_return;
            }
        }
        co_await plat::WaitFrame{};
    }
}

void GrownChildControllerBear::FishGotAway() {
    running = false;
    isFishing = false;
    targetFish.reset();
    CheckTargetType();
}

const plat::MethodTable* GrownChildControllerBear::Methods() const {
    static const plat::MethodTable table = plat::MethodTable()
                                               .Add("GrabFish", &GrownChildControllerBear::GrabFish)
                                               .Add("CheckTargetType", &GrownChildControllerBear::CheckTargetType);
    return &table;
}

// ---- The fish catcher ----

bool FishCatcherGchild::ChildCarries() const { return !grownChildControllerBear || grownChildControllerBear->hasMeat; }

void FishCatcherGchild::OnTriggerEnter(plat::Collider& other) {
    if (ChildCarries() || currentTarget || !other.gameObject().CompareTag(kFishTag)) return;
    plat::GameObject& fish = other.gameObject();
    fish.SetTag(kUntagged);  // no other catcher takes it now
    grownChildControllerBear->SetTargetFish(&fish);
    currentTarget = &fish;
    quiet_ = 0;
}

void FishCatcherGchild::OnTriggerStay(plat::Collider&) {
    if (ChildCarries() || !currentTarget) return;
    quiet_ = 0;
    StartFishing();
}

void FishCatcherGchild::StartFishing() {
    fillingAmount += fillingSpeed * static_cast<float>(time().fixedDeltaTime);
    GrownChildControllerBear& child = *grownChildControllerBear;
    child.RunTowardFish();
    if (fillingAmount <= 0.99f) return;
    child.hasMeat = true;
    child.isFishing = false;
    fillingAmount = 0;
    child.AttackFish();
    currentTarget.reset();
}

void FishCatcherGchild::OnTriggerExit(plat::Collider& other) {
    if (!ChildCarries() && other.gameObject().CompareTag(kFishTag)) fillingAmount = 0;
}

void FishCatcherGchild::Update() {
    if (!currentTarget.WasSet() || ChildCarries()) {
        quiet_ = 0;
        return;
    }
    quiet_ += static_cast<float>(time().deltaTime);
    if (quiet_ <= kGiveUpAfter) return;
    // The fish got out and nothing stays inside: it can be caught again, and the child hunts anew.
    if (plat::GameObject* fish = currentTarget.get()) fish->SetTag(kFishTag);
    currentTarget.reset();
    fillingAmount = 0;
    quiet_ = 0;
    grownChildControllerBear->FishGotAway();
}
