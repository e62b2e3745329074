/*
 * Keeps one ready flag in the running game and turns stage and custom events into info log lines.
 * The load hook sets the flag through Initialize, and the event methods ask Ready before they log,
 * so an earlier call leaves only the not-initialized line.
 */
#include "publisher/event_tracker.h"

#include "platform/attribution.h"
#include "platform/services.h"
#include "publisher/settings.h"

namespace Quorvel {

namespace {
struct EventTrackerState : plat::GameSystem {
    bool isInitialized = false;
};

constexpr const char* kNotInitialized = "Event Tracker is NOT initialized!";

// Whether the tracker is ready; otherwise its line.
bool Ready(plat::Game& game) {
    if (EventTracker::IsInitialized(game)) return true;
    AmbrelLogger::Info(game, kNotInitialized);
    return false;
}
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

void EventTracker::TryStage(plat::Game& game, int stageNum, const std::string& stageName) {
    if (!Ready(game)) return;
    AmbrelLogger::Info(game, "Default Event Tracker: Trying " + stageName + " " + std::to_string(stageNum));
}

void EventTracker::ClearStage(plat::Game& game, int stageNum, const std::string& stageName) {
    // Sent before the Ready check, so attribution gets it even while the tracker is not ready.
    // Stage 20 sends "Stage20" and stage 15 sends nothing; no record is kept, so clearing stage 20
    // twice sends it twice.
    if (stageNum == 10 || stageNum == 20 || stageNum == 30)
        plat::ServicesOf(game).attribution().TrackEvent("Stage" + std::to_string(stageNum));
    if (!Ready(game)) return;
    AmbrelLogger::Info(game, "Default Event Tracker: Cleared " + stageName + " " + std::to_string(stageNum));
}

void EventTracker::LogCustomEvent(plat::Game& game, const std::string& eventName,
                                  const std::optional<Parameters>& parameters) {
    if (!Ready(game)) return;
    // An absent list differs from an empty one, which still takes the parameter form below with
    // nothing after the line break.
    if (!parameters) {
        AmbrelLogger::Info(game, "Default Event Tracker: " + eventName + " logged without any parameters");
        return;
    }
    std::string text = "\n";
    for (const auto& [key, value] : *parameters) text += key + " : " + value + "\n";
    AmbrelLogger::Info(game, "Default Event Tracker: " + eventName + " logged with parameters: " + text);
}

}  // namespace Quorvel
