/*
 * Keeps up to three zones stocked with vultures and runs each bird from hunt to death, with a
 * key-driven animation preview at the end. The spawner fills an empty zone when the player is far
 * enough away, and the bird's death marks the zone empty again. A hunting sensor sends the bird to
 * a corpse; one long routine flies it down, takes a piece, returns to firstPlace and eats there.
 * The hit box holds the health and, at death, stops the bird's routines before turning it into a
 * ragdoll, then pays the reward and sinks the body.
 */
#include "dangers/vultures.h"

#include "dangers/clip_events.h"
#include "dangers/kill_reward.h"
#include "family/prey_sensor.h"
#include "platform/game.h"
#include "platform/input.h"
#include "platform/log.h"
#include "player/player_controller_core.h"
#include "player/player_second_sensor_core.h"

namespace {
constexpr float kSpawnDistance = 20;
constexpr float kLandingRay = 0.05f;

plat::Vec3 Flat(plat::Vec3 v) {
    v.y = 0;
    return v;
}
}  // namespace

// ---- The spawner ----

void VulturesManager::Start() {
    timeRemaining = quickTimer;
    // Zone numbers 0 to 2 index both lists, so each needs three entries; with fewer the spawner
    // stays idle.
    usable_ = vultures.size() >= 3 && zones.size() >= 3;
    if (!usable_) log().Warning("VulturesManager on " + gameObject().Path() + ": fewer than three zones or vultures");
}

// Returns a reference, so the same call reads the flag and sets it. Any number other than 0 or 1
// gives the third zone.
bool& VulturesManager::ZoneIsEmpty(int zone) {
    return zone == 0 ? firstZoneIsEmpty : zone == 1 ? secondZoneIsEmpty : thirdZoneIsEmpty;
}

void VulturesManager::Update() {
    if (!usable_) return;
    if (timeRemaining > 0) {
        timeRemaining -= static_cast<float>(time().deltaTime);
        return;
    }
    int zone = -1;
    // Takes the lowest empty zone and tries no other in this pass. With zones 0 and 2 empty and
    // the player 15 from zone 0, nothing comes out and the check repeats after quickTimer.
    for (int z = 0; z < 3 && zone < 0; ++z)
        if (ZoneIsEmpty(z)) zone = z;
    if (zone < 0) {
        timeRemaining = longTimer;
        return;
    }
    const plat::Transform* place = zones[zone];
    if (place && playerT && plat::Distance(place->position(), playerT->position()) > kSpawnDistance) {
        zoneIndex = zone;
        CreateVulture();
        timeRemaining = longTimer;
    } else {
        timeRemaining = quickTimer;
    }
}

void VulturesManager::CreateVulture() {
    if (!usable_ || !zones[zoneIndex]) return;
    scene().Instantiate(vultures[zoneIndex], zones[zoneIndex]->position(), plat::Identity()).SetActive(true);
    // Stays false until MakeVultureDead frees the zone, which keeps a second bird from being put
    // there.
    ZoneIsEmpty(zoneIndex) = false;
}

// ---- The bird ----

VultureController::VultureController() : RagdollCore(kVultureRagdoll), preyNames{"Zebra", "Ostrich", "Buffalo"} {}

void VultureController::Awake() { animator = GetComponent<plat::Animator>(); }

void VultureController::Start() {
    // GoToCorpseIE reads meat for kind 0, so it must be filled before the first hunt.
    meat = meatType1;
    GetComponentsInChildren<plat::Rigidbody>(ragBodies);
    GetComponentsInChildren<plat::Collider>(ragColliders);
    ToggleVultureRagdoll(false, &transform());
}

void VultureController::ToggleVultureRagdoll(bool state, plat::Transform* attacker) { Toggle(state, attacker, true); }

void VultureController::SetFlying(bool on) {
    isFlying = on;
    if (animator) animator->SetBool("IsFlying", on);
}

void VultureController::SetEating(bool on) {
    if (animator) animator->SetBool("IsEating", on);
}

void VultureController::GoToZebraCorpse(plat::Transform* c) { GoToCorpse(0, c); }
void VultureController::GoToOstrichCorpse(plat::Transform* c) { GoToCorpse(1, c); }
void VultureController::GoToBuffaloCorpse(plat::Transform* c) { GoToCorpse(2, c); }

