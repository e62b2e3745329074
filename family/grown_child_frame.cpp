/*
 * Steers a grown child by two paths that share the agent, the corpse handle and hasMeat. Update
 * sends the agent after the chosen prey every frame, while trigger touches drive the rest: a live
 * hit box is killed, a corpse tag starts EatMeat, and the den hole ends the carrying through
 * Deliver. Deliver pays for the piece and starts TrackPreyCorpse, which walks back for another
 * piece or, with no corpse left, switches the hunting colliders on.
 */
#include "family/grown_child_frame.h"

#include "family/prey_sensor.h"
#include "platform/game.h"
#include "platform/random.h"
#include "player/player_second_sensor_core.h"
#include "progression/game_manager_croc.h"

namespace {

// A null object counts as no corpse, so callers can pass an expired handle's result directly. The
// word may stand anywhere in the tag, which covers the corpse tags of different kinds that contain
// it.
bool IsCorpse(const plat::GameObject* o) { return o && o->tag().find("Corpse") != std::string::npos; }

void SwitchOn(plat::Collider* c) {
    if (c) c->SetEnabled(true);
}

}  // namespace

void GchildControllerCroc::Awake() {
    playerSecondSensorCroc = FindObjectOfType<PlayerSecondSensorCore>();
    animator = GetComponent<plat::Animator>();
}

// Chosen once, on the first frame, by the grown children's rule; never chosen again.
void GchildControllerCroc::ChooseTarget() {
    chosen_ = true;
    // The counter starts at 100, so the first choice draws a kind unless scene data lowers it. At
    // level 0 the draw can only give 1, at level 1 it gives 1 or 2, and from level 2 on 1 to 3.
    if (numberOfHunted >= 3) {
        numberOfHunted = 0;
        babyType = DrawGrownChildKind(random(), gameManagerCroc ? gameManagerCroc->extendShrineLevel : 0);
    }
    // Any kind other than 1 or 2 falls to the third container, so the index stays in range. With
    // no tagged child, preyTarget keeps what it had.
    if (plat::GameObject* first = FirstTagged(preyContainers[static_cast<size_t>(babyType == 1   ? 0
                                                                                 : babyType == 2 ? 1
                                                                                                 : 2)],
                                              "Prey"))
        preyTarget = first;
}

void GchildControllerCroc::Update() {
    if (!chosen_) ChooseTarget();
    plat::GameObject* target = preyTarget.get();
    if (isRunning) {
        // The ready flag limits the speed and collider setup to one frame; the destination below
        // is renewed each frame because the prey moves.
        if (!readyToRun) {
            readyToRun = true;
            SetSpeed(runSpeed);
            SwitchOn(attackSensorCollider);
        }
        if (target) WalkTo(target->transform().position());
    }
    if (isHunting) {
        if (!readyToHunt) {
            readyToHunt = true;
            SetSpeed(walkSpeed);
            if (agent) agent->SetStopped(false);
            SetBool("IsWalking", true);
        }
        if (target) WalkTo(target->transform().position());
    }
}

void GchildControllerCroc::OnTriggerEnter(plat::Collider& other) {
    plat::GameObject& o = other.gameObject();
    // While a piece is carried, prey and corpses are ignored and only the hole counts.
    if (hasMeat) {
        if (o.CompareTag("Hole")) Deliver();
        return;
    }
    if (o.CompareTag("PreySensor")) {
        if (hittedPrey) return;
        corpse = &o;
        hittedPrey = true;
        if (mainSensorCollider) mainSensorCollider->SetEnabled(false);
        if (auto* sensor = o.GetComponent<PreySensor>()) sensor->MakePreyDeadd(&transform());
        return;
    }
    const int kind = KindOfCorpseTag(kCrocGrownChild, o.tag());
    if (kind < 0) return;
    corpse = &o;
    // Ends a running TrackPreyCorpse loop at its next check, so that it stops steering towards the
    // corpse.
    trackingCorpse = false;
    StartRoutine(EatMeat(kind));
}

plat::Routine GchildControllerCroc::EatMeat(int kind) {
    SetSpeed(0);
    SetBool("IsEating", true);
    // Set before the wait, so that touching another corpse during the two seconds cannot start a
    // second meal.
    hasMeat = true;
    co_await twoSecondDelay;
    // The handle still holds the last piece after a delivery. Clearing it when no new piece was
    // made keeps Deliver from paying for the old one again.
    if (!carry.TakePiece(scene(), kind)) carry.meatIns.reset();
    if (plat::GameObject* c = corpse.get())
        if (auto* sensor = c->GetComponent<PreySensor>()) StartRoutine(sensor->ShineEffect(false));
    SetSpeed(walkSpeed);
    if (haven) WalkTo(haven->position());
    SetBool("IsEating", false);
    // Only the den hole's touch ends the carrying.
    while (hasMeat) {
        if (haven) WalkTo(haven->position());
        co_await plat::WaitFrame{};
    }
}

void GchildControllerCroc::Deliver() {
    hasMeat = false;
    plat::GameObject* piece = meatIns.get();
    // Without a piece, or with a name that matches no kind, this is -1: nothing is paid, yet the
    // delivery still counts.
    const int kind = piece ? KindOfPieceName(kCrocGrownChild, piece->name()) : -1;
    carry.DropCarried(*this);
    if (kind >= 0 && playerSecondSensorCroc) playerSecondSensorCroc->PlayerReciveMeatAndPower(kind);
    numberOfHunted += 1;
    StartRoutine(TrackPreyCorpse());
}

plat::Routine GchildControllerCroc::TrackPreyCorpse() {
    if (!IsCorpse(corpse.get())) {
        SwitchOn(hunterCollider);
        SwitchOn(attackCollider);
        co_return;
    }
    SetSpeed(walkSpeed);
    // Must come before WalkTo, which ignores a disabled agent.
    if (agent) agent->SetEnabled(true);
    WalkTo(corpse->transform().position());
    trackingCorpse = true;
    while (trackingCorpse) {
        // Looked up anew each frame, since the corpse may vanish or lose its tag during the walk.
        plat::GameObject* c = corpse.get();
        if (IsCorpse(c))
            WalkTo(c->transform().position());
        else
            StartTrackingAgain();
        co_await plat::WaitFrame{};
    }
}

void GchildControllerCroc::StartTrackingAgain() {
    trackingCorpse = false;
    SwitchOn(hunterCollider);
    SwitchOn(attackCollider);
}

void GchildControllerCroc::WalkTo(const plat::Vec3& point) {
    if (agent && agent->isActiveAndEnabled()) agent->SetDestination(point);
}

void GchildControllerCroc::SetSpeed(float speed) {
    if (agent) agent->SetSpeed(speed);
}

void GchildControllerCroc::SetBool(const char* name, bool on) {
    if (animator) animator->SetBool(name, on);
}

const plat::MethodTable* GchildControllerCroc::Methods() const {
    static const plat::MethodTable table = plat::MethodTable()
                                               .Add("ExplodeWater", &GchildControllerCroc::ExplodeWater)
                                               .Add("GchildSwimming", &GchildControllerCroc::GchildSwimming)
                                               .Add("GchildNotSwimming", &GchildControllerCroc::GchildNotSwimming)
                                               .AddRoutine("TrackPreyCorpse", &GchildControllerCroc::TrackPreyCorpse);
    return &table;
}
