/*
 * Assembles the parts the animal scenes have in common and stores pointers to them in the game
 * manager, which reaches them through those fields afterwards. MakeSceneBase goes first, because
 * it returns the HUD that the offer, profile, slot, shrine and area builders take as a parent. The
 * larger builders are composed from small helpers that create one object, text, button or effect.
 * Many objects are created switched off and only recorded, ready to be switched on during play.
 * Several builders append to the manager's lists, so calling one twice for the same content would
 * leave double entries.
 */
#include "scenes/scene_common.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/effects.h"
#include "platform/ground.h"
#include "platform/physics.h"

namespace scenes {

// The audio source is added to the manager's own object, so the manager must already be a
// component of one.
plat::GameObject& MakeSceneBase(plat::Scene& scene, GameManagerCore& gm) {
    gm.audioSource = &gm.gameObject().AddComponent<plat::AudioSource>();
    gm.audioClips = {{"PowerTick", 0.1f}, {"PlaceOpened", 1.f}, {"Moving", 0.5f}};
    gm.testingTime = 0.5f;
    MakeGround(scene);
    MakeMainCamera(scene);
    return MakeHud(scene, gm);
}

plat::GameObject& MakeGround(plat::Scene& scene) {
    // Rolling ground with a ramp up to a rock shelf: the shelf's far side drops further than an
    // animal's ground ray reaches, so what walks off it falls and lands below.
    plat::GroundSettings g;
    // Starting at -40 with a size of 80 centres the ground on the world's origin; 20 cells a side
    // make each cell 4 units wide.
    g.origin = plat::Vec3(-40, 0, -40);
    g.size = plat::Vec2(80, 80);
    g.cellsX = g.cellsZ = 20;
    g.navCellSize = 0.5f;  // a navigation grid fine enough for the agents and quick to build at each load
    g.height = [](float x, float z) {
        // The product of the two waves stays within -1 and 1, so the rolling ground stays within
        // 1.2 of zero.
        const float rolling = 1.2f * std::sin(x / 11) * std::cos(z / 15);
        const bool onRamp = std::fabs(x) <= 8 && z >= 4 && z <= 20;
        // The ramp rises from 0 at z = 4 to 7 at z = 16 and stays level up to z = 20; at z = 10 it
        // is 7 * 0.5 = 3.5 high. Taking the larger height keeps the foot of the ramp from cutting
        // a trench where the rolling ground is higher.
        return onRamp ? std::max(rolling, 7 * std::min(1.0f, (z - 4) / 12)) : rolling;
    };
    plat::GameObject& ground = plat::BuildGround(scene, g);
    ground.SetTag("Ground");  // what settling pieces come to rest on
    auto& shelf = scene.CreateObject("RockShelf");
    // A box 7 high centred at 3.5 has its top at 7, level with the ramp. In depth it covers z from
    // 18 to 29, overlapping the ramp's level end by 2 units so that no gap opens between them.
    // Change its numbers together with the ramp's.
    shelf.transform().SetPosition(plat::Vec3(0, 3.5f, 23.5f));
    shelf.AddComponent<plat::BoxCollider>().SetSize(plat::Vec3(16, 7, 11));
    return ground;
}

// AddPlayerRig later moves the scene's main camera below the player's rig and sets this same
// offset there, so the position here counts from the world's origin only until then.
plat::GameObject& MakeMainCamera(plat::Scene& scene) {
    auto& cam = scene.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<plat::Camera>();
    cam.transform().SetLocalPosition(plat::Vec3(0, 13.5f, -11));
    return cam;
}

plat::Rigidbody& AddKinematicBody(plat::GameObject& o) {
    auto& body = o.AddComponent<plat::Rigidbody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    return body;
}

plat::SphereCollider& AddTriggerSphere(plat::GameObject& o, float radius) {
    auto& sphere = o.AddComponent<plat::SphereCollider>();
    sphere.SetTrigger(true);
    sphere.SetRadius(radius);
    return sphere;
}

// A meat piece as a corpse yields it: a small kinematic trigger tagged "Meat" that the meat catchers
// of the cubs' grow places see.
plat::Template MeatTemplate(const std::string& name) {
    // The name is captured by value, because the template may make pieces long after the caller's
    // string is gone.
    return plat::Template{name, [name](plat::Scene& s) -> plat::GameObject& {
                              auto& piece = s.CreateObject(name);
                              piece.SetTag("Meat");
                              piece.transform().SetLocalScale(plat::Vec3(0.5f));
                              auto& box = piece.AddComponent<plat::BoxCollider>();
                              box.SetTrigger(true);
                              box.SetSize(plat::Vec3(1.0f));
                              AddKinematicBody(piece);
                              return piece;
                          }};
}

plat::GameObject& MakeOff(plat::Scene& scene, const std::string& name, plat::GameObject* parent) {
    auto& o = scene.CreateObject(name, parent);
    o.SetActive(false);
    return o;
}

plat::GameObject& MakeAt(plat::Scene& scene, const std::string& name, const plat::Vec3& at, plat::GameObject* parent) {
    auto& o = scene.CreateObject(name, parent);
    o.transform().SetPosition(at);
    return o;
}

plat::GameObject& MakeOffAt(plat::Scene& scene, const std::string& name, const plat::Vec3& at,
                            plat::GameObject* parent) {
    auto& o = MakeAt(scene, name, at, parent);
    o.SetActive(false);
    return o;
}

plat::ParticleSystem& MakeOffEffect(plat::Scene& scene, const std::string& name, const plat::Vec3& at, bool loops,
                                    plat::GameObject* parent) {
    // The object is already off when the particle system is added, so the effect has no chance to
    // play before it is switched on.
    auto& effect = MakeOffAt(scene, name, at, parent).AddComponent<plat::ParticleSystem>();
    effect.loop = loops;
    return effect;
}

plat::Renderer& MakeOffModel(plat::Scene& scene, const std::string& name, const plat::Vec3& at,
                             plat::GameObject* parent) {
    auto& model = MakeOffAt(scene, name, at, parent).AddComponent<plat::Renderer>();
    // Each call makes a new material, so a change to one model's material does not show on
    // another, even one of the same name.
    model.SetSharedMaterial(std::make_shared<plat::Material>(name));
    return model;
}

plat::Text& MakeText(plat::Scene& scene, const std::string& name, plat::GameObject* parent, const std::string& shown) {
    auto& text = scene.CreateObject(name, parent).AddComponent<plat::Text>();
    text.SetText(shown);
    return text;
}

plat::Button& MakeButton(plat::Scene& scene, const std::string& name, plat::GameObject* parent, plat::Component* target,
                         const std::string& method) {
    auto& button = scene.CreateObject(name, parent).AddComponent<plat::Button>();
    // A button gets its binding only if both target and method are given. Without them it is made
    // with no action, as for the offers and the animal chooser, and its click must be bound
    // elsewhere.
    if (target && !method.empty()) button.onClick.AddBinding(*target, method);
    return button;
}

// Lost and Received are entered only from Idle and lead only back to it, so neither reaction cuts
// the other short. Each lasts half a second at normal speed.
static std::shared_ptr<const plat::AnimatorController> PowerCounterMachine() {
    using C = plat::AnimatorController;
    auto c = std::make_shared<C>();
    c->name = "PowerCounter";
    c->Trigger("PowerLost")
        .Trigger("Receive")
        .State("Idle", 1, true)
        .State("Lost", 0.5f)
        .State("Received", 0.5f)
        .On("Idle", "Lost", {C::If("PowerLost")})
        .On("Idle", "Received", {C::If("Receive")})
        .AtEnd("Lost", "Idle")
        .AtEnd("Received", "Idle");
    return c;
}

plat::GameObject& MakeHud(plat::Scene& scene, GameManagerCore& gm) {
    auto& hud = scene.CreateObject("HUD");
    hud.AddComponent<plat::Canvas>();

    auto& counter = scene.CreateObject("PowerCounter", &hud);
    counter.AddComponent<plat::Animator>().controller = PowerCounterMachine();
    gm.powerConAnimator = counter.GetComponent<plat::Animator>();
    // The amount is a child of the animated counter, while the gem and price texts hang directly
    // on the HUD and are not below that animator.
    gm.powerAmountText = &MakeText(scene, "PowerAmountText", &counter, "0");
    gm.gemAmountText = &MakeText(scene, "GemAmountText", &hud, "0");
    gm.childCostText = &MakeText(scene, "ChildCostText", &hud, "50");
    gm.gemIcon = &MakeOff(scene, "GemIcon", &hud);

    gm.noPowerPanel = &MakeOff(scene, "NoPowerPanel", &hud);
    gm.noGemPanel = &MakeOff(scene, "NoGemPanel", &hud);
    gm.comingSoonPanel = &MakeOff(scene, "ComingSoonPanel", &hud);

    // The joystick's canvas is shown once the start control is pressed.
    gm.joystickCanvas = &MakeOff(scene, "JoystickCanvas", &hud);
    MakeButton(scene, "StartButton", &hud, &gm, kGameIsStarted);

    auto& shop = scene.CreateObject("GemShop", &hud);
    MakeButton(scene, "BuyMeatTypeAButton", &shop, &gm, kPlayerBuysMeatTypeA);
    MakeButton(scene, "BuyMeatTypeBButton", &shop, &gm, kPlayerBuysMeatTypeB);
    return hud;
}

// The three lists grow together, so entry i of each belongs to the same offer, and the order of
// the calls sets the offer's index. The count text sits below the ticket button and is therefore
// hidden along with it until that button is switched on.
void AddTicketOffer(plat::Scene& scene, plat::GameObject& hud, GameManagerCore& gm, const std::string& offer) {
    auto& group = scene.CreateObject(offer + "Offer", &hud);
    gm.allRewardButtons.push_back(&MakeButton(scene, offer + "RewardButton", &group).gameObject());
    auto& ticketButton = MakeButton(scene, offer + "TicketButton", &group).gameObject();
    ticketButton.SetActive(false);
    gm.allTicketButtons.push_back(&ticketButton);
    gm.ticketCountTexts.push_back(&MakeText(scene, offer + "TicketCount", &ticketButton, "x0"));
}

// The ten entries give ten badges in MakeProfile, and the first one makes the opening readout
// "0/100".
std::vector<int> ProfileTable() { return {100, 150, 200, 300, 400, 500, 650, 800, 1000, 1200}; }

// The table is taken by value so that it can be moved into the manager at the end. The move must
// stay last, since the readout and the badge loop still read the table.
void MakeProfile(plat::Scene& scene, plat::GameObject& hud, GameManagerWithProfile& gm, std::vector<int> maxXP) {
    auto& profile = scene.CreateObject("Profile", &hud);
    gm.profileLevelText = &MakeText(scene, "ProfileLevelText", &profile, "level 1");
    // An empty table has no first entry to read, so 100 stands in for it in the text; no badges
    // are made then.
    gm.xpAmountText = &MakeText(scene, "XpAmountText", &profile, "0/" + std::to_string(maxXP.empty() ? 100 : maxXP[0]));
    auto& line = scene.CreateObject("XpLine", &profile).AddComponent<plat::Image>();
    // Only a filled image is drawn in proportion to its fill amount, so the type is needed for the
    // bar to start empty and grow.
    line.type = plat::Image::Type::Filled;
    line.SetFillAmount(0);
    gm.xpLine = &line;
    // Badge names count from 1 but the list counts from 0: ProfileIcon1 is entry 0. The icons in
    // the next loop are named from 0, so there name and index agree.
    for (size_t i = 0; i < maxXP.size(); ++i)
        gm.profileIcons.push_back(&MakeOff(scene, "ProfileIcon" + std::to_string(i + 1), &profile));
    for (int i = 0; i < 5; ++i) gm.xpIcons.push_back(&MakeOff(scene, "XpIcon" + std::to_string(i), &profile));
    gm.allMaxXP = std::move(maxXP);
}

// Entry i of the amounts, costs and texts belongs to slot i, so the order of the given slots is
// the order of all three. The amounts are replaced while the other two are appended to, so call
// this once for a manager. A slot with cost 50 starts with the label "0/50".
void MakeSlots(plat::Scene& scene, plat::GameObject& hud, GameManagerWithProfile& gm,
               const std::vector<SlotData>& slots) {
    auto& labels = scene.CreateObject("UnlockLabels", &hud);
    gm.unlockAmounts.assign(slots.size(), 0);
    for (const SlotData& s : slots) {
        gm.unlockCosts.push_back(s.cost);
        gm.unlockAmountTexts.push_back(&MakeText(scene, s.name + "AmountText", &labels, "0/" + std::to_string(s.cost)));
    }
}

void MakeShrine(plat::Scene& scene, plat::GameObject& hud, GameManagerCore& gm) {
    auto& shrine = scene.CreateObject("Shrine");
    auto& arc = MakeOff(scene, "ExtendShrineArc", &shrine);
    arc.transform().SetLocalPosition(plat::Vec3(0, -4, 0));  // sunk until the first extension raises it
    gm.extendShrineArc = &arc;
    // The old look starts on and the new one off, so that only one of the two shows at a time;
    // whatever swaps them must switch both.
    gm.shrineWithOldMat = &scene.CreateObject("ShrineWithOldMat", &shrine);
    gm.shrineWithNewMat = &MakeOff(scene, "ShrineWithNewMat", &shrine);
    gm.shrineZone = &scene.CreateObject("ShrineZone", &shrine);
    auto tree = std::make_shared<plat::Material>("TreeOnShrine");
    tree->SetFloat(kTreeGrowthProperty, 0.5f);  // as authored; the manager sets it at load
    scene.CreateObject("ShrineTree", &shrine).AddComponent<plat::Renderer>().SetSharedMaterial(tree);
    // The manager and the tree's renderer share this one material, so a growth value the manager
    // sets shows on the tree directly. Giving the renderer a copy would break that link.
    gm.treeOnShrineMat = tree;
    // Panel names and list indices both count from 0, while the huge prey below are named from 1:
    // HugePrey1 is entry 0.
    for (int level = 0; level < 3; ++level)
        gm.panelForLevels.push_back(&MakeOff(scene, "PanelForLevel" + std::to_string(level), &hud));
    auto& hugePrey = scene.CreateObject("HugePrey");
    // Each prey is switched off by itself under a parent that stays on, so they can be brought in
    // one at a time.
    for (int i = 1; i <= 3; ++i) gm.hugePreysT.push_back(&MakeOff(scene, "HugePrey" + std::to_string(i), &hugePrey));
}

// The two meat readouts go below the HUD, since they are drawn on its canvas; the other objects
// stand at the scene's root.
void MakeSharedAreas(plat::Scene& scene, plat::GameObject& hud, GameManagerWithProfile& gm) {
    gm.ostriches = &MakeOff(scene, "Ostriches");
    gm.ostrichMeatUI = &MakeOff(scene, kOstrichMeatUI, &hud);
    gm.huntermans = &MakeOff(scene, "Huntermans");
    gm.preyDangers = &MakeOff(scene, "PreyDangers");
    gm.vultures = &MakeOff(scene, "Vultures");
    gm.ostrichGrowManager = &MakeOff(scene, "OstrichGrowManager");
    gm.animalChooser = &MakeOff(scene, "AnimalChooser");
    gm.buffalos = &MakeOff(scene, "Buffalos");
    gm.buffaloMeatUI = &MakeOff(scene, kBuffaloMeatUI, &hud);
    gm.dangerFighter = &MakeOff(scene, "DangerFighter");
    gm.buffaloGrowManager = &MakeOff(scene, "BuffaloGrowManager");
}

plat::GameObject& MakeAnimalButtons(plat::Scene& scene, plat::GameObject& hud, GameManagerWithProfile& gm) {
    auto& animals = MakeOff(scene, "AnimalChooserPanel", &hud);
    // The pay button is on and the play button off within a panel that is itself off, so opening
    // the panel shows the offer to pay first.
    gm.bearPayButtons.push_back(&MakeButton(scene, "BearPayButton", &animals).gameObject());
    gm.bearPlayButton = &MakeOff(scene, "BearPlayButton", &animals);
    return animals;
}

// Accepts a piece in whatever state it arrives: a missing collider or body is added, and an
// existing one is reset. A piece from MeatTemplate, for instance, comes with a trigger box and a
// kinematic body, and only its trigger setting has to change.
void LayLooseMeat(plat::GameObject& piece, const plat::Vec3& at) {
    plat::Scene& scene = piece.scene();
    if (scene.LayerName(kLooseMeatLayer).empty()) scene.SetLayerName(kLooseMeatLayer, "LooseMeat");
    // The piece is detached before it is placed, so that a former parent that moves or is switched
    // off no longer takes it along.
    piece.transform().SetParent(nullptr, true);
    // For a point at height 2 the piece lies at 2.9. The player's capsule reaches from 0.3 to 1.9
    // above its origin, so on level ground a piece at 0.9 is within its reach.
    piece.transform().SetPosition(at + plat::Vec3(0, kLooseMeatHeight, 0));
    piece.SetTag("Meat");
    piece.SetLayer(kLooseMeatLayer);
    auto* collider = piece.GetComponent<plat::Collider>();
    if (!collider) collider = &piece.AddComponent<plat::BoxCollider>();
    // A trigger would let the player's body pass through without a solid contact, so the flag is
    // cleared even on a collider that was there before.
    collider->SetTrigger(false);
    collider->SetEnabled(true);
    auto* body = piece.GetComponent<plat::Rigidbody>();
    if (!body) body = &piece.AddComponent<plat::Rigidbody>();
    body->SetUseGravity(false);
    // Being kinematic holds the piece at its height; a body that forces could move would be pushed
    // away when walked into.
    body->SetKinematic(true);
}

}  // namespace scenes
