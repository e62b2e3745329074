/*
 * Three independent reactions to contact, each driven by physics callbacks. The bush replays its
 * particles on each entry and exit, while the ground object and the loose piece react once and
 * then take themselves out of play by dropping colliders and components.
 */
#include "dangers/scenery.h"

#include "platform/game.h"

namespace {
constexpr const char* kFreezeIt = "FreezeIt";
}  // namespace

// ---- The bush ----

void BushAmbush::Awake() { _collider = GetComponent<plat::Collider>(); }

void BushAmbush::OnTriggerEnter(plat::Collider& other) {
    if (other.gameObject().CompareTag("PlayerAttacker")) Burst(leafExplosion1, other);
}

void BushAmbush::OnTriggerExit(plat::Collider& other) {
    if (other.gameObject().CompareTag("PlayerAttacker")) Burst(leafExplosion2, other);
}

void BushAmbush::Burst(plat::ParticleSystem* burst, const plat::Collider& other) const {
    if (!burst || !_collider) return;
    // The leaves burst at the point of the bush's bounds nearest the player, not at its middle.
    burst->transform().SetPosition(_collider->ClosestPointOnBounds(other.transform().position()));
    burst->Play();
}

// ---- The object on the ground ----

void ObjectsOnGround::Start() {
    myCollider = GetComponent<plat::Collider>();
    meshFilter = GetComponent<plat::Renderer>();
}

void ObjectsOnGround::OnTriggerEnter(plat::Collider& other) {
    if (other.gameObject().CompareTag("PlayerAttacker")) Explode();
}

void ObjectsOnGround::Explode() {
    // Off first, so that further contacts don't break it again.
    if (myCollider) myCollider->SetEnabled(false);
    // The pieces are hidden until now and must be active before Break throws them.
    if (bomb) bomb->gameObject().SetActive(true);
    if (meshFilter) Destroy(*meshFilter);
    // Explode can also be called by name. Cleared, the pointer can't lead to a second Destroy.
    meshFilter = nullptr;
    if (bomb) bomb->Break(transform().position(), bombForce);
}

const plat::MethodTable* ObjectsOnGround::Methods() const {
    static const plat::MethodTable table = plat::MethodTable().Add("Explode", &ObjectsOnGround::Explode);
    return &table;
}

// ---- The settling piece ----

void PieceController::OnCollisionEnter(plat::Collision& collision) {
    if (collision.collider && collision.collider->gameObject().CompareTag("Ground")) Invoke(kFreezeIt, kFreezeDelay);
}

void PieceController::FreezeIt() {
    // Kinematic before the collider goes, as a body still moved by physics would fall through the
    // ground without one.
    if (auto* body = GetComponent<plat::Rigidbody>()) body->SetKinematic(true);
    if (auto* collider = GetComponent<plat::Collider>()) collider->SetEnabled(false);
    // Removes this component alone; the piece stays where it lies.
    Destroy(*this);
}

const plat::MethodTable* PieceController::Methods() const {
    static const plat::MethodTable table = plat::MethodTable().Add(kFreezeIt, &PieceController::FreezeIt);
    return &table;
}
