#include "publisher/event_tracker.h"

#include "publisher/settings.h"

namespace Quorvel {

namespace {
struct EventTrackerState : plat::GameSystem {
    bool isInitialized = false;
};
}  // namespace

void EventTracker::AfterAssembliesLoaded(plat::Game& game) { Initialize(game); }

void EventTracker::Initialize(plat::Game& game) {
    auto& s = game.Get<EventTrackerState>();
    if (s.isInitialized) {
        AmbrelLogger::Info(game, "Event Tracker is already initialized!");
        return;
    }
    AmbrelLogger::Info(game, "Initialize Event Tracker");
    s.isInitialized = true;
}

bool EventTracker::IsInitialized(plat::Game& game) { return game.Get<EventTrackerState>().isInitialized; }

}  // namespace Quorvel
