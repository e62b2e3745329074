/*
 * Builds the family side of an animal scene: the den's meat place with three stocks, the breeding
 * place, the mate, and the templates from which cubs, grown children and the crocodile's egg are
 * made later. Each AddFamily gathers a Wiring, builds the meat place, then hands it to
 * AddFamilyCore, because the cub's data needs the finished catchers and grow places. The forms are
 * nested: an egg holds a cub, and a cub holds its grown form. The templates run long after these
 * functions return, so they keep copies of their data, and the scene objects these point to must
 * still exist then.
 */
#include "scenes/family_rig.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "family/breed_manager.h"
#include "family/child_controller.h"
#include "family/den_meat_stock.h"
#include "family/fishing.h"
#include "family/grown_child.h"
#include "family/mother_controller.h"
#include "platform/animator.h"
#include "platform/effects.h"
#include "platform/ground.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "player/cam_cam.h"
#include "player/player_controller_core.h"
#include "player/player_second_sensor_bear.h"
#include "player/player_second_sensor_core.h"
#include "progression/scene_flow.h"
#include "progression/taskbar_manager.h"
#include "scenes/foraging_rig.h"
#include "scenes/scene_common.h"
#include "scenes/unlock_places.h"

namespace scenes {

namespace {

using plat::GameObject;
using plat::Scene;
using plat::Vec3;

// The number of icons made for each kind of meat, so the three kinds together have fifteen.
constexpr int kGrowIcons = 5;
constexpr float kCubReach = 8.0f;  // the cub's meat trigger: every display piece from the waiting place
// AddExtras resizes the same card list to the controller's own count, so cards beyond that count
// would be dropped and missing ones made there.
constexpr int kSpecialCards = 3;
constexpr int kTrophies = 3;
constexpr int kWaterSplashes = 10;
// How near a walker's goal counts as there: the navigation mesh lies a little off the ground.
constexpr float kArrival = 0.5f;

// What the family is wired to in one scene.
struct Wiring {
    // Held by reference, so a Wiring is good only during the call that builds the family;
    // templates must copy what they need and not the Wiring itself.
    Scene& scene;
    GameManagerCore& gm;
    const Animal& animal;
    GameManagerCroc* gameManagerCroc;  // the crocodile's manager, which its grown children reach
    // The pointers from here on are looked up once, in the constructor. One stays null if its
    // object is not in the scene by then, so the steps that go through them test first.
    PlayerSecondSensorCore* sensor;
    PlayerControllerCore* pc;
    CamCam* cam;
    const plat::Ground* ground;
    GameObject* hud;

