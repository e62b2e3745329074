#include "scenes/unlock_places.h"

#include <initializer_list>
#include <memory>
#include <string>

#include "platform/effects.h"
#include "platform/ground.h"
#include "platform/methods.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "player/cam_cam.h"
#include "progression/unlock_areas.h"
#include "progression/unlock_fighter.h"
#include "progression/unlock_gate.h"
#include "progression/unlock_payment.h"
#include "progression/unlock_shrine.h"
#include "progression/unlock_stone.h"
#include "progression/unlock_tribe.h"
#include "scenes/scene_common.h"

namespace scenes {

namespace {

using plat::GameObject;
using plat::Scene;
using plat::Vec3;

constexpr int kPowerIcons = 10;

UnlockPayer* PaymentSensor(Scene& scene) {
    auto* sensor = scene.FindObjectOfType<UnlockPayer>();
    if (sensor && sensor->powerIcons3D.empty())
        for (int i = 0; i < kPowerIcons; ++i)
            sensor->powerIcons3D.push_back(&MakeOff(scene, "PowerIcon3D" + std::to_string(i)).transform());
    return sensor;
}

// What every place of a scene is wired to.
struct PlaceWiring {
    Scene& scene;
    GameManagerCore& gm;
    GameObject& hud;
    UnlockPayer* sensor;
    const plat::Ground* ground;

