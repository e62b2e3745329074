/*
 * Populates a scene with hostile animals and the allied fighter that stands against them. Each
 * AddDangers overload picks the spawner class and its host object, then AddAll looks up the
 * player, camera, den and interface once into a shared Wiring and hands it to every builder.
 * DangerTemplate turns that wiring and a Role into a recipe: the roaming spawner and the rivals'
 * manager keep recipes to build from later, while the family dangers and the lion's first danger
 * are built on the spot. The player, sensor, camera and taskbar must already be in the scene,
 * because Wiring searches for them only in its constructor. The ally has to come before the
 * dangers, since each one copies the pointer to it while being built.
 */
#include "scenes/dangers_rig.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "dangers/clip_events.h"
#include "dangers/danger_fighter.h"
#include "dangers/danger_sensor.h"
#include "dangers/danger_spawner.h"
#include "dangers/ragdolls.h"
#include "dangers/roaming_danger.h"
#include "family/prey_dangers_manager.h"
#include "platform/animator.h"
#include "platform/ground.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "player/cam_cam.h"
#include "player/player_controller_core.h"
#include "player/player_second_sensor_core.h"
#include "progression/arrow_controller.h"
#include "progression/guide_steps.h"
#include "progression/taskbar_manager.h"
#include "scenes/scene_common.h"

