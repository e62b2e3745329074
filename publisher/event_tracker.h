#pragma once
// The publisher layer's event tracker: it marks itself ready once the program's modules are loaded,
// then writes progress stages and custom events to the log; clearing stage 10, 20 or 30 also sends an
// attribution event.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/game.h"

namespace Quorvel {

class EventTracker {
public:
    // A custom event's parameters, in order.
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    // The module load hook.
    static void AfterAssembliesLoaded(plat::Game& game);
    static void Initialize(plat::Game& game);
    static bool IsInitialized(plat::Game& game);

    static void TryStage(plat::Game& game, int stageNum, const std::string& stageName);
    static void ClearStage(plat::Game& game, int stageNum, const std::string& stageName);
    static void LogCustomEvent(plat::Game& game, const std::string& eventName,
                               const std::optional<Parameters>& parameters);
};

}  // namespace Quorvel
