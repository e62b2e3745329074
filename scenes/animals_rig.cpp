/*
 * Fills the lion's and the crocodile's scenes with fighting animals: it creates game objects,
 * attaches components and wires the pointers between them, while the behaviour runs in the
 * controllers. AddAnimals gathers the scene, the game manager and the player's parts into one Rig
 * and hands it to the builders of each area. Those call MakeBigAnimal or MakeSnake for the body
 * and health, then add routes, weapons and projectiles to the controller they get back. The player
 * and the areas must exist beforehand, since they are looked up by name; an area that is not found
 * goes without its animals.
 */
#include "scenes/animals_rig.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "dangers/animal_projectile.h"
#include "dangers/big_animal.h"
#include "dangers/ground_enemy.h"
#include "dangers/snake.h"
#include "dangers/clip_events.h"
#include "dangers/health_controller_enemy.h"
#include "platform/animator.h"
#include "platform/effects.h"
#include "platform/ground.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "player/cam_cam.h"
#include "player/player_controller_core.h"
#include "player/player_second_sensor_core.h"
#include "scenes/dangers_rig.h"
#include "scenes/fighters_rig.h"
#include "scenes/player_rig.h"
#include "scenes/scene_common.h"

namespace scenes {
namespace {

using plat::GameObject;
using plat::Vec3;
using C = plat::AnimatorController;

// Holds references and plain pointers for the length of one AddAnimals call, so it must not be
// stored. playerT and pc are set whenever a Rig exists, because AddAnimals returns early without a
// player; playerRb, camCam and ground can be null.
struct Rig {
    plat::Scene& scene;
    GameManagerCore& gm;
    const Animal& animal;
    plat::Transform* playerT;
    PlayerControllerCore* pc;
    plat::Rigidbody* playerRb;
    CamCam* camCam;
    const plat::Ground* ground;

