/*
 * Fills an animal scene with what the player forages, chosen by an overload of AddForaging for
 * each game manager type. The first gives a pond, bending plants and footprints; the bear's gives
 * fish, two hives with swarms, a waterfall, splashes and footprints; the crocodile's gives
 * footprints alone. Small helpers create an object, add its trigger and body, and link the
 * components by raw pointers, so whatever they point at must stay in the scene as long as they do.
 * The player rig has to stand before any of it, because the player is looked up by path. The pools
 * are found again by name, so asking twice does not build twice.
 */
#include "scenes/foraging_rig.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "family/effect_pools.h"
#include "family/fishing.h"
#include "family/honey_and_bees.h"
#include "family/plant_rotator.h"
#include "platform/animator.h"
#include "platform/effects.h"
#include "platform/ground.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "player/player_controller_bear.h"
#include "player/player_second_sensor_bear.h"
#include "progression/pond_manager.h"
#include "progression/unlock_payment.h"
#include "scenes/missions_rig.h"
#include "scenes/scene_common.h"
#include "scenes/unlock_places.h"

namespace scenes {

namespace {

using plat::GameObject;
using plat::Scene;
using plat::Vec3;

// The pool names double as lookup keys: FootprintPool and WaterSplashPool search for them before
// creating anything.
constexpr const char* kFootprintPoolName = "FootprintManager";
constexpr const char* kWaterSplashPoolName = "WaterSplashManager";
constexpr const char* kPlayerPath = "PlayerAndCamera/Player";

// The bear's fishing water: the ground's lowest hollow, where the water's surface lies above it.
const Vec3 kFishingCentre{-17, WaterSplashManager::kWaterSurfaceY, 0};
// The route has this radius, the zones lie at half of it (2) and the starting fish at 0.7 of it
// (2.8), so changing it scales all three.
constexpr float kFishRouteRadius = 4;
constexpr int kFishRoutePoints = 6;
constexpr int kFishZones = 4;
constexpr int kStartingFish = 7;
// The waterfall beside the fishing water, where the bear shakes off a swarm.
const Vec3 kWaterfallAt{-17, 0, 9};
// The hives, each with its swarm, on the far side of the den.
const Vec3 kHiveSpots[2] = {{22, 0, 5}, {22, 0, -5}};
constexpr const char* kHiveName = "Honey";  // both hives share one first-time bonus
// Must not exceed the four route points made in AddSwarm, since bee i starts at route[i].
constexpr int kBeesPerSwarm = 3;
// The lion's pond and the plants near its den.
const Vec3 kPondAt{-18, 0, 2};
// A local height under the basin, so the model starts 3 below the ground at the pond wherever that
// ground lies.
constexpr float kPondLoweredY = -3;
const Vec3 kPlantSpots[3] = {{3, 0, -3}, {9, 0, -2}, {3, 0, -9}};

// Takes the height from the ground, or 0 when the scene has no ground or the spot lies outside it.
Vec3 OnGround(const Scene& scene, float x, float z) {
    const auto* ground = scene.FindObjectOfType<plat::Ground>();
    return Vec3(x, ground && ground->Contains(x, z) ? ground->HeightAt(x, z) : 0.f, z);
}

// The position is set after parenting and is a world position, so callers pass the same kind of
// point with or without a parent.
GameObject& At(Scene& scene, const std::string& name, const Vec3& at, GameObject* parent = nullptr) {
    auto& o = scene.CreateObject(name, parent);
    o.transform().SetPosition(at);
    return o;
}

// Kinematic and without gravity, so forces do not push the body and it does not fall; fish and
// bees are moved by their own scripts.
plat::Rigidbody& AddKinematicBody(GameObject& o) {
    auto& body = o.AddComponent<plat::Rigidbody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    return body;
}

plat::SphereCollider& TriggerSphere(GameObject& o, float radius) {
    auto& sphere = o.AddComponent<plat::SphereCollider>();
    sphere.SetTrigger(true);
    sphere.SetRadius(radius);
    return sphere;
}

plat::BoxCollider& TriggerBox(GameObject& o, const Vec3& size) {
    auto& box = o.AddComponent<plat::BoxCollider>();
    box.SetTrigger(true);
    box.SetSize(size);
    return box;
}

// A ring of n points around a centre, all at its height.
std::vector<plat::Transform*> Ring(Scene& scene, const std::string& prefix, GameObject& parent, const Vec3& centre,
                                   float radius, int n) {
    // Point i stands at i/n of a full turn, starting on +z and going towards +x. With n = 4 and
    // radius 3 the offsets are (0,0,3), (3,0,0), (0,0,-3) and (-3,0,0). The pointers belong to
    // scene objects, not to the returned list.
    std::vector<plat::Transform*> points;
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        const Vec3 at = centre + Vec3(std::sin(a) * radius, 0, std::cos(a) * radius);
        points.push_back(&At(scene, prefix + std::to_string(i), at, &parent).transform());
    }
    return points;
}

// The world-space eating circle or health bar over something.
plat::Image& WorldBar(Scene& scene, const std::string& canvasName, const std::string& barName, GameObject& parent,
                      float height) {
    // The bar is made a direct child of the canvas, and AddHive counts on that when it climbs from
    // the bar back to its canvas.
    auto& canvas = scene.CreateObject(canvasName, &parent);
    canvas.transform().SetLocalPosition(Vec3(0, height, 0));
    canvas.AddComponent<plat::Canvas>().renderMode = plat::Canvas::Mode::WorldSpace;
    canvas.AddComponent<FaceWithCamera>();
    auto& bar = scene.CreateObject(barName, &canvas).AddComponent<plat::Image>();
    bar.type = plat::Image::Type::Filled;
    return bar;
}

// ---- Fish ----

std::shared_ptr<const plat::AnimatorController> FishMachine() {
    using C = plat::AnimatorController;
    // Built on the first call and then shared by every fish; it is handed out as const because a
    // change would reach them all.
    static const auto machine = [] {
        auto c = std::make_shared<C>();
        c->name = "Fish";
        c->Bool("IsRunning");
        c->State("Swim", 1.0f, true).State("Flee", 0.5f, true);
        c->initialState = "Swim";
        c->On("Swim", "Flee", {C::If("IsRunning")});
        c->On("Flee", "Swim", {C::IfNot("IsRunning")});
        return c;
    }();
    return machine;
}

// A fish: its body trigger tagged "Fish" and, around it, the trigger that makes it flee from hunters.
plat::Template FishTemplate(FishesManager& manager, std::vector<plat::Transform*> route) {
    // The route is captured by value because the caller's list is gone when later fish are built.
    // The manager is captured by reference, which holds because the template is stored in that
    // same manager.
    return plat::Template{"Fish", [&manager, route](Scene& s) -> GameObject& {
                              auto& fish = s.CreateObject("Fish");
                              fish.SetTag("Fish");
                              TriggerSphere(fish, 0.4f);
                              AddKinematicBody(fish);
                              fish.AddComponent<plat::Animator>().controller = FishMachine();
                              auto& swimmer = fish.AddComponent<FishController>();
                              swimmer.points = route;
                              swimmer.fishesManager = &manager;
                              // The wide sphere sits on a child of its own, so that touching it is
                              // not taken for touching the 0.4 body tagged "Fish".
                              auto& around = s.CreateObject("FishDetector", &fish);
                              TriggerSphere(around, 3.0f);
                              around.AddComponent<FishDetector>().fishController = &swimmer;
                              return fish;
                          }};
}

void AddFish(Scene& scene, plat::Transform* player) {
    auto& water = At(scene, "Fishes", kFishingCentre);
    auto& manager = water.AddComponent<FishesManager>();
    manager.playerT = player;
    auto& routeRoot = At(scene, "FishRoute", kFishingCentre);
    // The route must exist before the template is made, as the template copies it.
    auto route = Ring(scene, "FishPoint", routeRoot, kFishingCentre, kFishRouteRadius, kFishRoutePoints);
    auto& zoneRoot = At(scene, "FishZones", kFishingCentre);
    manager.zones = Ring(scene, "FishZone", zoneRoot, kFishingCentre, kFishRouteRadius * 0.5f, kFishZones);
    manager.fishForIns = FishTemplate(manager, route);
    for (int i = 0; i < kStartingFish; ++i) {
        // Built straight from the template instead of through the manager, which is why the count
        // is written by hand after the loop.
        GameObject& fish = manager.fishForIns.build(scene);
        fish.SetName("Fish" + std::to_string(i));
        // Parented first, then placed: the position and rotation below are local to the water's
        // centre.
        fish.transform().SetParent(&water, false);
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(kStartingFish);
        fish.transform().SetLocalPosition(Vec3(std::sin(a), 0, std::cos(a)) * (kFishRouteRadius * 0.7f));
        // The angle in degrees plus a quarter turn, so the fish faces along the circle rather than
        // outwards. Fish 0 sits at (0, 0, 2.8) with a yaw of 90, fish 1 is about 51.4 degrees
        // further round with a yaw of about 141.4.
        fish.transform().SetLocalRotation(plat::Euler(0, a * 57.29578f + 90, 0));
    }
    manager.currentNumberOfFishes = kStartingFish;
}

// ---- Hives and bees ----

std::shared_ptr<const plat::AnimatorController> BeeMachine() {
    using C = plat::AnimatorController;
    // One machine serves the bees of both swarms, as with the fish.
    static const auto machine = [] {
        auto c = std::make_shared<C>();
        c->name = "Bee";
        c->Bool("IsEating").Bool("IsAttacking");
        // The sting: the bee hangs still, stings, and flies on.
        c->State("Fly", 1.0f, true)
            .State("Eat", 1.0f, true)
            .State("Sting", 1.0f, true, {{0.2f, "StopMoving", {}}, {0.5f, "HitPlayer", {}}, {0.8f, "StartMoving", {}}});
        c->initialState = "Fly";
        c->On("", "Sting", {C::If("IsAttacking")});
        // A bee stays in Sting until IsAttacking is cleared; the end of the clip alone does not
        // release it.
        c->On("Sting", "Fly", {C::IfNot("IsAttacking")});
        // The second condition lets the attack win when both flags are set, so a bee does not slip
        // into Eat on its way to a sting.
        c->On("Fly", "Eat", {C::If("IsEating"), C::IfNot("IsAttacking")});
        c->On("Eat", "Fly", {C::IfNot("IsEating")});
        // No state may lead back into itself: a restarted Sting would begin its events again from
        // StopMoving.
        for (auto& t : c->transitions) t.canTransitionToSelf = false;
        return c;
    }();
    return machine;
}

// The bonus-power offer that the missions put on the HUD.
GameObject* MoreBonusPanel(GameObject& hud) {
    // Looks at direct children only. It returns null if the missions have not yet put the panel
    // there, and AddHive stores that null as it is, so the missions have to come first.
    for (GameObject* child : hud.children())
        if (child->name() == kMoreBonusCanvas) return child;
    return nullptr;
}

// Builds the swarm's manager, its hidden HUD arrow, the box around the hive that reports to it,
// and its bees. The caller gets the manager to hand to the honey detector.
BeesManager& AddSwarm(Scene& scene, GameObject& hud, const std::string& name, const Vec3& hive,
                      PlayerControllerBear& bear) {
    auto& swarmObject = At(scene, name, hive);
    auto& swarm = swarmObject.AddComponent<BeesManager>();
    swarm.playerArrow = &MakeOff(scene, name + "Arrow", &hud);
    auto& zone = At(scene, name + "Zone", hive, &swarmObject);
    TriggerBox(zone, Vec3(10, 4, 10));
    zone.AddComponent<BeeDetector>().beesManager = &swarm;

    // One pair of materials for each swarm, shared by its bees. The two differ only in Glow, and
    // each bee holds both so its renderer can be given either.
    auto normal = std::make_shared<plat::Material>("BeeNormal");
    normal->SetFloat("Glow", 0);
    auto shine = std::make_shared<plat::Material>("BeeShine");
    shine->SetFloat("Glow", 1);
    auto& routeRoot = At(scene, name + "Route", hive, &swarmObject);
    // Four points in a ring of radius 3, 2.5 above the hive.
    auto route = Ring(scene, name + "Point", routeRoot, hive + Vec3(0, 2.5f, 0), 3, 4);
    for (int i = 0; i < kBeesPerSwarm; ++i) {
        auto& beeObject = At(scene, name + "Bee" + std::to_string(i), route[i]->position(), &swarmObject);
        AddKinematicBody(beeObject);
        beeObject.AddComponent<plat::Animator>().controller = BeeMachine();
        auto& model = scene.CreateObject("BeeModel", &beeObject).AddComponent<plat::Renderer>();
        model.SetSharedMaterial(normal);
        auto& bee = beeObject.AddComponent<BeeController>();
        bee.points = route;
        // Each bee heads for the point after its own: bees 0, 1 and 2 start towards 1, 2 and 3.
        // The remainder would send a fourth bee back to 0.
        bee.pointIndex = (i + 1) % static_cast<int>(route.size());
        bee.playerT = &bear.transform();
        bee.playerControllerBear = &bear;
        bee.beesManager = &swarm;
        bee.modelRederer = &model;
        bee.normalMaterial = normal;
        bee.shineMaterial = shine;
        swarm.beeControllers.push_back(&bee);
    }
    return swarm;
}

HiveManager& AddHive(Scene& scene, GameObject& hud, const std::string& name, const Vec3& at, PlayerControllerBear& bear,
                     PlayerSecondSensorBear& sensor) {
    auto& hiveObject = At(scene, name, at);
    hiveObject.SetTag("Honey");
    auto& box = TriggerBox(hiveObject, Vec3(2.5f, 3, 2.5f));
    // Half the box's height, so it stands on the hive's ground from 0 to 3 instead of sinking
    // halfway into it.
    box.SetCenter(Vec3(0, 1.5f, 0));
    auto& hive = hiveObject.AddComponent<HiveManager>();
    hive.hugePreyname = kHiveName;
    hive.playerControllerBear = &bear;
    hive.playerSecondSensorBear = &sensor;
    hive.moreBonusRewardPanel = MoreBonusPanel(hud);
    hive.hiveModel = &At(scene, name + "Model", at + Vec3(0, 2, 0), &hiveObject).transform();
    hive.healthLineImage = &WorldBar(scene, "HugePreyHealthCanvas", "HealthLine", hiveObject, 4);
    // Needs healthLineImage from the line above; the canvas is the bar's parent.
    hive.hugePreyHealthCanvas = &hive.healthLineImage->gameObject().parent()->transform().gameObject();
    auto& drip = scene.CreateObject(name + "Drip", &hiveObject).AddComponent<plat::ParticleSystem>();
    // The drip waits to be started and then loops until it is stopped.
    drip.playOnAwake = false;
    drip.loop = true;
    hive.drippingParticle = &drip;
    hive.particlePlace = &At(scene, name + "DripPlace", at + Vec3(0, 1, 0), &hiveObject).transform();
    return hive;
}

// ---- The pond and the plants ----

void AddPond(Scene& scene, GameManager& gm) {
    // The unlock area has to be set on the game manager beforehand, since both the basin and the
    // paying place are hung under it.
    GameObject* area = gm.pond;
    const Vec3 at = OnGround(scene, kPondAt.x, kPondAt.z);
    auto& basin = At(scene, "PondBasin", at, area);
    auto& model = scene.CreateObject("PondModel", &basin);
    model.transform().SetLocalPosition(Vec3(0, kPondLoweredY, 0));
    auto& fountain = scene.CreateObject("PondFountain", &basin).AddComponent<plat::ParticleSystem>();
    fountain.playOnAwake = false;
    fountain.duration = 5;
    auto& water = scene.CreateObject("PondWater", &basin);
    water.SetTag("Water");
    auto& waterBox = TriggerBox(water, Vec3(4, 2, 4));
    // The "Water" trigger starts switched off, so the lowered pond does not yet count as water.
    // PondManager gets the collider below.
    waterBox.SetEnabled(false);

    auto& zone = At(scene, "PondPlace", at, area);
    auto& trigger = TriggerBox(zone, kPlaceTriggerSize);
    trigger.SetCenter(Vec3(0, 1, 0));
    auto& pond = zone.AddComponent<PondManager>();
    pond.placeName = "Pond";
    pond.gameManager = &gm;
    // Looked up once, here, so the payer must already be in the scene; otherwise the pond keeps a
    // null.
    pond.playerSecondSensor = scene.FindObjectOfType<UnlockPayer>();
    pond.powerPlace = &At(scene, "PondPlacePowerPlace", at + Vec3(0, 1, 0), &zone).transform();
    pond.fillingCanvas = &scene.CreateObject("PondFillingCanvas", &zone);
    pond.pondModel = &model.transform();
    pond.fountainParticle = &fountain;
    pond.waterCollider = &waterBox;
    // The link back, so the game manager can reach the pond as the pond reaches it.
    gm.pondManager = &pond;
}

void AddPlants(Scene& scene, plat::Transform* player) {
    // The count must match kPlantSpots. The names start at 1, so spot 0 becomes BendingPlant1.
    for (int i = 0; i < 3; ++i) {
        auto& plant =
            At(scene, "BendingPlant" + std::to_string(i + 1), OnGround(scene, kPlantSpots[i].x, kPlantSpots[i].z));
        auto& box = TriggerBox(plant, Vec3(1.5f, 3, 1.5f));
        box.SetCenter(Vec3(0, 1.5f, 0));
        plant.AddComponent<PlantRotator>().playerT = player;
    }
}

plat::Transform* PlayerOf(Scene& scene) {
    // Null when the player is not in the scene; AddPlants passes that on to the plants unchanged.
    GameObject* player = scene.Find(kPlayerPath);
    return player ? &player->transform() : nullptr;
}

}  // namespace

