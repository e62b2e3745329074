/*
 * Attaches late behaviour to the animal scenes, mostly by finding objects that already stand there
 * and adding components, triggers and links to them. Each AddExtras overload is the entry for one
 * animal and runs its helpers in order; the crocodile's also chooses between the sub-scene's
 * return portal and the main scene's portal, safari, props and scenery. The game manager and the
 * crocodile's controller are the shared state: their icon, card and button lists are read and
 * filled here. The cards must be complete before the trophies are wired, because each trophy flies
 * to a card.
 */
#include "scenes/extras_rig.h"

#include <memory>
#include <string>

#include "dangers/card_hit_zones.h"
#include "dangers/rage_manager.h"
#include "dangers/safari_jeep.h"
#include "dangers/scenery.h"
#include "platform/animator.h"
#include "platform/effects.h"
#include "platform/ground.h"
#include "platform/physics.h"
#include "platform/resources.h"
#include "platform/ui.h"
#include "player/cam_cam.h"
#include "player/player_controller_croc.h"
#include "player/player_second_sensor_croc.h"
#include "progression/breakable_prop.h"
#include "progression/developer_overlays.h"
#include "progression/pickups.h"
#include "progression/portal.h"
#include "progression/safari_manager.h"
#include "progression/scene_utilities.h"
#include "scenes/scene_common.h"