    PlaceWiring(Scene& s, GameManagerCore& m)
        : scene(s), gm(m), hud(*s.Find("HUD")), sensor(PaymentSensor(s)), ground(s.FindObjectOfType<plat::Ground>()) {}
    // A point of the map at the height of the ground there.
    Vec3 OnGround(float x, float z) const {
        return Vec3(x, ground && ground->Contains(x, z) ? ground->HeightAt(x, z) : 0.f, z);
    }
};

// Opens a HUD panel when its button is pressed: the panel is scene data, the button's click is bound
// to ShowPanel by name as the scenes' other buttons are.
class PanelOpener : public plat::Component {
public:
    static constexpr const char* kShowPanel = "ShowPanel";
    plat::GameObject* panel = nullptr;
    void ShowPanel() {
        if (panel) panel->SetActive(true);
    }
    const plat::MethodTable* Methods() const override {
        static const plat::MethodTable table = [] {
            plat::MethodTable t;
            t.Add(kShowPanel, &PanelOpener::ShowPanel);
            return t;
        }();
        return &table;
    }
};

// Makes a shrine's HUD button that opens the panel at that path of the scene (none: a plain object).
GameObject& MakePanelButton(Scene& scene, const std::string& name, GameObject& hud, const std::string& panelPath) {
    GameObject& button = MakeOff(scene, name, &hud);
    if (GameObject* panel = scene.Find(panelPath)) {
        auto& opener = button.AddComponent<PanelOpener>();
        opener.panel = panel;
        button.AddComponent<plat::Button>().onClick.AddBinding(opener, PanelOpener::kShowPanel);
    }
    return button;
}

plat::BoxCollider& Trigger(GameObject& o) {
    auto& c = o.AddComponent<plat::BoxCollider>();
    c.SetSize(kPlaceTriggerSize);
    c.SetCenter(Vec3(0, 1, 0));
    c.SetTrigger(true);
    return c;
}

plat::Renderer& Model(Scene& scene, const std::string& name, const Vec3& at, const std::string& material,
                      GameObject* parent = nullptr) {
    auto& r = MakeAt(scene, name, at, parent).AddComponent<plat::Renderer>();
    r.SetSharedMaterial(std::make_shared<plat::Material>(material));
    return r;
}

// The place's zone: its trigger, its component and the point its payment's icons fly to. What the
// open place shows stands beside the zone, since the zone goes off when the place opens.
template <class Place>
Place& MakePlace(const PlaceWiring& w, const std::string& name, const char* placeName, const Vec3& at,
                 GameObject* parent = nullptr) {
    auto& zone = MakeAt(w.scene, name, at, parent);
    Trigger(zone);
    auto& place = zone.template AddComponent<Place>();
    place.placeName = placeName;
    place.gameManager = &w.gm;
    place.playerSecondSensor = w.sensor;
    place.powerPlace = &MakeAt(w.scene, name + "PowerPlace", at + Vec3(0, 1, 0), &zone).transform();
    return place;
}

template <class Stone>
Stone& AddStone(const PlaceWiring& w, const Vec3& at) {
    auto& stone = MakePlace<Stone>(w, "UpgradeStonePlace", "Stone", at);
    stone.stoneRenderer = &Model(w.scene, "UpgradeStone", at, "StoneGhost");
    stone.realMaterial = std::make_shared<plat::Material>("StoneReal");
    stone.zoneParticle = &MakeOffEffect(w.scene, "UpgradeZoneGlow", at, true).gameObject();
    stone.unlockParticle = &MakeOffEffect(w.scene, "StoneUnlockBurst", at, false).gameObject();
    return stone;
}

// The lion's and crocodile's shrines show the manager's experience display once open (profile).
template <class Shrine>
Shrine& AddShrinePlace(const PlaceWiring& w, const Vec3& at, GameObject* dangerManager,
                       const GameManagerWithProfile* profile) {
    auto& shrine = MakePlace<Shrine>(w, "ShrinePlace", "Shrine", at);
    shrine.unlockParticle = &MakeOffEffect(w.scene, "ShrineUnlockBurst", at, false).gameObject();
    shrine.zoneParticle = &MakeOffEffect(w.scene, "ShrineZoneGlow", at, true).gameObject();
    shrine.realModel = &MakeOffModel(w.scene, "ShrineRealModel", at).gameObject();
    shrine.transModel = &MakeAt(w.scene, "ShrineTransModel", at);
    shrine.dangerManager = dangerManager ? dangerManager : &MakeOff(w.scene, "RoamingDangers");
    // The shrine's HUD buttons open the gem shop and (bear) the upgrade shop.
    shrine.shopButton = &MakePanelButton(w.scene, "ShopButton", w.hud, "HUD/GemShop");
    if (shrine.rules.rage) shrine.rageManager = &MakeOff(w.scene, "RageManager");
    // The breeding trigger is there from the start (it counts once the built breeding place holds it):
    // the guide's first breeding takes it, the guide's step after that birth puts it away and the
    // shrine's opening brings it back.
    if (shrine.rules.breedSensorWhenOpening) shrine.breedSensor = &w.scene.CreateObject("BreedSensor");
    if (shrine.rules.profile) {
        shrine.taskbarContainer = &MakeOff(w.scene, "TaskbarContainer", &w.hud);
        shrine.xpContainer = &MakeOff(w.scene, "XpContainer", &w.hud);
        // The experience display (level, points and their bar) shows once the shrine is open.
        if (profile)
            for (plat::Component* part :
                 std::initializer_list<plat::Component*>{profile->profileLevelText, profile->xpAmountText,
                                                         profile->xpLine})
                if (part) part->transform().SetParent(shrine.xpContainer, false);
        shrine.noXPcontainer = &w.scene.CreateObject("NoXpContainer", &w.hud);
    }
    if (shrine.rules.extensionButtons)
        shrine.upgradeButton = &MakePanelButton(w.scene, "UpgradeButton", w.hud, "HUD/UpgradeShop");
    return shrine;
}

// The ally's place stands in the area that the second map extension opens.
template <class Fighter>
Fighter& AddFighter(const PlaceWiring& w, const Vec3& at, GameObject* area) {
    auto& fighter = MakePlace<Fighter>(w, "DangerFighterPlace", "DangerFighter", at, area);
    fighter.stoneRenderer = &Model(w.scene, "DangerFighterStone", at, "FighterStone", area);
    fighter.dangerFighterCon = &MakeOffAt(w.scene, "AlliedFighter", at, area);
    fighter.unlockParticle = &MakeOffEffect(w.scene, "DangerFighterUnlockBurst", at, false, area).gameObject();
    return fighter;
}

template <class Tribe>
Tribe& AddTribeHouse(const PlaceWiring& w, const Vec3& at) {
    auto& tribe = MakePlace<Tribe>(w, "TribeHousePlace", "TribeHouse", at);
    tribe.realModel = &MakeOffModel(w.scene, "TribeHouseRealModel", at).gameObject();
    tribe.transModel = &MakeAt(w.scene, "TribeHouseTransModel", at);
    return tribe;
}

// The gate in front of a self-closing place, 6 units toward the scene's middle, and its shortfall
// panel with the top-up offer. The place's own trigger is closed until the gate opens it.
FreeUnlocker& AddGate(const PlaceWiring& w, SelfClosingPlace& place, const std::string& prefix, int mission) {
    auto& gm = static_cast<GameManagerCroc&>(w.gm);
    plat::Collider* placeTrigger = place.GetComponent<plat::Collider>();
    placeTrigger->SetEnabled(false);

    auto& panel = MakeOff(w.scene, prefix + "GatePanel", &w.hud);
    auto& offer = panel.AddComponent<FreeUnlocker>();
    offer.placeName = place.placeName;
    offer.taskLevel = mission;
    offer.unlockerCollider = placeTrigger;
    offer.powerConAnimator = gm.powerConAnimator;
    offer.gameManagerCroc = &gm;
    offer.normalUnlocker = &place.gameObject();
    offer.camCam = w.scene.FindObjectOfType<CamCam>();
    AddTicketOffer(w.scene, panel, gm, prefix + "TopUp");
    w.scene.Find(prefix + "TopUpRewardButton")
        ->GetComponent<plat::Button>()
        ->onClick.AddBinding(offer, kButtonIsClicked);
    w.scene.Find(prefix + "TopUpTicketButton")
        ->GetComponent<plat::Button>()
        ->onClick.AddBinding(offer, kAddPowerWithTicket);

    const Vec3 at = place.transform().position();
    auto& gateZone = MakeAt(w.scene, prefix + "Gate", w.OnGround(at.x, at.z + (at.z < 0 ? 6.f : -6.f)));
    Trigger(gateZone);
    auto& gate = gateZone.AddComponent<FreeUnlockManager>();
    gate.unlockCostIndex = place.Index();
    gate.panel = &panel;
    gate.unlockerCollider = placeTrigger;
    gate.freeUnlocker = &offer;
    return offer;
}

struct AreaData {
    const char* placeName;
    const char* prefix;
    float x;
    int stones;
};

template <class Area>
Area& AddArea(const PlaceWiring& w, const AreaData& d) {
    const Vec3 at = w.OnGround(d.x, -33);
    const std::string prefix = d.prefix;
    auto& area = MakePlace<Area>(w, prefix + "Unlocker", d.placeName, at);
    area.env = &MakeOffAt(w.scene, prefix + "Env", w.OnGround(at.x, at.z - 4));
    area.bound = &MakeOffAt(w.scene, prefix + "Bound", w.OnGround(at.x, at.z - 4));
    area.boundNoAnim = &MakeAt(w.scene, prefix + "BoundNoAnim", w.OnGround(at.x, at.z - 4));
    for (int i = 0; i < d.stones; ++i)
        area.addingStones.push_back(
            &MakeAt(w.scene, prefix + "Stone" + std::to_string(i + 1), w.OnGround(at.x + 3.f * i, at.z - 3))
                 .transform());
    area.camCam = w.scene.FindObjectOfType<CamCam>();
    area.cameraPlace = &MakeAt(w.scene, prefix + "CameraPlace", w.OnGround(at.x, at.z - 6)).transform();

    FreeUnlocker& offer = AddGate(w, area, prefix, area.rules.mission);
    offer.env = area.env;
    offer.bound = area.bound;
    offer.boundNoAnim = area.boundNoAnim;
    offer.hasMoreStuff = d.stones > 0;
    offer.moreStuff = area.addingStones;
    offer.cameraPlace = area.cameraPlace;
    return area;
}

}  // namespace

void AddUnlockPlaces(Scene& scene, GameManager& gm) {
    const PlaceWiring w(scene, gm);
    gm.playerSecondSensor = w.sensor;
    gm.upgradeStoneManager = &AddStone<UpgradeStoneManager>(w, w.OnGround(12, -12));
    gm.extendShrineManager = &AddShrinePlace<ExtendShrineManager>(w, w.OnGround(-12, -12), nullptr, &gm);
    gm.dangerFighterUnlocker = &AddFighter<DangerFighterUnlocker>(w, w.OnGround(-25, -22), gm.dangerFighter);
    gm.tribeUnlocker = &AddTribeHouse<TribeUnlockerLion>(w, w.OnGround(25, -22));
}

void AddUnlockPlaces(Scene& scene, GameManagerBear& gm) {
    const PlaceWiring w(scene, gm);
    gm.playerSecondSensorBear = w.sensor;
    gm.upgradeStoneManagerBear = &AddStone<UpgradeStoneManagerBear>(w, w.OnGround(12, -12));
    auto& shrine = AddShrinePlace<ExtendShrineManagerBear>(w, w.OnGround(-12, -12), nullptr, nullptr);
    shrine.extendMapButton = gm.extendMapButton;
    gm.extendShrineManagerBear = &shrine;
    gm.dangerFighterUnlockerBear = &AddFighter<DangerFighterUnlockerBear>(w, w.OnGround(-25, -22), gm.dangerFighter);
}

void AddUnlockPlaces(Scene& scene, GameManagerCroc& gm) {
    const PlaceWiring w(scene, gm);
    gm.playerSecondSensorCroc = w.sensor;
    gm.upgradeStoneManagerCroc = &AddStone<UpgradeStoneManagerCroc>(w, w.OnGround(12, -12));
    gm.extendShrineManagerCroc =
        &AddShrinePlace<ExtendShrineManagerCroc>(w, w.OnGround(-12, -12), gm.dangerManager, &gm);
    gm.dangerFighterUnlockerCroc = &AddFighter<DangerFighterUnlockerCroc>(w, w.OnGround(-25, -22), gm.dangerFighter);
    auto& tribe = AddTribeHouse<TribeUnlockerCroc>(w, w.OnGround(25, -22));
    FreeUnlocker& tribeOffer = AddGate(w, tribe, "TribeHouse", 9);
    tribeOffer.env = tribe.realModel;
    tribeOffer.boundNoAnim = tribe.transModel;
    gm.tribeUnlockerCroc = &tribe;
    gm.snakeUnlockerCroc = &AddArea<SnakeUnlockerCroc>(w, {"SnakeIsland", "SnakeIsland", -32, 0});
    gm.safariUnlockerCroc = &AddArea<SafariUnlockerCroc>(w, {"Safari", "Safari", -16, 2});
    gm.dungeonUnlocker = &AddArea<DungeonUnlockerCroc>(w, {"Dungeon", "Dungeon", 0, 0});
    gm.villageUnlocker = &AddArea<VillageUnlockerCroc>(w, {"Village", "Village", 16, 0});
    gm.monkeyUnlocker = &AddArea<MonkeyUnlockerCroc>(w, {"MonkeyLand", "MonkeyLand", 32, 2});
}

}  // namespace scenes
