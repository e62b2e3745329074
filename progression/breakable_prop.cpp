/*
 * Breaking a prop hides the whole model, switches on its pre-broken copy and then has that copy
 * throw the pieces. A PropPiece puts its own rigidbody to sleep later, through delayed calls made
 * by name.
 */
#include "progression/breakable_prop.h"

#include "platform/game.h"
#include "player/player_second_sensor_croc.h"

namespace {
// Invoke and Methods() must agree on this name, or the delayed call finds no method.
constexpr const char* kMakeItSleep = "MakeItSleep";
}  // namespace

void PropController::Awake() {
    if (propPiecesParent) propPieces = propPiecesParent->pieces();
    partsCount = static_cast<int>(propPieces.size());
}

void PropController::Explode() {
    if (_renderer) _renderer->SetEnabled(false);
    if (_collider) _collider->SetEnabled(false);
    if (propPiecesParent) propPiecesParent->gameObject().SetActive(true);
    if (playerSecondSensor) playerSecondSensor->CollectPower(powerBonus, &transform());
    if (additionalObject) additionalObject->SetActive(false);
    // Each piece flies from the blast point by force x its offset from it, so farther pieces fly harder.
    if (propPiecesParent) propPiecesParent->Break(transform().position() + offset, force);
}

const plat::MethodTable* PropController::Methods() const {
    static const plat::MethodTable table = plat::MethodTable().Add("Explode", &PropController::Explode);
    return &table;
}

void PropPiece::Start() {
    rb = GetComponent<plat::Rigidbody>();
    Invoke(kMakeItSleep, kSleepDelay);
}

// Nothing here cancels a call already waiting: a piece whose contact ends 2 s after Start is put
// to sleep at 5 s and again at 7 s.
void PropPiece::OnCollisionExit(plat::Collision&) { Invoke(kMakeItSleep, kSleepDelay); }

void PropPiece::MakeItSleep() {
    if (rb) rb->Sleep();
}

const plat::MethodTable* PropPiece::Methods() const {
    static const plat::MethodTable table = plat::MethodTable().Add(kMakeItSleep, &PropPiece::MakeItSleep);
    return &table;
}