FootprintManager& FootprintPool(Scene& scene) {
    // Returns the existing pool if there is one, so callers may ask in any order. An object of
    // that name without the component does not count, and a new one is made.
    if (GameObject* found = scene.Find(kFootprintPoolName))
        if (auto* pool = found->GetComponent<FootprintManager>()) return *pool;
    auto& root = scene.CreateObject(kFootprintPoolName);
    auto& pool = root.AddComponent<FootprintManager>();
    for (int i = 0; i < kFootprintPoolSize; ++i) {
        // Each footprint waits switched off: one switched on in the scene would fade by itself.
        auto& footprint = MakeOff(scene, "Footprint" + std::to_string(i), &root);
        auto& fade = footprint.AddComponent<FootprintController>();
        fade.spriteRenderer = &footprint.AddComponent<plat::Image>();
        // The image and the fader sit on the same object, so the fader's parent is the footprint
        // itself.
        fade.theParent = &footprint;
        pool.footprints.push_back(&footprint);
    }
    return pool;
}

WaterSplashManager& WaterSplashPool(Scene& scene) {
    if (GameObject* found = scene.Find(kWaterSplashPoolName))
        if (auto* pool = found->GetComponent<WaterSplashManager>()) return *pool;
    auto& root = scene.CreateObject(kWaterSplashPoolName);
    auto& pool = root.AddComponent<WaterSplashManager>();
    for (int i = 0; i < kWaterSplashPoolSize; ++i) {
        auto& splash =
            scene.CreateObject("WaterSplash" + std::to_string(i), &root).AddComponent<plat::ParticleSystem>();
        // Unlike the footprints, the splashes stay switched on and merely do not play until told
        // to.
        splash.playOnAwake = false;
        splash.duration = 1.0f;
        pool.waterSplashes.push_back(&splash);
    }
    return pool;
}

