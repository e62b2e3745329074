/*
 * Drives a grown child through a repeating hunt: walk to prey, chase, lunge, eat, carry a piece to
 * the haven, get paid, then return to the same corpse until it is used up. Stages are routines
 * that start one another, and clearing tracking, running, trackingCorpse or hasMeat ends the loop
 * that tests it. NewHunt resets these through TrackPreyTarget. The range sensor can cut in with a
 * chase or a corpse. Kinds run from 1 to 3 when choosing prey, but from 0 to 2 for pieces, corpses
 * and pay.
 */
#include "family/grown_child.h"

#include <algorithm>

#include "family/prey_sensor.h"
#include "platform/game.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/tween.h"
#include "player/player_second_sensor_core.h"
#include "progression/game_manager_core.h"
#include "progression/game_manager_croc.h"

namespace {

constexpr const char* kPreyTag = "Prey";
constexpr const char* kPreySensorTag = "PreySensor";
constexpr const char* kCorpseWord = "Corpse";
constexpr float kDropDepth = 5.0f;  // the piece ends this far below the den hole
constexpr float kDropSeconds = 1.0f;
// A corpse this far below the child has fallen through the ground: it cannot be reached any more.
constexpr float kFallenBelow = 3.0f;

bool IsCorpse(const plat::GameObject* o) { return o && o->tag().find(kCorpseWord) != std::string::npos; }

}  // namespace

// ---- Pieces, kinds and splashes ----

int DrawGrownChildKind(plat::Random& random, int extensionLevel) {
    // The upper bound is exclusive: level 0 gives Range(1, 2), so kind 1 only; level 1 gives kinds
    // 1 and 2; levels 2 and 3 both give 1 to 3, because the bound is capped at 4.
    return random.Range(1, std::min(std::clamp(extensionLevel, 0, 3) + 2, 4));
}

plat::GameObject* FirstTagged(const plat::GameObject* container, const char* tag) {
    if (!container) return nullptr;
    for (plat::GameObject* c : container->children())
        if (!c->destroyed() && c->CompareTag(tag)) return c;
    return nullptr;
}

int KindOfPieceName(const GrownChildTraits& traits, const std::string& name) {
    // The first word found wins, so the order of pieceWords decides if a name holds two of them.
    // The result is 0 to 2, or -1 for no match.
    for (int k = 0; k < 3; ++k)
        if (name.find(traits.pieceWords[static_cast<size_t>(k)]) != std::string::npos) return k;
    return -1;
}

int KindOfCorpseTag(const GrownChildTraits& traits, const std::string& tag) {
    for (int k = 0; k < 3; ++k)
        if (tag == traits.corpseTags[static_cast<size_t>(k)]) return k;
    return -1;
}

// Reuses the first switched-off piece of this kind and clones the template only when all are in
// use. Returns null, leaving meatIns as it was, when a clone is needed but there is no template.
plat::GameObject* GrownChildMeat::TakePiece(plat::Scene& scene, int kind) {
    auto& pool = pieces[static_cast<size_t>(kind)];
    // Destroyed pieces must go first, because the search below dereferences every handle left in
    // the pool.
    std::erase_if(pool, [](const plat::Handle<plat::GameObject>& h) { return !h; });
    plat::GameObject* piece = nullptr;
    for (const auto& h : pool)
        if (!h->activeSelf()) {
            piece = h.get();
            break;
        }
    if (!piece) {
        const plat::Template& t = templates[static_cast<size_t>(kind)];
        if (!t) return nullptr;
        piece = &scene.Instantiate(t);
        pool.emplace_back(piece);
    }
    piece->SetActive(true);
    // A piece in a child's mouth is nobody else's to pick up.
    if (auto* collider = piece->GetComponent<plat::Collider>()) collider->SetEnabled(false);
    piece->transform().SetParent(gChildMouth ? &gChildMouth->gameObject() : nullptr, false);
    piece->transform().SetLocalPose(plat::Vec3(0.0f), plat::Euler(90, 0, 0));
    meatIns = piece;
    return piece;
}