    // Replaces only the height and keeps x and z. With no ground the point comes back unchanged,
    // so the y the caller passed is the fallback.
    Vec3 OnGround(Vec3 p) const {
        if (ground) {
            const float h = ground->HeightAt(p.x, p.z);
            // An infinite or NaN height is dropped here; written into a position it would spread
            // through everything computed from that transform.
            if (std::isfinite(h)) p.y = h;
        }
        return p;
    }
};

// The offset is in the parent's space, unlike the roots and waypoints, which are placed with
// SetPosition.
GameObject& Child(plat::Scene& scene, const std::string& name, GameObject* parent, const Vec3& local) {
    auto& o = scene.CreateObject(name, parent);
    o.transform().SetLocalPosition(local);
    return o;
}

// The object is already inactive when the caller gets it, so components added afterwards are added
// to an inactive object.
GameObject& OffChild(plat::Scene& scene, const std::string& name, GameObject* parent, const Vec3& local) {
    auto& o = Child(scene, name, parent, local);
    o.SetActive(false);
    return o;
}

// Walks the tree depth first and reaches only the children present at the time of the call.
// MakeMonkeyLand therefore runs it last, after the mouth, the throw points and the sensors have
// been hung on the animals.
void SetLayerTree(GameObject& o, int layer) {
    o.SetLayer(layer);
    for (GameObject* c : o.children()) SetLayerTree(*c, layer);
}

// The bools every big animal shows, its idle loop, and the clips of its own attack.
std::shared_ptr<C> BigAnimalMachine(const std::string& name) {
    // Returned as a non-const pointer so that the species functions can add states before it is
    // passed on as const. The elephant and the hippo use it as it is.
    auto c = std::make_shared<C>();
    c->name = name;
    // The full set is declared for each species, though the transitions built on it read only
    // isAttacking, Attack and Shoot.
    c->Bool("isEating").Bool("isCasting").Bool("isRunning").Bool("isAttacking").Bool("isStunning").Bool("isWalking");
    c->Trigger("Attack").Trigger("Shoot");
    c->State("Idle", 1, true);
    return c;
}

// No strike clip and so no clip events: the elephant's damage figures sit on the box that
// MakeElephant puts in front of it.
std::shared_ptr<const C> ElephantMachine() { return BigAnimalMachine("Elephant"); }

std::shared_ptr<const C> GiraffeMachine() {
    auto c = BigAnimalMachine("Giraffe");
    // Two kicks in each 2.5 s attack.
    c->State("Kick", 1.25f, true, {{0.6f, dangers::kHitPlayer, {}}});
    // The kick loops for as long as isAttacking holds, so a bool drives it and not a trigger. With
    // the event at 0.6 of a 1.25 s clip the hits fall at 0.75 s and 2.0 s, both inside one 2.5 s
    // attack.
    c->On("Idle", "Kick", {C::If("isAttacking")});
    c->On("Kick", "Idle", {C::IfNot("isAttacking")});
    return c;
}

std::shared_ptr<const C> GorillaMachine() {
    auto c = BigAnimalMachine("Gorilla");
    // Event times are fractions of the clip, so over 2 s the jump starts at 0.4 s, the impact at
    // 1.4 s and the end is reported at 1.9 s, shortly before AtEnd returns the machine to Idle.
    c->State("LeapAndSlam", 2, false,
             {{0.2f, dangers::kJumpStarted, {}},
              {0.7f, dangers::kEnableImpact, {}},
              {0.95f, dangers::kAttackIsDone, {}}});
    c->On("Idle", "LeapAndSlam", {C::If("Attack")});
    c->AtEnd("LeapAndSlam", "Idle");
    return c;
}

std::shared_ptr<const C> RhinoMachine() {
    auto c = BigAnimalMachine("Rhino");
    // Over 1.2 s the particle event falls at 0.48 s and the end of the attack at 1.14 s, still
    // inside the clip.
    c->State("Horn", 1.2f, false, {{0.4f, dangers::kEnableParticle, {}}, {0.95f, dangers::kAttackIsDone, {}}});
    c->On("Idle", "Horn", {C::If("Attack")});
    c->AtEnd("Horn", "Idle");
    return c;
}

std::shared_ptr<const C> MonkeyMachine() {
    auto c = BigAnimalMachine("Monkey");
    // The monkey is started by Shoot where the gorilla and the rhino use Attack, and it reports
    // kShootingIsDone in place of kAttackIsDone. The throw itself comes halfway, at 0.5 s.
    c->State("Throw", 1, false, {{0.5f, dangers::kShoot, {}}, {0.95f, dangers::kShootingIsDone, {}}});
    c->On("Idle", "Throw", {C::If("Shoot")});
    c->AtEnd("Throw", "Idle");
    return c;
}

struct BigAnimalData {
    // Also becomes the root object's name, and the sensor's with "Sensor" added. MakeMonkeyLand
    // looks up "Hippo" and "Monkey" by it, so a rename has to be made in both places.
    const char* name;
    // A world position; its y counts only when no ground height can be read.
    Vec3 at;
    float maxHealth;
    int powerBonus;
    float sensorRadius;
    // Full extents, not half. The y also sets the height of the aim and stun effects.
    Vec3 bodySize;
    std::shared_ptr<const C> machine;
};

// A big animal on its root: animator, agent, controller, the "Enemy" body with its health, the aim
// effect under its holder, the stun, impact and dust effects, and its sensor.
template <class Controller, class Sensor>
Controller* MakeBigAnimal(const Rig& r, GameObject& area, const BigAnimalData& d) {
    // The order matters below: the controller is added first because its traits decide about the
    // agent, and the enemy body comes before the box and rigidbody are looked up on the root.
    plat::Scene& scene = r.scene;
    auto& root = scene.CreateObject(d.name, &area);
    root.transform().SetPosition(r.OnGround(d.at));
    auto& animator = root.AddComponent<plat::Animator>();
    animator.controller = d.machine;
    auto& c = root.AddComponent<Controller>();
    plat::NavMeshAgent* agent = nullptr;
    // Without the trait the agent stays null, and that null is what both the health and the
    // controller receive.
    if (c.traits.hasAgent) {
        agent = &root.AddComponent<plat::NavMeshAgent>();
        agent->SetSpeed(c.walkSpeed);
    }
    HealthControllerEnemyCore* health = AddEnemyBody(scene, r.gm, root, animator, d.maxHealth, d.powerBonus);
    // Each caller tests the result for null before it adds a route, a weapon or a throw point.
    if (!health) return nullptr;
    health->agent = agent;
    if (auto* box = root.GetComponent<plat::BoxCollider>()) {
        box->SetSize(d.bodySize);
        // The root stands at the feet, so the box is raised by half its height: a giraffe 4 high
        // gets its centre at 2 and spans 0 to 4.
        box->SetCenter(Vec3(0, d.bodySize.y / 2, 0));
    }
    // The body the run makes dynamic: the agent carries it, so it floats.
    c.rb = root.GetComponent<plat::Rigidbody>();
    if (c.rb) c.rb->SetUseGravity(false);
    c.healthControllerEnemy = health;
    c.animator = &animator;
    c.agent = agent;
    c.playerT = r.playerT;
    c.playerController = r.pc;
    c.gameManager = &r.gm;
    c.camCam = r.camCam;
    const float top = d.bodySize.y;
    auto& aimEffects = Child(scene, "AimEffects", &root, Vec3(0, top + 0.3f, 0));
    auto& aim = OffChild(scene, "CastParticle", &aimEffects, Vec3(0));
    // Inactive and scaled to zero as well, so switching it on shows nothing until its scale is
    // raised through castParticleT.
    aim.transform().SetLocalScale(Vec3(0));
    c.castParticleT = &aim.transform();
    c.stunParticle = &OffChild(scene, "StunParticle", &root, Vec3(0, top, 0));
    c.impactParticle = &OffChild(scene, "ImpactParticle", &root, Vec3(0, 0.1f, 1));
    // Unlike the aim, stun and impact effects this one starts active.
    c.castCircle = &Child(scene, "CastCircle", &root, Vec3(0, 0.05f, 0));
    auto& sensorObject = Child(scene, std::string(d.name) + "Sensor", &root, Vec3(0, 1, 0));
    auto& trigger = AddTriggerSphere(sensorObject, d.sensorRadius);
    AddKinematicBody(sensorObject);
    auto& sensor = sensorObject.AddComponent<Sensor>();
    // The link runs both ways, and both sides hold the same trigger, so when one of them disables
    // it the other sees the change.
    sensor.controller = &c;
    sensor.thisCollider = &trigger;
    c.sensorCollider = &trigger;
    return &c;
}

// A circuit of waypoints round a centre.
void Circuit(const Rig& r, BigAnimalCore& c, GameObject& area, const Vec3& centre, float radius, int n) {
    // The route hangs under the area and not under the animal; as the animal's children the
    // waypoints would move along with it and could not be reached.
    auto& route = r.scene.CreateObject(c.gameObject().name() + "Route", &area);
    for (int i = 0; i < n; ++i) {
        // Spreads the points evenly over a full turn. With n = 3 and radius 6 they lie at 0, 120
        // and 240 degrees: offsets of about (6, 0), (-3, 5.2) and (-3, -5.2) in x and z. When n is
        // zero the loop does not run, so there is no division by zero.
        const float a = static_cast<float>(i) * 6.2831853f / static_cast<float>(n);
        auto& point = r.scene.CreateObject("Waypoint" + std::to_string(i), &route);
        // Each point is fitted to the ground by itself, so a circuit on a slope follows it.
        point.transform().SetPosition(r.OnGround(centre + Vec3(std::cos(a), 0, std::sin(a)) * radius));
        c.points.push_back(&point.transform());
    }
}

template <class Controller, class Sensor, class Damager>
void MakeElephant(const Rig& r, GameObject& area, const Vec3& at) {
    // The braces fill BigAnimalData by position: name, place, health, bonus, sensor radius, body
    // size, machine. Reordering the fields there would shift these numbers without any error where
    // the types still convert.
    auto* c =
        MakeBigAnimal<Controller, Sensor>(r, area, {"Elephant", at, 300, 60, 10, Vec3(2, 3, 3), ElephantMachine()});
    if (!c) return;
    Circuit(r, *c, area, at, 6, 3);
    c->arrow = &OffChild(r.scene, "Arrow", &c->gameObject(), Vec3(0, 0.1f, 3));
    c->dustParticle = &OffChild(r.scene, "DustParticle", &c->gameObject(), Vec3(0, 0.1f, -1));
    // With a depth of 1 around z = 2 the box reaches from 1.5 to 2.5, so it starts exactly at the
    // front face of the body, which is 3 deep.
    GameObject& damagerObject = Child(r.scene, "Damager", &c->gameObject(), Vec3(0, 1, 2));
    auto& box = damagerObject.AddComponent<plat::BoxCollider>();
    box.SetTrigger(true);
    box.SetSize(Vec3(2, 2, 1));
    AddKinematicBody(damagerObject);
    // Starts off, and the controller is given the whole object below, so a single SetActive
    // governs the box, its body and the damager.
    damagerObject.SetActive(false);
    auto& damager = damagerObject.AddComponent<Damager>();
    damager.playerController = r.pc;
    damager.damage = 20;
    damager.force = 6;
    damager.playerRb = r.playerRb;
    c->damager = &damagerObject;
}

template <class Controller, class Sensor>
void MakeGiraffe(const Rig& r, GameObject& area, const Vec3& at) {
    // The giraffe needs no hit box of its own: its kick is reported by the kHitPlayer event in
    // GiraffeMachine.
    auto* c =
        MakeBigAnimal<Controller, Sensor>(r, area, {"Giraffe", at, 200, 40, 10, Vec3(1.2f, 4, 2), GiraffeMachine()});
    if (c) Circuit(r, *c, area, at, 7, 4);
}

void MakeRhino(const Rig& r, GameObject& area, const Vec3& at) {
    auto* c = MakeBigAnimal<RhinoControllerLion, RhinoSensorLion>(r, area,
                                                                  {"Rhino", at, 250, 50, 8, Vec3(1.4f, 2, 3),
                                                                   RhinoMachine()});
    if (!c) return;
    Circuit(r, *c, area, at, 6, 4);
    // The horn box spans 1.4 to 2.2 in z, overlapping the body's front face at 1.5 by 0.1. It is
    // left active, where the elephant's damager starts switched off.
    GameObject& hornObject = Child(r.scene, "Horn", &c->gameObject(), Vec3(0, 1, 1.8f));
    auto& box = hornObject.AddComponent<plat::BoxCollider>();
    box.SetTrigger(true);
    box.SetSize(Vec3(0.6f, 0.6f, 0.8f));
    AddKinematicBody(hornObject);
    auto& horn = hornObject.AddComponent<RhinoDamagerLion>();
    horn.playerController = r.pc;
    horn.damage = 10;
    // The place rides on the rhino, while the particle below belongs to the area, so spikes set
    // down at this point stay there when the rhino moves on.
    c->spikePlace = &Child(r.scene, "SpikePlace", &c->gameObject(), Vec3(0, 0.1f, 2.5f)).transform();
    c->spikeParticle = &OffChild(r.scene, "SpikeParticle", &area, Vec3(0));
}

// ---- What the crocodile's animals throw ----

inline constexpr int kProjectileLayer = kBulletLayer;  // meets the ground and the bullet taker only

// A thrown ball: a trigger sphere on a dynamic body, off until thrown.
GameObject& Ball(plat::Scene& scene, const std::string& name, GameObject* parent, float radius, float mass) {
    // Shared by melons, the acid ball and coconuts; each caller adds its own behaviour component
    // and reads the body and the collider back with GetComponent.
    auto& ball = OffChild(scene, name, parent, Vec3(0));
    ball.SetLayer(kProjectileLayer);
    AddTriggerSphere(ball, radius);
    auto& body = ball.AddComponent<plat::Rigidbody>();
    body.SetMass(mass);
    // While kinematic the ball does not fall and ignores forces, so a throw has to clear this
    // before it pushes the ball.
    body.SetKinematic(true);
    return ball;
}

// Keep this object off the bullet layer: AddAnimals stops that layer from meeting the player's, so
// a zone on it would not touch the player. The caller chooses the damage receiver's handle, the
// game object or the transform, from the returned component.
AreaDamager& HitZone(const Rig& r, GameObject& parent, float radius) {
    auto& zone = OffChild(r.scene, "AreaDamager", &parent, Vec3(0));
    AddTriggerSphere(zone, radius);
    AddKinematicBody(zone);
    auto& damager = zone.AddComponent<AreaDamager>();
    damager.playerController = r.pc;
    return damager;
}

void MakeMelons(const Rig& r, HippoControllerCroc& hippo, GameObject& area) {
    plat::Scene& scene = r.scene;
    // The pool belongs to the area, so melons in flight do not follow the hippo, and the layer
    // change that MakeMonkeyLand makes on the hippo's tree passes them by.
    auto& pool = scene.CreateObject("Melons", &area);
    for (int i = 0; i < 3; ++i) {
        auto& melonObject = Ball(scene, "Melon" + std::to_string(i + 1), &pool, 0.35f, 1);
        auto& melon = melonObject.AddComponent<MelonController>();
        melon.rb = melonObject.GetComponent<plat::Rigidbody>();
        melon.thisCollider = melonObject.GetComponent<plat::Collider>();
        melon.thisRenderer = &melonObject.AddComponent<plat::Renderer>();
        melon.particle = &OffChild(scene, "BurstParticle", &melonObject, Vec3(0));
        // The hit zone and the pieces meet the player's and the ground's layers.
        melon.damager = &HitZone(r, melonObject, 1.5f).gameObject();
        // One inactive parent holds the four pieces. Their bodies are dynamic from the start, and
        // only this switched-off parent keeps them from falling.
        auto& broken = OffChild(scene, "BrokenMelon", &melonObject, Vec3(0));
        melon.brokenMelon = &broken;
        for (int p = 0; p < 4; ++p) {
            // Quarter turns: pieces 1 to 4 sit 0.15 from the middle along +x, +z, -x and -z.
            const float a = static_cast<float>(p) * 1.5707963f;
            auto& pieceObject =
                Child(scene, "MelonPiece" + std::to_string(p + 1), &broken, Vec3(std::cos(a), 0, std::sin(a)) * 0.15f);
            pieceObject.AddComponent<plat::BoxCollider>().SetSize(Vec3(0.2f));
            auto& body = pieceObject.AddComponent<plat::Rigidbody>();
            body.SetMass(0.2f);
            auto& piece = pieceObject.AddComponent<MelonPiece>();
            piece.speed = 2;  // shrunk away before the melon goes off
            piece.rb = &body;
            piece.thisCollider = pieceObject.GetComponent<plat::Collider>();
            melon.pieces.push_back(&pieceObject);
        }
        // Both lists grow in the same pass, so index i means the same melon in each; adding to one
        // alone would break that pairing.
        hippo.melons.push_back(&melonObject);
        hippo.melonRbs.push_back(melon.rb);
    }
    // At z = 1.6 the point lies level with the front of the 3.2 deep body, and at 2.2 it is 0.4
    // above its 1.8 high back.
    hippo.melonPlace = &Child(scene, "MelonPlace", &hippo.gameObject(), Vec3(0, 2.2f, 1.6f)).transform();
    hippo.shootForce = 12;
}

// The acid ball rides on its launch point in the hippo's mouth, switched off: nothing throws it.
void MakeAcidBall(const Rig& r, HippoControllerCroc& hippo) {
    auto& ballPlace = Child(r.scene, "BallPlace", &hippo.gameObject(), Vec3(0, 1.5f, 1.8f));
    auto& ballObject = Ball(r.scene, "AcidicBall", &ballPlace, 0.3f, 1);
    auto& ball = ballObject.AddComponent<AcidicBallController>();
    ball.rb = ballObject.GetComponent<plat::Rigidbody>();
    ball.ballPlace = &ballPlace.transform();
    ball.hippoController = &hippo;
    // The ball keeps the zone's transform, where a melon keeps its game object; both lead to the
    // same kind of inactive zone.
    AreaDamager& zone = HitZone(r, ballObject, 2);
    ball.damager = &zone.transform();
}

CoconutManager& MakeCoconuts(const Rig& r, GameObject& area) {
    plat::Scene& scene = r.scene;
    auto& managerObject = scene.CreateObject("CoconutManager", &area);
    auto& manager = managerObject.AddComponent<CoconutManager>();
    manager.shootForce = 12;
    for (int i = 0; i < 4; ++i) {
        auto& coconutObject = Ball(scene, "Coconut" + std::to_string(i + 1), &managerObject, 0.2f, 1);
        auto& coconut = coconutObject.AddComponent<CoconutControllerCroc>();
        coconut.rb = coconutObject.GetComponent<plat::Rigidbody>();
        coconut.playerController = r.pc;
        coconut.coconutManager = &manager;
        // Bullets and hit effects are paired by index, so coconut i uses effect i. The effects
        // hang under the manager because a child of the coconut would vanish with it when it is
        // switched off.
        manager.bullets.push_back(coconut.rb);
        manager.hitParticles.push_back(&OffChild(scene, "CoconutHit" + std::to_string(i + 1), &managerObject, Vec3(0)));
    }
    return manager;
}

void MakeMonkeyLand(const Rig& r, GameObject& area) {
    const Vec3 middle = area.transform().position();
    // The home is a child of the same area with the gorilla's own local position, so it marks its
    // starting point, ground height included. Under another parent the same numbers would mean
    // another place.
    if (auto* gorilla = MakeBigAnimal<GorillaControllerCroc, GorillaSensorCroc>(
            r, area, {"Gorilla", middle + Vec3(-5, 0, 6), 250, 50, 7, Vec3(1.6f, 2.4f, 1.6f), GorillaMachine()}))
        gorilla->home = &Child(r.scene, "GorillaHome", &area, gorilla->transform().localPosition()).transform();

    auto* hippo = MakeBigAnimal<HippoControllerCroc, HippoSensorCroc>(
        r, area, {"Hippo", middle + Vec3(4, 0, 8), 250, 50, 7, Vec3(1.8f, 1.8f, 3.2f), BigAnimalMachine("Hippo")});
    if (hippo) {
        // The centre is read back from the hippo after placing, so the circuit follows any change
        // to its spot.
        Circuit(r, *hippo, area, hippo->transform().position(), 4, 3);
        MakeMelons(r, *hippo, area);
        MakeAcidBall(r, *hippo);
    }

    auto* monkey = MakeBigAnimal<MonkeyControllerCroc, MonkeySensorCroc>(r, area,
                                                                         {"Monkey", middle + Vec3(0, 0, 14), 100, 25, 8,
                                                                          Vec3(0.6f, 1.2f, 0.6f), MonkeyMachine()});
    if (monkey) {
        monkey->coconutManager = &MakeCoconuts(r, area);
        // The body is only 0.6 deep, so its front is at 0.3 and the throw point lies 0.3 ahead of
        // it, above the 1.2 high box.
        monkey->bulletPlace = &Child(r.scene, "BulletPlace", &monkey->gameObject(), Vec3(0, 1.6f, 0.6f)).transform();
    }
    // The throwers never meet their own throws.
    for (const char* name : {"Hippo", "Monkey"})
        if (GameObject* o = area.FindChild(name)) SetLayerTree(*o, kHunterLayer);
}

// ---- The crocodile's snakes ----

std::shared_ptr<const C> SnakeMachine(const char* biteTrigger) {
    // The bite trigger is a parameter because each kind of snake names its own; the rest of the
    // machine is the same for all of them.
    auto c = std::make_shared<C>();
    c->name = "Snake";
    c->Bool("isCasting").Bool("isRunning").Trigger(biteTrigger).Trigger("die");
    c->State("Idle", 1, true);
    // The hit comes at 0.5 s and the end of the attack at 0.95 s, just before the return to Idle.
    c->State("Bite", 1, false, {{0.5f, dangers::kHitPlayer, {}}, {0.95f, dangers::kAttackIsDone, {}}});
    // Plays once, and no transition here starts from it, so the machine does not go back to Idle
    // from the death.
    c->State("Die", 1, false);
    c->On("Idle", "Bite", {C::If(biteTrigger)});
    c->AtEnd("Bite", "Idle");
    c->On("", "Die", {C::If("die")});
    return c;
}

// A snake on its root: animator, agent, controller, the "Enemy" body with its health and the aim
// effect under its holder.
template <class Snake>
Snake* MakeSnake(const Rig& r, GameObject& area, const std::string& name, const Vec3& at, float maxHealth,
                 int powerBonus) {
    auto& root = r.scene.CreateObject(name, &area);
    root.transform().SetPosition(r.OnGround(at));
    auto& animator = root.AddComponent<plat::Animator>();
    auto& snake = root.AddComponent<Snake>();
    // The snake component has to be added first, since its traits supply the trigger name. A
    // mismatch between the two would leave the bite unreachable.
    animator.controller = SnakeMachine(snake.traits.biteTrigger);
    auto& agent = root.AddComponent<plat::NavMeshAgent>();
    HealthControllerEnemyCore* health = AddEnemyBody(r.scene, r.gm, root, animator, maxHealth, powerBonus);
    // As with the big animals, null means no health could be made, and callers skip the sensor and
    // the links.
    if (!health) return nullptr;
    health->agent = &agent;
    if (auto* box = root.GetComponent<plat::BoxCollider>()) {
        box->SetSize(Vec3(0.6f, 0.6f, 2));
        box->SetCenter(Vec3(0, 0.3f, 0));
    }
    snake.healthControllerEnemy = health;
    snake.agent = &agent;
    snake.animator = &animator;
    snake.playerT = r.playerT;
    snake.playerControllerCroc = r.pc;
    snake.gameManagerCroc = &r.gm;
    auto& effects = Child(r.scene, "CastEffects", &root, Vec3(0, 1.2f, 0));
    auto& aim = OffChild(r.scene, "CastParticle", &effects, Vec3(0));
    aim.transform().SetLocalScale(Vec3(0));
    snake.castParticleT = &aim.transform();
    return &snake;
}

template <class Sensor>
void SnakeSensorOn(const Rig& r, SnakeCore& snake, const char* name, float radius) {
    // The link goes one way: the sensor knows its snake, but the snake is not given the trigger.
    // Sensor class and radius are left to the caller, as they differ between the three kinds.
    auto& o = Child(r.scene, name, &snake.gameObject(), Vec3(0, 0.5f, 0));
    AddTriggerSphere(o, radius);
    AddKinematicBody(o);
    o.AddComponent<Sensor>().snake = &snake;
}

// The nest's zone with its three snakes, the second snake and the king before the portal, which is
// hidden until he dies (the portal's own rig fills the placeholder in place).
void MakeSnakeIsland(const Rig& r, GameObject& area) {
    plat::Scene& scene = r.scene;
    const Vec3 middle = area.transform().position();
    auto& nestObject = scene.CreateObject("SnakesManager", &area);
    nestObject.transform().SetPosition(r.OnGround(middle + Vec3(7, 0, 9)));
    // The nest's zone reaches 6 while the snakes lie 2.5 from its middle, so a player normally
    // enters it before coming up to them.
    auto& zone = AddTriggerSphere(nestObject, 6);
    AddKinematicBody(nestObject);
    auto& nest = nestObject.AddComponent<SnakesManager>();
    nest.thisCollider = &zone;
    nest.gameManager = &r.gm;
    for (int i = 0; i < 3; ++i) {
        // Thirds of a turn: the second snake sits at 120 degrees, about (-1.25, 2.17) from the
        // nest.
        const float a = static_cast<float>(i) * 2.0943951f;
        const Vec3 at = nestObject.transform().position() + Vec3(std::cos(a), 0, std::sin(a)) * 2.5f;
        if (auto* snake = MakeSnake<SnakeController>(r, area, "NestSnake" + std::to_string(i + 1), at, 60, 15)) {
            // Snake and nest point at each other. A snake that could not be made is left out of
            // the list, so the list holds no nulls.
            snake->snakesManager = &nest;
            SnakeSensorOn<SnakeSensor>(r, *snake, "SnakeSensor", 3);
            nest.snakeControllers.push_back(snake);
        }
    }
    if (auto* second = MakeSnake<Snake2Controller>(r, area, "Snake2", middle + Vec3(2, 0, 13), 100, 25))
        SnakeSensorOn<Snake2Sensor>(r, *second, "Snake2Sensor", 5);
    if (auto* king = MakeSnake<SnakeKingController>(r, area, "SnakeKing", middle + Vec3(0, 0, 3), 300, 100)) {
        SnakeSensorOn<SnakeKingSensor>(r, *king, "SnakeKingSensor", 6);
        // Found by the name MakeSnake gives the holder; renaming it there would leave this null.
        king->castEffectParent = king->gameObject().FindChild("CastEffects");
        king->portal = &OffChild(scene, "Portal", &area, Vec3(0, 0, -3));
    }
}

// ---- The lion's ground-fitting enemy ----

// It stands away from the den, fitted to the ground; nothing in the scene starts its routines.
void MakeGroundEnemy(const Rig& r, const Vec3& at) {
    plat::Scene& scene = r.scene;
    auto& root = scene.CreateObject("Enemy");
    root.transform().SetPosition(r.OnGround(at));
    auto c = std::make_shared<C>();
    c->name = "Enemy";
    // The parameters are declared but no transition reads them, so the machine stays in Idle
    // whatever is set.
    c->Float("Magnitude").Trigger("Attack").Trigger("Hit");
    c->State("Idle", 1, true);
    root.AddComponent<plat::Animator>().controller = c;
    root.AddComponent<plat::SpineBender>();
    auto& enemy = root.AddComponent<EnemyController>();
    enemy.meat = MeatTemplate("ZebraMeat");
    enemy.lionMouth = &Child(scene, "LionMouth", &root, Vec3(0, 0.8f, 0.9f)).transform();
    enemy.playerT = r.playerT;
    // Without a second sensor in the scene arrowController keeps its default value.
    if (auto* sensor = scene.FindObjectOfType<PlayerSecondSensorCore>()) enemy.arrowController = sensor->guide;
    enemy.meatOnGround = &PointGuideAtMeat;
}

}  // namespace

void AddAnimals(plat::Scene& scene, GameManagerCore& gm) {
    GameObject* player = scene.Find("PlayerAndCamera/Player");
    // Without a player nothing is built and the layer settings stay untouched as well.
    auto* pc = player ? player->GetComponent<PlayerControllerCore>() : nullptr;
    if (!pc) return;
    // Thrown balls pass through the hunter layer, which the hippo and the monkey are put on,
    // through each other and through the player's own layer. These settings apply to the whole
    // scene and are made before the kind of animal is checked.
    scene.SetLayersCollide(kBulletLayer, kHunterLayer, false);
    scene.SetLayersCollide(kBulletLayer, kBulletLayer, false);
    scene.SetLayersCollide(kBulletLayer, kPlayerLayer, false);
    const Rig r{scene,
                gm,
                pc->animal,
                &player->transform(),
                pc,
                player->GetComponent<plat::Rigidbody>(),
                scene.MainCamera() ? scene.MainCamera()->GetComponent<CamCam>() : nullptr,
                scene.FindObjectOfType<plat::Ground>()};
    // The lion's places are fixed world coordinates; the crocodile's are offsets from the position
    // of each area, so they move with it.
    if (r.animal.Is(AnimalKind::Lion)) {
        if (GameObject* area = scene.Find("DangerFighter")) {
            MakeElephant<ElephantControllerLion, ElephantSensorLion, ElephantDamagerLion>(r, *area, Vec3(-27, 0, 6));
            MakeGiraffe<GiraffeControllerLion, GiraffeSensorLion>(r, *area, Vec3(-24, 0, 24));
            MakeRhino(r, *area, Vec3(-30, 0, -8));
        }
        // Outside the area check: this enemy stands by itself and is made even when
        // "DangerFighter" is not found.
        MakeGroundEnemy(r, Vec3(28, 0, 8));
    } else if (r.animal.Is(AnimalKind::Croc)) {
        if (GameObject* safari = scene.Find("SafariEnv")) {
            const Vec3 middle = safari->transform().position();
            MakeElephant<ElephantControllerCroc, ElephantSensorCroc, ElephantDamagerCroc>(r, *safari,
                                                                                          middle + Vec3(-4, 0, 10));
            MakeGiraffe<GiraffeControllerCroc, GiraffeSensorCroc>(r, *safari, middle + Vec3(6, 0, 12));
        }
        if (GameObject* monkeys = scene.Find("MonkeyLandEnv")) MakeMonkeyLand(r, *monkeys);
        if (GameObject* island = scene.Find("SnakeIslandEnv")) MakeSnakeIsland(r, *island);
    }
}

}  // namespace scenes