namespace scenes {

namespace {

using plat::GameObject;
using plat::Scene;
using plat::Vec3;

// Where the dangers come from and go: four far corners, the raiders' eating place and the rivals'
// patrol loop.
const Vec3 kZones[4] = {{-32, 0, -32}, {32, 0, -32}, {32, 0, 32}, {-32, 0, 32}};
const Vec3 kEatingPlace{-30, 0, 10};
// An offset added to the den's position, not a place on the map like the constants around it.
const Vec3 kFirstDangerFromDen{10, 0, 6};
const Vec3 kRivalPatrolCentre{-26, 0, -6};
constexpr float kRivalPatrolRadius = 6;
// Both lie at x -34, two units beyond the patrol loop's westernmost point at x -32 (centre -26
// less radius 6), and their z values, -12 and 0, match the loop's two ends.
const Vec3 kRivalZones[2] = {{-34, 0, -12}, {-34, 0, 0}};
constexpr float kSpawnQuickWait = 2;
constexpr float kSpawnLongWait = 30;
constexpr float kRivalQuickWait = 5;
constexpr float kRivalLongWait = 40;

// Keeps x and z and replaces the height, so whatever y the caller passes is ignored. With no
// ground in the scene, or a point outside it, the height falls back to 0 instead of failing.
Vec3 OnGround(const Scene& scene, const Vec3& at) {
    const auto* ground = scene.FindObjectOfType<plat::Ground>();
    return Vec3(at.x, ground && ground->Contains(at.x, at.z) ? ground->HeightAt(at.x, at.z) : 0.f, at.z);
}

GameObject& At(Scene& scene, const std::string& name, const Vec3& at, GameObject* parent = nullptr) {
    auto& o = scene.CreateObject(name, parent);
    // The parent is already set here and the position is a world one, unlike the SetLocalPosition
    // calls used for body parts below. Callers can therefore pass map coordinates whatever the
    // parent's own place is.
    o.transform().SetPosition(at);
    return o;
}

plat::BoxCollider& TriggerBox(GameObject& o, const Vec3& size) {
    auto& b = o.AddComponent<plat::BoxCollider>();
    b.SetTrigger(true);
    b.SetSize(size);
    return b;
}

// A piece a danger carries: made with its collider off and its body kinematic; dropped, it falls and
// lies loose, where the player's body takes it.
plat::Template DangerMeat(const std::string& name) {
    // The base recipe is made once and copied into the lambda, so the returned template stays
    // usable after this function's locals are gone.
    const plat::Template base = MeatTemplate(name);
    return plat::Template{name, [base](Scene& s) -> GameObject& {
                              GameObject& piece = base.build(s);
                              piece.SetLayer(kLooseMeatLayer);
                              // The collider is made solid but left disabled, so a carried piece
                              // does not push against the danger that holds it. A piece without a
                              // collider or a body is still returned, just without that setup.
                              if (auto* c = piece.GetComponent<plat::Collider>()) {
                                  c->SetTrigger(false);
                                  c->SetEnabled(false);
                              }
                              if (auto* body = piece.GetComponent<plat::Rigidbody>()) body->SetUseGravity(true);
                              return piece;
                          }};
}

// A dropped piece lies loose on the ground below it.
void LayDroppedMeat(GameObject& piece) { LayLooseMeat(piece, OnGround(piece.scene(), piece.transform().position())); }

}  // namespace

// Handed to the lion's dangers as their meatOnGround callback, which is why it sits outside the
// unnamed namespaces' helpers. A null piece or a scene without an arrow controller leaves the
// guide as it was.
void PointGuideAtMeat(plat::Transform* piece) {
    if (!piece) return;
    if (auto* guide = piece->gameObject().scene().FindObjectOfType<ArrowControllerCore>()) guide->SetTheMeat(piece);
}

namespace {

// Running, walking and eating by the three bools; the attack by its trigger, its blow halfway.
std::shared_ptr<const plat::AnimatorController> DangerMachine() {
    using C = plat::AnimatorController;
    // Built on the first call and then shared by every danger, so the controller must be treated
    // as read-only; the bool and trigger values belong to each animator.
    static const auto machine = [] {
        auto c = std::make_shared<C>();
        c->name = "Danger";
        c->Bool("IsRunning").Bool("IsWalking").Bool("IsEating").Trigger("Attack");
        c->State("Idle", 1.0f, true).State("Run", 0.6f, true).State("Walk", 1.0f, true).State("Eat", 1.0f, true);
        c->State("Attack", 1.0f, false, {{0.5f, dangers::kHitPlayer, {}}, {0.95f, dangers::kRunAgain, {}}});
        c->initialState = "Idle";
        c->On("", "Attack", {C::If("Attack")});
        c->AtEnd("Attack", "Idle");
        // Run, Walk and Eat are linked only through Idle. A danger that stops running to eat needs
        // IsRunning cleared as well as IsEating set: it goes Run, Idle, Eat, and with IsRunning
        // still true it would stay in Run.
        c->On("Idle", "Run", {C::If("IsRunning")});
        c->On("Idle", "Walk", {C::If("IsWalking")});
        c->On("Idle", "Eat", {C::If("IsEating")});
        c->On("Run", "Idle", {C::IfNot("IsRunning")});
        c->On("Walk", "Idle", {C::IfNot("IsWalking")});
        c->On("Eat", "Idle", {C::IfNot("IsEating")});
        return c;
    }();
    return machine;
}

// The ally's two alternating swings (strike halfway, done at the end), its fall and its revival.
std::shared_ptr<const plat::AnimatorController> AllyMachine() {
    using C = plat::AnimatorController;
    static const auto machine = [] {
        auto c = std::make_shared<C>();
        c->name = "Ally";
        c->Bool("IsRunning").Bool("IsWalking").Trigger("Attack").Trigger("Hit").Trigger("Dead").Trigger("Revive");
        c->State("Idle", 1.0f, true).State("Dead", 1.0f, true);
        // Both swings share this event list, so either one strikes and reports its end in the same
        // way. The times are shares of the clip: 0.95 would lie past the end if it were counted on
        // the same scale as the 0.8 length.
        const std::vector<plat::AnimEvent> swing{{0.5f, "HitDangerTarget", {}}, {0.95f, "HittingIsDone", {}}};
        c->State("Attack", 0.8f, false, swing).State("Hit", 0.8f, false, swing);
        c->initialState = "Idle";
        c->On("", "Dead", {C::If("Dead")});
        c->On("Dead", "Idle", {C::If("Revive")});
        // A swing can start only from Idle, and both swings return there at their end, so one
        // swing never cuts into the other.
        c->On("Idle", "Attack", {C::If("Attack")});
        c->On("Idle", "Hit", {C::If("Hit")});
        c->AtEnd("Attack", "Idle");
        c->AtEnd("Hit", "Idle");
        return c;
    }();
    return machine;
}

// What every danger of a scene is wired to.
struct Wiring {
    // These four are references, and the templates keep the Wiring alive through a shared pointer.
    // The scene, manager, hud and animal must therefore outlive every template, including those
    // the spawners still hold.
    Scene& scene;
    GameManagerCore& gm;
    GameObject& hud;
    const Animal& animal;
    plat::Transform* player = nullptr;
    PlayerControllerCore* playerController = nullptr;
    PlayerSecondSensorCore* sensor = nullptr;
    plat::Transform* den = nullptr;
    plat::Transform* eatingPlace = nullptr;
    // The ally and the base warning are not found by the constructor; AddAll fills them in
    // afterwards. They stay null where the scene has no ally or the animal is not the crocodile.
    DangerFighterControllerCore* ally = nullptr;
    CamCam* camCam = nullptr;
    TaskbarManagerCore* taskbar = nullptr;
    plat::GameObject* baseWarning = nullptr;
    plat::Transform* mother = nullptr;
    std::array<plat::Template, 3> meats;

