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

namespace scenes {

namespace {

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

PlayerControllerCore& AddController(plat::GameObject& player, PlayerAnimal animal) {
    switch (animal) {
        case PlayerAnimal::Lion: return player.AddComponent<PlayerController>();
        case PlayerAnimal::Bear: return player.AddComponent<PlayerControllerBear>();
        case PlayerAnimal::Croc: return player.AddComponent<PlayerControllerCroc>();
        case PlayerAnimal::CrocSub: {
            auto& croc = player.AddComponent<PlayerControllerCroc>();
            croc.itsMainScene = false;
            return croc;
        }
    }
    return player.AddComponent<PlayerController>();
}

void AddRunEffects(plat::Scene& scene, plat::GameObject& player, PlayerControllerCore& pc, PlayerAnimal animal) {
    if (animal != PlayerAnimal::Lion && animal != PlayerAnimal::Bear) return;
    pc.dustParticle = &scene.CreateObject("Dust", &player).transform();
    pc.dustParticle->SetLocalScale(plat::Vec3(0.0f));
    auto& wind = scene.CreateObject("Wind", &player).AddComponent<plat::ParticleSystem>();
    wind.loop = true;
    wind.playOnAwake = false;
    pc.windParticle = &wind;
    for (int i = 0; i < 4; ++i) {
        auto& trail = scene.CreateObject("FootTrail" + std::to_string(i + 1), &player).AddComponent<plat::TrailRenderer>();
        trail.emitting = false;
        pc.footTrails.push_back(&trail);
    }
    if (animal == PlayerAnimal::Bear) {
        auto& splash = scene.CreateObject("WaterSplash", &player).transform();
        splash.SetLocalScale(plat::Vec3(0.0f));
        static_cast<PlayerControllerBear&>(pc).waterSplashParticle = &splash;
    }
}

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

PlayerRig AddPlayerRig(plat::Scene& scene, PlayerAnimal animal, const plat::Vec3& at, plat::GameObject* joystickCanvas) {
    if (scene.LayerName(kPlayerLayer).empty()) scene.SetLayerName(kPlayerLayer, "Player");
    if (scene.LayerName(kWorldButtonLayer).empty()) scene.SetLayerName(kWorldButtonLayer, "WorldButton");

    PlayerRig out;
    out.rig = &scene.CreateObject("PlayerAndCamera");
    out.rig->transform().SetPosition(at);

    auto& player = scene.CreateObject("Player", out.rig);
    player.SetLayer(kPlayerLayer);
    player.SetTag("Player");
    PlayerControllerCore& pc = AddController(player, animal);
    out.player = &player;
    out.controller = &pc;
    player.AddComponent<plat::Animator>().controller = AnimalMachine();
    auto& spine = player.AddComponent<plat::SpineBender>();
    if (animal == PlayerAnimal::Croc || animal == PlayerAnimal::CrocSub)
        static_cast<PlayerControllerCroc&>(pc).spineAnimator = &spine;
    player.AddComponent<plat::AudioSource>();
    // The body stands clear of the ground it is fitted to, so that only what it walks into touches it.
    auto& body = player.AddComponent<plat::CapsuleCollider>();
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
    AddRunEffects(scene, player, pc, animal);

    plat::GameObject* cam = scene.MainCamera();
    if (!cam) {
        cam = &scene.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
    }
    if (!cam->GetComponent<plat::Camera>()) cam->AddComponent<plat::Camera>();
    cam->transform().SetParent(out.rig, false);
    cam->transform().SetLocalPosition(plat::Vec3(0, 13.5f, -11));
    cam->transform().SetLocalRotation(plat::Euler(50, 0, 0));
    auto& director = cam->AddComponent<CamCam>();
    out.camCam = &director;
    director.target = director.playerT = &player.transform();
    director.playerAndCamera = &out.rig->transform();
    director.lionLevel = animal == PlayerAnimal::Lion;
    director.crocLevel = animal == PlayerAnimal::Croc || animal == PlayerAnimal::CrocSub;
    director.fullCrocLevel = director.itsMainScene = animal == PlayerAnimal::Croc;
    if (animal == PlayerAnimal::Lion) director.playerController = static_cast<PlayerController*>(&pc);
    if (director.crocLevel) director.playerControllerCroc = static_cast<PlayerControllerCroc*>(&pc);

    JoystickManager& joystick = AddJoystick(scene, joystickCanvas);
    out.joystick = &joystick;
    pc.joystickManager = &joystick;
    pc.joystickCanvas = joystick.gameObject().parent();
    director.joystickPanel = &joystick.gameObject();
    director.joystickBack = &joystick.joystickOut->gameObject();
    return out;
}

}  // namespace scenes
