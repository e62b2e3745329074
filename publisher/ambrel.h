#pragma once
// The publisher layer's start-up. It runs from the engine's load hooks, beside the scenes: once the
// modules are loaded the event tracker marks itself ready and the interstitial skip offset is set;
// once the first scene has loaded, Ambrel logs its banner, asks for tracking authorisation and, with
// the answer as the user's consent, starts the outside services once. When mediation reports ready,
// ad revenue goes to attribution and AdsManager creates the ads.
#include <functional>
#include <string>
#include <vector>

#include "platform/ad_mediation.h"
#include "platform/game.h"

namespace Quorvel {

// Installs the publisher layer's load hooks on the running game (before its first scene loads).
void InstallLoadHooks(plat::Game& game);

class Ambrel {
public:
    static constexpr const char* Version = "3.0.24";

    // The first-scene load hook.
    static void AfterSceneLoad(plat::Game& game);
    static void Initialize(plat::Game& game, bool consent);
    static void PrepareSettings(plat::Game& game, bool consent);
    static void OnMaxSdkInitialized(plat::Game& game, const plat::SdkConfiguration& configuration);
    static void OnInterstitialHiddenEvent(plat::Game& game, const std::string& adUnitId, const plat::AdInfo& info);

    static bool isInitialized(plat::Game& game);
    // Run once when the start-up completes, then cleared.
    static std::vector<std::function<void()>>& onAmbrelInitialized(plat::Game& game);
};

class AmbrelAppTracking {
public:
    static void RequestTrackingAuthorization(plat::Game& game, std::function<void(bool allowed)> callback);
};

// Sets the skip offset of one ad network's interstitials.
class HyBidWorkaround {
public:
    static constexpr int INTERSTITIAL_SKIP_OFFSET = 5;
    // The module load hook.
    static void SetOffset(plat::Game& game);
};

// Forwards every ad revenue to attribution, with an event at the 5th and 10th rewarded and
// interstitial revenue of a run.
class AdRevenueForwarder {
public:
    static void OnAdRevenuePaid(plat::Game& game, const std::string& adUnitId, const plat::AdInfo& info);
};

}  // namespace Quorvel
