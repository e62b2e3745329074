#include "scenes/missions_rig.h"

#include <string>

#include "player/player_second_sensor_core.h"
#include "progression/more_bonus_canvas.h"
#include "scenes/scene_common.h"

namespace scenes {

namespace {

using plat::GameObject;
using plat::Scene;

// The offer's ad and ticket buttons under its panel; the ticket button shows while tickets are held.
void BindOfferButtons(Scene& scene, GameObject& panel, GameManagerCore& gm, MoreBonusCanvasCore& offer,
                      const std::string& prefix) {
    gm.allRewardButtons.push_back(
        &MakeButton(scene, prefix + "RewardButton", &panel, &offer, "MorePowerWithRewardIsClicked").gameObject());
    auto& ticket = MakeButton(scene, prefix + "TicketButton", &panel, &offer, "PlayerTakesMorePowerWithTicket").gameObject();
    ticket.SetActive(false);
    gm.allTicketButtons.push_back(&ticket);
    gm.ticketCountTexts.push_back(&MakeText(scene, prefix + "TicketCount", &ticket, "x0"));
}

template <class Offer>
Offer& AddBonusOffer(Scene& scene, GameObject& hud, GameManagerCore& gm) {
    auto& panel = MakeOff(scene, kMoreBonusCanvas, &hud);
    auto& offer = panel.AddComponent<Offer>();
    offer.takingPowerPlaceT = &panel.transform();
    BindOfferButtons(scene, panel, gm, offer, "MoreBonus");
    return offer;
}

}  // namespace

void AddMissions(Scene& scene, GameObject& hud, GameManager& gm) {
    auto& offer = AddBonusOffer<MoreBonusCanvas>(scene, hud, gm);
    offer.playerSecondSensor = scene.FindObjectOfType<PlayerSecondSensorCore>();
    offer.gameManager = &gm;
}

void AddMissions(Scene& scene, GameObject& hud, GameManagerBear& gm) {
    auto& offer = AddBonusOffer<MoreBonusCanvasBear>(scene, hud, gm);
    offer.playerSecondSensorBear = scene.FindObjectOfType<PlayerSecondSensorCore>();
    offer.gameManager = &gm;
}

void AddMissions(Scene& scene, GameObject& hud, GameManagerCroc& gm) {
    MoreBonusCanvasCroc* offer = nullptr;
    if (gm.notInMainScene) {
        // The sub-scene's offer panel and its buttons were made with its ticket offers; it carries the
        // offer and its buttons call it.
        GameObject* panel = scene.Find("BonusOffer");
        if (!panel) return;
        offer = &panel->AddComponent<MoreBonusCanvasCroc>();
        offer->takingPowerPlaceT = &panel->transform();
        if (auto* b = scene.Find("BonusOffer/BonusRewardButton")) {
            if (auto* button = b->GetComponent<plat::Button>()) button->onClick.AddBinding(*offer, "MorePowerWithRewardIsClicked");
        }
        if (auto* b = scene.Find("BonusOffer/BonusTicketButton")) {
            if (auto* button = b->GetComponent<plat::Button>())
                button->onClick.AddBinding(*offer, "PlayerTakesMorePowerWithTicket");
        }
    } else {
        offer = &AddBonusOffer<MoreBonusCanvasCroc>(scene, hud, gm);
    }
    offer->playerSecondSensorCroc = scene.FindObjectOfType<PlayerSecondSensorCore>();
    offer->gameManager = &gm;
}

}  // namespace scenes
