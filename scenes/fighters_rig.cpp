/*
 * Puts the player's opponents into a scene: hunters, tribesmen, a village with its boss, and
 * vultures. PlaceFighters first asks WiringOf for the player, sensor, camera and ground, then
 * looks up the area objects by name and runs a maker for those it finds, so the player rig and the
 * areas must exist before it is called. Hunters and villagers are built at once, while tribesmen
 * and vultures become templates that their managers hold for spawning. Fighters other than
 * vultures get their body and health through AddHealth, which chooses the class by the player's
 * animal.
 */
#include "scenes/fighters_rig.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "dangers/clip_events.h"
#include "dangers/health_controller_enemy.h"
#include "dangers/hunterman.h"
#include "dangers/ragdolls.h"
#include "dangers/tribes.h"
#include "dangers/village.h"
#include "dangers/vultures.h"
#include "family/effect_pools.h"
#include "platform/animator.h"
#include "platform/effects.h"
#include "platform/ground.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "player/cam_cam.h"
#include "player/player_controller_bear.h"
#include "player/player_controller_croc.h"
#include "player/player_second_sensor_core.h"
#include "progression/game_manager_croc.h"
#include "progression/taskbar_manager.h"
#include "scenes/foraging_rig.h"
#include "scenes/player_rig.h"
#include "scenes/scene_common.h"

namespace scenes {
namespace {

using plat::Vec3;

// The makers pass this by reference, but the tribe and vulture templates keep a copy, because they
// can run long after PlaceFighters has returned. A copy still points at the same scene, manager
// and player, so those must outlive the templates. The fields sensor, camCam and ground may be
// null; pc may not, since WiringOf gives up without it.
struct Wiring {
    plat::Scene& scene;
    GameManagerCore& gm;
    const Animal& animal;
    plat::Transform* playerT;
    PlayerControllerCore* pc;
    PlayerSecondSensorCore* sensor;
    CamCam* camCam;
    const plat::Ground* ground;
    Vec3 origin;
    plat::Vec2 size;
    // Copies of a Wiring share these two materials, so a fighter spawned later uses the same pair
    // as those built at the start. A new WiringOf call makes a new pair.
    std::shared_ptr<plat::Material> normal = std::make_shared<plat::Material>("Fighter");
    std::shared_ptr<plat::Material> shine = std::make_shared<plat::Material>("FighterShine");