void VultureController::GoToCorpse(int kind, plat::Transform* target) {
    if (isHunting || !target) return;
    // The routine takes a handle rather than the transform, so it can notice between frames that
    // the corpse is gone.
    StartRoutine(GoToCorpseIE(kind, &target->gameObject()));
}

plat::Routine VultureController::TurnToward(plat::Vec3 point) {
    isRotating = true;
    // Dropping the height keeps the bird level while it turns. A point straight above or below
    // leaves no direction, and the turn is skipped.
    const plat::Vec3 dir = Flat(plat::Normalize(point - transform().position()));
    if (plat::Magnitude(dir) > 1e-5f) {
        const plat::Quat goal = plat::LookRotation(dir);
        while (plat::Angle(transform().forward(), goal * plat::Vec3(0, 0, 1)) >= 0.5f) {
            transform().SetRotation(
                plat::Slerp(transform().rotation(), goal, 3 * static_cast<float>(time().deltaTime)));
            co_await plat::WaitFrame{};
        }
    }
    isRotating = false;
}

// The whole hunt in order: turn, fly down, bite, fly back, eat. The target is tested again after
// the waits because it can vanish or lose its corpse tag meanwhile. isHunting and the disabled
// hunting collider hold off other corpses until the last lines restore them.
plat::Routine VultureController::GoToCorpseIE(int kind, plat::Handle<plat::GameObject> target) {
    corpse = target;
    isHunting = true;
    if (huntingCollider) huntingCollider->SetEnabled(false);
    const std::string corpseTag = preyNames[kind] + "Corpse";
    const plat::Template& piece = kind == 0 ? meat : kind == 1 ? meatType2 : meatType3;

    if (target) co_await plat::WaitRoutine(StartRoutine(TurnToward(target->transform().position())));
    SetFlying(true);
    // Down to the corpse: each frame's move is tested whole against the ground, so that a long frame
    // cannot carry the bird below it.
    while (target) {
        const plat::Vec3 from = transform().position();
        // Aiming 1 unit below the corpse makes the path cross the ground, which is what ends the
        // descent.
        const plat::Vec3 goal = target->transform().position() - plat::Vec3(0, 1, 0);
        const plat::Vec3 to = plat::MoveTowards(from, goal, flyingSpeed * static_cast<float>(time().deltaTime));
        const plat::Vec3 move = to - from;
        const float length = plat::Magnitude(move);
        plat::RaycastHit ground;
        const plat::Vec3 dir = length > 1e-6f ? move / length : -transform().up();
        // The ray covers this frame's move plus 0.05: at speed 5 and a 0.02 s frame it is 0.15
        // long for a move of 0.1. On a hit the bird is put on the ground point instead of taking
        // the full move.
        if (plat::Physics::Raycast(scene(), from, dir, length + kLandingRay, ground, groundLayer,
                                   plat::QueryTriggers::Ignore)) {
            transform().SetPosition(ground.point);
            break;
        }
        transform().SetPosition(to);
        if (length <= 1e-6f) break;  // at the point under the corpse with no ground on the way
        co_await plat::WaitFrame{};
    }
    SetFlying(false);
    co_await oneSecondDelay;
    if (target && target->CompareTag(corpseTag)) {
        SetEating(true);
        co_await twoSecondDelay;
        SetEating(false);
        // Eaten up or gone while this bird ate: no piece, and no power lost.
        PreySensor* prey = target ? target->GetComponent<PreySensor>() : nullptr;
        if (prey && target->CompareTag(corpseTag) && piece) {
            plat::GameObject& bite = scene().Instantiate(piece, vultureMouth ? &vultureMouth->gameObject() : nullptr);
            bite.transform().SetLocalPose(plat::Vec3(0), plat::Euler(90, 0, 0));
            bite.SetActive(true);
            meatIns = &bite;
            StartRoutine(prey->ShineEffect(true));
            // Marks a piece in the mouth: the landing below then eats it, and a death on the way
            // back drops it.
            hasMeat = true;
            co_await oneSecondDelay;
        }
    }
    // Without a firstPlace the flight back is skipped and the bird eats where it stands.
    if (firstPlace) {
        co_await plat::WaitRoutine(StartRoutine(TurnToward(firstPlace->position())));
        SetFlying(true);
        while (plat::Distance(transform().position(), firstPlace->position()) >= 0.1f) {
            transform().SetPosition(plat::MoveTowards(transform().position(), firstPlace->position(),
                                                      flyingSpeed * static_cast<float>(time().deltaTime)));
            co_await plat::WaitFrame{};
        }
    }
    SetFlying(false);
    if (hasMeat) {
        SetEating(true);
        // Cleared before the meal, so MakeVultureDead drops no piece once the bird has begun to
        // swallow it.
        hasMeat = false;
        while (plat::GameObject* bite = meatIns.get()) {
            if (bite->transform().localScale().x <= 0.05f) {
                Destroy(*bite);
                break;
            }
            // Each frame removes a share of the remaining size equal to the frame time, so a piece
            // of scale 1 needs about 3 s to reach 0.05. Lerp alone would only approach zero, hence
            // the cut-off.
            const float t = plat::Clamp01(static_cast<float>(time().deltaTime));
            bite->transform().SetLocalScale(plat::Lerp(bite->transform().localScale(), plat::Vec3(0), t));
            co_await plat::WaitFrame{};
        }
        meatIns.reset();
        SetEating(false);
    }
    isHunting = false;
    if (huntingCollider) huntingCollider->SetEnabled(true);
}

