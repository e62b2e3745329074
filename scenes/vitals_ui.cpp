/*
 * Builds the HUD's health and energy bars, the death panels and the upgrade shop, and the player's
 * materials and effects. AddVitalsUi finds the player's controller and passes it through the Add
 * functions, which store a pointer to what they make in the controller, the game manager or the
 * body sensor. Those three then drive the parts through the pointers, so the player has to be
 * built first. The shop turns lists of level steps into rows of buttons, and their order is the
 * order of the levels. The reset button is left unbound for AddSceneFlow, which therefore runs
 * later.
 */
#include "scenes/vitals_ui.h"

#include <memory>
#include <string>

#include "platform/animator.h"
#include "platform/effects.h"
#include "platform/ui.h"
#include "player/player_controller_core.h"
#include "player/player_second_sensor_core.h"
#include "player/upgrade_shop.h"
#include "scenes/scene_common.h"

namespace scenes {

namespace {

using C = plat::AnimatorController;

// The machine is built at the first call and shared from then on, which is why it is handed out as
// const. Shake lasts 0.3 seconds and goes back to Idle at its end, so the caller sets the trigger
// and has nothing to undo.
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

// Shared like the heart's machine, but driven by a bool: the bar stays in Low for as long as
// LowEnergy is true and returns to Normal only when it is cleared.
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

// The Filled type lets the controller show a part of the image, as the bars and rings need.
plat::Image& MakeFill(plat::Scene& scene, const std::string& name, plat::GameObject* parent) {
    auto& image = scene.CreateObject(name, parent).AddComponent<plat::Image>();
    image.type = plat::Image::Type::Filled;
    return image;
}

// The effect's object is active from the start, so without clearing playOnAwake it would play as
// soon as the scene opens.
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