    // Replaces only the height. Without a ground, or where HeightAt gives a value that is not
    // finite, the point keeps the y it came with, so no NaN or infinity reaches a transform.
    Vec3 OnGround(Vec3 p) const {
        if (ground) {
            const float h = ground->HeightAt(p.x, p.z);
            if (std::isfinite(h)) p.y = h;
        }
        return p;
    }
    // Takes fractions of the ground's size, measured from its origin corner. With the fallback
    // square of 80 by 80 from -40, At(0.25, 0.12) gives x = -40 + 20 = -20 and z = -40 + 9.6 =
    // -30.4.
    Vec3 At(float fx, float fz) const { return OnGround(origin + Vec3(size.x * fx, 0, size.y * fz)); }
};

plat::GameObject& Child(plat::Scene& scene, const std::string& name, plat::GameObject* parent, const Vec3& local) {
    auto& o = scene.CreateObject(name, parent);
    o.transform().SetLocalPosition(local);
    return o;
}

// Reaches only the children that exist at the time of the call, so the makers run it after the
// whole body has been built. A child added later has to be given its layer separately.
void SetLayerTree(plat::GameObject& o, int layer) {
    o.SetLayer(layer);
    for (plat::GameObject* c : o.children()) SetLayerTree(*c, layer);
}

// A fighter's body: tagged "Enemy", its trigger and kinematic body on the root, the armature that
// falls as a ragdoll at death, the mesh, and the enemy health with its bar.
template <class Health>
Health& MakeFighterBody(plat::Scene& scene, plat::GameObject& root, plat::Animator& animator, const Wiring& w,
                        float maxHealth, int powerBonus) {
    root.SetTag("Enemy");
    auto& box = root.AddComponent<plat::BoxCollider>();
    box.SetTrigger(true);
    // A centre at 1 and a height of 2 make the box span 0 to 2 above the root, so the root's
    // origin is at the feet and the health bar at 2.4 clears the head.
    box.SetCenter(Vec3(0, 1, 0));
    box.SetSize(Vec3(0.8f, 2, 0.8f));
    AddKinematicBody(root);
    auto& armature = Child(scene, "Armature", &root, Vec3(0));
    auto& pelvis = Child(scene, "Pelvis", &armature, Vec3(0, 1, 0));
    // The pelvis has a body of its own, apart from the kinematic one on the root, and the ragdoll
    // script gets both this body and the animator.
    auto& pelvisBody = pelvis.AddComponent<plat::Rigidbody>();
    pelvisBody.SetMass(60);
    pelvis.AddComponent<plat::BoxCollider>().SetSize(Vec3(0.5f, 0.9f, 0.4f));
    auto& ragdoll = armature.AddComponent<RagdollEnemy>();
    ragdoll.animator = &animator;
    ragdoll.pelvisRb = &pelvisBody;
    ragdoll.attackerPower = 40;
    auto& mesh = Child(scene, "Mesh", &root, Vec3(0)).AddComponent<plat::Renderer>();
    mesh.SetSharedMaterial(w.normal);
    auto& canvas = Child(scene, "HealthCanvas", &root, Vec3(0, 2.4f, 0));
    canvas.AddComponent<plat::Canvas>().renderMode = plat::Canvas::Mode::WorldSpace;
    auto& red = Child(scene, "RedLine", &canvas, Vec3(0)).AddComponent<plat::Image>();
    red.type = plat::Image::Type::Filled;
    red.SetFillAmount(1);
    auto& line = Child(scene, "HealthLine", &canvas, Vec3(0)).AddComponent<plat::Image>();
    line.type = plat::Image::Type::Filled;
    line.SetFillAmount(1);

    // Added after the parts it refers to, so that each pointer below can be set straight away. The
    // agent is not known here: a caller whose fighter walks sets it on the returned health.
    auto& health = root.AddComponent<Health>();
    health.maxHealth = maxHealth;
    health.powerBonus = powerBonus;
    health.ragdollEnemy = &ragdoll;
    health.hasHealthCanvas = true;
    health.healthCanvas = &canvas;
    health.healthLineImage = &line;
    health.redLine = &red;
    // This comes from a scene search and can be null when the scene has no such sensor.
    health.playerSecondSensor = w.sensor;
    health.playerController = w.pc;
    health.modelRederers = {&mesh};
    health.normalMaterial = w.normal;
    health.shinyMaterial = w.shine;
    // Looked up once, when the body is made, so the object has to be in the scene by then to be
    // found.
    health.interTimer = scene.Find("InterTimer");
    return health;
}

// The three health classes share a core type, and returning that core lets callers set the agent
// or itsBoss without knowing the animal. A kind that is neither bear nor crocodile gets the plain
// class.
HealthControllerEnemyCore& AddHealth(plat::Scene& scene, plat::GameObject& root, plat::Animator& animator,
                                     const Wiring& w, float maxHealth, int powerBonus) {
    if (w.animal.Is(AnimalKind::Bear))
        return MakeFighterBody<HealthControllerEnemyBear>(scene, root, animator, w, maxHealth, powerBonus);
    if (w.animal.Is(AnimalKind::Croc))
        return MakeFighterBody<HealthControllerEnemyCroc>(scene, root, animator, w, maxHealth, powerBonus);
    return MakeFighterBody<HealthControllerEnemy>(scene, root, animator, w, maxHealth, powerBonus);
}

// The sphere sits on a separate child with its own kinematic body, which keeps the wide sensing
// range apart from the narrow body box on the root. Callers add their sensor script to the
// returned collider's object and also hand it the collider.
plat::SphereCollider& SensingTrigger(plat::Scene& scene, plat::GameObject& root, const char* name, float radius) {
    auto& o = Child(scene, name, &root, Vec3(0, 1, 0));
    auto& sphere = AddTriggerSphere(o, radius);
    AddKinematicBody(o);
    return sphere;
}

// ---- Hunters ----

std::shared_ptr<const plat::AnimatorController> HunterMachine() {
    using C = plat::AnimatorController;
    // The hunter walks until Shooting is set and goes back when it is cleared. Both states loop,
    // so the Shoot event comes again on each pass for as long as the flag stays true, and each
    // walking pass gives one left and one right footprint.
    auto c = std::make_shared<C>();
    c->Bool("Shooting");
    c->State("Walk", 1.0f, true, {{0.25f, "LeftFootPrint", {}}, {0.75f, "RightFootPrint", {}}});
    c->State("Shoot", 0.9f, true, {{0.5f, "Shoot", {}}});
    c->On("Walk", "Shoot", {C::If("Shooting")});
    c->On("Shoot", "Walk", {C::IfNot("Shooting")});
    return c;
}

// The bullet is handed over inactive and without a position, so whoever spawns it must place it
// and then activate it. Its layer is set here because the collision rules in MakeHunters go by
// layer.
plat::Template BulletTemplate() {
    return plat::Template{"Bullet", [](plat::Scene& s) -> plat::GameObject& {
                              auto& bullet = s.CreateObject("Bullet");
                              bullet.SetTag("Bullet");
                              bullet.SetLayer(kBulletLayer);
                              auto& box = bullet.AddComponent<plat::BoxCollider>();
                              box.SetTrigger(true);
                              box.SetSize(Vec3(0.15f, 0.15f, 1.2f));
                              AddKinematicBody(bullet);
                              bullet.AddComponent<BulletController>();
                              bullet.SetActive(false);
                              return bullet;
                          }};
}

void MakeHunters(const Wiring& w, plat::GameObject& area) {
    plat::Scene& scene = w.scene;
    scene.SetLayerName(kBulletLayer, "Bullet");
    scene.SetLayerName(kHunterLayer, "Hunter");
    // Keeps a bullet from striking the hunter who fires it or the other hunter, whose whole trees
    // are put on kHunterLayer at the end of the loop. These rules hold for the layers in the whole
    // scene, not just for this area.
    scene.SetLayersCollide(kBulletLayer, kHunterLayer, false);
    scene.SetLayersCollide(kBulletLayer, kBulletLayer, false);
    // Of the player, bullets meet only its bullet taker.
    scene.SetLayersCollide(kBulletLayer, kPlayerLayer, false);
    // Both hunters draw their prints from this one pool.
    FootprintManager& footprints = FootprintPool(scene);
    const Vec3 spots[2] = {w.At(0.25f, 0.12f), w.At(0.72f, 0.88f)};
    for (int i = 0; i < 2; ++i) {
        auto& root = Child(scene, "Hunterman" + std::to_string(i + 1), &area, Vec3(0));
        // Set as a world position, because the spots are measured on the ground and the area may
        // itself stand away from the origin.
        root.transform().SetPosition(spots[i]);
        auto& animator = root.AddComponent<plat::Animator>();
        animator.controller = HunterMachine();
        auto& agent = root.AddComponent<plat::NavMeshAgent>();
        agent.SetSpeed(1.2f);
        HuntermanCore& hunter = AddNamed<HuntermanCore, Hunterman, HuntermanBear, HuntermanCroc>(root, w.animal);
        HealthControllerEnemyCore& health = AddHealth(scene, root, animator, w, 150, 40);
        // The health and the hunter must hold the same agent, since both refer to one moving body.
        health.agent = &agent;
        hunter.healthControllerEnemy = &health;
        hunter.playerT = w.playerT;
        hunter.gunOutput = &Child(scene, "GunOutput", &root, Vec3(0, 1.4f, 0.8f)).transform();
        hunter.leftFootT = &Child(scene, "LeftFoot", &root, Vec3(-0.2f, 0, 0)).transform();
        hunter.rightFoot = &Child(scene, "RightFoot", &root, Vec3(0.2f, 0, 0)).transform();
        hunter.shootParticle =
            &Child(scene, "ShootParticle", &root, Vec3(0, 1.4f, 0.9f)).AddComponent<plat::ParticleSystem>();
        // Otherwise the muzzle effect could play as soon as the scene starts, before a shot is
        // fired.
        hunter.shootParticle->playOnAwake = false;
        hunter.bullet = BulletTemplate();
        hunter.agent = &agent;
        hunter.camCam = w.camCam;
        hunter.footprintManager = &footprints;
        // The route hangs under the area and not under the hunter, so the waypoints stay put while
        // he walks between them.
        auto& route = Child(scene, "Hunterman" + std::to_string(i + 1) + "Route", &area, Vec3(0));
        for (int p = 0; p < 3; ++p) {
            // The step is a third of a full turn in radians, so the three points stand 120 degrees
            // apart on a circle of radius 6. Their offsets are about (6, 0), (-3, 5.2) and (-3,
            // -5.2) in x and z, and each is then set to the ground's height at its own place.
            const float a = static_cast<float>(p) * 2.0943951f;
            auto& point = scene.CreateObject("Waypoint" + std::to_string(p), &route);
            point.transform().SetPosition(w.OnGround(spots[i] + Vec3(std::cos(a), 0, std::sin(a)) * 6.0f));
            hunter.points.push_back(&point.transform());
        }
        auto& trigger = SensingTrigger(scene, root, "ShootingSensor", 12);
        HuntermanShootingSensorCore& sensor =
            AddNamed<HuntermanShootingSensorCore, HuntermanShootingSensor, HuntermanShootingSensorBear,
                     HuntermanShootingSensorCroc>(trigger.gameObject(), w.animal);
        sensor.hunterman = &hunter;
        sensor.thisCollider = &trigger;
        hunter.sensorCollider = &trigger;
        // Must stay last in the loop: the sensor, gun output and ragdoll parts are children by now
        // and take the layer along with the root.
        SetLayerTree(root, kHunterLayer);
    }
}

// The player's bullet taker learns the first hunter, where its sparks come from, and the model it
// blinks red.
void AimBulletTaker(const Wiring& w, plat::GameObject& area) {
    // A scene without a bullet taker is accepted and left as it is.
    auto* taker = w.scene.FindObjectOfType<BulletTakerCore>();
    if (!taker) return;
    // Finds the hunter by the name MakeHunters gave him, so this has to run after it, and a change
    // to that name must be made in both places.
    if (plat::GameObject* hunter = area.FindChild("Hunterman1")) taker->huntermanT = &hunter->transform();
    // The model and its normal material are copied from the player controller, which therefore
    // needs them set before the fighters are added.
    taker->modelRenderer = w.pc->modelRederer;
    taker->normalMaterial = w.pc->normalMaterial;
    taker->shinyMaterial = std::make_shared<plat::Material>("BulletRed");
}

// ---- Tribes ----

std::shared_ptr<const plat::AnimatorController> FighterMachine() {
    using C = plat::AnimatorController;
    // Shared by tribesmen and villagers. Fighting comes before running: with both flags true, a
    // walking fighter can only go to Fight, because the step from Walk to Run also asks that
    // isFighting be false.
    auto c = std::make_shared<C>();
    c->Bool("isFighting").Bool("isRunning");
    c->State("Walk", 1, true).State("Run", 0.7f, true).State("Fight", 1.2f, true, {{0.5f, dangers::kHitPlayer, {}}});
    // The empty source name means any state, so a fight can start from walking or running alike.
    c->On("", "Fight", {C::If("isFighting")});
    // The flag stays true through a fight, and without this line the any-state transition could
    // keep restarting Fight from its beginning, before the hit event at 0.5 is reached.
    c->transitions.back().canTransitionToSelf = false;
    // The two ways out of Fight ask for opposite values of isRunning, so exactly one of them fits
    // once isFighting is cleared.
    c->On("Fight", "Run", {C::IfNot("isFighting"), C::If("isRunning")});
    c->On("Fight", "Walk", {C::IfNot("isFighting"), C::IfNot("isRunning")});
    c->On("Walk", "Run", {C::If("isRunning"), C::IfNot("isFighting")});
    c->On("Run", "Walk", {C::IfNot("isRunning")});
    return c;
}

// Builds the manager and its zone but no tribesman; those come from the template. The position is
// in world space, because the area object may stand elsewhere.
void MakeTribes(const Wiring& w, plat::GameObject& area, const Vec3& at) {
    plat::Scene& scene = w.scene;
    auto& managerObject = Child(scene, "TribesManager", &area, Vec3(0));
    managerObject.transform().SetPosition(at);
    auto& manager = managerObject.AddComponent<TribesManager>();
    manager.zone = &Child(scene, "TribeZone", &managerObject, Vec3(0, 0, 3)).transform();
    // The canvas shares the zone's offset of 3 in z and is raised by 3, so the ring hangs straight
    // above the zone.
    auto& ringCanvas = Child(scene, "TribeRingCanvas", &managerObject, Vec3(0, 3, 3));
    ringCanvas.AddComponent<plat::Canvas>().renderMode = plat::Canvas::Mode::WorldSpace;
    manager.ring = &Child(scene, "TribeRing", &ringCanvas, Vec3(0)).AddComponent<plat::Image>();
    manager.ring->type = plat::Image::Type::Filled;
    // The template below captures this copy, since the caller's Wiring is a local that is gone by
    // the time a tribesman is spawned.
    const Wiring wiring = w;
    plat::Handle<TribesManager> spawner(&manager);
    manager.tribe = plat::Template{
        "Tribesman", [wiring, spawner](plat::Scene& s) -> plat::GameObject& {
            // The body is made in the scene passed at spawn time and gets no position here;
            // placing it is left to the spawner.
            auto& root = s.CreateObject("Tribesman");
            auto& animator = root.AddComponent<plat::Animator>();
            animator.controller = FighterMachine();
            auto& agent = root.AddComponent<plat::NavMeshAgent>();
            TribeControllerCore& man =
                AddNamed<TribeControllerCore, TribeController, TribeControllerBear, TribeControllerCroc>(root,
                                                                                                         wiring.animal);
            HealthControllerEnemyCore& health = AddHealth(s, root, animator, wiring, 100, 30);
            health.agent = &agent;
            man.playerT = wiring.playerT;
            man.agent = &agent;
            man.animator = &animator;
            man.playerController = wiring.pc;
            man.healthControllerEnemy = &health;
            man.gameManager = &wiring.gm;
            man.tribesManager = spawner;
            // Searched for at each spawn, so a taskbar added after the template was made is still
            // found. Without one the field keeps its default.
            if (auto* bar = s.FindObjectOfType<TaskbarManagerCore>()) man.taskbarManager = bar;
            auto& trigger = SensingTrigger(s, root, "TribeSensor", 6);
            TribeSensorCore& sensor =
                AddNamed<TribeSensorCore, TribeSensor, TribeSensorBear, TribeSensorCroc>(trigger.gameObject(),
                                                                                         wiring.animal);
            sensor.tribeController = &man;
            sensor.thisCollider = &trigger;
            man.sensorCollider = &trigger;
            // The tribesman is switched off after he is fully wired, so the spawner decides when
            // he starts, and must activate him.
            root.SetActive(false);
            return root;
        }};
}

// ---- The village ----

std::shared_ptr<const plat::AnimatorController> BossMachine() {
    using C = plat::AnimatorController;
    // Dodge and Shoot are triggers that can start from any state, play once and fall back to Idle
    // at their end. In a full Shoot the spear leaves at 0.4 and the next one is enabled at 0.8, so
    // the two steps keep their order.
    auto c = std::make_shared<C>();
    c->Trigger("Dodge").Trigger("Shoot");
    c->State("Idle", 1, true).State("Dodge", 1.2f, false, {{0.9f, "Grounded", {}}});
    c->State("Shoot", 1.0f, false, {{0.4f, "ShootSpear", {}}, {0.8f, "EnableNextSpear", {}}});
    c->On("", "Dodge", {C::If("Dodge")});
    c->On("", "Shoot", {C::If("Shoot")});
    c->AtEnd("Dodge", "Idle");
    c->AtEnd("Shoot", "Idle");
    return c;
}

void MakeVillage(const Wiring& w, plat::GameObject& area, bool itsMainScene) {
    plat::Scene& scene = w.scene;
    // The village stands a little inland of its area's anchor, clear of the shore.
    const Vec3 centre = w.OnGround(area.transform().position() + Vec3(0, 0, 8));
    auto& village = Child(scene, "VillageArea", &area, Vec3(0));
    // The zone is centred 2 beyond the village centre and is 8 deep, so it runs from -2 to +6 in z
    // around that centre and 7 to either side in x. That takes in the boss at 0 and the villagers
    // at +3, with x from -4 to 4.
    village.transform().SetPosition(centre + Vec3(0, 0, 2));
    auto& zone = village.AddComponent<plat::BoxCollider>();
    zone.SetTrigger(true);
    zone.SetSize(Vec3(14, 6, 8));
    AddKinematicBody(village);
    auto& manager = village.AddComponent<VillagerManagerCroc>();
    for (int i = 0; i < 3; ++i) {
        auto& root = Child(scene, "Villager" + std::to_string(i + 1), &area, Vec3(0));
        // For i = 0, 1, 2 the x offsets are -4, 0 and 4, and each villager is set to the ground's
        // height at his own place instead of the centre's.
        root.transform().SetPosition(w.OnGround(centre + Vec3(-4.0f + 4.0f * static_cast<float>(i), 0, 3)));
        auto& animator = root.AddComponent<plat::Animator>();
        animator.controller = FighterMachine();
        auto& agent = root.AddComponent<plat::NavMeshAgent>();
        agent.SetStopped(true);  // at home
        auto& villager = root.AddComponent<VillagerController>();
        HealthControllerEnemyCore& health = AddHealth(scene, root, animator, w, 80, 25);
        health.agent = &agent;
        villager.playerT = w.playerT;
        villager.agent = &agent;
        villager.animator = &animator;
        villager.playerControllerCroc = w.pc;
        villager.healthControllerEnemyCroc = &health;
        villager.gameManagerCroc = &w.gm;
        villager.itsMainScene = itsMainScene;  // in the sub-scene they keep fighting a crocodile that lies dead
        auto& trigger = SensingTrigger(scene, root, "VillagerSensor", 5);
        auto& sensor = trigger.gameObject().AddComponent<VillagerSensor>();
        sensor.villagerController = &villager;
        sensor.thisCollider = &trigger;
        // The manager on the zone gets to the villagers through this list, so a villager left out
        // of it would be unknown to the manager.
        manager.villagerControllers.push_back(&villager);
    }

    auto& boss = Child(scene, "VillageBoss", &area, Vec3(0));
    boss.transform().SetPosition(w.OnGround(centre));
    auto& animator = boss.AddComponent<plat::Animator>();
    animator.controller = BossMachine();
    auto& controller = boss.AddComponent<VillageBossControllerCroc>();
    // The boss has no NavMeshAgent, so unlike the others his health is left without an agent. He
    // has five times a villager's health, 400 against 80.
    HealthControllerEnemyCore& health = AddHealth(scene, boss, animator, w, 400, 150);
    health.itsBoss = true;
    controller.healthControllerEnemyCroc = &health;
    controller.playerT = w.playerT;
    controller.animator = &animator;
    controller.gameManagerCroc = &w.gm;
    controller.camCam = w.camCam;
    controller.spearForce = 60;
    // Lifted slightly, so the circle does not lie in the same plane as the ground and flicker.
    controller.castCircle = &Child(scene, "CastCircle", &boss, Vec3(0, 0.05f, 0));
    controller.castParticleT = &Child(scene, "CastParticle", &boss, Vec3(0, 1.8f, 0.5f)).transform();
    // At zero scale the effect cannot be seen until something enlarges it.
    controller.castParticleT->SetLocalScale(Vec3(0));
    auto& spearCon = Child(scene, "SpearCon", &boss, Vec3(0.4f, 1.6f, 0.3f));
    controller.spearCon = &spearCon.transform();
    // Layer numbers become bits here: bit 0 for the default layer and one for the bullet taker's.
    // The shift is needed because the mask holds a set of layers, not a layer number.
    const unsigned mask = (1u << 0) | (1u << kBulletTakerLayer);
    for (int i = 0; i < 3; ++i) {
        auto& place = Child(scene, "SpearPlace" + std::to_string(i + 1), &spearCon, Vec3(0));
        auto& spear = Child(scene, "Spear", &place, Vec3(0));
        // While the body is kinematic the spear follows its place on the boss, and the gravity set
        // below has no effect until that is switched off.
        auto& body = AddKinematicBody(spear);
        body.SetMass(2);
        body.SetUseGravity(true);  // a thrown spear falls
        auto& script = spear.AddComponent<SpearController>();
        script.rb = &body;
        // Each spear has a place of its own under SpearCon, and the script remembers it because a
        // spear's parent may change.
        script.firstParent = &place.transform();
        script.layerMask = mask;
        script.playerControllerCroc = w.pc;
        if (i > 0) spear.SetActive(false);  // shown in turn by the throw
        // The two lists run in parallel: entry i in both belongs to the same spear, so they must
        // be filled together and in the same order.
        controller.spearRbs.push_back(&body);
        controller.spearScripts.push_back(&script);
    }
    auto& trigger = SensingTrigger(scene, boss, "VillageBossSensor", 12);
    auto& sensor = trigger.gameObject().AddComponent<VillageBossSensorCroc>();
    sensor.villageBossControllerCroc = &controller;
    sensor.thisCollider = &trigger;
    controller.sensorCollider = &trigger;
    // The spears see the ground and the crocodile, never the village's own people.
    SetLayerTree(boss, kHunterLayer);
    // The villagers are the boss's siblings, not his children, so they need their own pass. The
    // numbers 1 to 3 match the names made from i + 1 above.
    for (int i = 1; i <= 3; ++i)
        if (plat::GameObject* v = area.FindChild("Villager" + std::to_string(i))) SetLayerTree(*v, kHunterLayer);
}

// ---- Vultures ----

void MakeVultures(const Wiring& w, plat::GameObject& area, const std::array<std::string, 3>& pieces) {
    plat::Scene& scene = w.scene;
    auto& managerObject = Child(scene, "VulturesManager", &area, Vec3(0));
    auto& manager = managerObject.AddComponent<VulturesManager>();
    manager.quickTimer = 2;
    manager.longTimer = 10;
    manager.playerT = w.playerT;
    // No bird exists yet, so all three zones start as empty.
    manager.firstZoneIsEmpty = manager.secondZoneIsEmpty = manager.thirdZoneIsEmpty = true;
    // On the fallback square these are (-32, 8), (32, 8) and (0, -36) in x and z: one perch near
    // each side and one near the low z edge.
    const Vec3 spots[3] = {w.At(0.1f, 0.6f), w.At(0.9f, 0.6f), w.At(0.5f, 0.05f)};
    // Points into the player's animal data and not into the local Wiring, so the templates can
    // still read it later, as long as the player exists.
    const FighterTraits* traits = &w.animal.fighters;
    plat::Handle<VulturesManager> spawner(&manager);
    for (int z = 0; z < 3; ++z) {
        auto& zone = Child(scene, "VultureZone" + std::to_string(z + 1), &managerObject, Vec3(0));
        zone.transform().SetPosition(spots[z] + Vec3(0, 6, 0));  // the perch, up a tree
        manager.zones.push_back(&zone.transform());
        const Wiring wiring = w;
        plat::Transform* perch = &zone.transform();
        // One template for each zone, added in the same order, so vultures[z] belongs to zones[z].
        // The perch and z are captured by value; a reference to the loop variable would be dead by
        // the time a bird is spawned.
        manager.vultures.push_back(
            plat::Template{"Vulture", [wiring, perch, z, spawner, pieces, traits](plat::Scene& s) -> plat::GameObject& {
                               auto& root = s.CreateObject("Vulture");
                               auto& animator = root.AddComponent<plat::Animator>();
                               auto c = std::make_shared<plat::AnimatorController>();
                               // Idle is the only state, so the two flags can be set but lead to
                               // no other clip.
                               c->Bool("IsFlying").Bool("IsEating").State("Idle", 1, true);
                               animator.controller = c;
                               auto& bird = root.AddComponent<VultureController>();
                               bird.firstPlace = perch;
                               bird.flyingSpeed = 6;
                               bird.groundLayer = 1u << 0;
                               bird.meatType1 = MeatTemplate(pieces[0]);
                               bird.meatType2 = MeatTemplate(pieces[1]);
                               bird.meatType3 = MeatTemplate(pieces[2]);
                               bird.vultureMouth = &Child(s, "Mouth", &root, Vec3(0, 0.3f, 0.5f)).transform();
                               bird.vulturesManager = spawner;
                               // Exactly one of the three flags is true and tells the bird which
                               // zone is its own: z = 1 sets only secondVulture.
                               bird.firstVulture = z == 0;
                               bird.secondVulture = z == 1;
                               bird.thirdVulture = z == 2;
                               for (int k = 0; k < 3; ++k) bird.preyNames[k] = traits->vulturePrey[k];
                               auto& hunting = SensingTrigger(s, root, "HuntingSensor", 15);
                               auto& huntingSensor = hunting.gameObject().AddComponent<VultureHuntingSensor>();
                               huntingSensor.vultureController = &bird;
                               // The same prey names go to the bird and to its sensor, so both go
                               // by one list.
                               for (int k = 0; k < 3; ++k) huntingSensor.preyNames[k] = traits->vulturePrey[k];
                               bird.huntingCollider = &hunting;
                               // The tag, the hit box and the player-facing sensor sit on this
                               // child and not on the root, which keeps them apart from the wide
                               // hunting sphere.
                               auto& hit = Child(s, "VultureHit", &root, Vec3(0, 0.3f, 0));
                               hit.SetTag("Vulture");
                               auto& hitBox = hit.AddComponent<plat::BoxCollider>();
                               hitBox.SetTrigger(true);
                               hitBox.SetSize(Vec3(0.8f, 0.8f, 1.0f));
                               bird.hittingCollider = &hitBox;
                               bird.hittingRigidbody = &AddKinematicBody(hit);
                               auto& pelvis = Child(s, "Pelvis", &root, Vec3(0, 0.3f, 0));
                               bird.pelvisRb = &pelvis.AddComponent<plat::Rigidbody>();
                               pelvis.AddComponent<plat::BoxCollider>().SetSize(Vec3(0.4f, 0.3f, 0.6f));
                               auto& mesh = Child(s, "Mesh", &root, Vec3(0)).AddComponent<plat::Renderer>();
                               mesh.SetSharedMaterial(wiring.normal);
                               VultureSensorCore& sensor =
                                   AddNamed<VultureSensorCore, VultureSensor, VultureSensorBear, VultureSensorCroc>(
                                       hit, wiring.animal);
                               sensor.vultureController = &bird;
                               sensor.playerSecondSensor = wiring.sensor;
                               sensor.playerController = wiring.pc;
                               sensor.modelRederer = &mesh;
                               sensor.normalMaterial = wiring.normal;
                               sensor.shineMaterial = wiring.shine;
                               // As with the tribesmen, the bird is handed over inactive and its
                               // spawner has to switch it on.
                               root.SetActive(false);
                               return root;
                           }});
    }
}

// What every fighter is wired to; none without the player rig.
std::optional<Wiring> WiringOf(plat::Scene& scene, GameManagerCore& gm) {
    plat::GameObject* player = scene.Find("PlayerAndCamera/Player");
    auto* pc = player ? player->GetComponent<PlayerControllerCore>() : nullptr;
    if (!pc) return std::nullopt;
    // Without a ground the fighters are spread over a square from -40 to 40 on both axes, and
    // OnGround leaves heights alone. A missing camera likewise only leaves camCam null.
    const plat::Ground* ground = scene.FindObjectOfType<plat::Ground>();
    return Wiring{scene,
                  gm,
                  pc->animal,
                  &player->transform(),
                  pc,
                  scene.FindObjectOfType<PlayerSecondSensorCore>(),
                  scene.MainCamera() ? scene.MainCamera()->GetComponent<CamCam>() : nullptr,
                  ground,
                  ground ? ground->settings().origin : Vec3(-40, 0, -40),
                  ground ? ground->settings().size : plat::Vec2(80, 80)};
}

}  // namespace

// Gives an enemy built elsewhere the same body and health. Without a player it returns null before
// touching the root, so callers must check the result. Each call gathers a fresh Wiring and so
// makes its own pair of materials.
HealthControllerEnemyCore* AddEnemyBody(plat::Scene& scene, GameManagerCore& gm, plat::GameObject& root,
                                        plat::Animator& animator, float maxHealth, int powerBonus) {
    const std::optional<Wiring> w = WiringOf(scene, gm);
    if (!w) return nullptr;
    return &AddHealth(scene, root, animator, *w, maxHealth, powerBonus);
}

namespace {

void PlaceFighters(plat::Scene& scene, GameManagerCore& gm, bool itsMainScene) {
    const std::optional<Wiring> wiring = WiringOf(scene, gm);
    if (!wiring) return;
    const Wiring& w = *wiring;
    const Animal& animal = w.animal;

    if (plat::GameObject* huntermans = scene.Find("Huntermans")) {
        // The hunters come first, because AimBulletTaker looks for Hunterman1 among the area's
        // children.
        MakeHunters(w, *huntermans);
        AimBulletTaker(w, *huntermans);
    }
    // Held as strings, so the vulture templates carry their own copies of the names.
    const std::array<std::string, 3> pieces{animal.hunt.pieces[0], animal.hunt.pieces[1], animal.hunt.pieces[2]};
    if (plat::GameObject* vultures = scene.Find("Vultures")) MakeVultures(w, *vultures, pieces);
    plat::GameObject* tribes = scene.Find(animal.Is(AnimalKind::Lion) ? "TribeHouseRealModel" : "Tribes");
    if (tribes) {
        // The lion's tribe stands at its house model, while the others use a fixed share of the
        // ground: on the fallback square x = -40 + 12 = -28 and z = -40 + 68 = 28.
        const Vec3 at = animal.Is(AnimalKind::Lion) ? tribes->transform().position() : w.At(0.15f, 0.85f);
        MakeTribes(w, *tribes, at);
    }
    // The village scripts are written for the crocodile's manager and health, so other animals get
    // no village even if the scene has an object of that name.
    if (animal.Is(AnimalKind::Croc))
        if (plat::GameObject* village = scene.Find("VillageEnv")) MakeVillage(w, *village, itsMainScene);
}

}  // namespace

// The overload is chosen by the declared type of the manager. A crocodile manager passed as a
// GameManagerCore reference would land here, and its villagers would be told they are in the main
// scene.
void AddFighters(plat::Scene& scene, GameManagerCore& gm, plat::GameObject&) { PlaceFighters(scene, gm, true); }

// Reads notInMainScene while the village is being built, so the manager must have it set before
// this call; a later change does not reach the villagers.
void AddFighters(plat::Scene& scene, GameManagerCroc& gm, plat::GameObject&) {
    PlaceFighters(scene, gm, !gm.notInMainScene);
}

}  // namespace scenes