// Detaches the piece and lets it sink into the den hole, or hides it at once when there is no
// hole. Switching it off is what returns it to the pool. meatIns keeps pointing at it afterwards.
void GrownChildMeat::DropCarried(plat::Component& host) {
    plat::GameObject* piece = meatIns.get();
    if (!piece) return;
    piece->transform().SetParent(nullptr, true);
    if (!meatHole) {
        piece->SetActive(false);
        return;
    }
    // A handle is captured instead of the pointer, since the piece may be destroyed while it is
    // still sinking.
    plat::Handle<plat::GameObject> dropped(piece);
    plat::Tweens::Move(piece->transform(), meatHole->position() - plat::WorldUp() * kDropDepth, kDropSeconds)
        .OnComplete(host, [dropped] {
            if (plat::GameObject* p = dropped.get()) p->SetActive(false);
        });
}

void GrownChildSwim::Swimming(plat::Animator* animator) {
    // The swimming sensor reports repeatedly while in the water; this check passes only real
    // changes to the animator.
    if (gChildswimming) return;
    gChildswimming = true;
    if (animator) animator->SetBool("IsSwimming", true);
}

void GrownChildSwim::NotSwimming(plat::Animator* animator) {
    if (!gChildswimming) return;
    gChildswimming = false;
    if (animator) animator->SetBool("IsSwimming", false);
}

void GrownChildSwim::Splash(GameManagerCroc* gameManagerCroc) const {
    if (gChildswimming && gameManagerCroc) gameManagerCroc->ExplodeWaterMain(waterExplosionPlace);
}

// ---- Creation and the choice of kind and target ----

void GrownChildCore::Awake() {
    animator = GetComponent<plat::Animator>();
    playerSecondSensor = FindObjectOfType<PlayerSecondSensorCore>();
    // With managerFromScene set the search is skipped and a derived class supplies the manager, as
    // the crocodile's child does in its Awake.
    if (!traits.managerFromScene) gameManager = FindObjectOfType<GameManagerCore>();
}

void GrownChildCore::Start() { StartRoutine(FirstTracking()); }

plat::Routine GrownChildCore::FirstTracking() {
    co_await twoSecondDelay;
    NewHunt();
}

void GrownChildCore::NewHunt() { StartRoutine(TrackPreyTarget(true)); }

void GrownChildCore::ChooseGChildType() {
    // Without a manager the level counts as 0, so the draw can only give kind 1.
    babyType = DrawGrownChildKind(random(), gameManager ? gameManager->extendShrineLevel : 0);
}

// Takes a kind from 1 to 3, hence the kind - 1 for the container index. On failure it leaves the
// old handle in place, so the caller's earlier target survives.
bool GrownChildCore::TakeFirstTagged(int kind, const char* tag, plat::Handle<plat::GameObject>& into) {
    plat::GameObject* container = preyContainers[static_cast<size_t>(kind - 1)];
    if (!container) {
        WarnOnce(std::string("The grown child ") + gameObject().name() + " has no container of kind " +
                 std::to_string(kind));
        return false;
    }
    if (plat::GameObject* first = FirstTagged(container, tag)) {
        into = first;
        return true;
    }
    WarnOnce(std::string("The grown child ") + gameObject().name() + " finds nothing tagged " + tag + " in " +
             container->name());
    return false;
}

void GrownChildCore::SetPreyTarget() {
    // Deliver counts the finished trips. The kind is kept until three have been made, then drawn
    // anew and the count restarts.
    if (numberOfHunted >= 3) {
        numberOfHunted = 0;
        ChooseGChildType();
    }
    TakeFirstTagged(babyType == 1 ? 1 : babyType == 2 ? 2 : 3, kPreyTag, preyTarget);
}

// Besides resetting state, this stops a chase or corpse approach still waiting in another routine,
// as those loops test running and trackingCorpse after each frame.
void GrownChildCore::ClearHunt() {
    trackingCorpse = false;
    running = false;
    hasMeat = false;
    hittedPrey = false;
    if (mainSensorCollider) mainSensorCollider->SetEnabled(false);
    corpse.reset();
}

void GrownChildCore::PrepareForTracking() {
    ClearHunt();
    if (hunterCollider) hunterCollider->SetEnabled(true);
}

// ---- Tracking, the chase, the lunge and the kill ----

