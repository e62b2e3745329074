/*
 * Builds the three huge prey and, for the lion, an enemy crocodile, out of shared parts: a box
 * body with a ragdoll armature, a health bar and two materials. AddBigGame collects the player's
 * parts and the ground's extent, then fills each "HugePrey" slot it finds in the scene. The animal
 * being played decides which controller, health component and ragdoll a prey gets. The slots, the
 * player and the HUD must be there before the call; afterwards the components work through the
 * pointers wired here.
 */
#include "scenes/big_game_rig.h"

#include <cmath>
#include <memory>
#include <string>

#include "dangers/clip_events.h"
#include "dangers/danger_sensor.h"
#include "dangers/enemy_croc.h"
#include "dangers/health_controller_enemy.h"
#include "dangers/huge_prey_controller.h"
#include "dangers/ragdolls.h"
#include "platform/animator.h"
#include "platform/effects.h"
#include "platform/ground.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "player/player_controller_bear.h"
#include "player/player_controller_croc.h"
#include "player/player_second_sensor_core.h"
#include "scenes/missions_rig.h"
#include "scenes/scene_common.h"

namespace scenes {
namespace {

using plat::Vec3;

// The huge prey of a scene, in the order of their numbers; names as their first-kill keys.
struct HugePreyKind {
    // Also names the body and, with a suffix, its hit box.
    const char* name;
    const char* strike;  // the lion's and crocodile's strike event (the bear's is always HitPlayer)
    int maxHealth;
    // Goes into powerBonus, while laterKillBonus goes into hugePreyNormalBonus.
    int firstKillBonus;
    int laterKillBonus;
    // Example: {0.15, 0.35} on an 80 by 80 ground starting at (-40, -40) gives x = -28 and z =
    // -12.
    plat::Vec2 spot;  // where its route lies, as a fraction of the ground
};
// Entry i belongs to slot "HugePrey" with number i + 1. A fourth kind needs both a larger array
// and a higher loop limit in AddBigGame.
constexpr HugePreyKind kHugePrey[3] = {
    {"Giraffe", dangers::kHitAttacker, 600, 300, 60, {0.15f, 0.35f}},
    {"Rhino", dangers::kRhinoHitsAttacker, 900, 500, 100, {0.88f, 0.45f}},
    {"Elephant", dangers::kElephantHitAttacker, 1200, 800, 150, {0.35f, 0.92f}},
};

// Used for the stops and for the starting position alike, so the prey begins on its route.
constexpr float kRouteRadius = 7;
constexpr float kChargeRadius = 6;
constexpr float kReach = 3.5f;

// The values given here serve as the area when the scene has no ground: 80 by 80, centred on the
// origin.
struct GroundArea {
    const plat::Ground* ground = nullptr;
    Vec3 origin{-40, 0, -40};
    plat::Vec2 size{80, 80};

