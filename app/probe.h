#pragma once
// Reads the running game each frame as the account of a headless run needs it: the values a player
// sees on screen and what happened (kills, deliveries, payments, places opened, births, grown
// children's deliveries, dangers' and enemies' deaths, missions, extensions, the player's deaths, ads,
// scene trips), told apart by comparing each frame with the one before.
#include <set>
#include <string>
#include <vector>

#include "app/scene_view.h"
#include "platform/game.h"

namespace app {

struct Snapshot {
    int scene = -1;
    int power = 0;
    int health = 0;  // shown points
    int energy = 0;
    bool carrying = false;
    int meatDelivered = 0;  // the meat counts added up
    int placesOpen = 0;
    int cubs = 0;        // the game manager's count of cubs not yet grown
    int extensions = 0;  // map extensions bought
    bool running = false;
    bool paying = false;  // the animal stands in a place, paying
};

// The run's totals.
struct Tally {
    int kills = 0, deliveries = 0, payments = 0, deaths = 0;
    int births = 0, grownDeliveries = 0, dangerDeaths = 0, enemyDeaths = 0, missions = 0, extensions = 0;
    int interstitials = 0, rewarded = 0, trips = 0;
};

class Probe {
public:
    Probe(plat::Game& game, SceneView& view);
    ~Probe();
    // After each frame: compares with the frame before and notes what happened.
    void AfterFrame();
    const Snapshot& now() const { return now_; }
    const Tally& tally() const { return tally_; }
    // What happened since the last call, in order.
    std::vector<std::string> TakeEvents();
    std::string Line() const;    // the values of the account's line
    std::string Totals() const;  // the run's totals, as the summary shows them

    // A thing watched from frame to frame with the value last read of it.
    struct Watch {
        plat::Handle<plat::Component> who;
        int last = 0;
    };

private:
    Snapshot Read();
    void WatchTheScene();
    plat::Game& game_;
    SceneView& view_;
    Snapshot now_;
    Tally tally_;
    std::set<const void*> deadPrey_;
    std::vector<Watch> dangers_, enemies_, vultures_, grownChildren_, missionBars_, milestoneBars_, hugeMilestones_;
    std::vector<std::string> events_;
    int paidThisRun_ = 0;  // power moved into places since the last event about it
    uint64_t interstitialHandler_ = 0, rewardedHandler_ = 0;
};

}  // namespace app