namespace scenes {

namespace {

using plat::GameObject;
using plat::Scene;
using plat::Vec3;

// An index into the camera's list of task targets, so AddPortal needs that list to hold at least
// 16 entries.
constexpr size_t kPortalTaskTarget = 15;
constexpr float kSparkSpeed = 2000;  // HUD units per second
// The resource record whose "overlays" switch shows the developer overlays; off without it.
constexpr const char* kDeveloperSettings = "DeveloperSettings";

// The position is local to the parent; PlacedAt is the counterpart for world positions.
GameObject& At(Scene& scene, const std::string& name, const Vec3& local, GameObject* parent) {
    auto& o = scene.CreateObject(name, parent);
    o.transform().SetLocalPosition(local);
    return o;
}

// A point of the map at the height of the ground there.
Vec3 OnGround(Scene& scene, float x, float z) {
    // Without a ground, or for a point outside it, the height falls back to 0 and the object is
    // still placed.
    const auto* ground = scene.FindObjectOfType<plat::Ground>();
    return Vec3(x, ground && ground->Contains(x, z) ? ground->HeightAt(x, z) : 0.f, z);
}

// The world position is set after parenting, so the object lands on the given point wherever its
// parent stands.
GameObject& PlacedAt(Scene& scene, const std::string& name, const Vec3& world, GameObject* parent) {
    auto& o = scene.CreateObject(name, parent);
    o.transform().SetPosition(world);
    return o;
}

// The centre is raised by half the height so that the box stands on the object's origin: a box 4
// high covers heights 0 to 4, not -2 to 2.
plat::BoxCollider& Box(GameObject& o, const Vec3& size, bool trigger) {
    auto& box = o.AddComponent<plat::BoxCollider>();
    box.SetSize(size);
    box.SetCenter(Vec3(0, size.y / 2, 0));
    box.SetTrigger(trigger);
    return box;
}

// For objects that are moved by code or by their parent: neither forces nor gravity may displace
// them.
plat::Rigidbody& KinematicBody(GameObject& o) {
    auto& body = o.AddComponent<plat::Rigidbody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    return body;
}

// Makes a controller with a single looping Idle state and declares the given parameters on it. No
// transitions are added, so setting a parameter leaves the object in Idle.
plat::Animator& AnimatorOf(GameObject& o, const std::string& name, const std::vector<std::string>& triggers,
                           const std::vector<std::string>& bools) {
    auto c = std::make_shared<plat::AnimatorController>();
    c->name = name;
    for (const auto& t : triggers) c->Trigger(t);
    for (const auto& b : bools) c->Bool(b);
    c->State("Idle", 1, true);
    auto& animator = o.AddComponent<plat::Animator>();
    animator.controller = c;
    return animator;
}

// ---- Pickups ----

template <class Gem>
void ArmGem(GameManagerCore& gm) {
    // An icon that already carries a waiting pickup keeps its place and wiring, so arming it a
    // second time changes nothing.
    if (!gm.gemIcon || gm.gemIcon->GetComponent<WaitingPickup>()) return;
    gm.gemIcon->transform().SetLocalPosition(Vec3(300, 600, 0));
    auto& gem = gm.gemIcon->AddComponent<Gem>();
    gem.gameManager = &gm;
    // The gem flies to the counter on the HUD; without a counter text it is left with no target.
    gem.target = gm.gemAmountText ? &gm.gemAmountText->transform() : nullptr;
    gem.animator = &AnimatorOf(*gm.gemIcon, "GemIcon", {}, {"ScalingDown"});
}

// Returns null for a missing icon, so a caller can walk a list with gaps and wire only the sparks
// that were really made.
template <class Spark>
Spark* ArmSpark(GameObject* icon, plat::Transform* target, const Vec3& at) {
    if (!icon) return nullptr;
    icon->transform().SetLocalPosition(at);
    auto& spark = icon->AddComponent<Spark>();
    spark.target = target;
    spark.speed = kSparkSpeed;
    return &spark;
}

// The spark classes name their manager field differently, so the caller passes a pointer to that
// member and one loop serves both. The icons are set 20 apart to keep them from covering one
// another: icon 0 starts at x 400, icon 3 at x 460.
template <class Spark>
void ArmExperienceSparks(GameManagerWithProfile& gm, GameManagerWithProfile* Spark::*manager) {
    plat::Transform* counter = gm.xpAmountText ? &gm.xpAmountText->transform() : nullptr;
    for (size_t i = 0; i < gm.xpIcons.size(); ++i)
        if (auto* spark = ArmSpark<Spark>(gm.xpIcons[i], counter, Vec3(400 + 20.f * static_cast<float>(i), 700, 0)))
            spark->*manager = &gm;
}

// ---- The crocodile's portal ----

// The portal stands on the snake island, so it shows once that area is open. Its entrance opens the
// travel panel; the barrier closes it during the cooldown, whose timer and skip offers sit on the HUD.
// The portal's trigger: standing in it stops the crocodile and shows the travel panel.
GameObject& PortalEntrance(Scene& scene, GameObject& portal, GameObject* panel) {
    // Used for both directions of travel; only the panel differs. The player is looked up here, so
    // the crocodile must already be in the scene for the controller to reach it.
    auto& entrance = At(scene, "PortalEntrance", Vec3(0), &portal);
    Box(entrance, Vec3(3, 4, 1.5f), true);
    auto& controller = entrance.AddComponent<PortalController>();
    controller.portalPanel = panel;
    controller.playerController = scene.FindObjectOfType<PlayerControllerCroc>();
    return entrance;
}

void AddPortal(Scene& scene, GameManagerCroc& gm, GameObject& hud) {
    // If there is no island, a new portal is made without a parent and its offset then counts from
    // the scene's origin.
    GameObject* island = scene.Find("SnakeIslandEnv");
    // The snake king's rig may have placed it already, hidden until he dies.
    GameObject* placed = island ? island->FindChild("Portal") : nullptr;
    auto& portal = placed ? *placed : At(scene, "Portal", Vec3(0, 0, -3), island);
    auto& entrance = PortalEntrance(scene, portal, hud.FindChild("PortalPanel"));

    // A solid box one unit in front of the portal's origin, unlike the entrance, which is a
    // trigger. It starts switched off, so the way is open until the timer closes it.
    auto& barrier = At(scene, "PortalBarrier", Vec3(0, 0, 1), &portal);
    Box(barrier, Vec3(4, 4, 0.5f), false);
    barrier.SetActive(false);

    if (auto* cam = scene.FindObjectOfType<CamCam>()) {
        // A short list grows to 16 entries with null in the gaps, and a longer one keeps its
        // length, so the targets that are already set are not disturbed.
        if (cam->taskTargets.size() <= kPortalTaskTarget) cam->taskTargets.resize(kPortalTaskTarget + 1, nullptr);
        cam->taskTargets[kPortalTaskTarget] = &portal.transform();
    }

    auto& timerObject = scene.CreateObject("PortalTimer", &hud);
    auto& timer = timerObject.AddComponent<PortalTimer>();
    timer.timerText = &MakeText(scene, "TimerText", &timerObject, "2:0:0");
    // The timer holds both the entrance and the barrier, since the cooldown has to act on the two
    // together.
    timer.portalController = &entrance;
    timer.portalCollider = &barrier;
    timer.gameManager = &gm;
    // This must come before the two lookups below: the timer object is new, so the offer's buttons
    // exist only once this call has made them, and the lookups use them without a test.
    AddTicketOffer(scene, timerObject, gm, "Portal");
    auto* adSkip = timerObject.FindChild("PortalOffer/PortalRewardButton");
    adSkip->GetComponent<plat::Button>()->onClick.AddBinding(timer, kResetTimerIsClicked);
    timerObject.FindChild("PortalOffer/PortalTicketButton")
        ->GetComponent<plat::Button>()
        ->onClick.AddBinding(timer, kResetTimerWithTicket);
    // The timer also keeps the reward button itself, apart from the click binding made above.
    timer.rewardButton = adSkip;
}

// ---- The safari ----

Photographer& AddPhotographer(Scene& scene, const std::string& name, const Vec3& local, GameObject& jeep, bool second) {
    // The figure is a child of the jeep, so it rides along and is hidden with it. Its flash object
    // starts on and its fear object off.
    auto& figure = At(scene, name, local, &jeep);
    auto& p = figure.AddComponent<Photographer>();
    p.animator = &AnimatorOf(figure, name, {}, {"2", "isRunning"});
    p.secondOne = second;
    p.flashParticle = &At(scene, "Flash", Vec3(0, 1.6f, 0.3f), &figure);
    p.fearParticle = &MakeOff(scene, "Fear", &figure);
    return p;
}

// The safari manager in the middle of the safari area, and its jeep (off) with the tour round three
// viewpoints and the escape route through the door out of the area.
void AddSafari(Scene& scene, plat::Transform* player) {
    GameObject* safari = scene.Find("SafariEnv");
    // A scene without the safari area gets neither manager nor jeep.
    if (!safari) return;
    const Vec3 middle = safari->transform().position();
    // Every point is an offset from the middle of the area with its own ground height, so the
    // route follows uneven land and moves with the area.
    auto ground = [&](float dx, float dz) { return OnGround(scene, middle.x + dx, middle.z + dz); };

    auto& managerObject = PlacedAt(scene, "SafariManager", middle, safari);
    // The manager sits on its own object and not on the jeep, so it stays active while the jeep is
    // switched off.
    auto& manager = managerObject.AddComponent<SafariManagerCroc>();
    manager.playerT = player;

    auto& jeepObject = PlacedAt(scene, "Jeep", ground(-6, 7), safari);
    jeepObject.SetActive(false);
    auto& agent = jeepObject.AddComponent<plat::NavMeshAgent>();
    auto& jeep = jeepObject.AddComponent<JeepController>();
    jeep.agent = &agent;
    jeep.walkSpeed = 2;
    jeep.runSpeed = 6;
    jeep.safariManager = &managerObject;
    // The start is kept as a separate marker under the safari area; as a child of the jeep it
    // would drive away with it.
    jeep.jeepFirstPlace = &PlacedAt(scene, "JeepFirstPlace", ground(-6, 7), safari).transform();
    // With the start at (-6, 7) these are the other three corners of a rectangle 12 wide and 8
    // deep, so the jeep drives round the middle.
    const Vec3 tour[] = {ground(6, 7), ground(6, -1), ground(-6, -1)};
    for (int i = 0; i < 3; ++i)
        jeep.points.push_back(&PlacedAt(scene, "JeepPoint" + std::to_string(i), tour[i], safari).transform());
    // The first escape point is the same spot as the door made below, and the second lies 8 units
    // further out. The order matters: the jeep has to reach the door before it can leave through
    // it.
    const Vec3 escape[] = {ground(12, 7), ground(20, 9)};
    for (int i = 0; i < 2; ++i)
        jeep.runPoints.push_back(&PlacedAt(scene, "JeepRunPoint" + std::to_string(i), escape[i], safari).transform());
    auto& door = PlacedAt(scene, "SafariDoor", ground(12, 7), safari);
    jeep.doorPoint = &door.transform();
    jeep.doorAnimator = &AnimatorOf(door, "SafariDoor", {"open", "close"}, {});
    // The index gives the corner: odd wheels have positive x and the first two positive z. Wheel
    // 2, for example, stands at x -0.9, z -1.2.
    for (int i = 0; i < 4; ++i)
        jeep.wheels.push_back(
            &At(scene, "Wheel" + std::to_string(i), Vec3(i % 2 ? 0.9f : -0.9f, 0.4f, i < 2 ? 1.2f : -1.2f), &jeepObject)
                 .transform());
    jeep.photographer1 = &AddPhotographer(scene, "Photographer1", Vec3(-0.4f, 1, -0.3f), jeepObject, false);
    jeep.photographer2 = &AddPhotographer(scene, "Photographer2", Vec3(0.4f, 1, -0.3f), jeepObject, true);

    // The sensing trigger has an object of its own under the jeep. The sensor and the jeep
    // controller both hold this one collider, so a change by either is seen by the other.
    auto& sensorObject = At(scene, "JeepSensor", Vec3(0), &jeepObject);
    auto& sensorTrigger = sensorObject.AddComponent<plat::SphereCollider>();
    sensorTrigger.SetRadius(7);
    sensorTrigger.SetTrigger(true);
    auto& sensor = sensorObject.AddComponent<JeepSensorCroc>();
    sensor.jeepController = &jeep;
    sensor.thisCollider = &sensorTrigger;
    jeep.sensorCollider = &sensorTrigger;

    // The box is 2 deep and centred 2.5 behind the jeep's origin, so it covers z -3.5 to -1.5: the
    // crocodile has to come up from behind to bite.
    auto& biteZone = At(scene, "JeepBiteZone", Vec3(0, 0, -2.5f), &jeepObject);
    Box(biteZone, Vec3(3, 2, 2), true);
    auto& damager = biteZone.AddComponent<JeepDamagerCroc>();
    // Without a crocodile the zone is still built and only this link is left out.
    if (auto* croc = scene.FindObjectOfType<PlayerControllerCroc>())
        damager.playerAnimator = croc->gameObject().GetComponent<plat::Animator>();
    damager.circle = &scene.CreateObject("BiteRing", &biteZone).AddComponent<plat::Image>();
    manager.jeepController = &jeep;
}

// ---- The crocodile's ability cards ----

// The tail attack of the card, played by the crocodile's animator on top of what it already plays.
void AddTailAttack(plat::Animator& animator) {
    // An animator without a controller has no states to extend, so it is left alone.
    if (!animator.controller) return;
    using C = plat::AnimatorController;
    // The states are added to a copy, because another animator may share the original controller
    // and must not gain the tail attack.
    auto c = std::make_shared<C>(*animator.controller);
    // The attack needs a state to go back to: the declared initial state or, when none is
    // declared, the first in the list.
    const std::string rest = c->initialState.empty() && !c->states.empty() ? c->states.front().name : c->initialState;
    c->Trigger("TailAttack").Trigger("Normal");
    // The event order is a rule: the damager goes on, then off, and only then is the attack
    // reported done. Otherwise the tail could still hurt after the attack has ended.
    c->State("TailAttack", 1.2f, false,
             {{0.25f, "EnableTailDamager", {}}, {0.75f, "DisableTailDamager", {}}, {0.95f, "SpeacialTailIsDone", {}}});
    // The empty source name stands for any state, so the attack can break into whatever is
    // playing; at its end the animator returns to rest.
    c->On("", "TailAttack", {C::If("TailAttack")}).AtEnd("TailAttack", rest);
    // "Normal" comes when the card's active time ends; the resting state takes it whenever it comes.
    c->On("TailAttack", rest, {C::If("Normal")}).On(rest, rest, {C::If("Normal")});
    // The finished copy goes in last, so the animator never runs with half of the new transitions.
    animator.controller = c;
}

// Each pass of the loop appends one entry to every list of the controller, so index i means the
// same card in all of them. Calling this twice would double the lists and break that match. The
// name, method and cooldown tables have three entries each and must cover kCards.
void AddCards(Scene& scene, GameManagerCroc& gm, GameObject& hud, PlayerControllerCroc& croc) {
    static const char* const kNames[] = {"Spike", "Tail", "Rage"};
    static const char* const kPresses[] = {kSpecialCardSpikeIsClicked, kSpecialCardTailIsClicked,
                                           kSpecialCardRageIsClicked};
    static const char* const kSkips[] = {kResetReuseTimerSpikeIsClicked, kResetReuseTimerTailIsClicked,
                                         kResetReuseTimerRageIsClicked};
    const float kCooldowns[] = {20, 20, 30};
    // Cards the scene already holds keep their place; the missing ones are made, hidden until collected.
    GameObject* group = nullptr;
    // Resizing keeps the cards already there and fills the missing places with null, which the
    // loop takes as a request to make one.
    gm.specialCards.resize(PlayerControllerCroc::kCards, nullptr);
    for (int i = 0; i < PlayerControllerCroc::kCards; ++i) {
        if (!gm.specialCards[i]) {
            // The group is made only when the first missing card turns up, so a full set leaves no
            // empty object on the HUD.
            if (!group) group = &scene.CreateObject("SpecialCards", &hud);
            gm.specialCards[i] = &MakeOff(scene, std::string(kNames[i]) + "Card", group);
        }
        GameObject& card = *gm.specialCards[i];
        auto* button = card.GetComponent<plat::Button>();
        // A card that came with a button keeps it; a second one would split the clicks from the
        // list below.
        if (!button) button = &card.AddComponent<plat::Button>();
        button->onClick.AddBinding(croc, kPresses[i]);
        croc.specialButtons.push_back(button);
        croc.specialCardGlows.push_back(&MakeOff(scene, "Glow", &card));
        auto& outline = MakeOff(scene, "GoldenOutline", &card).AddComponent<plat::Image>();
        // The filled type lets the outline be drawn in part, by its fill amount.
        outline.type = plat::Image::Type::Filled;
        croc.goldenOutlines.push_back(&outline);
        // The cooldown text and the skip button are children of this background, so switching it
        // on or off shows or hides all three.
        auto& background = MakeOff(scene, "TimerBG", &card);
        croc.timerBGs.push_back(&background);
        croc.reuseTimerTexts.push_back(&MakeText(scene, "ReuseTimerText", &background, ""));
        MakeButton(scene, "SkipButton", &background, &croc, kSkips[i]);
        croc.reuseTimes.push_back(kCooldowns[i]);
    }

    GameObject& player = croc.gameObject();
    for (int i = 0; i < 2; ++i)
        croc.tailTrials.push_back(&MakeOff(scene, "TailTrail" + std::to_string(i + 1), &player));
    auto& tail = MakeOff(scene, "TailDamager", &player);
    // The damager's box is 2 deep, so at this offset it covers 0.5 to 2.5 units behind the
    // crocodile.
    tail.transform().SetLocalPosition(Vec3(0, 0, -1.5f));
    tail.transform().SetLocalRotation(plat::Euler(0, 180, 0));  // it sweeps what lies behind the crocodile
    Box(tail, Vec3(3, 1.5f, 2), true);
    KinematicBody(tail);  // its contacts are its own, not the crocodile body's
    tail.AddComponent<CrocTailDamager>();
    croc.tailDamager = &tail;

    // The spike burst gets no parent, unlike the tail damager, so it does not follow the crocodile
    // once it has been placed.
    auto& spike = MakeOff(scene, "SpikeParticle");
    auto& burst = spike.AddComponent<plat::ParticleSystem>();
    burst.duration = 1;
    auto& spikeZone = spike.AddComponent<plat::SphereCollider>();
    spikeZone.SetRadius(4);
    spikeZone.SetTrigger(true);
    KinematicBody(spike);
    spike.AddComponent<SpikeDamager>();
    croc.spikeParticle = &spike;

    // Only this step needs the animator; the cards and damagers above are complete without it.
    if (auto* animator = player.GetComponent<plat::Animator>()) AddTailAttack(*animator);
}

// ---- Props and scenery of the crocodile scene ----

// A pre-broken copy of a thing: off until the break, its pieces kinematic until then.
plat::BreakableProp& BrokenCopy(Scene& scene, const std::string& name, GameObject& whole, bool settles) {
    // Four pieces stand round the centre: piece 0 at (-0.4, 0.4), piece 3 at (0.4, -0.4). With
    // edges of 0.4 they reach 0.6 to each side, just the half width of the 1.2 box that AddProps
    // puts round the whole prop.
    auto& copy = MakeOff(scene, name, &whole);
    auto& prop = copy.AddComponent<plat::BreakableProp>();
    for (int i = 0; i < 4; ++i) {
        auto& piece =
            At(scene, "Piece" + std::to_string(i), Vec3(i % 2 ? 0.4f : -0.4f, 0.5f, i < 2 ? 0.4f : -0.4f), &copy);
        piece.SetTag(DisableObjects::kPieceTag);
        piece.AddComponent<plat::BoxCollider>().SetSize(Vec3(0.4f));
        piece.AddComponent<plat::Rigidbody>().SetKinematic(true);
        // The flag chooses the behaviour of the pieces: the ground object asks for PieceController
        // and the breakable props for PropPiece.
        if (settles)
            piece.AddComponent<PieceController>();
        else
            piece.AddComponent<PropPiece>();
    }
    return prop;
}

// The sensor may be null when the scene has none; it is handed on as it is.
void AddProps(Scene& scene, PlayerSecondSensorCroc* sensor) {
    const Vec3 at[] = {OnGround(scene, 30, 8), OnGround(scene, 30, 14)};
    for (int i = 0; i < 2; ++i) {
        auto& whole = PlacedAt(scene, "Prop" + std::to_string(i), at[i], nullptr);
        whole.SetTag("Breakable");
        auto& prop = whole.AddComponent<PropController>();
        prop._collider = &Box(whole, Vec3(1.2f, 1.2f, 1.2f), false);
        prop._renderer = &whole.AddComponent<plat::Renderer>();
        // The broken copy hangs under the whole prop, so it lies in the right place when the break
        // comes.
        prop.propPiecesParent = &BrokenCopy(scene, "PropBroken", whole, false);
        prop.force = 3;
        prop.offset = Vec3(0, 0.2f, 0);
        prop.playerSecondSensor = sensor;
    }
}

void AddScenery(Scene& scene) {
    auto& bush = PlacedAt(scene, "Bush", OnGround(scene, -30, 10), nullptr);
    // A trigger and not a wall, so the crocodile can walk into the bush.
    Box(bush, Vec3(3, 2, 3), true);
    auto& ambush = bush.AddComponent<BushAmbush>();
    for (int i = 0; i < 2; ++i) {
        auto& leaves =
            scene.CreateObject("LeafExplosion" + std::to_string(i + 1), &bush).AddComponent<plat::ParticleSystem>();
        // Without this the leaves would burst as the scene starts and not at the ambush.
        leaves.playOnAwake = false;
        (i == 0 ? ambush.leafExplosion1 : ambush.leafExplosion2) = &leaves;
    }
    scene.CreateObject("AreaDamage", &bush).AddComponent<AreaDamageToCroc>();

    auto& thing = PlacedAt(scene, "ObjectOnGround", OnGround(scene, -30, 18), nullptr);
    Box(thing, Vec3(1, 1, 1), true);
    thing.AddComponent<plat::Renderer>();
    auto& object = thing.AddComponent<ObjectsOnGround>();
    // The broken copy is a child of the whole thing, and the flag gives its pieces the settling
    // behaviour.
    object.bomb = &BrokenCopy(scene, "BrokenVersion", thing, true);
    object.bombForce = 2;
}

void AddDeveloperOverlays(Scene& scene) {
    // The switch is on if at least one record says so: with one record false and another true the
    // overlays show, in whatever order they load.
    bool on = false;
    for (const plat::ResourceRecord* r : scene.game().Get<plat::Resources>().LoadAll(kDeveloperSettings))
        if (const plat::ResourceValue* v = r->fields().Field("overlays")) on = on || v->AsBool();
    // The second test keeps a scene that already has the overlay from getting another on top.
    if (!on || scene.FindObjectOfType<DebugOnScreen>()) return;
    auto& overlays = scene.CreateObject("DeveloperOverlays");
    overlays.AddComponent<DebugOnScreen>();
    overlays.AddComponent<MobileUtileScript>();
}

void AddRageTimer(Scene& scene, GameObject& hud) {
    // The placeholder object marks the scenes that have a rage timer; without it nothing is added.
    GameObject* placeholder = scene.Find("RageManager");
    if (!placeholder) return;
    placeholder->AddComponent<RageManager>().rageButton = hud.FindChild("RageButton");
}

}  // namespace

void AddExtras(Scene& scene, GameManager& gm, GameObject& hud) {
    ArmGem<GemController>(gm);
    ArmExperienceSparks<RandomXpLion>(gm, &RandomXpLion::gameManager);
    AddRageTimer(scene, hud);
    AddDeveloperOverlays(scene);
}

// The bear gets no experience sparks; the gem, the rage timer and the overlays are wired as for
// the lion.
void AddExtras(Scene& scene, GameManagerBear& gm, GameObject& hud) {
    ArmGem<GemControllerBear>(gm);
    AddRageTimer(scene, hud);
    AddDeveloperOverlays(scene);
}

void AddExtras(Scene& scene, GameManagerCroc& gm, GameObject& hud) {
    ArmGem<GemControllerCroc>(gm);
    ArmExperienceSparks<RandomXp>(gm, &RandomXp::gameManagerCroc);
    // Looked up once and passed on. Without a crocodile the powers and cards are skipped, while
    // the trophies and the rest of the scene are still built.
    auto* croc = scene.FindObjectOfType<PlayerControllerCroc>();
    if (croc) {
        plat::Transform* powerCounter = gm.powerAmountText ? &gm.powerAmountText->transform() : nullptr;
        // The powers start in a row 20 apart, like the experience icons, and a gap in the list is
        // passed over.
        for (size_t i = 0; i < croc->randomPowers.size(); ++i)
            if (auto* spark = ArmSpark<RandomPower>(croc->randomPowers[i], powerCounter,
                                                    Vec3(540 + 20.f * static_cast<float>(i), 900, 0)))
                spark->gameManagerCroc = &gm;
        AddCards(scene, gm, hud, *croc);
    }
    // The trophies of the first huge-prey kills fly to their cards.
    for (size_t i = 0; i < gm.achivements.size(); ++i) {
        GameObject* trophy = gm.achivements[i];
        // A trophy that already has its pickup is left alone, so it is not wired twice.
        if (!trophy || trophy->GetComponent<AchieveAnObject>()) continue;
        trophy->transform().SetLocalPosition(Vec3(540, 1200, 0));
        auto& pickup = trophy->AddComponent<AchieveAnObject>();
        pickup.index = static_cast<int>(i);
        pickup.gameManagerCroc = &gm;
        // Trophy i belongs to card i. The bounds test covers a card list shorter than the trophy
        // list, and such a trophy gets no target.
        pickup.target = i < gm.specialCards.size() && gm.specialCards[i] ? &gm.specialCards[i]->transform() : nullptr;
        pickup.animator = &AnimatorOf(*trophy, "Achivement", {}, {"ScalingDown"});
    }
    if (gm.notInMainScene) {
        // The way back: the sub-scene's portal shows the travel panel to the main scene. It stands a
        // walk from the start, on the side away from the village.
        PortalEntrance(scene, PlacedAt(scene, "Portal", OnGround(scene, 10, 6), nullptr), hud.FindChild("BackPanel"));
    } else {
        AddPortal(scene, gm, hud);
        // The safari is built even without a crocodile; its manager then has no player to follow.
        AddSafari(scene, croc ? &croc->transform() : nullptr);
        AddProps(scene, scene.FindObjectOfType<PlayerSecondSensorCroc>());
        AddScenery(scene);
    }
    AddDeveloperOverlays(scene);
}

}  // namespace scenes