    Wiring(Scene& s, GameManagerCore& m, GameManagerCroc* croc = nullptr)
        : scene(s),
          gm(m),
          animal(m.animal),
          gameManagerCroc(croc),
          sensor(s.FindObjectOfType<PlayerSecondSensorCore>()),
          pc(s.FindObjectOfType<PlayerControllerCore>()),
          cam(s.FindObjectOfType<CamCam>()),
          ground(s.FindObjectOfType<plat::Ground>()),
          hud(s.Find("HUD")) {}
    Vec3 OnGround(float x, float z) const {
        // A point outside the ground, or a scene without one, gets height 0.
        return Vec3(x, ground && ground->Contains(x, z) ? ground->HeightAt(x, z) : 0.f, z);
    }
    // The offsets count from the den's meat place, so moving that place moves everything built
    // round it; BreedPlace does the same for the breeding place.
    Vec3 MeatPlace(float dx, float dz) const { return OnGround(kMeatPlaceX + dx, kMeatPlaceZ + dz); }
    Vec3 BreedPlace(float dx, float dz) const { return OnGround(kBreedPlaceX + dx, kBreedPlaceZ + dz); }
};

// The box stands on the object's origin: a height of 3 covers 0 to 3 and not -1.5 to 1.5.
plat::BoxCollider& BoxTrigger(GameObject& o, const Vec3& size) {
    auto& box = o.AddComponent<plat::BoxCollider>();
    box.SetTrigger(true);
    box.SetSize(size);
    box.SetCenter(Vec3(0, size.y / 2, 0));
    return box;
}

// Unlike the box, the sphere is centred on the origin, so half of it lies below.
plat::SphereCollider& SphereTrigger(GameObject& o, float radius) {
    auto& sphere = o.AddComponent<plat::SphereCollider>();
    sphere.SetTrigger(true);
    sphere.SetRadius(radius);
    return sphere;
}

// The object is moved by its agent, its parent or code, and neither forces nor gravity may push it
// off its path.
plat::Rigidbody& KinematicBody(GameObject& o) {
    auto& body = o.AddComponent<plat::Rigidbody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    return body;
}

// ---- The den's meat place ----

// One stock: the feeding zone on its object, the catcher at its drop point and the row of display
// pieces, which carry the kind's tag for the cubs.
template <class Zone, class Catcher>
Catcher& AddStock(const Wiring& w, GameObject& zoneObject, GameObject& holder, const Vec3& at, const char* meatTag) {
    // The zone may come from elsewhere in the scene, so it is first hung under the holder and then
    // put in place; the world position set last wins over whatever offset it brought along.
    zoneObject.transform().SetParent(&holder, false);
    zoneObject.transform().SetPosition(at);
    BoxTrigger(zoneObject, Vec3(2, 3, 2));
    auto& zone = zoneObject.AddComponent<Zone>();
    zone.playerSecondSensor = w.sensor;
    const std::string name = zoneObject.name();
    // The part names start with the zone's own name, which keeps the three stocks apart in the
    // scene.
    auto& drop = w.scene.CreateObject(name + "DropPoint", &zoneObject);
    drop.transform().SetLocalPosition(Vec3(0, 0.5f, 0));
    // The place that meat is sent to and the catcher's trigger are one object, so a piece that
    // arrives there is bound to meet the catcher.
    zone.powerPlace = &drop.transform();
    SphereTrigger(drop, 0.6f);
    auto& catcher = drop.AddComponent<Catcher>();
    catcher.growMeatManager = &zone;
    catcher.growMeatText = &MakeText(w.scene, name + "MeatText", &zoneObject, "0");
    // The row runs along x in steps of 0.4: the first piece at -1.0, the second at -0.6. That step
    // is twice the trigger radius, so neighbours touch but do not overlap.
    for (int i = 0; i < kStockCapacity; ++i) {
        auto& piece = MakeOff(w.scene, name + "Meat" + std::to_string(i + 1), &zoneObject);
        piece.SetTag(meatTag);
        piece.transform().SetLocalPosition(Vec3(-1.0f + 0.4f * static_cast<float>(i), 0.2f, 1.6f));
        SphereTrigger(piece, 0.2f);
        zone.meats.push_back(&piece);
    }
    return catcher;
}

// The icons that fly from the mouth to a grow place.
void AddGrowIcons(const Wiring& w, int kind) {
    // The icons live in the sensor's lists, so without a sensor there is nobody to send them.
    if (!w.sensor) return;
    // The first kind makes the holder and the later kinds find it by name, so all the icons share
    // one parent.
    GameObject* holder = w.scene.Find("GrowIcons");
    if (!holder) holder = &w.scene.CreateObject("GrowIcons");
    for (int i = 0; i < kGrowIcons; ++i) {
        // Both numbers count from 1: kind 0 gives GrowIcon1_1 to GrowIcon1_5.
        auto& icon = MakeOff(w.scene, "GrowIcon" + std::to_string(kind + 1) + "_" + std::to_string(i + 1), holder);
        icon.SetTag("Meat");
        icon.AddComponent<plat::BoxCollider>().SetTrigger(true);
        icon.GetComponent<plat::BoxCollider>()->SetSize(Vec3(0.4f));
        KinematicBody(icon);
        w.sensor->meatForGrow[static_cast<size_t>(kind)].push_back(&icon.transform());
    }
}

// Carries the results of AddMeatPlace to the cub's data. Index 0 to 2 is the kind of meat, and
// both arrays must keep the same order.
struct MeatPlace {
    MeatPlaceManager* manager = nullptr;
    std::array<DenMeatStock*, 3> catchers{};
    std::array<plat::Transform*, 3> growPlaces{};
};

// The second and third kinds' zones stand in the places that the map extensions switch on.
template <class Zone1, class Zone2, class Zone3, class Catcher1, class Catcher2, class Catcher3>
MeatPlace AddMeatPlace(const Wiring& w, GameObject& firstZone, GameObject& secondZone, GameObject& thirdZone,
                       const std::array<const char*, 3>& tags) {
    MeatPlace out;
    // The place that opens the stocks stands 3 units off their row, so its trigger does not lie on
    // the feeding zones.
    auto& place = MakeOffAt(w.scene, "MeatPlace", w.MeatPlace(0, -3));
    auto& manager = place.AddComponent<MeatPlaceManager>();
    manager.unlockParticle = &MakeOffEffect(w.scene, "MeatPlaceUnlockBurst", w.MeatPlace(0, 0), false).gameObject();
    // The two models are a pair on one spot: the real one starts hidden and the other visible,
    // until the place is unlocked.
    manager.realModel = &MakeOffModel(w.scene, "MeatPlaceRealModel", w.MeatPlace(0, 0)).gameObject();
    manager.transModel = &MakeAt(w.scene, "MeatPlaceTransModel", w.MeatPlace(0, 0));
    // All three zones hang under this holder, which starts off, so no stock works before the
    // holder is on. The second and third need their own object switched on as well.
    auto& zones = MakeOffAt(w.scene, "GrowMeatManager", w.MeatPlace(0, 0));
    manager.growMeatManager = &zones;
    out.manager = &manager;
    // Spreads the kinds along x with the second in the middle: k = 0, 1, 2 gives -3.5, 0 and 3.5.
    auto spot = [&](int k) { return w.MeatPlace(3.5f * static_cast<float>(k - 1), 0); };
    out.catchers = {&AddStock<Zone1, Catcher1>(w, firstZone, zones, spot(0), tags[0]),
                    &AddStock<Zone2, Catcher2>(w, secondZone, zones, spot(1), tags[1]),
                    &AddStock<Zone3, Catcher3>(w, thirdZone, zones, spot(2), tags[2])};
    for (int k = 0; k < 3; ++k) {
        // The player's sensor gets the same catchers as the cubs, in the same order, so both work
        // on one stock.
        if (w.sensor) w.sensor->meatCatchers[static_cast<size_t>(k)] = out.catchers[static_cast<size_t>(k)];
        // The grow places lie 3 units beyond their zones and not under the switched-off holder, so
        // they are there from the start.
        out.growPlaces[static_cast<size_t>(k)] =
            &MakeAt(w.scene, "GrowPlace" + std::to_string(k + 1), spot(k) + Vec3(0, 0, 3)).transform();
        AddGrowIcons(w, k);
    }
    w.gm.meatPlaceManager = &manager;
    return out;
}

// ---- Templates ----

std::shared_ptr<const plat::AnimatorController> CubMachine() {
    using C = plat::AnimatorController;
    // A new controller on each call, so each cub has its own. The triggers bear the names of the
    // states, which lets one loop below make the transitions.
    auto c = std::make_shared<C>();
    c->name = "Cub";
    c->Trigger("Run").Trigger("Walk").Trigger("Idle").Trigger("Eat");
    // Eating loops, and each round first checks growth and later the meat left. Those two names
    // must exist as methods on the cub's controller for the events to reach it.
    c->State("Idle", 1, true)
        .State("Run", 0.6f, true)
        .State("Walk", 1, true)
        .State("Eat", 1.5f, true, {{0.4f, "CheckGrowing", {}}, {0.8f, "CheckMeatAmount", {}}});
    // The empty source means any state, so a trigger starts its state no matter what is playing.
    for (const char* s : {"Run", "Walk", "Idle", "Eat"}) c->On("", s, {C::If(s)});
    return c;
}

std::shared_ptr<const plat::AnimatorController> MotherMachine() {
    using C = plat::AnimatorController;
    auto c = std::make_shared<C>();
    c->name = "Mother";
    c->Trigger("Run").Trigger("Attack").Trigger("Idle").Trigger("Walk").Trigger("Sleep").Trigger("Wait").Bool(
        "IsSwimming");
    c->State("Idle", 1, true)
        .State("Run", 0.6f, true)
        .State("Attack", 1, true)
        .State("Walk", 1, true)
        .State("Sleep", 1, true);
    // As with the cub, each of these five states can be entered from any other by the trigger of
    // the same name.
    for (const char* s : {"Run", "Attack", "Idle", "Walk", "Sleep"}) c->On("", s, {C::If(s)});
    return c;
}

// The grown child's looks: walking, running and eating by its bools, swimming (whose clip throws up
// a splash), the lunge and the fish strike (whose clip grabs the fish) by triggers.
std::shared_ptr<const plat::AnimatorController> GrownChildMachine() {
    using C = plat::AnimatorController;
    // Built on the first call and then shared by all grown children. That works because the
    // pointer is to a const controller: a change for one child would otherwise reach them all.
    static const auto machine = [] {
        auto c = std::make_shared<C>();
        c->name = "GrownChild";
        c->Bool("IsWalking")
            .Bool("IsRunning")
            .Bool("IsEating")
            .Bool("IsSwimming")
            .Trigger("Attack")
            .Trigger("AttackFish");
        c->State("Idle", 1, true)
            .State("Walking", 1, true)
            .State("Running", 0.6f, true)
            .State("Eating", 1, true)
            .State("Swimming", 1.2f, true, {{0.5f, "ExplodeWater", {}}})
            .State("Attack", 1)
            .State("AttackFish", 1, false, {{0.5f, "GrabFish", {}}});
        c->initialState = "Idle";
        // The two strikes interrupt any state and go back to Idle at their end; from there the
        // bools lead on to the right look.
        c->On("", "Attack", {C::If("Attack")});
        c->On("", "AttackFish", {C::If("AttackFish")});
        c->AtEnd("Attack", "Idle");
        c->AtEnd("AttackFish", "Idle");
        // The conditions rank the bools so that just one look fits any mix of them: eating, then
        // swimming, running, walking and idle. With IsSwimming and IsRunning both set, only
        // Swimming matches, because Running demands that IsSwimming is off. A new look needs its
        // place in this ranking, with its bool denied in all the lower ones.
        const std::pair<const char*, std::vector<plat::AnimCondition>> looks[] = {
            {"Eating", {C::If("IsEating")}},
            {"Swimming", {C::IfNot("IsEating"), C::If("IsSwimming")}},
            {"Running", {C::IfNot("IsEating"), C::IfNot("IsSwimming"), C::If("IsRunning")}},
            {"Walking", {C::IfNot("IsEating"), C::IfNot("IsSwimming"), C::IfNot("IsRunning"), C::If("IsWalking")}},
            {"Idle", {C::IfNot("IsEating"), C::IfNot("IsSwimming"), C::IfNot("IsRunning"), C::IfNot("IsWalking")}},
        };
        // Links each look to the four others, 20 transitions in all. A look is not linked to
        // itself, as its condition stays true and would restart the clip again and again.
        for (const auto& from : looks)
            for (const auto& to : looks)
                if (std::string(from.first) != to.first) c->On(from.first, to.first, to.second);
        return c;
    }();
    return machine;
}

// What a grown child is wired to outside itself.
struct GrownData {
    // Copied whole into the templates. The pointers in it are not owned, so what they point to has
    // to live as long as children can still be made.
    const Animal* animal = &kLion;
    HerdObjects herds{};
    plat::Transform* haven = nullptr;
    plat::Transform* meatHole = nullptr;
    std::array<plat::Template, 3> meat;
    GameManagerCore* gm = nullptr;
    GameManagerCroc* gameManagerCroc = nullptr;
};

// The grown child's own layer: its sensors never meet one another (a fish catcher would count the
// child's own colliders as staying inside).
constexpr int kGrownChildLayer = 24;
constexpr float kHuntingRange = 12.0f;
constexpr float kBiteReach = 1.2f;
constexpr float kFishCatcherReach = 2.0f;

// The layer is set on every part by itself; one part left on another layer could meet the child's
// own triggers.
GameObject& GrownPart(Scene& s, const std::string& name, GameObject& grown, const Vec3& at) {
    auto& part = s.CreateObject(name, &grown);
    part.SetLayer(kGrownChildLayer);
    part.transform().SetLocalPosition(at);
    return part;
}

// A trigger of its own on a part of the child, so that its contacts go to that part only.
plat::SphereCollider& PartTrigger(GameObject& part, float radius) {
    KinematicBody(part);
    return SphereTrigger(part, radius);
}

// The hunting range and its sensor (the bear's stand on its hunter object).
void AddHunterRange(GrownChildCore& child, GameObject& holder, const Animal& animal) {
    // The range works in two steps: the sphere is made here but stays off, while the sensor that
    // listens to it is in place from the start.
    auto& range = PartTrigger(holder, kHuntingRange);
    range.SetEnabled(false);  // on from the first tracking
    child.hunterCollider = &range;
    // AddNamed takes the shared base and then the lion, bear and crocodile versions, adds the one
    // for this animal and returns it as the base.
    AddNamed<HunterSensorCore, HunterSensor, HunterSensorBear, HunterSensorCroc>(holder, animal).child = &child;
}

void AddFishing(Scene& s, GrownChildControllerBear& bear, GameObject& grown) {
    // The bear's range sits on an object that the controller also holds, so hunting can be
    // switched as a whole, apart from fishing.
    auto& hunter = GrownPart(s, "HunterObject", grown, Vec3(0.0f));
    AddHunterRange(bear, hunter, kBear);
    bear.hunterObject = &hunter;
    // The catcher lies one unit ahead with a radius of 2, so it covers from 1 unit behind the bear
    // to 3 units in front.
    auto& catcherObject = GrownPart(s, "FishCatcherObject", grown, Vec3(0, 0, 1));
    PartTrigger(catcherObject, kFishCatcherReach);
    catcherObject.AddComponent<FishCatcherGchild>().grownChildControllerBear = &bear;
    catcherObject.SetActive(false);  // on only while fishing
    bear.fishCatcherObject = &catcherObject;
    bear.fishPlace = &GrownPart(s, "FishPlace", grown, Vec3(0, 0.8f, 1)).transform();
    bear.waterSplashManager = &WaterSplashPool(s);
    // Its first kind is the river's fish, not the herd of the scene's first kind.
    const auto* fish = s.FindObjectOfType<FishesManager>();
    // This lookup happens as the child is built. If no fish manager is in the scene at that
    // moment, the field is left null.
    bear.firstPreysParent = fish ? &fish->gameObject() : nullptr;
}

void AddSwimming(Scene& s, GrownChildControllerCroc& croc, GameObject& grown, GameManagerCroc* gm) {
    // A small trigger of its own just above the feet, apart from the bite and the hunting range,
    // so that meeting water is not mistaken for prey.
    auto& swimSensor = GrownPart(s, "SwimSensor", grown, Vec3(0, 0.3f, 0));
    PartTrigger(swimSensor, 0.5f);
    swimSensor.AddComponent<SwimmngSensor>().gChildControllerCroc = &croc;
    croc.waterExplosionPlace = &GrownPart(s, "WaterExplosionPlace", grown, Vec3(0, 0, 1.2f));
    croc.gameManagerCroc = gm;
}

// The grown child as the cub carries it and as the roster re-creates it: its agent and body, the
// bite, the collider the herds fear, the hunting range, the mouth and the den it brings meat to.
GameObject& BuildGrownChild(Scene& s, const GrownData& d, GameObject* parent) {
    // With a parent it becomes the hidden grown form inside a cub, and without one a child of its
    // own. It is returned switched on, and both callers switch it off.
    auto& grown = s.CreateObject("GrownChild", parent);
    grown.SetLayer(kGrownChildLayer);
    grown.AddComponent<plat::Renderer>().SetSharedMaterial(std::make_shared<plat::Material>("GrownChild"));
    auto& agent = grown.AddComponent<plat::NavMeshAgent>();
    KinematicBody(grown);
    auto& bite = SphereTrigger(grown, kBiteReach);
    // The bite starts disabled, so a child that has only just appeared cannot catch what stands
    // beside it.
    bite.SetEnabled(false);
    grown.AddComponent<plat::Animator>().controller = GrownChildMachine();
    // Added after the agent, body, bite and animator, so these are already on the object when the
    // controller arrives.
    GrownChildCore& child =
        AddNamed<GrownChildCore, GrownChildController, GrownChildControllerBear, GrownChildControllerCroc>(grown,
                                                                                                           *d.animal);
    child.agent = &agent;
    child.mainSensorCollider = &bite;
    child.preyContainers = d.herds;
    child.haven = d.haven;
    child.meatHole = d.meatHole;
    child.carry.templates = d.meat;

    auto& attacker = GrownPart(s, "ChildAttacker", grown, Vec3(0, 0.5f, 0));
    // The tag lets others recognise this collider as the attacker; the rest of the child does not
    // carry it.
    attacker.SetTag("ChildAttacker");
    PartTrigger(attacker, 0.6f);
    attacker.AddComponent<GchildAttackSensor>().gChildController = &child;
    child.gChildMouth = &GrownPart(s, "Mouth", grown, Vec3(0, 0.8f, 1)).transform();

    // The casts here and below hold because AddNamed chose the controller by the same animal. The
    // bear's hunting range is made inside AddFishing, so the other branch must not run for it, or
    // it would have two.
    if (d.animal->Is(AnimalKind::Bear))
        AddFishing(s, static_cast<GrownChildControllerBear&>(child), grown);
    else
        AddHunterRange(child, GrownPart(s, "HunterRange", grown, Vec3(0.0f)), *d.animal);
    if (d.animal->Is(AnimalKind::Croc))
        AddSwimming(s, static_cast<GrownChildControllerCroc&>(child), grown, d.gameManagerCroc);
    return grown;
}

// What a cub copy is wired to outside itself.
struct CubData {
    // No default here, unlike GrownData: whoever fills this has to name the animal.
    const Animal* animal;
    std::array<DenMeatStock*, 3> catchers{};
    std::array<plat::Transform*, 3> growPlaces{};
    plat::Transform* waitPlace = nullptr;
    PlayerSecondSensorCore* sensor = nullptr;
    // The data of the grown form travels inside the cub's, since each cub builds its own grown
    // child.
    GrownData grown;
};

// A cub container: its first child carries the cub, which holds its switched-off grown form.
GameObject& BuildCub(Scene& s, const CubData& d, GameObject* parent) {
    // The controller's object must stay the first child of this root, because the egg finds the
    // cub by GetChild(0). Anything added to the root has to come after it.
    auto& root = s.CreateObject("Cub", parent);
    auto& self = s.CreateObject("ChildController", &root);
    auto& agent = self.AddComponent<plat::NavMeshAgent>();
    KinematicBody(self);
    // The wide meat trigger starts off, so a new cub does not react to the stock before it is sent
    // there.
    SphereTrigger(self, kCubReach).SetEnabled(false);
    self.AddComponent<plat::Animator>().controller = CubMachine();
    ChildControllerCore& cub =
        AddNamed<ChildControllerCore, ChildController, ChildControllerBear, ChildControllerCroc>(self, *d.animal);
    cub.agent = &agent;
    cub.remainTargetDistance = kArrival;
    // The lion cub's mission bar is the scene's, which the missions rig adds after the family.
    if (d.animal->Is(AnimalKind::Lion)) cub.taskbarManager = s.FindObjectOfType<TaskbarManagerLion>();
    auto& body = s.CreateObject("ChildBody", &self);
    // The cub's own collider starts disabled too; the controller holds it as mainCollider to turn
    // it on.
    auto& bodyCollider = body.AddComponent<plat::BoxCollider>();
    bodyCollider.SetTrigger(true);
    bodyCollider.SetEnabled(false);
    cub.childContainer = &body.transform();
    cub.mainCollider = &bodyCollider;
    // The images and the bar are children of this canvas, so hiding it hides them all. The images
    // are also off one by one, so showing the canvas does not yet show a kind of meat.
    auto& canvas = MakeOff(s, "EatingCanvas", &self);
    for (int k = 1; k <= 3; ++k) cub.meatImages.push_back(&MakeOff(s, "MeatImage" + std::to_string(k), &canvas));
    auto& bar = s.CreateObject("EatingBar", &canvas).AddComponent<plat::Image>();
    bar.type = plat::Image::Type::Filled;
    // The bar starts empty, as nothing has been eaten.
    bar.SetFillAmount(0);
    cub.eatingCanvas = &canvas;
    cub.eatingBar = &bar;
    cub.growParticle = &MakeOff(s, "GrowParticle", &self);
    // The grown form is built along with the cub and only hidden, so growing up needs no new
    // object.
    GameObject& grown = BuildGrownChild(s, d.grown, &self);
    grown.SetActive(false);
    cub.grownChild = &grown.transform();
    cub.meatCatchers = d.catchers;
    cub.growPlaces.assign(d.growPlaces.begin(), d.growPlaces.end());
    cub.waitPlaceForMeat = d.waitPlace;
    cub.playerSecondSensor = d.sensor;
    return root;
}

// The lambda captures the data by value, because the CubData in AddFamilyCore is gone by the time
// the first cub is made.
plat::Template CubTemplate(const CubData& d) {
    return plat::Template{"Cub", [d](Scene& s) -> GameObject& { return BuildCub(s, d, nullptr); }};
}

plat::Template GrownChildTemplate(const GrownData& d) {
    // Also captured by value. The copy has no parent, as it does not come out of a cub here.
    return plat::Template{"GrownChild", [d](Scene& s) -> GameObject& {
                              GameObject& grown = BuildGrownChild(s, d, nullptr);
                              grown.SetActive(false);  // the roster switches each copy on
                              return grown;
                          }};
}

// The crocodile's egg, made where it is laid; its cub waits inside, switched off.
plat::Template EggTemplate(const CubData& d, GameManagerCore& gm, const Vec3& at) {
    // The template keeps a handle and asks it for the manager each time an egg is made, not once
    // when the template is set up.
    plat::Handle<GameManagerCore> manager(&gm);
    return plat::Template{"CrocEgg", [d, manager, at](Scene& s) -> GameObject& {
                              auto& egg = s.CreateObject("CrocEgg");
                              // The egg starts one unit above the laying point; its body is not
                              // made kinematic here, so it has room to drop.
                              egg.transform().SetPosition(at + Vec3(0, 1, 0));
                              egg.SetActive(false);
                              auto& rb = egg.AddComponent<plat::Rigidbody>();
                              // Two spheres with different jobs: the solid shell of 0.4 lets the
                              // egg rest on things, and the trigger of 0.5 reaches 0.1 further, so
                              // a touch is noticed while the shell still keeps the other body out.
                              auto& shell = egg.AddComponent<plat::SphereCollider>();
                              shell.SetRadius(0.4f);
                              SphereTrigger(egg, 0.5f);
                              auto& look = egg.AddComponent<plat::Renderer>();
                              look.SetSharedMaterial(std::make_shared<plat::Material>("CrocEgg"));
                              auto& controller = egg.AddComponent<CrocEggController>();
                              controller.eggRb = &rb;
                              controller.power = 1.5f;
                              controller.breakPower = 2;
                              controller._renderer = &look;
                              controller.mainCollider = &shell;
                              controller.gameManagerCroc = manager.get();
                              auto& broken = MakeOff(s, "BrokenEgg", &egg);
                              controller.brokenEgg = &broken;
                              // Each half gets its own body and collider to fly apart with. Both
                              // colliders go into one list, while the bodies are told apart by
                              // name as top and bottom.
                              for (const char* half : {"EggTop", "EggBottom"}) {
                                  auto& part = s.CreateObject(half, &broken);
                                  auto& partRb = part.AddComponent<plat::Rigidbody>();
                                  auto& partCollider = part.AddComponent<plat::SphereCollider>();
                                  partCollider.SetRadius(0.2f);
                                  controller.partColliders.push_back(&partCollider);
                                  (std::string(half) == "EggTop" ? controller.topPartRb : controller.bottomPartRb) =
                                      &partRb;
                              }
                              controller.breakParticle = &MakeOff(s, "BreakParticle", &egg);
                              // A whole cub with its grown form waits in the egg, so hatching only
                              // has to switch it on.
                              GameObject& baby = BuildCub(s, d, &egg);
                              baby.SetActive(false);
                              controller.crocBaby = &baby;
                              // Relies on the order in BuildCub, where the controller's object is
                              // the root's first child.
                              controller.childControllerCroc =
                                  baby.transform().GetChild(0)->GetComponent<ChildControllerCore>();
                              return egg;
                          }};
}

// ---- The mate and the breeding place ----

template <class Breed>
Breed& AddBreedPlace(const Wiring& w) {
    // The zone to step into lies 4 units from the breeding spot where the models and effects are,
    // so the player does not stand in the model as it appears.
    const Vec3 at = w.BreedPlace(0, -4);
    auto& zone = MakeOffAt(w.scene, "BreedPlace", at);
    auto& box = zone.AddComponent<plat::BoxCollider>();
    box.SetTrigger(true);
    box.SetSize(kPlaceTriggerSize);
    box.SetCenter(Vec3(0, 1, 0));
    auto& place = zone.AddComponent<Breed>();
    place.placeName = "Breed";
    // The player's sensor and the power place are handed over as well: the place needs to know who
    // pays and where the power flies to.
    place.gameManager = &w.gm;
    place.playerSecondSensor = w.sensor;
    place.powerPlace = &MakeAt(w.scene, "BreedPlacePowerPlace", at + Vec3(0, 1, 0), &zone).transform();
    place.unlockParticle = &MakeOffEffect(w.scene, "BreedUnlockBurst", w.BreedPlace(0, 0), false).gameObject();
    place.zoneParticle = &MakeOffEffect(w.scene, "BreedZoneGlow", w.BreedPlace(0, 0), true).gameObject();
    // As at the meat place, the real model is hidden and the other visible until the unlock.
    place.realModel = &MakeOffModel(w.scene, "BreedRealModel", w.BreedPlace(0, 0)).gameObject();
    place.transModel = &MakeAt(w.scene, "BreedTransModel", w.BreedPlace(0, 0));
    return place;
}

// The mate is made switched off. Her agent, body, collider and animator are added before the
// controller, which is then pointed at them.
MotherController& AddMother(const Wiring& w, GameObject& breedZone) {
    const Vec3 start = w.BreedPlace(-6, 10);
    auto& mother = MakeOffAt(w.scene, "Mother", start);
    mother.AddComponent<plat::NavMeshAgent>();
    KinematicBody(mother);
    auto& body = mother.AddComponent<plat::BoxCollider>();
    body.SetTrigger(true);
    body.SetSize(Vec3(1, 1, 2));
    body.SetCenter(Vec3(0, 0.5f, 0));
    mother.AddComponent<plat::Animator>().controller = MotherMachine();
    auto& mc = mother.AddComponent<MotherController>();
    mc.agent = mother.GetComponent<plat::NavMeshAgent>();
    mc.motherContainer = &mother.transform();
    mc.mainCollider = &body;
    // Without this tolerance a walk might never count as finished, since her goal and the mesh she
    // walks on differ a little in height.
    mc.remainTargetDistance = kArrival;
    mc.animal = &w.animal;
    // With no player in the scene the mate is still built and only lacks someone to follow.
    if (w.pc) mc.playerT = &w.pc->transform();
    auto& sensorObject = w.scene.CreateObject("MotherSensor", &mother);
    // The two sensors are spheres on separate child objects, the wide one for meeting the player's
    // side and the small one for water, so that neither gets the other's contacts.
    SphereTrigger(sensorObject, 2.5f);
    auto& sensor = sensorObject.AddComponent<MotherSensor>();
    sensor.motherController = &mc;
    mc.motherSensor = &sensor;
    auto& swim = w.scene.CreateObject("MotherSwimSensor", &mother);
    SphereTrigger(swim, 0.5f);
    swim.AddComponent<MotherSwimSensor>().motherController = &mc;
    auto& ring = MakeOff(w.scene, "MotherCircle", &mother);
    // The ring object and the image on it are two handles to one thing: the first hides it and the
    // second draws it.
    mc.circleCanvas = &ring;
    mc.circle = &ring.AddComponent<plat::Image>();
    // The four points are the corners of a square 6 wide with her start in the middle. The low bit
    // of i picks the x side and the half picks z: i = 0 gives (-9, 7) and i = 3 gives (-3, 13)
    // from the breeding place.
    for (int i = 0; i < 4; ++i) {
        const float dx = i % 2 == 0 ? -3.f : 3.f;
        const float dz = i < 2 ? -3.f : 3.f;
        mc.runPoints.push_back(
            &MakeAt(w.scene, "MotherRunPoint" + std::to_string(i + 1), w.BreedPlace(-6 + dx, 10 + dz)).transform());
    }
    mc.breedPlace = &MakeAt(w.scene, "MotherSleepPlace", w.BreedPlace(0, 0)).transform();
    // Read from the marker made one line above, so this must stay after it.
    mc.sleepVector = mc.breedPlace->position();
    mc.hidePlace = &MakeAt(w.scene, "HidePlace", w.BreedPlace(-4, 4)).transform();
    mc.breedManager = &breedZone;
    // Only the bear's mate is given the roaming dangers.
    if (mc.IsBear()) mc.dangerManager = w.scene.Find("RoamingDangers");
    // A marker found by its tag and not through a pointer: a trigger 2 units wide on the spot
    // where the mate sleeps.
    auto& breed = MakeAt(w.scene, "Breed", w.BreedPlace(0, 0));
    breed.SetTag("Breed");
    BoxTrigger(breed, Vec3(2, 2, 2));
    return mc;
}

// The breeding panel: its three ways to pay, hidden until the player stands in its zone.
void AddBreedPanel(const Wiring& w, GameObject& zoneObject) {
    // No panel means no breeding offer: the zone then gets neither its trigger nor its chooser.
    GameObject* panel = w.scene.Find("BreedOffer");
    if (!panel) return;
    panel->SetActive(false);
    w.gm.breedPanel = panel;
    // A button missing from the scene is passed over, so a panel with fewer offers still works.
    auto bind = [&](const char* button, const char* method) {
        if (GameObject* b = w.scene.Find(button))
            if (auto* click = b->GetComponent<plat::Button>()) click->onClick.AddBinding(w.gm, method);
    };
    bind("BreedRewardButton", kBreedWithRewardIsClicked);
    // The crocodile's manager answers the ticket button under another method name than the other
    // two.
    bind("BreedTicketButton", w.animal.Is(AnimalKind::Croc) ? kBreedWithTicketIsClicked : kBreedWithTicket);
    MakeButton(w.scene, "BreedPowerButton", panel, &w.gm, kStartBreedingProcess);
    // The zone may just have been given a new parent, so its place is set in world terms here, 4
    // units beside the breeding spot.
    zoneObject.transform().SetPosition(w.BreedPlace(4, 0));
    BoxTrigger(zoneObject, Vec3(3, 3, 3));
    zoneObject.AddComponent<AnimalChoser>().animalChoserButton = panel;
}

// Everything the three animal scenes share; returns the mate.
template <class Breed>
MotherController& AddFamilyCore(const Wiring& w, const MeatPlace& meat, const HerdObjects& herds, Breed*& breedField) {
    // The mate is returned, and the breeding place goes out through the reference parameter, since
    // its type differs by animal and each manager keeps it in a field of its own.
    Breed& breed = AddBreedPlace<Breed>(w);
    breedField = &breed;
    MotherController& mc = AddMother(w, breed.gameObject());
    auto& familyDangers = MakeOff(w.scene, "FamilyDangers");

    // The breeding trigger belongs to the built breeding place: whoever switches it on (the shrine, the
    // guide), it counts only once that place is open, which the mate's first sleep there allows. Standing
    // in it earlier would start a breeding walk that waits for a mate who never comes.
    GameObject* panelZone = w.scene.Find("BreedSensor");
    // Either way the sensor ends up under the real model, which starts off, so the sensor wakes
    // together with it.
    if (!panelZone)
        panelZone = &w.scene.CreateObject("BreedSensor", breed.realModel);
    else if (breed.realModel)
        panelZone->transform().SetParent(breed.realModel);
    AddBreedPanel(w, *panelZone);

    // Needs the mate to be built already, because AddMother makes the hiding place. The particle
    // below is put on the same spot.
    const Vec3 hide = mc.hidePlace->position();
    w.gm.childBirthT = &MakeAt(w.scene, "ChildBirthPoint", w.BreedPlace(-3, 4)).transform();
    w.gm.afterBirthT = &MakeAt(w.scene, "AfterBirthPoint", w.BreedPlace(4, 6)).transform();
    w.gm.waitForMeatPlace = &MakeAt(w.scene, "WaitForMeatPlace", w.MeatPlace(0, 5)).transform();
    w.gm.motherController = &mc;
    w.gm.playerController = w.pc;
    // The player and the mate now know each other: she was given the player's transform, and here
    // the player gets her controller and hiding place.
    if (w.pc) {
        w.pc->hidePlace = mc.hidePlace;
        w.pc->motherController = &mc;
        w.pc->makingLoveParticle = &MakeOffAt(w.scene, "MakingLoveParticle", hide);
    }
    if (w.cam) {
        w.cam->mother = &mc.transform();
        w.cam->familyDangers = &familyDangers.transform();
    }

    // Filled by position, so the values must follow the field order of GrownData. The empty braces
    // are the meat templates, which are set just below if there is a sensor.
    GrownData grown{&w.animal,
                    herds,
                    w.sensor ? w.sensor->haven : nullptr,
                    w.sensor ? w.sensor->meatHole : nullptr,
                    {},
                    &w.gm,
                    w.gameManagerCroc};
    // Must come before the cub's data is made: CubData takes a copy of grown, and a later change
    // would reach the grown children but not the cubs.
    if (w.sensor) grown.meat = w.sensor->meatTemplates;
    // A name that the layer already has is kept. The collision rule below is set in any case, as
    // the fish catcher depends on it.
    if (w.scene.LayerName(kGrownChildLayer).empty()) w.scene.SetLayerName(kGrownChildLayer, "GrownChild");
    w.scene.SetLayersCollide(kGrownChildLayer, kGrownChildLayer, false);
    CubData cub{&w.animal, meat.catchers, meat.growPlaces, w.gm.waitForMeatPlace, w.sensor, grown};
    w.gm.grownChild = GrownChildTemplate(grown);
    // The crocodile's cubs hatch from the egg, and its saved cubs come back from the cub template.
    w.gm.child = CubTemplate(cub);
    // The laying point is one unit beside the birth point, so an egg and a cub do not appear in
    // the same spot.
    if (w.animal.Is(AnimalKind::Croc)) w.gm.crocEgg = EggTemplate(cub, w.gm, w.BreedPlace(-2, 4));
    return mc;
}

// Only the hidden objects are made here; AddExtras later gives them their buttons, outlines and
// timers.
void AddCards(Scene& scene, GameManagerCroc& gm) {
    GameObject* hud = scene.Find("HUD");
    auto& cards = scene.CreateObject("SpecialCards", hud);
    for (int i = 0; i < kSpecialCards; ++i)
        gm.specialCards.push_back(&MakeOff(scene, "SpecialCard" + std::to_string(i), &cards));
}

}  // namespace

// The second and third zones are dereferenced here, so the unlock places must have been built and
// have set them on the manager. Only the first zone is made on the spot. The other two overloads
// have the same condition.
void AddFamily(Scene& scene, GameManager& gm, const HerdObjects& herds) {
    const Wiring w(scene, gm);
    const MeatPlace meat =
        AddMeatPlace<ZebraGrowMeatManager, OstrichGrowMeatManager, BuffaloGrowMeatManager, ZebraMeatCatcher,
                     OstrichMeatCatcher, BuffaloMeatCatcher>(w, scene.CreateObject("ZebraGrowManager"),
                                                             *gm.ostrichGrowManager, *gm.buffaloGrowManager,
                                                             kLionChild.meatTags);
    // Filled by AddFamilyCore through the reference, then stored in the lion manager's own field.
    BreedManager* place = nullptr;
    AddFamilyCore<BreedManager>(w, meat, herds, place);
    gm.breedManager = place;
}

void AddFamily(Scene& scene, GameManagerBear& gm, const HerdObjects& herds) {
    const Wiring w(scene, gm);
    const MeatPlace meat =
        AddMeatPlace<MeatType1ManagerBear, MeatType2ManagerBear, MeatType3ManagerBear, MeatType1CatcherBear,
                     MeatType2CatcherBear, MeatType3CatcherBear>(w, scene.CreateObject("MeatType1GrowManager"),
                                                                 *gm.secondPreyGrowManager, *gm.thirdPreyGrowManager,
                                                                 kBearChild.meatTags);
    BreedManagerBear* place = nullptr;
    MotherController& mc = AddFamilyCore<BreedManagerBear>(w, meat, herds, place);
    gm.breedManagerBear = place;
    // Comes after AddFamilyCore, which makes both the mate and the FamilyDangers object that this
    // sensor is given.
    if (auto* sensor = scene.FindObjectOfType<PlayerSecondSensorBear>()) {
        sensor->mother = &mc.gameObject();
        sensor->familyDangers = scene.Find("FamilyDangers");
    }
}

void AddFamily(Scene& scene, GameManagerCroc& gm, const HerdObjects& herds) {
    // The cards come before the early return, so the sub-scene has them too, while the den, the
    // mate and the cubs exist only in the main scene.
    AddCards(scene, gm);
    if (gm.notInMainScene) return;
    // The same manager is passed twice: once as the shared core, and once in its own type for the
    // grown crocodiles.
    const Wiring w(scene, gm, &gm);
    const MeatPlace meat =
        AddMeatPlace<ZebraGrowMeatManagerCroc, OstrichGrowMeatManagerCroc, BuffaloGrowMeatManagerCroc,
                     ZebraMeatCatcherCroc, OstrichMeatCatcherCroc, BuffaloMeatCatcherCroc>(
            w, scene.CreateObject("ZebraGrowManager"), *gm.ostrichGrowManager, *gm.buffaloGrowManager,
            kCrocChild.meatTags);
    BreedManagerCroc* place = nullptr;
    AddFamilyCore<BreedManagerCroc>(w, meat, herds, place);
    gm.breedManagerCroc = place;

    GameObject* hud = scene.Find("HUD");
    // Trophy i is later sent to card i, so this list and the card list must keep the same order.
    auto& trophies = scene.CreateObject("Achivements", hud);
    for (int i = 0; i < kTrophies; ++i)
        gm.achivements.push_back(&MakeOff(scene, "Achivement" + std::to_string(i), &trophies));
    auto& splashes = scene.CreateObject("WaterExplosions");
    for (int i = 0; i < kWaterSplashes; ++i) {
        auto& splash = scene.CreateObject("WaterExplosion" + std::to_string(i), &splashes);
        splash.transform().SetPosition(Vec3(0, 0.2f, 0));
        auto& effect = splash.AddComponent<plat::ParticleSystem>();
        // The ten splashes are active objects, so without this they would all go off as the scene
        // starts.
        effect.playOnAwake = false;
        gm.waterExplosions.push_back(&effect);
    }
}

}  // namespace scenes
