/*
 * Builds the objects, sensors and HUD elements through which the player animal hunts and fights,
 * and wires them to its controller, its body sensor and the game manager. Both entry points find
 * the player, call MakeBody first and ArmBody last, and pass the Body result between them; the
 * hunting one adds the meat templates, filling circle, wallet HUD and den in between. The order
 * matters because later steps copy pointers that earlier ones stored. The kind in pc.animal
 * selects sensor classes, animations and extras, and the static downcasts rely on the controller's
 * class matching that kind.
 */
#include "scenes/hunt_rig.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "dangers/hunterman.h"
#include "family/fishing.h"
#include "platform/animator.h"
#include "platform/effects.h"
#include "platform/ground.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "player/cam_cam.h"
#include "player/player_controller.h"
#include "player/player_controller_bear.h"
#include "player/player_controller_croc.h"
#include "player/meat_offer_names.h"
#include "player/player_first_sensor.h"
#include "player/player_second_sensor.h"
#include "player/player_second_sensor_bear.h"
#include "player/player_second_sensor_croc.h"
#include "player/swim_and_water_sensors.h"
#include "scenes/fighters_rig.h"
#include "scenes/scene_common.h"

namespace scenes {

namespace {

using plat::Vec3;

// With playOnAwake off, building the scene shows no effect; whoever holds the returned reference
// has to start the burst, which then lasts half a second.
plat::ParticleSystem& MakeBurst(plat::Scene& scene, const std::string& name, plat::GameObject* parent) {
    auto& burst = scene.CreateObject(name, parent).AddComponent<plat::ParticleSystem>();
    burst.playOnAwake = false;
    burst.duration = 0.5f;
    return burst;
}

// The player's animations: the swing, the two danger blows (their event deals the blow well inside
// its 0.5 s), the fight loop (one blow per loop), the eating pose and, by animal, the fish strike,
// the jeep bite and the prop break.
std::shared_ptr<const plat::AnimatorController> CombatMachine(const plat::AnimatorController& base,
                                                              const Animal& animal) {
    using C = plat::AnimatorController;
    // Works on a copy, because the base controller is const and shared; its movement states and
    // parameters stay in place beside the combat ones added below.
    auto c = std::make_shared<C>(base);
    // The state that blows and held poses return to: the base's initial state or, where that name
    // is empty, its first state. A base with neither leaves an empty name here.
    const std::string rest = base.initialState.empty() && !base.states.empty() ? base.states.front().name
                                                                               : base.initialState;
    // Adds a one-shot state: the trigger enters it from any state (the empty source name) and its
    // end leads back to rest, so no flag has to be cleared afterwards.
    auto triggered = [&](const char* trigger, const char* state, float length, std::vector<plat::AnimEvent> events) {
        c->Trigger(trigger).State(state, length, false, std::move(events));
        c->On("", state, {C::If(trigger)}).AtEnd(state, rest);
    };
    // Adds a looping state that lasts as long as a bool is true: raising the flag enters it from
    // any state, clearing it returns to rest. The base may already declare the flag, so the
    // parameter list is searched first and the flag is added only if it is not there, which avoids
    // a duplicate parameter.
    auto held = [&](const char* flag, const char* state, float length, std::vector<plat::AnimEvent> events) {
        bool known = false;
        for (const plat::AnimParameter& p : c->parameters) known = known || p.name == flag;
        if (!known) c->Bool(flag);
        c->State(state, length, true, std::move(events));
        c->On("", state, {C::If(flag)});
        // The flag is still true while the state plays, so a transition from any state would match
        // again and could restart the loop before its event is reached.
        c->transitions.back().canTransitionToSelf = false;
        c->On(state, rest, {C::IfNot(flag)});
    };
    // The swing has an empty event list, while the blows below name the method their event calls.
    // These are plain strings, so renaming such a method on the receiving component needs the same
    // change here.
    triggered("Attack", "Attack", 0.8f, {});
    triggered("AttackDanger", "AttackDanger", 0.5f, {{0.5f, "HitDangerTarget", {}}});
    triggered("Hit", "Hit", 0.5f, {{0.5f, "HitDangerTarget", {}}});
    held("isFighting", "Fight", 0.6f, {{0.5f, "HitEnemy", {}}});
    held("IsEating", "Eat", 1.0f, {});
    if (animal.Is(AnimalKind::Bear)) triggered("AttackFish", "AttackFish", 0.6f, {{0.5f, "GrabFish", {}}});
    if (animal.Is(AnimalKind::Croc)) {
        triggered("Bite", "Bite", 0.5f, {{0.5f, "BiteSafari", {}}});
        // One state carries two events in a fixed order: the prop breaks at 0.4 and the second
        // collider's call follows at 0.9, still before the state ends at 1.0 and returns to rest.
        triggered("break", "Break", 1.0f, {{0.4f, "BreakProp", {}}, {0.9f, "EnableSecondCollider", {}}});
    }
    return c;
}

// Returns the animal's sensor as its core type, so callers fill the shared fields without knowing
// the class. Each class keeps a controller pointer of its own type, hence the unchecked cast: a
// controller of another class than the kind promises would be undefined behaviour. The bear and
// crocodile sensors also receive camCam, which is null when the main camera has no such component.
PlayerSecondSensorCore& AddBodySensor(plat::GameObject& body, const Animal& animal, PlayerControllerCore& pc,
                                      CamCam* camCam) {
    switch (animal.kind) {
        case AnimalKind::Bear: {
            auto& s = body.AddComponent<PlayerSecondSensorBear>();
            s.playerControllerBear = static_cast<PlayerControllerBear*>(&pc);
            s.camCam = camCam;
            return s;
        }
        case AnimalKind::Croc: {
            auto& s = body.AddComponent<PlayerSecondSensorCroc>();
            s.playerControllerCroc = static_cast<PlayerControllerCroc*>(&pc);
            s.camCam = camCam;
            return s;
        }
        // The lion leaves the switch and gets its sensor after it, so every path ends in a
        // returned reference.
        case AnimalKind::Lion: break;
    }
    auto& s = body.AddComponent<PlayerSecondSensor>();
    s.playerController = static_cast<PlayerController*>(&pc);
    return s;
}

// Chooses the range sensor by kind and gives it the controller under that class's own field name.
// The casts rest on the same match of kind and controller class as in AddBodySensor.
void AddAttackRange(plat::GameObject& range, const Animal& animal, PlayerControllerCore& pc) {
    switch (animal.kind) {
        case AnimalKind::Lion:
            range.AddComponent<PlayerFirstSensor>().attackerController = static_cast<PlayerController*>(&pc);
            break;
        case AnimalKind::Bear:
            range.AddComponent<PlayerFirstSensorBear>().playerControllerBear = static_cast<PlayerControllerBear*>(&pc);
            break;
        case AnimalKind::Croc:
            range.AddComponent<PlayerFirstSensorCroc>().playerControllerCroc = static_cast<PlayerControllerCroc*>(&pc);
            break;
    }
}

// The HUD groups in which the kinds' counters live (shown by the map extensions), the HUD itself
// where the scene has none.
std::array<plat::GameObject*, 3> CounterGroups(plat::GameObject& hud, const HuntNames& names) {
    // Each slot starts as the HUD, so a null group name, or one that FindChild does not find,
    // leaves that kind's counter on the HUD and no entry is ever null.
    std::array<plat::GameObject*, 3> groups{&hud, &hud, &hud};
    for (size_t k = 0; k < groups.size(); ++k)
        if (plat::GameObject* group = names.counterGroups[k] ? hud.FindChild(names.counterGroups[k]) : nullptr)
            groups[k] = group;
    return groups;
}

// The icons that every power collection sends flying to the power counter.
void MakePowerIcons(plat::Scene& scene, plat::GameObject& hud, GameManagerCore& gm, PlayerSecondSensorCore& sensor) {
    // Both entry points call this, because power is collected even where no meat is carried. The
    // icons start switched off as a pool of ten, and their target is set only if the game manager
    // already has its power counter, so that text has to be made earlier.
    auto& icons = scene.CreateObject("PowerIcons", &hud);
    for (int i = 0; i < 10; ++i)
        sensor.powerIcons.push_back(&MakeOff(scene, "PowerIcon" + std::to_string(i), &icons).transform());
    if (gm.powerAmountText) sensor.powerIconUI = &gm.powerAmountText->transform();
}

// The wallet's counters, offers, level labels, gift slots, icons and messages.
void MakeWalletHud(plat::Scene& scene, plat::GameObject& hud, GameManagerCore& gm, PlayerSecondSensorCore& sensor,
                   const HuntNames& names) {
    const auto groups = CounterGroups(hud, names);
    // The index k ties one meat kind together across the arrays: for k = 1 the counter, panel,
    // reward method and ticket method all come from entry 1. The reward methods come from the
    // animal's table, while the ticket methods are the same for all animals.
    for (int k = 0; k < 3; ++k) {
        const std::string kind = names.kinds[k];
        sensor.meatCountTexts[k] = &MakeText(scene, "MeatCountText" + kind, groups[k], "0");

        auto& offer = MakeOff(scene, "MultipleMeatCon" + kind, &hud);
        sensor.multipleMeatCons[k] = &offer;
        gm.allRewardButtons.push_back(
            &MakeButton(scene, "MultipleMeatRewardButton" + kind, &offer, &sensor, names.offerMethods[k]).gameObject());
        // The ticket button starts hidden while the reward button beside it is on, so a freshly
        // opened offer shows the reward way first. Each offer adds one entry to both button lists,
        // and the count text is a child of the ticket button, so it hides with it.
        auto& ticket =
            MakeButton(scene, "MultipleMeatTicketButton" + kind, &offer, &sensor, kAddMultipleMeatWithTicket[k])
                .gameObject();
        ticket.SetActive(false);
        gm.allTicketButtons.push_back(&ticket);
        gm.ticketCountTexts.push_back(&MakeText(scene, "MultipleMeatTicketCount" + kind, &ticket, "x0"));
    }

    auto& levels = scene.CreateObject("UpgradeLevels", &hud);
    sensor.capacityLevelText = &MakeText(scene, "CapacityLevelText", &levels, "Lvl. 1");
    sensor.strengthLevelText = &MakeText(scene, "StrengthLevelText", &levels, "Lvl. 1");

    const char* slots[2] = {"A", "B"};
    // Each gift slot takes its button, its claim method and its amount text from the same i, so
    // slot A is index 0 and slot B index 1. The amount is a child of the button and appears with
    // it.
    for (int i = 0; i < 2; ++i) {
        auto& claim =
            MakeButton(scene, std::string("ClaimMeat") + slots[i] + "Button", &hud, &sensor, kClaimAddingMeat[i])
                .gameObject();
        claim.SetActive(false);
        sensor.claimMeatButtons[i] = &claim;
        sensor.addingMeatTexts[i] = &MakeText(scene, std::string("AddingMeat") + slots[i] + "Text", &claim, "+0");
    }

    MakePowerIcons(scene, hud, gm, sensor);
    sensor.notEnoughMeatPanel = &MakeOff(scene, "NotEnoughMeatPanel", &hud);
    // Made without the HUD as parent and under a name that matters: the missions rig later looks
    // up "InterTimer" to put its countdown component on this same object.
    sensor.interTimer = &MakeOff(scene, "InterTimer");
}

// The den: its anchor and the hole that takes the meat, on the ground beside the player's start.
void MakeDen(plat::Scene& scene, PlayerSecondSensorCore& sensor, const Vec3& start) {
    // A start at (0, 0, 0) puts the den at x = 6, z = -6. Its height is then read from the ground
    // at that spot, which can lie higher or lower than the ground under the player.
    Vec3 at = start + Vec3(kDenOffsetX, 0, kDenOffsetZ);
    if (const auto* ground = scene.FindObjectOfType<plat::Ground>()) {
        const float h = ground->HeightAt(at.x, at.z);
        // A height that is not finite is ignored and the den keeps the start's height; storing it
        // would give the den and its children an unusable position.
        if (std::isfinite(h)) at.y = h;
    }
    auto& den = scene.CreateObject("Den");
    den.transform().SetPosition(at);
    auto& haven = scene.CreateObject("Haven", &den);
    sensor.haven = &haven.transform();
    auto& hole = scene.CreateObject("MeatHole", &den);
    hole.SetTag("Hole");
    // Half a unit above the den with a box 2 high, the trigger spans from 0.5 below the den's
    // origin to 1.5 above it, so it still meets an animal on slightly uneven ground.
    hole.transform().SetLocalPosition(Vec3(0, 0.5f, 0));
    auto& box = hole.AddComponent<plat::BoxCollider>();
    box.SetTrigger(true);
    box.SetSize(Vec3(3, 2, 3));
    sensor.meatHole = &hole.transform();
}

// The body trigger: "PlayerAttacker" is what prey alarms, unlock places, grow places and enemies look
// for.
plat::Collider& MakeBodyTrigger(plat::Scene& scene, plat::GameObject& player) {
    // Takes the player's layer, so the same layer rules hold for it as for the player. The
    // collider is returned, not the object, because MakeBody needs both: the object for the sensor
    // and the collider for the controller.
    auto& body = scene.CreateObject("PlayerSecondSensor", &player);
    body.SetTag("PlayerAttacker");
    body.SetLayer(player.layer());
    body.transform().SetLocalPosition(Vec3(0, 1, 0.5f));
    return AddTriggerSphere(body, 1.2f);
}

// What the controller strikes with: damage numbers, hit effect, sounds, rage glow and button.
void ArmController(plat::Scene& scene, plat::GameObject& player, plat::GameObject& hud, PlayerControllerCore& pc,
                   const Animal& animal, plat::Transform& hitPlace, const HuntNames& names) {
    auto& numbers = scene.CreateObject("DamageNumbers");
    // The size of this pool comes from the animal's hunt table, so it can differ from animal to
    // animal.
    for (int i = 0; i < names.damageNumbers; ++i)
        pc.damageParticles.push_back(&MakeOff(scene, "DamageNumber" + std::to_string(i), &numbers));
    pc.hitParticle = &MakeBurst(scene, "PlayerHitParticle", nullptr);
    pc.hitPlaceT = &hitPlace;
    pc.audioClips = {{"Attack1", 0.5f}, {"Attack2", 0.5f}};
    if (animal.Is(AnimalKind::Croc)) {
        auto& croc = static_cast<PlayerControllerCroc&>(pc);
        for (int i = 0; i < 3; ++i) croc.metalParticles.push_back(&MakeOff(scene, "MetalParticle" + std::to_string(i)));
        for (int i = 0; i < 5; ++i)
            croc.randomPowers.push_back(&MakeOff(scene, "RandomPower" + std::to_string(i), &hud));
        croc.rageParticle = &MakeOff(scene, "RageParticle", &player);  // the Rage card's glow
        // The crocodile leaves here, so no RageButton is made for it and this function does not
        // set pc.rageButton.
        return;
    }
    pc.rageParticle = &MakeOff(scene, "RageParticle", &player);
    // The rage button's timer shows it from time to time; it starts hidden.
    pc.rageButton = &MakeButton(scene, "RageButton", &hud, &pc, kRageButtonIsClicked).gameObject();
    pc.rageButton->SetActive(false);
}

// The collider that bullets and spears hit ("BulletTaker", on a layer of its own) with its pool of
// hit sparks.
template <class Taker>
void AddBulletTaker(plat::Scene& scene, plat::GameObject& taker, PlayerControllerCore& pc) {
    // Tag and layer go on the object passed in, so the crocodile's receiver itself becomes the
    // bullet target, while lion and bear pass an object made for the purpose. The trigger collider
    // is not added here: the caller must have put it on the object.
    taker.SetTag("BulletTaker");
    taker.SetLayer(kBulletTakerLayer);
    auto& bullets = taker.AddComponent<Taker>();
    bullets.playerController = &pc;
    auto& sparks = scene.CreateObject("BulletHitSparks");
    for (int i = 0; i < 5; ++i)
        bullets.hitParticles.push_back(&MakeOff(scene, "BulletHitSpark" + std::to_string(i), &sparks));
}

// The crocodile's swim sensor and hit receiver, the bear's water detector and fish place.
void AddAnimalSensors(plat::Scene& scene, plat::GameObject& player, PlayerControllerCore& pc, const Animal& animal,
                      PlayerSecondSensorCore* sensor, plat::Transform& mouth) {
    // Runs after MakeBody, since the bear's catcher copies pointers from the controller and the
    // sensor. The controller must be of the animal's own class for the casts to hold.
    if (animal.Is(AnimalKind::Croc)) {
        auto& croc = static_cast<PlayerControllerCroc&>(pc);
        auto& swim = scene.CreateObject("SwimSensor", &player);
        swim.transform().SetLocalPosition(Vec3(0, 0.5f, 0));
        AddTriggerSphere(swim, 0.5f);
        swim.AddComponent<PlayerCrocSwimSensor>().playerControllerCroc = &croc;
        auto& receiver = scene.CreateObject("RecieverSensor", &player);
        receiver.transform().SetLocalPosition(Vec3(0, 0.6f, 0));
        auto& receiverSensor = receiver.AddComponent<CrocRecieverSensor>();
        // One sphere does two jobs: it is the sensor's collider and, once AddBulletTaker marks
        // this object, also what bullets and spears meet. Switching it off therefore stops both.
        receiverSensor._collider = &AddTriggerSphere(receiver, 0.8f);
        croc.recieverSensor = &receiverSensor;
        // Bullets and spears take the crocodile where it shows above the water.
        AddBulletTaker<BulletTakerCroc>(scene, receiver, pc);
    } else if (animal.Is(AnimalKind::Bear)) {
        auto& bear = static_cast<PlayerControllerBear&>(pc);
        auto& taker = scene.CreateObject("BulletTaker", &player);
        taker.transform().SetLocalPosition(Vec3(0, 1, 0));
        AddTriggerSphere(taker, 0.8f);
        AddBulletTaker<BulletTakerBear>(scene, taker, pc);
        auto& detector = scene.CreateObject("WaterDetector", &player);
        detector.transform().SetLocalPosition(Vec3(0, 1, 0));
        detector.transform().SetLocalRotation(plat::Euler(180, 0, 0));  // its up axis looks down
        auto& water = detector.AddComponent<WaterDetector>();
        water.playerControllerBear = &bear;
        // One bit stands for each layer, and this mask holds all but the player's own. For a
        // player on layer 3, 1u << 3 is 8 and the complement clears just that bit, so the player's
        // own colliders are not found instead of the water.
        water.theLayer = ~(1u << static_cast<unsigned>(player.layer()));
        // A child of the mouth, so a fish put here moves along with the mouth.
        bear.fishPlace = &scene.CreateObject("FishPlace", &mouth.gameObject()).transform();
        // The fishing circle runs while a fish swims under the bear's head.
        auto& catcherObject = scene.CreateObject("FishCatcher", &player);
        catcherObject.SetLayer(player.layer());
        catcherObject.transform().SetLocalPosition(Vec3(0, 0.5f, 1));
        bear.fishCatcherCollider = &AddTriggerSphere(catcherObject, 1.0f);
        auto& catcher = catcherObject.AddComponent<FishCatcher>();
        catcher.playerControllerBear = &bear;
        // These are copies of pointers, not live links: secondCollider must already be set by
        // MakeBody, and the filling canvas and circle must already be on the sensor. If they were
        // made later, the catcher would keep the old values.
        catcher.secondCollider = pc.secondCollider;
        if (sensor) {
            catcher.playerSecondSensorBear = static_cast<PlayerSecondSensorBear*>(sensor);
            catcher.fillingCanvas = sensor->fillingCanvas;
            catcher.fillingCircle = sensor->fillingCircle;
        }
        bear.attackFishParticle = &MakeBurst(scene, "AttackFishParticle", nullptr);
    }
    if (animal.Is(AnimalKind::Lion)) {
        auto& taker = scene.CreateObject("BulletTaker", &player);
        taker.transform().SetLocalPosition(Vec3(0, 1, 0));
        AddTriggerSphere(taker, 0.8f);
        AddBulletTaker<BulletTaker>(scene, taker, pc);
    }
}

// The body: the combat animations, the mouth and hit place and the body trigger with the animal's
// body sensor.
struct Body {
    // Plain references to objects the scene holds, so a Body owns nothing and is meant to live no
    // longer than the entry point that made it.
    PlayerSecondSensorCore& sensor;
    plat::Transform& mouth;
    plat::Transform& hitPlace;
};

Body MakeBody(plat::Scene& scene, plat::GameObject& player, PlayerControllerCore& pc) {
    // CombatMachine needs a controller to extend, so a player without an animator, or whose
    // animator has no controller, is left as it is.
    if (auto* animator = player.GetComponent<plat::Animator>(); animator && animator->controller)
        animator->controller = CombatMachine(*animator->controller, pc.animal);
    // Added only when the camera has none yet, so a camera that already shakes does not end up
    // with two such components.
    if (plat::GameObject* cam = scene.MainCamera(); cam && !cam->GetComponent<plat::CameraShake>())
        cam->AddComponent<plat::CameraShake>();

    auto& mouth = scene.CreateObject("Mouth", &player);
    mouth.transform().SetLocalPosition(Vec3(0, 1.2f, 1.1f));
    auto& hitPlace = scene.CreateObject("HitPlace", &player);
    hitPlace.transform().SetLocalPosition(Vec3(0, 1, 1.5f));

    plat::Collider& trigger = MakeBodyTrigger(scene, player);
    CamCam* camCam = scene.MainCamera() ? scene.MainCamera()->GetComponent<CamCam>() : nullptr;
    PlayerSecondSensorCore& sensor = AddBodySensor(trigger.gameObject(), pc.animal, pc, camCam);
    sensor.mouth = &mouth.transform();
    sensor.hitPlaceT = &hitPlace.transform();
    sensor.hitParticle = &MakeBurst(scene, "HitParticle", nullptr);
    // Closes the link from the controller to its body; the sensor got its controller in
    // AddBodySensor. ArmBody reads secondCollider for the bear, so these assignments must come
    // before it.
    pc.secondCollider = &trigger;
    pc.playerSecondSensor = &sensor;
    return Body{sensor, mouth.transform(), hitPlace.transform()};
}

// What the body fights with: the attack range, a little ahead of the body, what the controller
// strikes with and the animal's own sensors.
void ArmBody(plat::Scene& scene, plat::GameObject& player, PlayerControllerCore& pc, plat::GameObject& hud,
             const Body& body) {
    auto& range = scene.CreateObject("PlayerFirstSensor", &player);
    range.SetLayer(player.layer());
    range.transform().SetLocalPosition(Vec3(0, 1, 1));
    // At scale 1 this sphere reaches 1 + 1.5 = 2.5 units ahead of the player, the body trigger
    // only 0.5 + 1.2 = 1.7, so a target enters the attack range before it touches the body.
    AddTriggerSphere(range, 1.5f);
    AddAttackRange(range, pc.animal, pc);

    ArmController(scene, player, hud, pc, pc.animal, body.hitPlace, pc.animal.hunt);
    AddAnimalSensors(scene, player, pc, pc.animal, &body.sensor, body.mouth);
}

}  // namespace

// Returns before making anything when there is no player or it has no controller, so no half-built
// hunt is left in the scene.
void AddHunt(plat::Scene& scene, GameManagerCore& gm, plat::GameObject& hud) {
    plat::GameObject* player = scene.Find("PlayerAndCamera/Player");
    auto* pc = player ? player->GetComponent<PlayerControllerCore>() : nullptr;
    if (!pc) return;
    const Animal& animal = pc->animal;
    const HuntNames& names = animal.hunt;
    const Body body = MakeBody(scene, *player, *pc);
    PlayerSecondSensorCore& sensor = body.sensor;
    // Same kind index as the wallet's counters and offers, so the piece at k must belong to the
    // kind that counter k shows.
    for (int k = 0; k < 3; ++k) sensor.meatTemplates[k] = MeatTemplate(names.pieces[k]);
    // Hidden until something is being filled. As a world-space canvas parented to the player it
    // stays 3 units above the animal as it moves, and it has to be on the sensor before ArmBody
    // lets the fish catcher copy it.
    auto& filling = MakeOff(scene, "FillingCanvas", player);
    filling.transform().SetLocalPosition(Vec3(0, 3, 0));
    filling.AddComponent<plat::Canvas>().renderMode = plat::Canvas::Mode::WorldSpace;
    auto& circle = scene.CreateObject("FillingCircle", &filling).AddComponent<plat::Image>();
    circle.type = plat::Image::Type::Filled;
    sensor.fillingCanvas = &filling;
    sensor.fillingCircle = &circle;
    MakeWalletHud(scene, hud, gm, sensor, names);
    // The cast holds because AddBodySensor made this very class for the crocodile kind.
    if (animal.Is(AnimalKind::Croc))
        static_cast<PlayerSecondSensorCroc&>(sensor).missionArrow = &MakeOff(scene, "MissionArrow", &hud);
    // Reads the player's position at this moment, so the player must still stand at the start when
    // the hunt is added.
    MakeDen(scene, sensor, player->transform().position());
    ArmBody(scene, *player, *pc, hud, body);
}

// Has the same beginning and end as AddHunt but leaves the meat templates, meat counters, filling
// circle and haven on the sensor unset, so shared sensor code cannot count on them in such a
// scene.
void AddFightingBody(plat::Scene& scene, GameManagerCore& gm, plat::GameObject& hud) {
    plat::GameObject* player = scene.Find("PlayerAndCamera/Player");
    auto* pc = player ? player->GetComponent<PlayerControllerCore>() : nullptr;
    if (!pc) return;
    const Body body = MakeBody(scene, *player, *pc);
    MakePowerIcons(scene, hud, gm, body.sensor);
    body.sensor.interTimer = &MakeOff(scene, "InterTimer");
    ArmBody(scene, *player, *pc, hud, body);
}

}  // namespace scenes