void AddForaging(Scene& scene, GameManager& gm, GameObject&) {
    // Relies on gm.pond and the UnlockPayer being in place already. The HUD is not needed here;
    // the parameter keeps the overloads alike.
    AddPond(scene, gm);
    AddPlants(scene, PlayerOf(scene));
    FootprintPool(scene);
}

void AddForaging(Scene& scene, GameManagerBear&, GameObject& hud) {
    GameObject* player = scene.Find(kPlayerPath);
    auto* bear = player ? player->GetComponent<PlayerControllerBear>() : nullptr;
    auto* sensor = player ? player->GetComponentInChildren<PlayerSecondSensorBear>(true) : nullptr;
    // Fish, hives, swarms and waterfall need both components; without them only the two pools
    // below are made.
    if (bear && sensor) {
        AddFish(scene, &player->transform());

        auto& detectorObject = scene.CreateObject("HoneyDetector", player);
        // On the player's own layer, so the detector meets the same things as the player does.
        detectorObject.SetLayer(player->layer());
        // One up and one forward of the player, so with its radius of 1 the sphere reaches from
        // the player's position to 2 ahead.
        detectorObject.transform().SetLocalPosition(Vec3(0, 1, 1));
        TriggerSphere(detectorObject, 1.0f);
        auto& detector = detectorObject.AddComponent<HoneyDetector>();
        detector.playerControllerBear = bear;
        detector.playerSecondSensorBear = sensor;
        // Copied from the sensor, so both drive the same canvas and circle. The sensor's own
        // fields must be filled in before this runs.
        detector.fillingCanvas = sensor->fillingCanvas;
        detector.fillingCircle = sensor->fillingCircle;
        for (int i = 0; i < 2; ++i) {
            const std::string n = std::to_string(i + 1);
            const Vec3 at = OnGround(scene, kHiveSpots[i].x, kHiveSpots[i].z);
            AddHive(scene, hud, "Hive" + n, at, *bear, *sensor);
            // The swarms are added in the order of the hives and at the same spot, so index 0
            // belongs to Hive1 and index 1 to Hive2.
            detector.beesManagers.push_back(&AddSwarm(scene, hud, "Bees" + n, at, *bear));
        }
        auto& waterfall = At(scene, "Waterfall", OnGround(scene, kWaterfallAt.x, kWaterfallAt.z));
        waterfall.SetTag("Waterfall");
        TriggerBox(waterfall, Vec3(4, 6, 4));
    }
    WaterSplashPool(scene);
    FootprintPool(scene);
}

void AddForaging(Scene& scene, GameManagerCroc&, GameObject&) { FootprintPool(scene); }

}  // namespace scenes