void VultureController::MakeVultureDead() {
    // The hunt must stop first, or it would go on moving the dead bird and its meat.
    StopAllRoutines();
    if (hasMeat) DropTheMeat();
    if (VulturesManager* spawner = vulturesManager.get()) {
        if (firstVulture)
            spawner->firstZoneIsEmpty = true;
        else if (secondVulture)
            spawner->secondZoneIsEmpty = true;
        else if (thirdVulture)
            spawner->thirdZoneIsEmpty = true;
    }
}

void VultureController::DropTheMeat() {
    hasMeat = false;
    plat::GameObject* bite = meatIns.get();
    if (!bite) return;
    // Detached with its world pose kept, the piece falls from where the mouth was once its
    // collider and gravity are on.
    bite->transform().SetParent(nullptr, true);
    if (auto* c = bite->GetComponent<plat::Collider>()) c->SetEnabled(true);
    if (auto* body = bite->GetComponent<plat::Rigidbody>()) {
        body->SetKinematic(false);
        body->SetUseGravity(true);
    }
    meatIns.reset();
}

const plat::MethodTable* VultureController::Methods() const {
    // Built once, on the first call, and shared by all birds. It starts from the base table so
    // that the ragdoll's own names stay callable.
    static const plat::MethodTable table = [this] {
        plat::MethodTable t(RagdollCore::Methods());
        t.Add("MakeVultureDead", &VultureController::MakeVultureDead)
            .Add(dangers::kDropTheMeat, &VultureController::DropTheMeat)
            .Add("DangerRagdollToDisappear", &VultureController::DangerRagdollToDisappear);
        return t;
    }();
    return &table;
}

void VultureHuntingSensor::OnTriggerEnter(plat::Collider& other) {
    VultureController* bird = vultureController.get();
    if (!bird || bird->destroyed()) return;
    for (int kind = 0; kind < 3; ++kind) {
        if (!other.gameObject().CompareTag(preyNames[kind] + "Corpse")) continue;
        // The loop index is passed on as the kind, so this sensor's preyNames must be in the same
        // order as the bird's. A bird already hunting ignores the call.
        bird->GoToCorpse(kind, &other.transform());
        return;
    }
}

// ---- The hit box ----

void VultureSensorCore::DangerTakesDamage(plat::Transform* attacker, float damage) {
    if (isDead) return;
    // Health is a fraction, so damage is divided by maxHealth: 30 of 100 takes 0.3. From 1 it goes
    // 0.7, 0.4, 0.1, and the fourth hit kills. A maxHealth of zero or less is replaced by 1 to
    // avoid a bad division.
    health -= damage / static_cast<float>(maxHealth > 0 ? maxHealth : 1);
    dangers::ShakeCamera(*this, 0.7f);
    StartRoutine(BlinkRed());
    if (health > 0.05f) return;
    // Set before anything else in the death, so later hits return at the top and the reward is
    // scheduled once.
    isDead = true;
    Invoke(dangers::kCollectPowerWithDelay, 1);
    gameObject().SetTag("Untagged");
    if (VultureController* bird = vultureController.get()) {
        // Must precede the ragdoll: it ends the routines that would still steer the body.
        bird->MakeVultureDead();
        bird->ToggleVultureRagdoll(true, attacker);
    }
    // Runs on the hit box, not on the bird, so the bird's StopAllRoutines does not reach it.
    StartRoutine(DisappearTheCorpse());
}

