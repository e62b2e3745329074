#include "scenes/vitals_ui.h"

#include <memory>
#include <string>

#include "platform/animator.h"
#include "platform/effects.h"
#include "platform/ui.h"
#include "player/player_controller_core.h"
#include "scenes/scene_common.h"

namespace scenes {

namespace {

using C = plat::AnimatorController;

std::shared_ptr<const C> HeartMachine() {
    static const auto machine = [] {
        auto c = std::make_shared<C>();
        c->name = "Heart";
        c->Trigger("Shake").State("Idle", 1, true).State("Shake", 0.3f);
        c->On("", "Shake", {C::If("Shake")}).AtEnd("Shake", "Idle");
        return c;
    }();
    return machine;
}

std::shared_ptr<const C> EnergyBarMachine() {
    static const auto machine = [] {
        auto c = std::make_shared<C>();
        c->name = "EnergyBar";
        c->Bool("LowEnergy").State("Normal", 1, true).State("Low", 1, true);
        c->On("Normal", "Low", {C::If("LowEnergy")}).On("Low", "Normal", {C::IfNot("LowEnergy")});
        return c;
    }();
    return machine;
}

plat::Image& MakeFill(plat::Scene& scene, const std::string& name, plat::GameObject* parent) {
    auto& image = scene.CreateObject(name, parent).AddComponent<plat::Image>();
    image.type = plat::Image::Type::Filled;
    return image;
}

plat::ParticleSystem& MakeEffect(plat::Scene& scene, const std::string& name, plat::GameObject& parent) {
    auto& effect = scene.CreateObject(name, &parent).AddComponent<plat::ParticleSystem>();
    effect.playOnAwake = false;
    return effect;
}

void AddHealth(plat::Scene& scene, plat::GameObject& hud, PlayerControllerCore& pc) {
    auto& bar = scene.CreateObject("HealthBar", &hud);
    pc.redLine = &MakeFill(scene, "RedLine", &bar);
    pc.healthLineImage = &MakeFill(scene, "HealthLine", &bar);
    pc.healthNumberText = &MakeText(scene, "HealthNumberText", &bar, "120");
    auto& heart = scene.CreateObject("Heart", &bar);
    pc.heartAnimator = &heart.AddComponent<plat::Animator>();
    pc.heartAnimator->controller = HeartMachine();
}

void AddEnergy(plat::Scene& scene, plat::GameObject& hud, PlayerControllerCore& pc) {
    auto& bar = scene.CreateObject("EnergyBar", &hud);
    pc.energyBarAnimator = &bar.AddComponent<plat::Animator>();
    pc.energyBarAnimator->controller = EnergyBarMachine();
    pc.energyLineImage = &MakeFill(scene, "EnergyLine", &bar);
    pc.energyNumberText = &MakeText(scene, "EnergyNumberText", &bar, "120");

    pc.energyCanvas = &MakeOff(scene, "EnergyCanvas", &hud);
    pc.energyRingImage = &MakeFill(scene, "EnergyRing", pc.energyCanvas);
    pc.fullEnergyCanvas = &MakeOff(scene, "FullEnergyCanvas", &hud);
    MakeButton(scene, "FullEnergyButton", pc.fullEnergyCanvas, &pc, "FullEnergyWithRewardIsClicked");
}

void AddDeathPanels(plat::Scene& scene, plat::GameObject& hud, PlayerControllerCore& pc, GameManagerCore& gm) {
    pc.revivePanel = &MakeOff(scene, "RevivePanel", &hud);
    pc.reviveRing = &MakeFill(scene, "ReviveRing", pc.revivePanel);
    MakeButton(scene, "ReviveButton", pc.revivePanel, &pc, "ReviveButtonIsClicked");
    MakeButton(scene, "LoseDeathCostButton", pc.revivePanel, &pc, "LoseDeathCost");
    pc.resetPanel = &MakeOff(scene, "ResetPanel", &hud);
    MakeButton(scene, "ResetButton", pc.resetPanel, &gm, "ResetTheGame");
}

void AddShopLevels(plat::Scene& scene, plat::GameObject& hud, PlayerControllerCore& pc) {
    // The shop panel opens in the upgrade zone.
    auto& shop = MakeOff(scene, "UpgradeShop", &hud);
    const struct {
        const char* stat;
        plat::Text*& label;
        std::vector<plat::GameObject*>& group;
    } stats[] = {
        {"Speed", pc.speedLevelText, pc.speedPayButtons},
        {"Health", pc.healthLevelText, pc.healthPayButtons},
        {"Energy", pc.energyLevelText, pc.energyPayButtons},
    };
    for (const auto& s : stats) {
        s.label = &MakeText(scene, std::string(s.stat) + "LevelText", &shop, "Lvl. 1");
        s.group.push_back(&scene.CreateObject(std::string(s.stat) + "PayButtons", &shop));
    }
}

void AddPlayerLooks(plat::Scene& scene, PlayerControllerCore& pc) {
    plat::GameObject& player = pc.gameObject();
    pc.normalMaterial = std::make_shared<plat::Material>("Normal");
    pc.shineMaterial = std::make_shared<plat::Material>("Shine");
    pc.modelRederer = &scene.CreateObject("Model", &player).AddComponent<plat::Renderer>();
    pc.modelRederer->SetSharedMaterial(pc.normalMaterial);
    pc.healParticle = &MakeEffect(scene, "HealParticle", player);
    pc.reviveParticle = &MakeOff(scene, "ReviveParticle", &player);
    pc.reviveParticle->AddComponent<plat::ParticleSystem>();
    pc.lowEnergyParticle = &MakeOff(scene, "LowEnergyParticle", &player);
    pc.lowEnergyParticle->AddComponent<plat::ParticleSystem>().loop = true;
}

}  // namespace

void AddVitalsUi(plat::Scene& scene, plat::GameObject& hud, GameManagerCore& gm) {
    plat::GameObject* player = scene.Find("PlayerAndCamera/Player");
    PlayerControllerCore* pc = player ? player->GetComponent<PlayerControllerCore>() : nullptr;
    if (!pc) return;
    AddHealth(scene, hud, *pc);
    AddEnergy(scene, hud, *pc);
    AddDeathPanels(scene, hud, *pc, gm);
    AddShopLevels(scene, hud, *pc);
    AddPlayerLooks(scene, *pc);
}

}  // namespace scenes
