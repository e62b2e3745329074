/*
 * Builds the prey herds of an animal scene. PlaceHerds picks three spots on the ground, fills a
 * HerdSpec for each and passes it to MakeHerd, which creates the herd's manager, its ring of
 * points and its animals. MakePreyAnimal assembles each animal and ties its alarm sensor and
 * ragdoll to that manager, and the manager also gets the same builder as a template. The player
 * controller and the ground are looked up at the time of the call, so they must be in the scene
 * first; without them the player pointer is null and fallback positions are used.
 */
#include "scenes/herds.h"
#include "scenes/scene_common.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "family/herd_managers.h"
#include "family/hunting_sensors.h"
#include "family/prey_controller.h"
#include "family/prey_sensor.h"
#include "family/ragdoll_maker.h"
#include "platform/animator.h"
#include "platform/effects.h"
#include "platform/ground.h"
#include "platform/physics.h"
#include "player/player_controller_core.h"

namespace scenes {

namespace {

using plat::Vec3;

// Grazing, walking and running, chosen by the two bools the prey sets.
std::shared_ptr<const plat::AnimatorController> PreyMachine() {
    using C = plat::AnimatorController;
    // Built on the first call and then shared by the animals of every herd, so nothing may be
    // tuned here for a single animal.
    static const auto machine = [] {
        auto c = std::make_shared<C>();
        c->name = "Prey";
        c->Bool("IsWalking").Bool("IsRunning");
        c->State("Eating", 2.0f, true).State("Walking", 1.0f, true).State("Running", 0.6f, true);
        c->initialState = "Eating";
        // The three conditions exclude each other, with running ahead of walking: if both bools
        // are set only Running matches, and if neither is set only Eating does.
        c->On("", "Running", {C::If("IsRunning")});
        c->On("", "Walking", {C::If("IsWalking"), C::IfNot("IsRunning")});
        c->On("", "Eating", {C::IfNot("IsWalking"), C::IfNot("IsRunning")});
        // A bool stays true for as long as the animal keeps moving, so without this the matching
        // transition could fire again and restart its own clip.
        for (auto& t : c->transitions) t.canTransitionToSelf = false;
        return c;
    }();
    return machine;
}

// One pair of materials serves a whole herd. The renderer starts with the normal one, and each
// PreySensor receives both.
struct HerdLooks {
    std::shared_ptr<plat::Material> normal;
    std::shared_ptr<plat::Material> shine;
};

// Puts the child on the prey layer; a part that needs another layer must set it afterwards, as the
// alarm trigger does.
plat::GameObject& MakeChild(plat::Scene& scene, const std::string& name, plat::GameObject& parent,
                            const Vec3& localPosition) {
    auto& o = scene.CreateObject(name, &parent);
    o.transform().SetLocalPosition(localPosition);
    o.SetLayer(kPreyLayer);
    return o;
}

// The casts are unchecked, so the herd must be the manager that AddManager made for this same
// type. Only the zebra and Preys sensors are given the trigger collider.
void AddHuntingSensor(plat::GameObject& o, HerdType type, HerdManager& herd, plat::Collider& trigger) {
    switch (type) {
        case HerdType::Zebras: {
            auto& s = o.AddComponent<HuntingSensorZebra>();
            s.zebrasManager = static_cast<ZebrasManager*>(&herd);
            s.thisCollider = &trigger;
            break;
        }
        case HerdType::Ostriches:
            o.AddComponent<HuntingSensorOstrich>().ostrichesManager = static_cast<OstrichesManager*>(&herd);
            break;
        case HerdType::Buffalos:
            o.AddComponent<HuntingSensorBuffalo>().buffalosManager = static_cast<BuffalosManager*>(&herd);
            break;
        case HerdType::Deers:
            o.AddComponent<HuntingSensorDeer>().deersManager = static_cast<DeersManager*>(&herd);
            break;
        case HerdType::Preys: {
            auto& s = o.AddComponent<HuntingPreySensor>();
            s.preysManager = static_cast<PreysManager*>(&herd);
            s.thisCollider = &trigger;
            break;
        }
    }
}

// Sets the flag and the manager pointer that match the type. Preys has no flag of its own: all
// four stay false and only preysManager is set. The casts need the same match of type and manager
// as in AddHuntingSensor.
void TellRagdollItsHerd(RagdollMaker& ragdoll, HerdType type, HerdManager& herd) {
    ragdoll.itsZebra = type == HerdType::Zebras;
    ragdoll.itsDeer = type == HerdType::Deers;
    ragdoll.itsOstrich = type == HerdType::Ostriches;
    ragdoll.itsBuffalo = type == HerdType::Buffalos;
    switch (type) {
        case HerdType::Zebras: ragdoll.zebrasManager = static_cast<ZebrasManager*>(&herd); break;
        case HerdType::Ostriches: ragdoll.ostrichesManager = static_cast<OstrichesManager*>(&herd); break;
        case HerdType::Buffalos: ragdoll.buffalosManager = static_cast<BuffalosManager*>(&herd); break;
        case HerdType::Deers: ragdoll.deersManager = static_cast<DeersManager*>(&herd); break;
        case HerdType::Preys: ragdoll.preysManager = static_cast<PreysManager*>(&herd); break;
    }
}

// One animal: the root with its animator, mover and body collider; the alarm trigger; the model; the
// ragdoll (one pelvis body, the spine's collider on it) with the hit box riding on the pelvis.
plat::GameObject& MakePreyAnimal(plat::Scene& scene, const HerdSpec& plan, HerdManager& herd,
                                 const std::vector<plat::Transform*>& loop, const HerdLooks& looks,
                                 plat::GameObject* parent) {
    auto& root = scene.CreateObject(plan.animal, parent);
    root.SetTag("Prey");
    root.SetLayer(kPreyLayer);
    auto& animator = root.AddComponent<plat::Animator>();
    animator.controller = PreyMachine();
    auto& prey = root.AddComponent<PreyController>();
    prey.targetPoints = loop;
    prey.YOffset = plan.yOffset;
    auto& body = root.AddComponent<plat::CapsuleCollider>();
    body.SetCenter(Vec3(0, 0.8f, 0));
    body.SetRadius(0.45f);
    body.SetHeight(1.8f);
    body.SetDirection(2);

    auto& hunterSensor = MakeChild(scene, "HunterSensor", root, Vec3(0, 0.8f, 0));
    // Replaces the prey layer given by MakeChild. MakeHerd switches off contacts between this
    // layer and the prey layer, so the wide alarm sphere does not react to its own animal or to
    // the rest of the herd.
    hunterSensor.SetLayer(kPreyAlarmLayer);
    auto& alarm = hunterSensor.AddComponent<plat::SphereCollider>();
    alarm.SetTrigger(true);
    alarm.SetRadius(plan.hunterSensorRadius);
    AddKinematicBody(hunterSensor);
    AddHuntingSensor(hunterSensor, plan.type, herd, alarm);
    prey.hunterSensor = &hunterSensor;

    auto& model = MakeChild(scene, "Model", root, Vec3(0.0f));
    auto& renderer = model.AddComponent<plat::Renderer>();
    renderer.SetSharedMaterial(looks.normal);

    auto& armature = MakeChild(scene, "Armature", root, Vec3(0.0f));
    auto& ragdoll = armature.AddComponent<RagdollMaker>();
    auto& pelvis = MakeChild(scene, "Pelvis", armature, Vec3(0, 0.8f, 0));
    auto& pelvisBody = pelvis.AddComponent<plat::Rigidbody>();
    pelvisBody.SetMass(40);
    pelvis.AddComponent<plat::BoxCollider>().SetSize(Vec3(0.6f, 0.6f, 1.0f));
    auto& spine = MakeChild(scene, "Spine", pelvis, Vec3(0, 0.15f, 0.6f));
    spine.AddComponent<plat::BoxCollider>().SetSize(Vec3(0.5f, 0.5f, 0.6f));

    auto& hitBox = MakeChild(scene, "HitBox", pelvis, Vec3(0, 0, 0.2f));
    hitBox.SetTag("PreySensor");
    auto& hitCollider = hitBox.AddComponent<plat::BoxCollider>();
    hitCollider.SetTrigger(true);
    hitCollider.SetSize(Vec3(1.0f, 1.4f, 2.0f));
    auto& hitBody = AddKinematicBody(hitBox);
    auto& sensor = hitBox.AddComponent<PreySensor>();

    ragdoll.animator = &animator;
    ragdoll.sensorCollider = &hitCollider;
    ragdoll.sensorRigidbody = &hitBody;
    ragdoll.pelvisRb = &pelvisBody;
    ragdoll.attackerPower = 240;
    ragdoll._maxAngulaVelocity = 12;
    ragdoll.torquePower = 400;
    ragdoll.stopTorqueTime = 1.5f;
    TellRagdollItsHerd(ragdoll, plan.type, herd);

    sensor.preyController = &prey;
    sensor.ragdollMaker = &ragdoll;
    sensor.corpseTag = plan.corpseTag;
    sensor.meatPower = plan.meatPower;
    sensor.forceAmount = 60;
    sensor.firstScale = 1;
    // Takes the pelvis and not the Spine child: the pelvis carries the rigid body, and both the
    // spine box and the hit box hang from it.
    sensor.spine = &pelvis.transform();
    sensor.modelRederer = &renderer;
    sensor.shineMaterial = looks.shine;
    sensor.normalMaterial = looks.normal;
    // Kept as a pointer, so the Animal passed to PlaceHerds must outlive the animals, including
    // those made later from the template.
    sensor.animal = plan.scene;
    return root;
}

// Only the deer manager takes the herd size limits from the plan. Preys leaves the switch and gets
// its manager from the last line.
HerdManager& AddManager(plat::GameObject& o, const HerdSpec& plan) {
    switch (plan.type) {
        case HerdType::Zebras: return o.AddComponent<ZebrasManager>();
        case HerdType::Ostriches: return o.AddComponent<OstrichesManager>();
        case HerdType::Buffalos: return o.AddComponent<BuffalosManager>();
        case HerdType::Deers: {
            auto& deers = o.AddComponent<DeersManager>();
            deers.maxNumberOfPreys = plan.maxNumberOfPreys;
            deers.minNumberOfPreys = plan.minNumberOfPreys;
            return deers;
        }
        case HerdType::Preys: break;
    }
    return o.AddComponent<PreysManager>();
}

// These names are also lookup keys: the guides find the herd roots by "Zebras" and "Deers", so a
// change here must be made there too.
const char* HerdName(HerdType type) {
    switch (type) {
        case HerdType::Zebras: return "Zebras";
        case HerdType::Ostriches: return "Ostriches";
        case HerdType::Buffalos: return "Buffalos";
        case HerdType::Deers: return "Deers";
        case HerdType::Preys: break;
    }
    return "Preys";
}

// The height of the scene's ground at a point (0 where there is none).
float GroundHeight(const plat::Ground* ground, float x, float z) {
    // Both a missing ground and a height that is not finite give 0, which keeps bad values out of
    // the transforms.
    if (!ground) return 0;
    const float h = ground->HeightAt(x, z);
    return std::isfinite(h) ? h : 0.0f;
}

// The incoming height is dropped, even without a ground, where it becomes 0.
Vec3 OnGround(const plat::Ground* ground, Vec3 p) {
    p.y = GroundHeight(ground, p.x, p.z);
    return p;
}

}  // namespace

// Spaces n points evenly around the centre, starting on its +z side and keeping its height; every
// third one is a grazing point. With n = 6 the step is 60 degrees and the names run Point0,
// Point1, eatPoint2, Point3, Point4, eatPoint5. An n of 0 gives an empty loop.
std::vector<Waypoint> RingLoop(const plat::Vec3& centre, float radius, int n) {
    std::vector<Waypoint> loop;
    for (int i = 0; i < n; ++i) {
        const float a = 2.0f * plat::kPi * static_cast<float>(i) / static_cast<float>(n);
        const bool grazing = i % 3 == 2;
        loop.push_back({(grazing ? "eatPoint" : "Point") + std::to_string(i),
                        centre + Vec3(std::sin(a) * radius, 0, std::cos(a) * radius)});
    }
    return loop;
}

HerdManager& MakeHerd(plat::Scene& scene, const HerdSpec& plan, plat::Transform* player, plat::GameObject* parent) {
    // Runs again for each herd, so a layer that already has a name keeps it.
    if (scene.LayerName(kPreyLayer).empty()) scene.SetLayerName(kPreyLayer, "Prey");
    if (scene.LayerName(kPreyAlarmLayer).empty()) scene.SetLayerName(kPreyAlarmLayer, "PreyAlarm");
    // An animal's capsule overlaps its own pelvis and spine boxes on this layer; with contacts on,
    // they would push against each other.
    scene.SetLayersCollide(kPreyLayer, kPreyLayer, false);
    scene.SetLayersCollide(kPreyAlarmLayer, kPreyAlarmLayer, false);
    scene.SetLayersCollide(kPreyAlarmLayer, kPreyLayer, false);
    if (scene.LayerName(RagdollMaker::kSettledCorpseLayer).empty())
        scene.SetLayerName(RagdollMaker::kSettledCorpseLayer, "Corpse");

    auto& herdObject = scene.CreateObject(HerdName(plan.type), parent);
    herdObject.transform().SetPosition(plan.centre);
    // Must come before the animals, whose sensors and ragdolls store a pointer to it.
    HerdManager& herd = AddManager(herdObject, plan);
    herd.playerT = player;

    // The points sit beside the herd object and not under it, because the guides take the herd's
    // first child as their prey target.
    auto& points = scene.CreateObject(std::string(HerdName(plan.type)) + "Points", parent);
    std::vector<plat::Transform*> loop;
    for (const auto& w : plan.loop) {
        auto& p = scene.CreateObject(w.name, &points);
        p.transform().SetPosition(w.position);
        loop.push_back(&p.transform());
    }

    // Where the scene has a ground, the animals start on it; otherwise at the height they were given.
    const plat::Ground* ground = scene.FindObjectOfType<plat::Ground>();
    const HerdLooks looks{std::make_shared<plat::Material>(plan.animal),
                          std::make_shared<plat::Material>(plan.animal + "Shine")};
    // The plan, loop and looks are captured by value because the caller's plan may be gone when
    // the template runs; PlaceHerds passes a local one. The manager is captured by reference and
    // owns the template. Animals built this way have no parent and are neither placed nor added to
    // members here.
    herd.preyTemplate = plat::Template{plan.animal, [plan, &herd, loop, looks](plat::Scene& s) -> plat::GameObject& {
                                           return MakePreyAnimal(s, plan, herd, loop, looks, nullptr);
                                       }};
    for (int i = 0; i < plan.animals; ++i) {
        auto& animal = MakePreyAnimal(scene, plan, herd, loop, looks, &herdObject);
        // The first animal stands at the centre and the others on a circle of radius spread. With
        // five animals, those four are at 72, 144, 216 and 288 degrees.
        const float a = 2.0f * plat::kPi * static_cast<float>(i) / static_cast<float>(std::max(plan.animals, 1));
        const float r = i == 0 ? 0.0f : plan.spread;
        Vec3 at = plan.centre + Vec3(std::sin(a) * r, 0, std::cos(a) * r);
        // The offset is added only on a ground; without one the animal keeps the height of the
        // plan's centre.
        if (ground) at.y = GroundHeight(ground, at.x, at.z) + plan.yOffset;
        animal.transform().SetPosition(at);
        herd.members.emplace_back(animal.GetComponent<PreyController>());
    }
    return herd;
}

// Returns the herd objects in the order of animal.herds. The first herd gets no parent, the second
// and third go under the areas passed in.
HerdObjects PlaceHerds(plat::Scene& scene, const Animal& animal, plat::GameObject* secondHerdArea,
                       plat::GameObject* thirdHerdArea) {
    const auto* controller = scene.FindObjectOfType<PlayerControllerCore>();
    plat::Transform* player = controller ? &controller->transform() : nullptr;

    // The herds roam three corners of the ground, away from its middle where the player starts.
    const plat::Ground* ground = scene.FindObjectOfType<plat::Ground>();
    // Fallback without a ground: a square of 120 by 120 around the world's origin, given by its
    // lowest corner.
    Vec3 origin(-60, 0, -60);
    plat::Vec2 size(120, 120);
    if (ground) {
        origin = ground->settings().origin;
        size = ground->settings().size;
    }
    // Fractions of the ground's size, measured from its origin corner. On the fallback square the
    // first spot is x = -60 + 0.2 * 120 = -36 and z = -60 + 0.78 * 120 = 33.6.
    const plat::Vec2 spots[3] = {{0.2f, 0.78f}, {0.8f, 0.75f}, {0.55f, 0.18f}};
    // A tenth of the shorter side, capped at 14: a side of 120 gives 12, a side of 200 gives 14.
    const float radius = std::min(14.0f, std::min(size.x, size.y) * 0.1f);
    plat::GameObject* areas[3] = {nullptr, secondHerdArea, thirdHerdArea};
    HerdObjects herds{};
    for (int i = 0; i < 3; ++i) {
        const Vec3 centre = OnGround(ground, origin + Vec3(size.x * spots[i].x, 0, size.y * spots[i].y));
        // Made afresh for each herd; fields not set below, such as the spread and the alarm
        // radius, keep the defaults of HerdSpec.
        HerdSpec plan;
        const SceneHerd& kind = animal.herds[static_cast<size_t>(i)];
        plan.type = kind.type;
        plan.scene = &animal;
        plan.animal = kind.animal;
        plan.corpseTag = kind.corpseTag;
        plan.meatPower = kind.meatPower;
        plan.centre = centre;
        plan.loop = RingLoop(centre, radius, 6);
        // RingLoop gives each point the centre's height, so on uneven ground each must be set to
        // the height at its own place.
        for (auto& w : plan.loop) w.position = OnGround(ground, w.position);
        plan.animals = 5;
        herds[static_cast<size_t>(i)] = &MakeHerd(scene, plan, player, areas[i]).gameObject();
    }
    return herds;
}

}  // namespace scenes