void VultureSensorCore::CollectPowerWithDelay() {
    dangers::KillReward reward;
    reward.powerBonus = powerBonus;
    dangers::PayKillReward(*this, playerSecondSensor.get(), playerController.get(), reward);
}

plat::Routine VultureSensorCore::BlinkRed() {
    if (modelRederer) modelRederer->SetMaterial(shineMaterial);
    co_await pointOneSecondDelay;
    if (modelRederer) modelRederer->SetMaterial(normalMaterial);
}

plat::Routine VultureSensorCore::DisappearTheCorpse() {
    co_await sixSecondDelay;
    VultureController* bird = vultureController.get();
    if (!bird) co_return;
    bird->SetEnabled(false);
    bird->DangerRagdollToDisappear();
    plat::Transform& body = bird->transform();
    plat::Vec3 target = body.position();
    // The sink goes to world height -5, whatever the ground level there.
    target.y = -5;
    while (plat::Distance(body.position(), target) > 0.5f) {
        body.SetPosition(
            plat::Lerp(body.position(), target, plat::Clamp01(0.1f * static_cast<float>(time().deltaTime))));
        co_await plat::WaitFrame{};
    }
    body.gameObject().SetActive(false);
}

const plat::MethodTable* VultureSensorCore::Methods() const {
    static const plat::MethodTable table =
        plat::MethodTable().Add(dangers::kCollectPowerWithDelay, &VultureSensorCore::CollectPowerWithDelay);
    return &table;
}

// ---- The preview ----

void Vulture::Start() { vulture = GetComponent<plat::Animator>(); }

void Vulture::Update() {
    if (!vulture) return;
    const plat::Input& input = game().Get<plat::Input>();
    struct Row {
        const char* key;
        const char* on;
        std::vector<const char*> off;
        const char* routine;
    };
    // Each row gives a key, the flag it sets, the flags it clears and a routine to start. Key 3
    // sets takeoff, clears run and starts fly, which swaps takeoff for fly after 1.1 s. Routine
    // names must match those in Methods.
    static const Row rows[] = {
        {"1", "walk", {"run", "idle"}, nullptr},
        {"2", "run", {"walk"}, nullptr},
        {"3", "takeoff", {"run"}, "fly"},
        {"4", "fly", {"takeoff", "glide"}, nullptr},
        {"5", "glide", {"fly"}, nullptr},
        {"6", "landing", {"glide"}, nullptr},
        {"7", "idle", {"landing", "eat"}, nullptr},
        {"8", "jump", {"idle"}, "idle"},
        {"9", "eat", {"idle"}, nullptr},
        {"0", "die", {"eat", "idle"}, nullptr},
    };
    for (const Row& row : rows) {
        if (!input.GetKey(row.key)) continue;
        vulture->SetBool(row.on, true);
        for (const char* off : row.off) vulture->SetBool(off, false);
        if (row.routine) StartRoutine(row.routine);
    }
}

plat::Routine Vulture::fly() {
    co_await plat::WaitSeconds(1.1);
    if (vulture) {
        vulture->SetBool("takeoff", false);
        vulture->SetBool("fly", true);
    }
}

plat::Routine Vulture::idle() {
    co_await plat::WaitSeconds(0.7);
    // The animator is tested again after the wait, since it may have gone in the meantime.
    if (vulture) {
        vulture->SetBool("jump", false);
        vulture->SetBool("idle", true);
    }
}

const plat::MethodTable* Vulture::Methods() const {
    static const plat::MethodTable table = [] {
        plat::MethodTable t;
        t.AddRoutine("fly", &Vulture::fly).AddRoutine("idle", &Vulture::idle);
        return t;
    }();
    return &table;
}