    // Fractions from 0 to 1 stay on the ground; nothing clamps values outside that range.
    Vec3 At(plat::Vec2 fraction) const { return OnGround(origin + Vec3(size.x * fraction.x, 0, size.y * fraction.y)); }
    Vec3 OnGround(Vec3 p) const {
        if (ground) {
            const float h = ground->HeightAt(p.x, p.z);
            // A height that is not finite is ignored and the point keeps its own y.
            if (std::isfinite(h)) p.y = h;
        }
        return p;
    }
};

// Origin and size are copied, but the ground pointer is kept for the height lookups, so the result
// is meant for use during building only.
GroundArea AreaOf(const plat::Scene& scene) {
    GroundArea area;
    area.ground = scene.FindObjectOfType<plat::Ground>();
    if (area.ground) {
        area.origin = area.ground->settings().origin;
        area.size = area.ground->settings().size;
    }
    return area;
}

plat::GameObject& Child(plat::Scene& scene, const std::string& name, plat::GameObject& parent, const Vec3& at) {
    auto& o = scene.CreateObject(name, &parent);
    o.transform().SetLocalPosition(at);
    return o;
}

// The walk, the run, the meal and the strike loop of a huge prey; the strike's event lands halfway.
std::shared_ptr<const plat::AnimatorController> HugePreyMachine(const Animal& animal, const char* strike) {
    using C = plat::AnimatorController;
    auto c = std::make_shared<C>();
    c->Trigger("Walk").Trigger("Run").Trigger("Eat").Bool("IsAttacking");
    // The strike falls at 0.75 s of the 1.5 s loop. The bear's machine gets a second event at
    // 0.95, about 1.43 s, that reports when to run again.
    std::vector<plat::AnimEvent> events{{0.5f, animal.Is(AnimalKind::Bear) ? dangers::kHitPlayer : strike, {}}};
    if (animal.Is(AnimalKind::Bear)) events.push_back({0.95f, dangers::kRunAgain, {}});
    c->State("Walk", 1.2f, true).State("Run", 0.8f, true).State("Eat", 2.0f, true).State("Attack", 1.5f, true, events);
    c->On("", "Attack", {C::If("IsAttacking")});
    // IsAttacking stays true for the whole fight, so a transition allowed to re-enter Attack would
    // keep restarting the clip before its halfway strike. back() means the transition added just
    // above, so no other On call may come between the two lines.
    c->transitions.back().canTransitionToSelf = false;
    // Ending the attack leads to Run; walking or eating then needs its own trigger.
    c->On("Attack", "Run", {C::IfNot("IsAttacking")});
    c->On("", "Walk", {C::If("Walk")});
    c->On("", "Run", {C::If("Run")});
    c->On("", "Eat", {C::If("Eat")});
    return c;
}

// The crocodile's lurk, walk, run, leap, bite and death; the bite's hit lands at 0.4 of the clip.
std::shared_ptr<const plat::AnimatorController> CrocodileMachine() {
    using C = plat::AnimatorController;
    auto c = std::make_shared<C>();
    c->Bool("IsWalking").Bool("IsRunning").Trigger("JumpAttack").Trigger("Attack").Trigger("Dead");
    c->State("Idle", 1, true).State("Walk", 1, true).State("Run", 0.7f, true).State("JumpAttack", 0.8f);
    // In a 0.9 s clip the hit lands at 0.36 s and the signal to run again comes at about 0.86 s,
    // before the return to Idle.
    c->State("Attack", 0.9f, false, {{0.4f, dangers::kHitPlayerCroc, {}}, {0.95f, dangers::kRunAgain, {}}});
    c->State("Dead", 1, false);
    c->On("", "Dead", {C::If("Dead")});
    c->On("", "JumpAttack", {C::If("JumpAttack")});
    c->On("", "Attack", {C::If("Attack")});
    c->AtEnd("JumpAttack", "Idle");
    c->AtEnd("Attack", "Idle");
    c->On("Idle", "Run", {C::If("IsRunning")});
    // The extra IfNot keeps the two ways out of Idle apart: with both bools set only Run
    // qualifies.
    c->On("Idle", "Walk", {C::If("IsWalking"), C::IfNot("IsRunning")});
    c->On("Walk", "Run", {C::If("IsRunning")});
    c->On("Walk", "Idle", {C::IfNot("IsWalking")});
    c->On("Run", "Walk", {C::IfNot("IsRunning"), C::If("IsWalking")});
    // Run is also left when IsWalking alone goes false, so a lasting run needs both bools set.
    c->On("Run", "Idle", {C::IfNot("IsWalking")});
    return c;
}

// A big body: the armature with its pelvis body and neck (the ragdoll's parts), the solid body
// collider, the hit box and the mesh.
struct BigBody {
    // The pointers refer to objects and components that the scene owns; this struct only carries
    // them from MakeBigBody to the wiring code.
    plat::GameObject* armature = nullptr;
    plat::Rigidbody* pelvis = nullptr;
    plat::Collider* mainCollider = nullptr;
    plat::GameObject* hitBox = nullptr;
    plat::Collider* hitCollider = nullptr;
    plat::Rigidbody* hitBody = nullptr;
    plat::Renderer* mesh = nullptr;
};

// All proportions follow from size, so one number scales the whole body. The root counts as ground
// level, and the boxes are centred one size above it.
BigBody MakeBigBody(plat::Scene& scene, plat::GameObject& root, const std::string& hitName, const char* hitTag,
                    float size) {
    BigBody b;
    b.armature = &Child(scene, "Armature", root, Vec3(0));
    auto& pelvis = Child(scene, "Pelvis", *b.armature, Vec3(0, size, 0));
    b.pelvis = &pelvis.AddComponent<plat::Rigidbody>();
    b.pelvis->SetMass(200);
    pelvis.AddComponent<plat::BoxCollider>().SetSize(Vec3(size, size, size * 2));
    // The neck hangs under the pelvis and gets no rigidbody of its own.
    Child(scene, "Neck", pelvis, Vec3(0, size * 0.6f, size))
        .AddComponent<plat::BoxCollider>()
        .SetSize(Vec3(size * 0.5f));
    auto& main = Child(scene, "MainCollider", root, Vec3(0, size, 0));
    auto& mainBox = main.AddComponent<plat::BoxCollider>();
    mainBox.SetSize(Vec3(size, size * 1.6f, size * 2));
    // MakeHugePrey later fetches this body through mainCollider's object for the danger ragdoll,
    // so it must stay on the same object as the box.
    AddKinematicBody(main);
    b.mainCollider = &mainBox;
    b.hitBox = &Child(scene, hitName, root, Vec3(0, size, 0));
    b.hitBox->SetTag(hitTag);
    auto& hit = b.hitBox->AddComponent<plat::BoxCollider>();
    hit.SetTrigger(true);
    // Somewhat larger than the solid box in each direction, so that an attacker can touch it from
    // outside. For size 1.4 it measures 1.82 by 2.52 by 3.08 against 1.4 by 2.24 by 2.8.
    hit.SetSize(Vec3(size * 1.3f, size * 1.8f, size * 2.2f));
    b.hitCollider = &hit;
    b.hitBody = &AddKinematicBody(*b.hitBox);
    b.mesh = &Child(scene, "Mesh", root, Vec3(0)).AddComponent<plat::Renderer>();
    return b;
}

// One pair of materials is shared by all the bodies. The components take the shared pointers,
// which is why the local Looks in AddBigGame may go out of scope.
struct Looks {
    std::shared_ptr<plat::Material> normal = std::make_shared<plat::Material>("BigGame");
    std::shared_ptr<plat::Material> shine = std::make_shared<plat::Material>("BigGameShine");
};

// A world-space health bar above a body: its canvas, the bar and the red trail behind it.
struct HealthBar {
    plat::GameObject* canvas = nullptr;
    plat::Image* line = nullptr;
    plat::Image* red = nullptr;
};

// Both images are of the filled type and start at 1, a full bar. The canvas is a child of the root
// and so moves with the body.
HealthBar MakeHealthBar(plat::Scene& scene, plat::GameObject& root, float height) {
    HealthBar bar;
    bar.canvas = &Child(scene, "HealthCanvas", root, Vec3(0, height, 0));
    bar.canvas->AddComponent<plat::Canvas>().renderMode = plat::Canvas::Mode::WorldSpace;
    bar.red = &Child(scene, "RedLine", *bar.canvas, Vec3(0)).AddComponent<plat::Image>();
    bar.red->type = plat::Image::Type::Filled;
    bar.red->SetFillAmount(1);
    bar.line = &Child(scene, "HealthLine", *bar.canvas, Vec3(0)).AddComponent<plat::Image>();
    bar.line->type = plat::Image::Type::Filled;
    bar.line->SetFillAmount(1);
    return bar;
}

template <class Ragdoll>
Ragdoll& AddRagdoll(const BigBody& b, plat::Animator& animator) {
    // A template because RagdollEnemy and DangerRagdoll take the same five links. DangerRagdoll
    // needs mainRigidbody too, which the caller sets.
    auto& r = b.armature->AddComponent<Ragdoll>();
    r.animator = &animator;
    r.pelvisRb = b.pelvis;
    r.sensorCollider = b.hitCollider;
    r.sensorRigidbody = b.hitBody;
    r.mainCollider = b.mainCollider;
    return r;
}

// The HUD, the transform and the controller are set before any use; sensor is null when the scene
// has no second sensor.
struct Players {
    plat::GameObject* hud = nullptr;
    plat::Transform* playerT = nullptr;
    PlayerControllerCore* controller = nullptr;
    PlayerSecondSensorCore* sensor = nullptr;
};

HugePreyControllerCore& AddHugePreyController(plat::GameObject& root, const Animal& animal, const Players& p) {
    // Picks the controller class by the animal and returns it as the base type, so the common
    // fields can be set once here.
    HugePreyControllerCore* c =
        &AddNamed<HugePreyControllerCore, HugePreyController, HugePreyControllerBear, HugePreyControllerCroc>(root,
                                                                                                              animal);
    c->playerT = p.playerT;
    c->playerController = p.controller;
    c->remainTargetDistance = kReach;
    c->hugePreyContainer = &root.transform();
    return *c;
}

void MakeHugePrey(plat::Scene& scene, plat::GameObject& slot, int number, const Animal& animal, const GroundArea& area,
                  const Players& p, const Looks& looks) {
    // Numbers start at 1 and the table at 0; a number outside 1 to 3 would read past the array.
    const HugePreyKind& kind = kHugePrey[number - 1];
    const Vec3 centre = area.At(kind.spot);
    // The body is the slot's first child: the extension's camera shot flies to it.
    auto& root = scene.CreateObject(kind.name, &slot);
    // Starts at the first stop's x and z, 7 along x from the centre, but at the centre's ground
    // height.
    root.transform().SetPosition(centre + Vec3(kRouteRadius, 0, 0));
    auto& animator = root.AddComponent<plat::Animator>();
    animator.controller = HugePreyMachine(animal, kind.strike);
    auto& agent = root.AddComponent<plat::NavMeshAgent>();
    agent.SetAngularSpeed(120);
    AddTriggerSphere(root, kChargeRadius);
    AddKinematicBody(root);
    HugePreyControllerCore& controller = AddHugePreyController(root, animal, p);
    controller.agent = &agent;

    const bool croc = animal.Is(AnimalKind::Croc);
    // The suffix and the tag depend on the player: the giraffe's box is "GiraffeHealth" tagged
    // "Enemy" for the crocodile, and "GiraffeDangerSensor" tagged "DangerSensor" otherwise.
    BigBody body = MakeBigBody(scene, root, std::string(kind.name) + (croc ? "Health" : "DangerSensor"),
                               croc ? "Enemy" : "DangerSensor", 1.4f);
    body.mesh->SetSharedMaterial(looks.normal);
    HealthBar bar = MakeHealthBar(scene, root, 4.5f);
    plat::GameObject* bonusPanel = p.hud->FindChild(kMoreBonusCanvas);

    // The route: four stops around the centre, the first and the third at trees.
    auto& route = scene.CreateObject("Route", &slot);
    for (int i = 0; i < 4; ++i) {
        const float a = static_cast<float>(i) * 1.5707964f;
        // Gives Tree0, Stop1, Tree2 and Stop3, a quarter turn apart. Even stops also get the
        // "Tree" tag, and the targets list keeps this order round the circle.
        auto& stop = scene.CreateObject((i % 2 == 0 ? "Tree" : "Stop") + std::to_string(i), &route);
        if (i % 2 == 0) stop.SetTag("Tree");
        stop.transform().SetPosition(area.OnGround(centre + Vec3(std::cos(a), 0, std::sin(a)) * kRouteRadius));
        controller.targets.push_back(&stop.transform());
    }

    // The crocodile keeps a prey's health in its own component with its own ragdoll class, so this
    // branch wires everything and returns before the danger sensor is made.
    if (croc) {
        auto& health = body.hitBox->AddComponent<HealthControllerEnemyCroc>();
        health.maxHealth = static_cast<float>(kind.maxHealth);
        health.powerBonus = kind.firstKillBonus;
        health.hugePreyNormalBonus = kind.laterKillBonus;
        health.hugePreyNumber = number;
        health.hugePreyname = kind.name;
        health.itsHugePrey = true;
        health.ragdollEnemy = &AddRagdoll<RagdollEnemy>(body, animator);
        health.hasHealthCanvas = true;
        health.healthCanvas = bar.canvas;
        health.healthLineImage = bar.line;
        health.redLine = bar.red;
        health.agent = &agent;
        health.interTimer = scene.Find("InterTimer");
        health.moreBonusRewardPanel = bonusPanel;
        health.playerSecondSensor = p.sensor;
        health.playerController = p.controller;
        health.modelRederers = {body.mesh};
        health.normalMaterial = looks.normal;
        health.shinyMaterial = looks.shine;
        // The cast is unchecked and relies on AddNamed having chosen HugePreyControllerCroc for
        // this animal. If that choice changes, this line must change with it.
        static_cast<HugePreyControllerCroc&>(controller).healthController = &health;
        return;
    }
    // The base pointer lets the bear's sensor and the other one share all the wiring that follows.
    DangerSensorCore* sensor = nullptr;
    if (animal.Is(AnimalKind::Bear))
        sensor = &body.hitBox->AddComponent<DangerSensorBear>();
    else
        sensor = &body.hitBox->AddComponent<DangerSensor>();
    auto& ragdoll = AddRagdoll<DangerRagdoll>(body, animator);
    ragdoll.mainRigidbody = body.mainCollider->gameObject().GetComponent<plat::Rigidbody>();
    sensor->maxHealth = kind.maxHealth;
    sensor->powerBonus = kind.firstKillBonus;
    sensor->hugePreyNormalBonus = kind.laterKillBonus;
    sensor->hugePreyNumber = number;
    sensor->hugePreyname = kind.name;
    sensor->itsHugePey = true;
    sensor->dangerRagdoll = &ragdoll;
    sensor->hugePreyController = &controller;
    sensor->hugePreyAgent = &agent;
    sensor->healthLineImage = bar.line;
    sensor->hugePreyHealthCanvas = bar.canvas;
    sensor->moreBonusRewardPanel = bonusPanel;
    sensor->playerSecondSensor = p.sensor;
    sensor->playerController = p.controller;
    sensor->modelRederer = body.mesh;
    sensor->normalMaterial = looks.normal;
    sensor->shineMaterial = looks.shine;
}

// The lion scene's crocodile: its lair with the wide zone, the body with its own trigger, the close
// zone, the hit box with its health "Crocodile" and the health bar.
void MakeEnemyCrocodile(plat::Scene& scene, GameManagerCore& gm, const GroundArea& area, const Players& p,
                        const Looks& looks) {
    auto& crocodiles = scene.CreateObject("Crocodiles");
    // On the default area this is x = 30.4 and z = -28.
    const Vec3 lair = area.At({0.88f, 0.15f});
    auto& home = scene.CreateObject("CrocHome", &crocodiles);
    home.transform().SetPosition(lair);
    // The wide zone belongs to the group and not to the crocodile, so it stays round the lair
    // while the crocodile chases.
    auto& wide = scene.CreateObject("BigDetector", &crocodiles);
    wide.transform().SetPosition(lair + Vec3(0, 1, 0));
    auto& wideZone = AddTriggerSphere(wide, 8);
    AddKinematicBody(wide);
    auto& bigDetector = wide.AddComponent<BigDetectorCrocEnemy>();
    bigDetector.thisCollider = &wideZone;

    auto& root = scene.CreateObject("Crocodile", &crocodiles);
    root.transform().SetPosition(lair);
    auto& animator = root.AddComponent<plat::Animator>();
    animator.controller = CrocodileMachine();
    auto& agent = root.AddComponent<plat::NavMeshAgent>();
    agent.SetEnabled(false);  // it lurks
    AddTriggerSphere(root, 1.5f);
    AddKinematicBody(root);
    auto& croc = root.AddComponent<EnemyCrocController>();
    bigDetector.crocController = &croc;

    auto& close = Child(scene, "PlayerDetector", root, Vec3(0, 0.5f, 0));
    auto& closeZone = AddTriggerSphere(close, 2.5f);
    // Starts disabled. The controller gets this trigger as detectorCollider, and the wide one as
    // bigDetector, so it can switch either.
    closeZone.SetEnabled(false);
    AddKinematicBody(close);
    close.AddComponent<PlayerDetectorEnemyCroc>().crocController = &croc;

    auto& hitBox = Child(scene, "CrocodileDangerSensor", root, Vec3(0, 0.4f, 0));
    hitBox.SetTag("DangerSensor");
    auto& hit = hitBox.AddComponent<plat::BoxCollider>();
    hit.SetTrigger(true);
    hit.SetSize(Vec3(1, 0.8f, 3));
    AddKinematicBody(hitBox);
    auto& mesh = Child(scene, "Mesh", root, Vec3(0)).AddComponent<plat::Renderer>();
    mesh.SetSharedMaterial(looks.normal);
    HealthBar bar = MakeHealthBar(scene, root, 2.0f);
    bar.canvas->SetActive(false);  // shown while it fights

    croc.agent = &agent;
    croc.crocContainer = &root.transform();
    // The same 2.5 as the radius of the close zone; keep both in mind when changing one.
    croc.remainTargetDistance = 2.5f;
    croc.remainHomeDistance = 1;
    croc.playerT = p.playerT;
    croc.playerController = p.controller;
    croc.crocHome = &home.transform();
    croc.gameManager = &gm;
    croc.detectorCollider = &closeZone;
    croc.bigDetector = &wideZone;
    croc.healthCanvas = bar.canvas;

    // The same component as on the huge prey, told apart by itsCroc and enemyCrocController. No
    // hugePreyNumber is set, as the crocodile has no entry in kHugePrey.
    auto& sensor = hitBox.AddComponent<DangerSensor>();
    sensor.maxHealth = 400;
    sensor.powerBonus = 250;
    sensor.hugePreyNormalBonus = 50;
    sensor.hugePreyname = "Crocodile";
    sensor.itsHugePey = true;
    sensor.itsCroc = true;
    sensor.enemyCrocController = &croc;
    sensor.hugePreyHealthCanvas = bar.canvas;
    sensor.healthLineImage = bar.line;
    sensor.moreBonusRewardPanel = p.hud->FindChild(kMoreBonusCanvas);
    sensor.playerSecondSensor = p.sensor;
    sensor.playerController = p.controller;
    sensor.modelRederer = &mesh;
    sensor.normalMaterial = looks.normal;
    sensor.shineMaterial = looks.shine;
}

}  // namespace

void AddBigGame(plat::Scene& scene, GameManagerCore& gm, plat::GameObject& hud) {
    plat::GameObject* player = scene.Find("PlayerAndCamera/Player");
    auto* pc = player ? player->GetComponent<PlayerControllerCore>() : nullptr;
    // Without a player there is nobody to chase or reward, so no big game is made.
    if (!pc) return;
    const Animal& animal = pc->animal;
    Players p;
    p.hud = &hud;
    p.playerT = &player->transform();
    p.controller = pc;
    p.sensor = scene.FindObjectOfType<PlayerSecondSensorCore>();
    const GroundArea area = AreaOf(scene);
    const Looks looks;
    for (int number = 1; number <= 3; ++number) {
        plat::GameObject* slot = scene.Find("HugePrey" + std::to_string(number));
        // A slot that is not in the scene is skipped and the other numbers still get their prey.
        if (slot) MakeHugePrey(scene, *slot, number, animal, area, p, looks);
    }
    if (animal.Is(AnimalKind::Lion)) MakeEnemyCrocodile(scene, gm, area, p, looks);
}

}  // namespace scenes