plat::Routine GrownChildCore::TrackPreyTarget(bool chooseTarget) {
    // Gives this walk its own number so that an older one ends itself. If walk 4 is waiting when
    // walk 5 sets tracking to true again, walk 4 wakes, sees 5 and returns; by the flag alone both
    // would go on steering.
    const int walk = ++walkEpoch_;
    if (chooseTarget) SetPreyTarget();
    PrepareForTracking();
    SetSpeed(walkSpeed);
    if (agent) agent->SetEnabled(true);
    // Without a target it stands with its range on, until a hit box or a corpse comes near.
    const bool hasTarget = static_cast<bool>(preyTarget);
    if (hasTarget) WalkTo(preyTarget->transform().position());
    SetBool("IsWalking", hasTarget);
    SetBool("IsRunning", false);
    tracking = true;
    while (true) {
        co_await plat::WaitFrame{};
        if (!tracking || walk != walkEpoch_) co_return;
        if (plat::GameObject* target = preyTarget.get()) WalkTo(target->transform().position());
    }
}

void GrownChildCore::RunTowardsPreyTarget(plat::GameObject* target) {
    if (target) StartRoutine(RunTowardsPreyTargetIE(plat::Handle<plat::GameObject>(target)));
}

plat::Routine GrownChildCore::RunTowardsPreyTargetIE(plat::Handle<plat::GameObject> target) {
    hittedPrey = false;
    // The range goes off during a chase so that another animal or corpse does not start a second
    // one. PrepareForTracking turns it on again.
    if (hunterCollider) hunterCollider->SetEnabled(false);
    SetSpeed(runSpeed);
    if (target) WalkTo(target->transform().position());
    tracking = false;
    running = true;
    SetBool("IsRunning", true);
    while (running) {
        plat::GameObject* t = target.get();
        if (!t) {
            // The hunted animal is gone from the scene: hunt anew.
            running = false;
            NewHunt();
            co_return;
        }
        WalkTo(t->transform().position());
        // The attack routine clears running, and that ends this loop.
        if (plat::Distance(transform().position(), t->transform().position()) < attackDis) AttackPreyTarget(t);
        co_await plat::WaitFrame{};
    }
}

void GrownChildCore::AttackPreyTarget(plat::GameObject* target) {
    StartRoutine(AttackPreyTargetIE(plat::Handle<plat::GameObject>(target)));
}

// Lunges for about a second with the main sensor on, pauses, then acts on what OnTriggerEnter
// recorded in corpse. The prey is followed during the lunge, since it may still be moving.
plat::Routine GrownChildCore::AttackPreyTargetIE(plat::Handle<plat::GameObject> target) {
    SetSpeed(runSpeed);
    if (target) WalkTo(target->transform().position());
    running = false;
    Trigger("Attack");
    if (traits.runningOffAtAttack) SetBool("IsRunning", false);
    SetBool("IsWalking", false);
    if (mainSensorCollider) mainSensorCollider->SetEnabled(true);
    float lunge = 0;
    do {
        if (plat::GameObject* t = target.get()) WalkTo(t->transform().position());
        // The test follows the wait, so frames of 0.25 s give five passes: a sum of exactly 1.0
        // still continues and 1.25 ends it.
        lunge += static_cast<float>(time().deltaTime);
        co_await plat::WaitFrame{};
    } while (lunge <= 1.0f);
    if (!traits.runningOffAtAttack) SetBool("IsRunning", false);
    SetSpeed(0);
    co_await oneSecondDelay;
    SetSpeed(walkSpeed);
    SetBool("IsWalking", true);
    // An empty corpse means the lunge missed, and the new hunt also switches the main sensor off.
    // After a hit, the object must carry a corpse tag by now, or ApproachCorpse gives it up and
    // hunts anew.
    if (!corpse) {
        NewHunt();
        co_return;
    }
    trackingCorpse = true;
    while (trackingCorpse && ApproachCorpse(false)) co_await plat::WaitFrame{};
}

