/*
 * Builds the object tree of a playable animal and gathers pointers to its main parts in one
 * struct. The root comes first, then the player under it, then the main camera moved below the
 * same root, so that moving the root carries both. The animal's kind decides which controller
 * class is added, and the later casts from the shared core rely on that same choice. The joystick
 * is made last, and only then are the controller and the camera director wired to it.
 */
#include "scenes/player_rig.h"

#include <memory>

#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/effects.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "player/player_controller.h"
#include "player/player_controller_bear.h"
#include "player/player_controller_croc.h"
#include "scenes/scene_common.h"

namespace scenes {

namespace {

// Builds the state machine on the first call only and hands the same one to later callers. It is
// shared as const, so no player's animator can alter it for another.
std::shared_ptr<const plat::AnimatorController> AnimalMachine() {
    static const auto machine = [] {
        auto c = std::make_shared<plat::AnimatorController>();
        c->name = "PlayerAnimal";
        c->Float("Magnitude").Float("VelocityX").Bool("IsSwimming").Bool("IsStanding").Bool("isFighting");
        c->Bool("Drink").Trigger("Dead");
        c->State("Move", 1, true);
        // The death pose holds until the animator is bound again (revive, reset).
        c->State("Dead", 1.5f).On("", "Dead", {plat::AnimatorController::If("Dead")});
        return c;
    }();
    return machine;
}

// Without the run effects trait it returns at once, leaving the effect pointers and the trail list
// as the controller set them up.
void AddRunEffects(plat::Scene& scene, plat::GameObject& player, PlayerControllerCore& pc) {
    if (!pc.traits.runEffects) return;
    pc.dustParticle = &scene.CreateObject("Dust", &player).transform();
    // At zero scale the dust is active but has no visible size, so it shows only once its scale is
    // raised.
    pc.dustParticle->SetLocalScale(plat::Vec3(0.0f));
    auto& wind = scene.CreateObject("Wind", &player).AddComponent<plat::ParticleSystem>();
    wind.loop = true;
    wind.playOnAwake = false;
    pc.windParticle = &wind;
    for (int i = 0; i < 4; ++i) {
        auto& trail =
            scene.CreateObject("FootTrail" + std::to_string(i + 1), &player).AddComponent<plat::TrailRenderer>();
        // A new trail must stay silent until running starts, or it would draw from the moment the
        // scene begins.
        trail.emitting = false;
        pc.footTrails.push_back(&trail);
    }
    // The cast is unchecked. It holds because AddNamed adds the bear's controller for the bear's
    // kind.
    if (pc.animal.Is(AnimalKind::Bear)) {
        auto& splash = scene.CreateObject("WaterSplash", &player).transform();
        splash.SetLocalScale(plat::Vec3(0.0f));
        static_cast<PlayerControllerBear&>(pc).waterSplashParticle = &splash;
    }
}

// Nests the knob in the ring and the ring in the panel, so the knob's place is relative to the
// ring and moves along with it.
JoystickManager& AddJoystick(plat::Scene& scene, plat::GameObject* canvas) {
    if (!canvas) {
        canvas = &scene.CreateObject("JoystickCanvas");
        canvas->AddComponent<plat::Canvas>();
    }
    auto& panel = scene.CreateObject("JoystickPanel", canvas);
    panel.AddComponent<plat::RectTransform>().sizeDelta = plat::Vec2(1080, 1920);
    auto& joystick = panel.AddComponent<JoystickManager>();
    auto& ring = scene.CreateObject("JoystickBack", &panel);
    ring.AddComponent<plat::RectTransform>().sizeDelta = plat::Vec2(200, 200);
    auto& knob = scene.CreateObject("JoystickKnob", &ring);
    knob.AddComponent<plat::RectTransform>().sizeDelta = plat::Vec2(80, 80);
    joystick.joystickOut = &ring.transform();
    joystick.joystickIn = &knob.transform();
    return joystick;
}

}  // namespace

PlayerRig AddPlayerRig(plat::Scene& scene, const Animal& animal, const plat::Vec3& at, plat::GameObject* joystickCanvas,
                       bool itsMainScene) {
    // A layer is named only while it has no name, so a name the scene has already given it is
    // kept.
    if (scene.LayerName(kPlayerLayer).empty()) scene.SetLayerName(kPlayerLayer, "Player");
    if (scene.LayerName(kWorldButtonLayer).empty()) scene.SetLayerName(kWorldButtonLayer, "WorldButton");

    PlayerRig out;
    out.rig = &scene.CreateObject("PlayerAndCamera");
    out.rig->transform().SetPosition(at);

    auto& player = scene.CreateObject("Player", out.rig);
    player.SetLayer(kPlayerLayer);
    player.SetTag("Player");
    PlayerControllerCore& pc =
        AddNamed<PlayerControllerCore, PlayerController, PlayerControllerBear, PlayerControllerCroc>(player, animal);
    // Null for the lion and the bear, so below it serves both as the typed pointer and as the test
    // for the crocodile.
    auto* croc = animal.Is(AnimalKind::Croc) ? &static_cast<PlayerControllerCroc&>(pc) : nullptr;
    if (croc) croc->itsMainScene = itsMainScene;
    out.player = &player;
    out.controller = &pc;
    player.AddComponent<plat::Animator>().controller = AnimalMachine();
    auto& spine = player.AddComponent<plat::SpineBender>();
    if (croc) croc->spineAnimator = &spine;
    player.AddComponent<plat::AudioSource>();
    // The body stands clear of the ground it is fitted to, so that only what it walks into touches it.
    auto& body = player.AddComponent<plat::CapsuleCollider>();
    // The capsule is centred 1.1 up and is 1.6 high, so it reaches from 0.3 to 1.9 above the
    // animal's origin.
    body.SetRadius(0.5f);
    body.SetHeight(1.6f);
    body.SetCenter(plat::Vec3(0, 1.1f, 0));
    // The controller moves the animal itself; a knock-back from the body dies away instead of
    // carrying it along for good.
    auto& rigidbody = player.AddComponent<plat::Rigidbody>();
    rigidbody.SetUseGravity(false);
    rigidbody.SetDrag(4);
    auto& head = scene.CreateObject("Head", &player);
    head.transform().SetLocalPosition(plat::Vec3(0, 1.2f, 1.0f));
    pc.headT = &head.transform();
    AddRunEffects(scene, player, pc);

    plat::GameObject* cam = scene.MainCamera();
    if (!cam) {
        cam = &scene.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
    }
    if (!cam->GetComponent<plat::Camera>()) cam->AddComponent<plat::Camera>();
    cam->transform().SetParent(out.rig, false);
    // The local place is set after the reparenting, so it counts from the rig: with the rig at
    // (10, 0, 5), the camera stands at (10, 13.5, -6).
    cam->transform().SetLocalPosition(plat::Vec3(0, 13.5f, -11));
    cam->transform().SetLocalRotation(plat::Euler(50, 0, 0));
    auto& director = cam->AddComponent<CamCam>();
    out.camCam = &director;
    director.target = director.playerT = &player.transform();
    director.playerAndCamera = &out.rig->transform();
    director.animal = &animal;
    // False for the lion and the bear even though the parameter defaults to true, since the flag
    // matters to the crocodile alone.
    director.itsMainScene = croc && itsMainScene;
    if (animal.Is(AnimalKind::Lion)) director.playerController = static_cast<PlayerController*>(&pc);
    director.playerControllerCroc = croc;

    JoystickManager& joystick = AddJoystick(scene, joystickCanvas);
    out.joystick = &joystick;
    pc.joystickManager = &joystick;
    // Read back from the panel's parent, so it is right both for a canvas passed in and for one
    // AddJoystick made itself.
    pc.joystickCanvas = joystick.gameObject().parent();
    director.joystickPanel = &joystick.gameObject();
    director.joystickBack = &joystick.joystickOut->gameObject();
    return out;
}

}  // namespace scenes
