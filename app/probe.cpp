/*
 * Turns a running game into counts and event texts by comparing readings. AfterFrame takes a new
 * Snapshot through the scene view, sets it against the previous one, and follows single foes,
 * children and mission bars through Rises, which keeps the last value of each in a watch list. Ads
 * are counted by callbacks from the mediation instead. All of them add to one tally, kept for the
 * whole run, and to one event list, which TakeEvents empties. AfterFrame has to run once after
 * each frame, or the changes of several frames merge.
 */
#include "app/probe.h"

#include <algorithm>
#include <cmath>

#include "family/prey_controller.h"
#include "platform/ad_mediation.h"
#include "platform/services.h"
#include "player/player_controller_core.h"
#include "player/player_second_sensor_core.h"
#include "progression/game_manager_core.h"

namespace app {

namespace {

// Calls `rose(thing, by)` for each listed thing whose value went up since the frame before. A thing
// seen for the first time only starts being watched; one that is gone is dropped.
template <class T, class V, class R>
void Rises(std::vector<Probe::Watch>& watched, const std::vector<plat::Handle<T>>& list, V value, R rose) {
    std::erase_if(watched, [](const Probe::Watch& w) { return !w.who; });
    for (auto& h : list) {
        T* t = h.get();
        if (!t || t->destroyed()) continue;
        const int v = value(*t);
        auto it = std::find_if(watched.begin(), watched.end(), [t](const Probe::Watch& w) { return w.who.get() == t; });
        if (it == watched.end()) {
            // The first value is only a starting point: a bar loaded at level 3, or a foe already
            // dead, raises no event. `it` is no longer valid after the push.
            watched.push_back({plat::Handle<plat::Component>(t), v});
            continue;
        }
        // A jump is told in one call: from 2 to 5 gives `by` 3. `last` follows falls too, so a foe
        // that goes from 1 back to 0 is counted again at its next death.
        if (v > it->last) rose(*t, v - it->last);
        it->last = v;
    }
}

}  // namespace

// The ads are told apart by the mediation's own events: an ad counts once it is hidden again.
Probe::Probe(plat::Game& game, SceneView& view) : game_(game), view_(view) {
    auto& mediation = plat::ServicesOf(game_).mediation();
    interstitialHandler_ = mediation.OnInterstitialHidden.Add(plat::Owner::RunningGame(this),
                                                              [this](const std::string&, const plat::AdInfo&) {
                                                                  ++tally_.interstitials;
                                                                  events_.push_back("an interstitial was shown");
                                                              });
    rewardedHandler_ =
        mediation.OnRewardedHidden.Add(plat::Owner::RunningGame(this), [this](const std::string&, const plat::AdInfo&) {
            ++tally_.rewarded;
            events_.push_back("a rewarded ad was watched");
        });
}

// Both callbacks hold `this`, so they must go before the probe does. The mediation is reached
// through the game, which therefore has to outlive the probe.
Probe::~Probe() {
    auto& mediation = plat::ServicesOf(game_).mediation();
    mediation.OnInterstitialHidden.Remove(interstitialHandler_);
    mediation.OnRewardedHidden.Remove(rewardedHandler_);
}

Snapshot Probe::Read() {
    Snapshot s;
    plat::Scene* scene = game_.scene();
    s.scene = game_.sceneIndex();
    if (!scene) return s;
    // The view's pointers and lists are used only after this refresh; the loops of AfterFrame and
    // WatchTheScene rely on it as well, so Read comes first there.
    view_.Refresh();
    if (auto* gm = view_.gm.get()) {
        s.power = gm->powerAmount;
        s.running = gm->gameIsRunning;
        s.cubs = gm->childCount;
        s.extensions = gm->extendShrineLevel;
        for (size_t i = 0; i < gm->traits.places.size(); ++i)
            if (gm->PlaceIsPaid(static_cast<int>(i))) ++s.placesOpen;
    }
    if (auto* pc = view_.player.get()) {
        // Rounded up, so an animal with 0.3 points left shows 1, and 0 is kept for one with
        // nothing left. The small subtraction absorbs float noise: 50.00001 shows 50, not 51.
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
    // Values of two scenes do not compare, so a change of scene ends the work here. The first call
    // can come this way too, as `now_` starts at scene -1: -1 to 0 and 0 to 3 make no trip, 3 to 4
    // makes one. The dead prey are forgotten because the set holds bare addresses, which new prey
    // may get again.
    if (now_.scene != before.scene) {
        deadPrey_.clear();
        // A trip goes from one played scene to another; the loader's opening of the saved scene is none.
        if (before.scene >= 1 && now_.scene >= 1) {
            ++tally_.trips;
            events_.push_back("travelled from scene " + std::to_string(before.scene) + " to scene " +
                              std::to_string(now_.scene));
        }
        events_.push_back("scene " + std::to_string(now_.scene) + " opened");
        return;
    }
    WatchTheScene();
    ForEachActive(view_.prey, [this](PreyController& p) {
        // A prey can show as dead for many frames; insert succeeds only at the first, so the kill
        // counts once.
        if (p.preyIsDead && deadPrey_.insert(&p).second) {
            ++tally_.kills;
            events_.push_back("killed a " + p.gameObject().name());
        }
    });
    // The counts must rise in the very frame in which the animal stops carrying; a rise at another
    // moment is not taken for its delivery.
    if (now_.meatDelivered > before.meatDelivered && before.carrying && !now_.carrying) {
        ++tally_.deliveries;
        events_.push_back("delivered meat to the den (+" + std::to_string(now_.meatDelivered - before.meatDelivered) +
                          ")");
    }
    if (!before.carrying && now_.carrying) events_.push_back("picked up meat");
    if (now_.placesOpen > before.placesOpen) events_.push_back("a place opened");
    // One birth for each step up: from 1 to 3 gives two. When the count falls, the loop does not
    // run.
    for (int i = before.cubs; i < now_.cubs; ++i) {
        ++tally_.births;
        events_.push_back("a cub was born");
    }
    for (int i = before.extensions; i < now_.extensions; ++i) {
        ++tally_.extensions;
        events_.push_back("extension " + std::to_string(i + 1) + " bought");
    }
    // Power can drain into a place over many frames, so it is summed and told once, when paying
    // ends: 100, 90, 70, then leaving gives "paid 30". Looking at both frames catches the last
    // drain as the animal steps out. A drop without paying is told at once as spent.
    if (now_.power < before.power && (now_.paying || before.paying)) {
        paidThisRun_ += before.power - now_.power;
    } else if (now_.power < before.power) {
        events_.push_back("spent " + std::to_string(before.power - now_.power) + " power");
    }
    if (paidThisRun_ > 0 && !now_.paying) {
        ++tally_.payments;
        events_.push_back("paid " + std::to_string(paidThisRun_) + " power into a place");
        paidThisRun_ = 0;
    }
    // A death is the health shown reaching 0 (the game's running flag goes on and off meanwhile).
    if (before.health > 0 && now_.health <= 0) {
        ++tally_.deaths;
        events_.push_back("the animal died");
    }
}

void Probe::WatchTheScene() {
    auto dead = [](const auto& health) { return health.isDead ? 1 : 0; };
    Rises(dangers_, view_.dangers, dead, [this](DangerSensorCore& d, int) {
        ++tally_.dangerDeaths;
        events_.push_back("a danger died (" + OutermostName(d.gameObject()) + ")");
    });
    Rises(vultures_, view_.vultures, dead, [this](VultureSensorCore&, int) {
        ++tally_.dangerDeaths;
        events_.push_back("a danger died (a vulture)");
    });
    Rises(enemies_, view_.enemies, dead, [this](HealthControllerEnemyCore& e, int) {
        ++tally_.enemyDeaths;
        events_.push_back("an enemy died (" + OutermostName(e.gameObject()) + ")");
    });
    Rises(
        grownChildren_, view_.grownChildren, [](const GrownChildCore& g) { return g.numberOfHunted; },
        [this](GrownChildCore&, int by) {
            tally_.grownDeliveries += by;
            events_.push_back("a grown child delivered meat");
        });
    Rises(
        missionBars_, view_.missionBars, [](const TaskbarManagerCore& t) { return t.taskLevel; },
        [this](TaskbarManagerCore& t, int by) {
            tally_.missions += by;
            // The level is read after the rise: going from 1 to 2 completes mission 1.
            events_.push_back("mission " + std::to_string(t.taskLevel - 1) + " completed");
        });
    Rises(
        milestoneBars_, view_.milestoneBars, [](const TaskbarManagerBear& t) { return t.taskbarLevelBear; },
        [this](TaskbarManagerBear& t, int by) {
            tally_.missions += by;
            events_.push_back("milestone step " + std::to_string(t.taskbarLevelBear) + " reached");
        });
    // The bear's three huge-prey milestones (the hive is the second) fill their circles apart.
    Rises(
        hugeMilestones_, view_.milestoneBars,
        [](const TaskbarManagerBear& t) {
            // The sum of the flags rises by 1 for each milestone, in whichever order they come.
            // These bars need a second watch list, since a list keeps one value per thing and
            // milestoneBars_ already holds their level.
            return int(t.firstHugePreyIsKilledBear) + int(t.secondHugePreyIsKilledBear) +
                   int(t.thirdHugePreyIsKilledBear);
        },
        [this](TaskbarManagerBear&, int by) {
            tally_.missions += by;
            events_.push_back("a huge-prey milestone reached");
        });
}

std::vector<std::string> Probe::TakeEvents() {
    std::vector<std::string> out;
    out.swap(events_);
    return out;
}

std::string Probe::Line() const {
    // RunHeadless mixes this text into its hash, so new wording here changes the hash of an
    // otherwise equal run.
    std::string s = "power " + std::to_string(now_.power) + " | health " + std::to_string(now_.health) + " | energy " +
                    std::to_string(now_.energy) + " | " + (now_.carrying ? "carrying meat" : "no meat") + " | meat " +
                    std::to_string(now_.meatDelivered) + " | places " + std::to_string(now_.placesOpen) + " | cubs " +
                    std::to_string(now_.cubs);
    // The new counters in short: births/grown children's deliveries, dangers'/enemies' deaths,
    // interstitials/rewarded ads.
    const Tally& t = tally_;
    auto pair = [](int a, int b) { return std::to_string(a) + "/" + std::to_string(b); };
    s += " | family " + pair(t.births, t.grownDeliveries) + " | foes " + pair(t.dangerDeaths, t.enemyDeaths) +
         " | missions " + std::to_string(t.missions) + " | extensions " + std::to_string(t.extensions) + " | ads " +
         pair(t.interstitials, t.rewarded) + " | trips " + std::to_string(t.trips);
    return s;
}

std::string Probe::Totals() const {
    const Tally& t = tally_;
    auto n = [](const char* what, int v) { return std::to_string(v) + " " + what; };
    return n("kills", t.kills) + ", " + n("deliveries", t.deliveries) + ", " + n("payments", t.payments) + ", " +
           n("deaths", t.deaths) + ", " + n("births", t.births) + ", " + n("grown deliveries", t.grownDeliveries) +
           ", " + n("danger deaths", t.dangerDeaths) + ", " + n("enemy deaths", t.enemyDeaths) + ", " +
           n("missions", t.missions) + ", " + n("extensions", t.extensions) + ", " +
           n("interstitials", t.interstitials) + ", " + n("rewarded", t.rewarded) + ", " + n("trips", t.trips);
}

}  // namespace app