// Turns a lunge's contact into a kill. hittedPrey and switching the sensor off limit it to one
// animal per lunge, and a contact made while the main sensor is off is ignored.
void GrownChildCore::OnTriggerEnter(plat::Collider& other) {
    plat::GameObject& hit = other.gameObject();
    if (!hit.CompareTag(kPreySensorTag) || hasMeat || hittedPrey) return;
    if (mainSensorCollider && !mainSensorCollider->enabled()) return;
    corpse = &hit;
    hittedPrey = true;
    if (mainSensorCollider) mainSensorCollider->SetEnabled(false);
    if (auto* sensor = hit.GetComponent<PreySensor>()) sensor->MakePreyDeadd(&transform());
}

// ---- Corpses, eating and the delivery ----

void GrownChildCore::TrackNewCorpse(plat::GameObject* newCorpse) {
    if (!newCorpse) return;
    // Ends the walk, chase or attack under way, and even the wait before the first hunt, so that
    // only the corpse routine steers the agent.
    StopAllRoutines();
    if (traits.newCorpseEndsTracking) tracking = false;
    StartRoutine(TrackNewCorpseIE(plat::Handle<plat::GameObject>(newCorpse)));
}

plat::Routine GrownChildCore::TrackNewCorpseIE(plat::Handle<plat::GameObject> newCorpse) {
    corpse = newCorpse;
    SetSpeed(walkSpeed);
    if (agent) agent->SetEnabled(true);
    if (newCorpse) WalkTo(newCorpse->transform().position());
    trackingCorpse = true;
    if (hunterCollider) hunterCollider->SetEnabled(false);
    while (trackingCorpse && ApproachCorpse(true)) co_await plat::WaitFrame{};
}

// Runs after a delivery. The corpse handle is still set, so the child goes back for another piece
// while the object keeps its corpse tag.
plat::Routine GrownChildCore::TrackPreyCorpseIE() {
    if (!IsCorpse(corpse.get())) {
        NewHunt();
        co_return;
    }
    SetSpeed(walkSpeed);
    if (agent) agent->SetEnabled(true);
    WalkTo(corpse->transform().position());
    trackingCorpse = true;
    while (trackingCorpse && ApproachCorpse(true)) co_await plat::WaitFrame{};
}

// Does one frame of the approach. True tells the caller to continue next frame; false means that
// EatMeat or a new hunt has taken over, so the caller must stop.
bool GrownChildCore::ApproachCorpse(bool onlyWithoutMeat) {
    plat::GameObject* c = corpse.get();
    // With the child at y = 0, a corpse at -3.5 counts as fallen and one at -2 does not.
    const bool fallen = c && c->transform().position().y < transform().position().y - kFallenBelow;
    if (!IsCorpse(c) || fallen) {
        // Its last bite has been taken, by anyone (or it is out of reach): hunt anew (the preparation
        // ends the approach).
        trackingCorpse = false;
        NewHunt();
        return false;
    }
    WalkTo(c->transform().position());
    if (!Near(c->transform(), disToCorpse)) return true;
    const int kind = KindOfCorpseTag(traits, c->tag());
    if (kind < 0 || (onlyWithoutMeat && hasMeat)) return true;  // it stays by the corpse
    trackingCorpse = false;
    StartRoutine(EatMeat(kind));
    return false;
}

plat::Routine GrownChildCore::EatMeat(int kind) {
    SetSpeed(0);
    SetBool("IsEating", true);
    // Set before the wait, so contacts during the meal are already refused by OnTriggerEnter.
    hasMeat = true;
    eatenKind_ = kind;
    co_await twoSecondDelay;
    if (!carry.TakePiece(scene(), kind)) {
        // DropCarried leaves the previous piece in meatIns. Without this reset, Deliver would drop
        // that old piece again and pay by its name instead of by the kind just eaten.
        carry.meatIns.reset();
        WarnOnce(std::string("The grown child ") + gameObject().name() + " has no meat template of kind " +
                 std::to_string(kind + 1));
    }
    // The handle is read again because the corpse may have disappeared during the two seconds of
    // eating.
    if (plat::GameObject* c = corpse.get())
        if (auto* sensor = c->GetComponent<PreySensor>()) StartRoutine(sensor->ShineEffect(false));
    SetSpeed(walkSpeed);
    if (!haven)
        WarnOnce(std::string("The grown child ") + gameObject().name() + " has no haven: it keeps its meat");
    else
        WalkTo(haven->position());
    SetBool("IsEating", false);
    while (hasMeat) {
        if (haven) {
            WalkTo(haven->position());
            if (Near(*haven, disToHaven)) {
                Deliver();
                co_return;
            }
        }
        co_await plat::WaitFrame{};
    }
}