    // The ring and the refill offer are children of objects that start off, so they appear only
    // once the controller switches their canvas on.
    pc.energyCanvas = &MakeOff(scene, "EnergyCanvas", &hud);
    pc.energyRingImage = &MakeFill(scene, "EnergyRing", pc.energyCanvas);
    pc.fullEnergyCanvas = &MakeOff(scene, "FullEnergyCanvas", &hud);
    MakeButton(scene, "FullEnergyButton", pc.fullEnergyCanvas, &pc, kFullEnergyWithRewardIsClicked);
}

// The revive panel has two ways out, reviving or taking the death's cost, and both go to the
// player's controller. The reset panel is a separate object, so the two can be shown one after the
// other.
void AddDeathPanels(plat::Scene& scene, plat::GameObject& hud, PlayerControllerCore& pc) {
    pc.revivePanel = &MakeOff(scene, "RevivePanel", &hud);
    pc.reviveRing = &MakeFill(scene, "ReviveRing", pc.revivePanel);
    MakeButton(scene, "ReviveButton", pc.revivePanel, &pc, kReviveButtonIsClicked);
    MakeButton(scene, "LoseDeathCostButton", pc.revivePanel, &pc, kLoseDeathCost);
    pc.resetPanel = &MakeOff(scene, "ResetPanel", &hud);
    MakeButton(scene, "ResetButton", pc.resetPanel, nullptr, "");  // bound to the panel's reset manager
}

// The payment set of one level step: an ad button, a ticket button (shown instead while tickets are
// held) and a meat or power button with its price.
struct PaySet {
    std::string pay;  // the meat or power operation
    plat::Arg price;
};

// Makes one group of three buttons for each level step and leaves it off. Group i goes into the
// sensor's payButtons for that stat at place i, so the first one pays for the step from level 1 to
// 2. Changing the order of the sets would therefore change which price belongs to which level.
void AddPaySets(plat::Scene& scene, plat::GameObject& group, GameManagerCore& gm, PlayerSecondSensorCore& sensor,
                int stat, const std::vector<PaySet>& sets) {
    const std::string word = kShopStatWords[stat];
    for (size_t i = 0; i < sets.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        auto& entry = MakeOff(scene, word + "PaySet" + n, &group);
        gm.allRewardButtons.push_back(
            &MakeButton(scene, word + "AdButton" + n, &entry, &sensor, kWithRewardIsClickedNames[stat]).gameObject());
        // The ticket operation comes from the sensor's own table, so ticketNames must be set and
        // have an entry for each stat sold, capacity and strength included.
        auto& ticketButton =
            MakeButton(scene, word + "TicketButton" + n, &entry, &sensor, (*sensor.shop.ticketNames)[stat])
                .gameObject();
        // The button is switched off by itself, besides its group, so it stays hidden when the
        // group is shown until tickets are held.
        ticketButton.SetActive(false);
        gm.allTicketButtons.push_back(&ticketButton);
        // The ticket button and its count are added together, so the same index in both lists
        // means the same button.
        gm.ticketCountTexts.push_back(&MakeText(scene, word + "TicketCount" + n, &ticketButton, "x0"));
        auto& pay = MakeButton(scene, word + "PayButton" + n, &entry);
        // The price travels with the click. For the fixed prices it is empty, since there the
        // operation's name alone tells the step.
        pay.onClick.AddBinding(sensor, sets[i].pay, sets[i].price);
        sensor.payButtons[stat].push_back(&entry);
    }
}

// Meat by level step: the fixed prices (capacity, and the bear's speed, health and energy), or the
// prices of the lion's and crocodile's sets, which rise through the three kinds.
std::vector<PaySet> MeatSets(int stat, bool fixedPrices, int steps) {
    std::vector<PaySet> sets;
    // Three steps to a kind of meat, with the price starting lower again at each new kind. Step i
    // = 4 takes kind 4 / 3 = 1 at a price of 8. The nine prices cover a level cap of 10, so a
    // higher cap needs more entries here.
    static const int kPrices[] = {3, 5, 8, 5, 8, 10, 5, 8, 10};
    for (int i = 0; i < steps; ++i) {
        // The fixed prices have one operation for each step, and at() throws if there are more
        // steps than names.
        if (fixedPrices)
            sets.push_back({kCheckMeatForUpgradeNames[stat].at(i), {}});
        else
            sets.push_back({kWithMeatTypeNames[stat].at(i / 3), kPrices[i]});
    }
    return sets;
}

// One operation serves all the strength steps and only the price differs: the fourth step, i = 3,
// costs 250 power. Nine prices allow a strengthMaxLevel of up to 10.
std::vector<PaySet> PowerSets(int steps) {
    static const int kPrices[] = {50, 100, 150, 250, 350, 450, 600, 750, 900};
    std::vector<PaySet> sets;
    for (int i = 0; i < steps; ++i) sets.push_back({kCheckPowerForUpgradeInStrength, kPrices[i]});
    return sets;
}

void AddShop(plat::Scene& scene, plat::GameObject& hud, PlayerControllerCore& pc, GameManagerCore& gm) {
    // The shop panel opens in the upgrade zone.
    auto& shop = MakeOff(scene, "UpgradeShop", &hud);
    // The label and group members are references to the controller's own fields, so assigning
    // s.label in the loop below sets, for example, pc.speedLevelText, even though the table is
    // const.
    const struct {
        int stat;
        plat::Text*& label;
        std::vector<plat::GameObject*>& group;
        int cap;
    } stats[] = {
        {kShopSpeed, pc.speedLevelText, pc.speedPayButtons, pc.maxSpeedLevel},
        {kShopHealth, pc.healthLevelText, pc.healthPayButtons, pc.HealthLevelCap()},
        {kShopEnergy, pc.energyLevelText, pc.energyPayButtons, pc.EnergyLevelCap()},
    };
    auto* sensor = pc.gameObject().GetComponentInChildren<PlayerSecondSensorCore>(true);
    for (const auto& s : stats) {
        const std::string word = kShopStatWords[s.stat];
        s.label = &MakeText(scene, word + "LevelText", &shop, "Lvl. 1");
        auto& group = scene.CreateObject(word + "PayButtons", &shop);
        s.group.push_back(&group);
        // Without a sensor the level texts and the empty groups are still made, and only the
        // buttons are missing. Level 1 is where the player starts, so a cap of 10 gives 9 steps to
        // buy.
        if (sensor)
            AddPaySets(scene, group, gm, *sensor, s.stat, MeatSets(s.stat, sensor->shop.fixedMeatPrices, s.cap - 1));
    }
    // The capacity and strength lists belong to the sensor, so there is nothing to fill without
    // it.
    if (!sensor) return;
    auto& capacity = scene.CreateObject("CapacityButtons", &shop);
    sensor->capacityButtons.push_back(&capacity);
    // Capacity uses the fixed prices for every animal, whatever the sensor's shop says about the
    // other stats.
    AddPaySets(scene, capacity, gm, *sensor, kShopCapacity,
               MeatSets(kShopCapacity, true, sensor->capacityMaxLevel - 1));
    auto& strength = scene.CreateObject("StrengthButtons", &shop);
    sensor->strengthButtons.push_back(&strength);
    AddPaySets(scene, strength, gm, *sensor, kShopStrength, PowerSets(sensor->strengthMaxLevel - 1));
}

void AddPlayerLooks(plat::Scene& scene, PlayerControllerCore& pc) {
    plat::GameObject& player = pc.gameObject();
    pc.normalMaterial = std::make_shared<plat::Material>("Normal");
    pc.shineMaterial = std::make_shared<plat::Material>("Shine");
    pc.modelRederer = &scene.CreateObject("Model", &player).AddComponent<plat::Renderer>();
    // The model starts with the very material kept in normalMaterial, so the controller can go to
    // shineMaterial and back by swapping the two pointers.
    pc.modelRederer->SetSharedMaterial(pc.normalMaterial);
    pc.healParticle = &MakeEffect(scene, "HealParticle", player);
    // Unlike the heal effect, this one and the low-energy one are kept as objects that start off,
    // so they are shown by switching the object on.
    pc.reviveParticle = &MakeOff(scene, "ReviveParticle", &player);
    pc.reviveParticle->AddComponent<plat::ParticleSystem>();
    pc.lowEnergyParticle = &MakeOff(scene, "LowEnergyParticle", &player);
    // Looping keeps the effect going for as long as its object is on.
    pc.lowEnergyParticle->AddComponent<plat::ParticleSystem>().loop = true;
}

}  // namespace

void AddVitalsUi(plat::Scene& scene, plat::GameObject& hud, GameManagerCore& gm) {
    plat::GameObject* player = scene.Find("PlayerAndCamera/Player");
    PlayerControllerCore* pc = player ? player->GetComponent<PlayerControllerCore>() : nullptr;
    // The parts below all hang on the controller, so without a player at that path the HUD gets
    // none of them.
    if (!pc) return;
    AddHealth(scene, hud, *pc);
    AddEnergy(scene, hud, *pc);
    AddDeathPanels(scene, hud, *pc);
    AddShop(scene, hud, *pc, gm);
    AddPlayerLooks(scene, *pc);
}

}  // namespace scenes