    Wiring(Scene& s, GameManagerCore& m, GameObject& h, const Animal& a) : scene(s), gm(m), hud(h), animal(a) {
        if (GameObject* p = s.Find("PlayerAndCamera/Player")) {
            player = &p->transform();
            playerController = p->GetComponent<PlayerControllerCore>();
        }
        sensor = s.FindObjectOfType<PlayerSecondSensorCore>();
        // The den is taken from the sensor's meat hole, so without a sensor there is no den and
        // AddFirstDanger does nothing. In the same way the mate comes from the camera's script,
        // and without her AddFamilyDangers does nothing.
        den = sensor ? sensor->meatHole : nullptr;
        if (GameObject* cam = s.MainCamera()) camCam = cam->GetComponent<CamCam>();
        if (camCam) mother = camCam->mother;
        taskbar = s.FindObjectOfType<TaskbarManagerCore>();
        for (int k = 0; k < 3; ++k) meats[k] = DangerMeat(a.hunt.pieces[k]);
        eatingPlace = &At(s, "DangerEatingPlace", OnGround(s, kEatingPlace)).transform();
    }
};

// AddNamed takes the base class followed by the variants and chooses by the animal; the result is
// used through the base class, so the wiring is written once for all animals.
void AddFirstSensor(GameObject& o, const Animal& a, DangerControllerCore& dc) {
    AddNamed<EnemyFirstSensorCore, EnemyFirstSensor, EnemyFirstSensorBear, EnemyFirstSensorCroc>(o, a)
        .dangerController = &dc;
}

void AddPreyFinder(GameObject& o, const Animal& a, DangerControllerCore& dc) {
    AddNamed<DangerPreyFinderCore, DangerPreyFinder, DangerPreyFinderBear, DangerPreyFinderCroc>(o, a)
        .dangerController = &dc;
}

// Says which kind of danger a template makes. Type 1 is on by default, so a raider needs only the
// haven flag, the second raider swaps type 1 for type 2, and rivals and family dangers clear type
// 1 and have neither type.
struct Role {
    bool family = false;
    bool haven = false;
    bool prey = false;
    bool type1 = true;
    bool type2 = false;
    std::vector<plat::Transform*> points;
    PreyDangersManager* rivals = nullptr;
};

// A danger, kept switched off: its body on an agent, its mouth, its first sensor, its hit box with its
// health and, for a rival, its corpse finder.
plat::Template DangerTemplate(std::shared_ptr<const Wiring> wiring, const std::string& name, const Role& role) {
    // The lambda holds its own copies of the name and role but shares the wiring. Later changes to
    // the caller's Role are not seen, so points and flags must be complete before this call, while
    // changes to the Wiring are seen by each later build.
    return plat::Template{
        name, [wiring, name, role](Scene& s) -> GameObject& {
            const Wiring& w = *wiring;
            auto& root = s.CreateObject(name);
            // Switched off before any component is added, so a half-wired danger never runs. The
            // root is returned still off, and whoever builds it decides when it starts.
            root.SetActive(false);
            AddKinematicBody(root);
            auto& agent = root.AddComponent<plat::NavMeshAgent>();
            auto& animator = root.AddComponent<plat::Animator>();
            animator.controller = DangerMachine();
            auto& body = root.AddComponent<plat::BoxCollider>();
            body.SetSize(Vec3(1, 1.5f, 2));
            // Half the height of 1.5, so the box stands on the root's origin and reaches from 0 to
            // 1.5. The hit box further down uses the same height and centre.
            body.SetCenter(Vec3(0, 0.75f, 0));
            body.SetEnabled(false);
            DangerControllerCore& dc =
                AddNamed<DangerControllerCore, DangerController, DangerControllerBear, DangerControllerCroc>(root,
                                                                                                             w.animal);
            dc.remainTargetDistance = 2;
            dc.familyDanger = role.family;
            dc.havenDanger = role.haven;
            dc.preyDanger = role.prey;
            dc.dangerType1 = role.type1;
            dc.dangerType2 = role.type2;
            dc.dangerContainer = &root.transform();
            dc.playerT = w.player;
            dc.motherT = w.mother;
            dc.playerController = w.playerController;
            dc.haven = w.den;
            dc.dangerZone = w.eatingPlace;
            dc.points = role.points;
            dc.meatTemplates = w.meats;
            dc.layLooseMeat = &LayDroppedMeat;
            if (w.animal.Is(AnimalKind::Lion)) dc.meatOnGround = &PointGuideAtMeat;
            dc.agent = &agent;
            // The same disabled collider also goes to the ragdoll as its main collider, so two
            // components can switch it. Check both before changing when it is on.
            dc.containerCollider = &body;
            dc.preyDangersManager = role.rivals;
            dc.taskbarManager = w.taskbar;
            dc.camCam = w.camCam;
            dc.baseWarning = w.baseWarning;
            // Without an ally in the scene both fields keep their defaults, so they are set
            // together or not at all.
            if (w.ally) {
                dc.dangerFighterController = w.ally;
                dc.dangerFighterT = &w.ally->transform();
            }
            auto& mouth = s.CreateObject("DangerMouth", &root);
            // The body box ends at z 1, so the mouth sits 0.1 in front of it and a carried piece
            // hangs clear of the body.
            mouth.transform().SetLocalPosition(Vec3(0, 1, 1.1f));
            dc.dangerMouth = &mouth.transform();

            auto& sight = s.CreateObject("EnemyFirstSensor", &root);
            sight.transform().SetLocalPosition(Vec3(0, 1, 0));
            dc.dangerFirstSensorCollider = &AddTriggerSphere(sight, 3);
            AddKinematicBody(sight);
            AddFirstSensor(sight, w.animal, dc);

            auto& hitBox = s.CreateObject("DangerSensor", &root);
            hitBox.SetTag("DangerSensor");
            hitBox.transform().SetLocalPosition(Vec3(0, 0.75f, 0));
            // A little larger than the body box, by 0.1 on each side and at both ends, so blows
            // meet this trigger before the body itself.
            TriggerBox(hitBox, Vec3(1.2f, 1.5f, 2.2f));
            AddKinematicBody(hitBox);
            DangerSensorCore& health =
                AddNamed<DangerSensorCore, DangerSensor, DangerSensorBear, DangerSensorCroc>(hitBox, w.animal);
            health.maxHealth = 60;
            health.powerBonus = 25;
            health.dangerController = &dc;
            health.dangerFirstSensor = &sight;
            health.playerSecondSensor = w.sensor;
            health.playerController = w.playerController;
            // The bones under their own object, which the ragdoll poses and lets fall.
            auto& armature = s.CreateObject("Armature", &root);
            auto& pelvis = s.CreateObject("Pelvis", &armature);
            pelvis.transform().SetLocalPosition(Vec3(0, 0.75f, 0));
            auto& pelvisBody = pelvis.AddComponent<plat::Rigidbody>();
            pelvisBody.SetMass(60);
            pelvis.AddComponent<plat::BoxCollider>().SetSize(Vec3(0.8f, 0.8f, 1.6f));
            auto& ragdoll = armature.AddComponent<DangerRagdoll>();
            ragdoll.animator = &animator;
            ragdoll.pelvisRb = &pelvisBody;
            // The ragdoll takes the hit box's collider and body as well as the pelvis, so the hit
            // box must be complete before this point.
            ragdoll.sensorCollider = hitBox.GetComponent<plat::Collider>();
            ragdoll.sensorRigidbody = hitBox.GetComponent<plat::Rigidbody>();
            ragdoll.mainCollider = &body;
            health.dangerRagdoll = &ragdoll;

            // Only rivals look for corpses. Their finder reaches 6 units, twice the radius of the
            // first sensor, and the danger keeps a pointer to the finder object.
            if (role.prey) {
                auto& finder = s.CreateObject("DangerPreyFinder", &root);
                AddTriggerSphere(finder, 6);
                AddKinematicBody(finder);
                AddPreyFinder(finder, w.animal, dc);
                dc.preyFinder = &finder;
            }
            return root;
        }};
}

// ---- The ally and its revive spot ----

void AddAllyDetector(GameObject& o, const Animal& a, DangerFighterControllerCore& ally) {
    AddNamed<DangerFighterDetectorCore, DangerFighterDetector, DangerFighterDetectorBear, DangerFighterDetectorCroc>(o,
                                                                                                                     a)
        .dangerFighterController = &ally;
}

// The ally on the placeholder "AlliedFighter" that its unlock place switches on.
DangerFighterControllerCore* AddAlly(Wiring& w) {
    // Returning null here is a normal outcome: the dangers are then built with no ally to fight.
    GameObject* ally = w.scene.Find("AlliedFighter");
    if (!ally) return nullptr;
    AddKinematicBody(*ally);
    auto& agent = ally->AddComponent<plat::NavMeshAgent>();
    ally->AddComponent<plat::Animator>().controller = AllyMachine();
    DangerFighterControllerCore& fighter =
        AddNamed<DangerFighterControllerCore, DangerFighterController, DangerFighterControllerBear,
                 DangerFighterControllerCroc>(*ally, w.animal);
    fighter.agent = &agent;
    const Vec3 at = ally->transform().position();
    GameObject* area = ally->parent();
    // A marker of the starting place, put under the ally's parent and not under the ally, so it
    // stays put when the ally runs off.
    fighter.dangerFighterPlace = &At(w.scene, "DangerFighterPlace", at, area).transform();

    auto& bodyObject = w.scene.CreateObject("DangerFighterBody", ally);
    bodyObject.SetTag("DangerFighter");
    bodyObject.transform().SetLocalPosition(Vec3(0, 0.75f, 0));
    fighter.mainCollider = &TriggerBox(bodyObject, Vec3(1, 1.5f, 2));
    AddKinematicBody(bodyObject);
    auto& strike = w.scene.CreateObject("DangerFighterAttack", ally);
    strike.transform().SetLocalPosition(Vec3(0, 0.75f, 1.2f));
    fighter.attackCollider = &AddTriggerSphere(strike, 0.6f);
    auto& sight = w.scene.CreateObject("DangerFighterDetector", ally);
    fighter.detectorCollider = &AddTriggerSphere(sight, 10);
    AddKinematicBody(sight);
    AddAllyDetector(sight, w.animal, fighter);

    auto& canvas = w.scene.CreateObject("DangerFighterHealthCanvas", ally);
    canvas.transform().SetLocalPosition(Vec3(0, 2.5f, 0));
    canvas.AddComponent<plat::Canvas>().renderMode = plat::Canvas::Mode::WorldSpace;
    auto& bar = w.scene.CreateObject("DangerFighterHealthLine", &canvas).AddComponent<plat::Image>();
    bar.type = plat::Image::Type::Filled;
    fighter.healthCanvas = &canvas;
    fighter.healthLineImage = &bar;

    // The revive spot beside it, switched on by its death.
    auto& spot = At(w.scene, "DangerFighterReviveSpot", at + Vec3(3, 0, 0), area);
    spot.SetActive(false);
    auto& zone = TriggerBox(spot, Vec3(3, 4, 3));
    // With a height of 4 centred at 1, the zone reaches from 1 below the spot to 3 above it, which
    // leaves room for uneven ground.
    zone.SetCenter(Vec3(0, 1, 0));
    DangerFighterReviveManagerCore& revive =
        AddNamed<DangerFighterReviveManagerCore, DangerFighterReviveManager, DangerFighterReviveManagerBear,
                 DangerFighterReviveManagerCroc>(spot, w.animal);
    revive.gameManager = &w.gm;
    revive.playerSecondSensor = w.sensor;
    revive.dangerFighterController = &fighter;
    revive.unlockParticle = &MakeOff(w.scene, "DangerFighterReviveBurst", area);
    auto& panel = MakeOff(w.scene, "DangerFighterRevivePanel", &w.hud);
    revive.dfRevivePanel = &panel;
    // The bear's pay button sends a different message from the one the lion and crocodile use, so
    // a change to the paying step has to be made for both.
    MakeButton(w.scene, "DFRevivePayButton", &panel, &revive,
               w.animal.Is(AnimalKind::Bear) ? kDangerFighterReviveIsClicked : kDangerFighterRevived);
    MakeButton(w.scene, "DFReviveAdButton", &panel, &revive, kDFreviveWithRewardIsClicked);
    for (int k = 1; k <= 3; ++k)
        revive.meatImages.push_back(&MakeOff(w.scene, "DFReviveMeat" + std::to_string(k), &panel));
    fighter.reviveManager = &spot;
    return &fighter;
}

// ---- Spawners ----

void FillSpawner(const std::shared_ptr<Wiring>& wiring, DangerManagerCore& spawner, bool missions) {
    Wiring& w = *wiring;
    spawner.playerT = w.player;
    spawner.playerSecondSensor = w.sensor;
    // The missions flag is false only for the bear. Its spawner then gets no camera script, and
    // the taskbar is not pointed at it.
    spawner.camCam = missions ? w.camCam : nullptr;
    spawner.quickTimer = kSpawnQuickWait;
    spawner.longTimer = kSpawnLongWait;
    auto& zones = At(w.scene, "DangerZones", Vec3(0));
    for (int i = 0; i < 4; ++i) {
        auto& zone = At(w.scene, "DangerZone" + std::to_string(i + 1), OnGround(w.scene, kZones[i]), &zones);
        // Each zone faces the middle of the map.
        zone.transform().SetRotation(plat::LookRotation(plat::Vec3(-kZones[i].x, 0, -kZones[i].z)));
        spawner.zones.push_back(&zone.transform());
    }
    Role raider;
    raider.haven = true;
    // Only the recipe is stored, so no roaming danger exists in the scene until the spawner builds
    // one.
    spawner.dangers.push_back(DangerTemplate(wiring, "RoamingDanger", raider));
    Role second = raider;
    second.type1 = false;
    second.type2 = true;
    spawner.dangers.push_back(DangerTemplate(wiring, "RoamingDangerType2", second));
    if (w.taskbar && missions) w.taskbar->dangerManager = &spawner;
}

void AddRivals(const std::shared_ptr<Wiring>& wiring, GameObject* area) {
    // A scene without a rival area simply has no rivals.
    if (!area) return;
    Wiring& w = *wiring;
    auto& rivals = area->AddComponent<PreyDangersManager>();
    rivals.playerT = w.player;
    rivals.quickTimer = kRivalQuickWait;
    rivals.longTimer = kRivalLongWait;
    for (int i = 0; i < 2; ++i)
        rivals.zones.push_back(
            &At(w.scene, "RivalZone" + std::to_string(i + 1), OnGround(w.scene, kRivalZones[i]), area).transform());
    Role rival;
    rival.prey = true;
    rival.type1 = false;
    rival.rivals = &rivals;
    auto& patrol = At(w.scene, "RivalPatrol", kRivalPatrolCentre, area);
    for (int i = 0; i < 4; ++i) {
        // Quarter turns in radians, starting along z. With the centre at (-26, -6) and radius 6,
        // the points in x and z are (-26, 0), (-20, -6), (-26, -12) and (-32, -6).
        const float a = 1.5707963f * static_cast<float>(i);
        const Vec3 at = kRivalPatrolCentre + Vec3(std::sin(a), 0, std::cos(a)) * kRivalPatrolRadius;
        rival.points.push_back(
            &At(w.scene, "RivalPoint" + std::to_string(i + 1), OnGround(w.scene, at), &patrol).transform());
    }
    // Must follow the loop above, because the template copies the points as they are now. The role
    // also carries a plain pointer to the manager on this area, so the area must live as long as
    // the rivals do.
    rivals.preyDangers.push_back(DangerTemplate(wiring, "RivalPredator", rival));
}

// Three family dangers in the switched-off group that the mate's first appearance switches on, a
// little way from her, each running at her.
void AddFamilyDangers(const std::shared_ptr<Wiring>& wiring) {
    GameObject* group = wiring->scene.Find("FamilyDangers");
    if (!group || !wiring->mother) return;
    Role family;
    family.family = true;
    family.type1 = false;
    const Vec3 mate = wiring->mother->position();
    for (int i = 0; i < 3; ++i) {
        GameObject& danger =
            DangerTemplate(wiring, "FamilyDanger" + std::to_string(i + 1), family).build(wiring->scene);
        // Parented first and placed afterwards: keeping the world position does not matter here,
        // since the next lines set it anew.
        danger.transform().SetParent(group, false);
        // Thirds of a circle, so the three stand evenly around the mate at 14 units: the first at
        // z +14, the others at about x +12.1 and -12.1, both at z -7.
        const float a = 2.0943951f * static_cast<float>(i);
        danger.transform().SetPosition(OnGround(wiring->scene, mate + Vec3(std::sin(a), 0, std::cos(a)) * 14.0f));
        // Each danger is switched on while its group is still off, so none of them runs yet.
        // Switching on the group then starts all three together.
        danger.SetActive(true);
    }
}

// The lion's first danger: a raider near the den, off until the guide's warner lets it go.
void AddFirstDanger(const std::shared_ptr<Wiring>& wiring) {
    // Also does nothing if an object named FirstDanger is already there, so a scene never gets a
    // second one from here.
    if (!wiring->animal.Is(AnimalKind::Lion) || !wiring->den || wiring->scene.Find("FirstDanger")) return;
    Role raider;
    raider.haven = true;
    GameObject& danger = DangerTemplate(wiring, "FirstDanger", raider).build(wiring->scene);
    // Only x and z of the sum count, since OnGround sets the height; the place is about 11.7 units
    // from the den. The danger is left off, as the template made it.
    danger.transform().SetPosition(OnGround(wiring->scene, wiring->den->position() + kFirstDangerFromDen));
}

template <class Spawner>
void AddAll(Scene& scene, GameManagerCore& gm, GameObject& hud, const Animal& animal, GameObject* spawnerObject,
            GameObject* rivalArea, bool missions) {
    // The templates share the wiring: it lives as long as they do.
    auto wiring = std::make_shared<Wiring>(scene, gm, hud, animal);
    // This and the ally are set before any danger is built. The family and first dangers are built
    // within this call and copy these pointers at once, so setting them later would leave those
    // dangers without them.
    if (animal.Is(AnimalKind::Croc)) wiring->baseWarning = scene.Find("BaseWarning");
    wiring->ally = AddAlly(*wiring);
    // A missing spawner object skips only the roaming dangers; the ally, rivals, family and first
    // dangers are still added.
    if (spawnerObject) FillSpawner(wiring, spawnerObject->AddComponent<Spawner>(), missions);
    AddRivals(wiring, rivalArea);
    AddFamilyDangers(wiring);
    AddFirstDanger(wiring);
}

}  // namespace

void AddDangers(Scene& scene, GameManager& gm, GameObject& hud) {
    AddAll<DangerManager>(scene, gm, hud, gm.animal, scene.Find("RoamingDangers"), gm.preyDangers, true);
}

void AddDangers(Scene& scene, GameManagerBear& gm, GameObject& hud) {
    AddAll<DangerManagerBear>(scene, gm, hud, gm.animal, scene.Find("RoamingDangers"), gm.preyDangers, false);
}

void AddDangers(Scene& scene, GameManagerCroc& gm, GameObject& hud) {
    // The crocodile's spawner object comes from its manager and not from a search by name, because
    // BuildCrocScene creates it as DangerManager. That field must be set before this call, or no
    // roaming dangers are added.
    AddAll<DangerManagerCroc>(scene, gm, hud, gm.animal, gm.dangerManager, gm.preyDangers, true);
}

}  // namespace scenes