// Ends the carrying, pays and goes back to the corpse. A piece whose name holds none of the known
// words gives kind -1: nothing is paid, but the trip still counts toward the three.
void GrownChildCore::Deliver() {
    hasMeat = false;
    plat::GameObject* piece = meatIns.get();
    // A piece pays by the word in its name; a meal that found no template pays the kind it ate.
    const int kind = piece ? KindOfPieceName(traits, piece->name()) : eatenKind_;
    if (!meatHole) WarnOnce(std::string("The grown child ") + gameObject().name() + " has no den hole");
    carry.DropCarried(*this);
    if (kind >= 0) Pay(kind);
    numberOfHunted += 1;
    StartRoutine(TrackPreyCorpseIE());
}

void GrownChildCore::Pay(int kind) {
    if (!playerSecondSensor) {
        WarnOnce(std::string("The grown child ") + gameObject().name() + " finds no wallet to pay");
        return;
    }
    playerSecondSensor->PlayerReciveMeatAndPower(kind);
}

// ---- Small helpers ----

void GrownChildCore::SetSpeed(float speed) {
    if (agent) agent->SetSpeed(speed);
}

void GrownChildCore::WalkTo(const plat::Vec3& point) {
    // Callers may repeat this every frame; while the agent is missing or inactive the request is
    // simply dropped.
    if (agent && agent->isActiveAndEnabled()) agent->SetDestination(point);
}

void GrownChildCore::SetBool(const char* name, bool on) {
    if (animator) animator->SetBool(name, on);
}

void GrownChildCore::Trigger(const char* name) {
    if (animator) animator->SetTrigger(name);
}

bool GrownChildCore::Near(const plat::Transform& t, float reach) const {
    return plat::Distance(transform().position(), t.position()) < reach;
}

void GrownChildCore::WarnOnce(const std::string& what) {
    // Compares the full text, so a lack met on every hunt is logged once per child, while a
    // different kind or container still gets its own warning.
    if (std::find(warned_.begin(), warned_.end(), what) != warned_.end()) return;
    warned_.push_back(what);
    log().Warning(what);
}

// ---- The crocodile's child ----

void GrownChildControllerCroc::Awake() {
    GrownChildCore::Awake();
    // Assigned after the base Awake, so that its search cannot overwrite the crocodile's manager.
    gameManager = gameManagerCroc;
}

const plat::MethodTable* GrownChildControllerCroc::Methods() const {
    static const plat::MethodTable table = plat::MethodTable()
                                               .Add("ExplodeWater", &GrownChildControllerCroc::ExplodeWater)
                                               .Add("GchildSwimming", &GrownChildControllerCroc::GchildSwimming)
                                               .Add("GchildNotSwimming", &GrownChildControllerCroc::GchildNotSwimming);
    return &table;
}

// ---- Sensors ----

void HunterSensorCore::OnTriggerEnter(plat::Collider& other) {
    if (!child) return;
    plat::GameObject& o = other.gameObject();
    // The corpse test comes first and matches part of the tag, while the hit box needs the exact
    // tag. A corpse replaces whatever the child is doing; a hit box starts a chase.
    if (IsCorpse(&o))
        child->TrackNewCorpse(&o);
    else if (o.CompareTag(kPreySensorTag))
        child->RunTowardsPreyTarget(&o);
}

void SwimmngSensor::OnTriggerStay(plat::Collider& other) {
    // Because Stay repeats, leaving one of two overlapping swim areas is corrected by the next
    // call from the other.
    if (gChildControllerCroc && other.gameObject().CompareTag("Swim")) gChildControllerCroc->GchildSwimming();
}

void SwimmngSensor::OnTriggerExit(plat::Collider& other) {
    if (gChildControllerCroc && other.gameObject().CompareTag("Swim")) gChildControllerCroc->GchildNotSwimming();
}
