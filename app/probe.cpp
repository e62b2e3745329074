#include "app/probe.h"

#include <cmath>

#include "family/prey_controller.h"
#include "player/player_controller_core.h"
#include "player/player_second_sensor_core.h"
#include "progression/game_manager_core.h"
#include "publisher/ads_manager.h"

namespace app {

Probe::Probe(plat::Game& game, SceneView& view) : game_(game), view_(view) {
    adHandler_ = Quorvel::AdsManager::OnAfterRewarded(game_).Add(plat::Owner::RunningGame(this), [this] {
        ++ads_;
        events_.push_back("an ad was watched");
    });
}

Probe::~Probe() { Quorvel::AdsManager::OnAfterRewarded(game_).Remove(adHandler_); }

Snapshot Probe::Read() {
    Snapshot s;
    plat::Scene* scene = game_.scene();
    s.scene = game_.sceneIndex();
    if (!scene) return s;
    view_.Refresh();
    if (auto* gm = view_.gm.get()) {
        s.power = gm->powerAmount;
        s.running = gm->gameIsRunning;
        for (size_t i = 0; i < gm->traits.places.size(); ++i)
            if (gm->PlaceIsPaid(static_cast<int>(i))) ++s.placesOpen;
    }
    if (auto* pc = view_.player.get()) {
        s.health = static_cast<int>(std::ceil(pc->healthAmount * pc->maxHealth - 1e-4f));
        s.energy = static_cast<int>(std::ceil(pc->energyAmount * pc->maxEnergy - 1e-4f));
    }
    if (auto* sensor = view_.sensor.get()) {
        s.carrying = sensor->hasMeat;
        s.paying = sensor->givingPower;
        for (int c : sensor->meatCounts) s.meatDelivered += c;
    }
    return s;
}

void Probe::AfterFrame() {
    Snapshot before = now_;
    now_ = Read();
    if (now_.scene != before.scene) {
        deadPrey_.clear();
        events_.push_back("scene " + std::to_string(now_.scene) + " opened");
        return;
    }
    ForEachActive(view_.prey, [this](PreyController& p) {
        if (p.preyIsDead && deadPrey_.insert(&p).second) {
            ++kills_;
            events_.push_back("killed a " + p.gameObject().name());
        }
    });
    if (now_.meatDelivered > before.meatDelivered && before.carrying && !now_.carrying) {
        ++deliveries_;
        events_.push_back("delivered meat to the den (+" + std::to_string(now_.meatDelivered - before.meatDelivered) +
                          ")");
    }
    if (!before.carrying && now_.carrying) events_.push_back("picked up meat");
    if (now_.placesOpen > before.placesOpen) events_.push_back("a place opened");
    if (now_.power < before.power && (now_.paying || before.paying)) {
        paidThisRun_ += before.power - now_.power;
    } else if (now_.power < before.power) {
        events_.push_back("spent " + std::to_string(before.power - now_.power) + " power");
    }
    if (paidThisRun_ > 0 && !now_.paying) {
        ++payments_;
        events_.push_back("paid " + std::to_string(paidThisRun_) + " power into a place");
        paidThisRun_ = 0;
    }
    if (before.running && !now_.running && now_.health <= 0) {
        ++deaths_;
        events_.push_back("the animal died");
    }
}

std::vector<std::string> Probe::TakeEvents() {
    std::vector<std::string> out;
    out.swap(events_);
    return out;
}

std::string Probe::Line() const {
    std::string s = "power " + std::to_string(now_.power) + " | health " + std::to_string(now_.health) +
                    " | energy " + std::to_string(now_.energy) + " | " + (now_.carrying ? "carrying meat" : "no meat") +
                    " | meat " + std::to_string(now_.meatDelivered) + " | places " + std::to_string(now_.placesOpen);
    return s;
}

}  // namespace app
