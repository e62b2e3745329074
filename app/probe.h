#pragma once
// Reads the running game each frame as the account of a headless run needs it: the values a player
// sees on screen and what happened (kills, deliveries, payments, places opened, deaths, ads, scene
// changes), told apart by comparing each frame with the one before.
#include <set>
#include <string>
#include <vector>

#include "app/scene_view.h"
#include "platform/game.h"

namespace app {

struct Snapshot {
    int scene = -1;
    int power = 0;
    int health = 0;   // shown points
    int energy = 0;
    bool carrying = false;
    int meatDelivered = 0;  // the meat counts added up
    int placesOpen = 0;
    bool running = false;
    bool paying = false;  // the animal stands in a place, paying
};

class Probe {
public:
    Probe(plat::Game& game, SceneView& view);
    ~Probe();
    // After each frame: compares with the frame before and notes what happened.
    void AfterFrame();
    const Snapshot& now() const { return now_; }
    // What happened since the last call, in order.
    std::vector<std::string> TakeEvents();
    // The run's totals.
    int kills() const { return kills_; }
    int deliveries() const { return deliveries_; }
    int payments() const { return payments_; }
    int deaths() const { return deaths_; }
    int ads() const { return ads_; }
    std::string Line() const;  // the values of the account's line

private:
    Snapshot Read();
    plat::Game& game_;
    SceneView& view_;
    Snapshot now_;
    std::set<const void*> deadPrey_;
    std::vector<std::string> events_;
    int kills_ = 0, deliveries_ = 0, payments_ = 0, deaths_ = 0, ads_ = 0;
    int paidThisRun_ = 0;  // power moved into places since the last event about it
    uint64_t adHandler_ = 0;
};

}  // namespace app
