#pragma once
// The ad facade the game and the publisher start-up reach every ad through. Its state is class-level
// state of the running game: each Game (a test fixture, a second run) starts it afresh.
//
// The game hands each rewarded-ad reward to ShowRewarded together with the component it belongs to;
// the reward runs once, on the main thread, when the ad service reports it, and not at all once that
// component is gone.
#include <functional>
#include <string>

#include "platform/object.h"
#include "platform/services.h"
#include "platform/ui.h"
#include "publisher/ad_surfaces.h"
#include "publisher/ad_types.h"
#include "publisher/settings.h"

namespace Quorvel {

class AdsManager {
public:
    // Starts the staged creation of the ad types (first call only).
    static void Initialize(plat::Game& game, AdType adTypes = AdType::All);
    // Completes a staged creation that stopped for want of settings.
    static void PrepareManager(plat::Game& game);

    // Shows a rewarded ad; the reward runs when the ad pays, unless its owner is gone by then.
    // Also stores "interTimer" = 1. False when no ad was shown (then the reward stays pending).
    static bool ShowRewarded(plat::Component& owner, std::function<void()> reward);
    static bool ShowRewarded(plat::Game& game, std::function<void()> reward, plat::Handle<plat::Component> owner = {});
    static bool IsRewardedReady(plat::Game& game);

    static bool ShowInterstitial(plat::Game& game);
    static bool IsInterstitialReady(plat::Game& game);
    static float GetTimeUntilNextInterstitial(plat::Game& game);

    static void ShowBanner(plat::Game& game);
    static void HideBanner(plat::Game& game);
    static bool IsBannerReady(plat::Game& game);
    static bool IsBannerDisplayed(plat::Game& game);

    static bool ShowPlayOn(plat::Game& game);
    static void HidePlayOn(plat::Game& game);
    static bool IsPlayOnReady(plat::Game& game);
    static bool LinkLogoToRectTransform(plat::Game& game, PlayOnLogoAnchor position,
                                        plat::Handle<plat::RectTransform> rect, plat::Handle<plat::Canvas> canvas);

    static bool InitializeAdverty(plat::Game& game, plat::GameObject* camera);
    static void ChangeAdvertyCamera(plat::Game& game, plat::GameObject* camera);

    static void DisableAdType(plat::Game& game, AdType adTypes);
    static void DisableBanner(plat::Game& game);
    static void DisableInterstitial(plat::Game& game);
    static void DisableRewarded(plat::Game& game);
    // Re-creates one ad type at the given unit level.
    static void ChangeAdUnitLevel(plat::Game& game, AdType adType, AdUnitLevel level);

    // Events: raised once when the staged creation ends (then cleared); on each loaded rewarded ad.
    static plat::Event<>& OnInitialized(plat::Game& game);
    static plat::Event<>& OnRewardedAdLoaded(plat::Game& game);
    // Each pair is the one before-show (after-show) event of all full-screen ads.
    static plat::Event<>& OnBeforeInterstitial(plat::Game& game) { return FullscreenAdType::OnBeforeShow(game); }
    static plat::Event<>& OnBeforeRewarded(plat::Game& game) { return FullscreenAdType::OnBeforeShow(game); }
    static plat::Event<>& OnAfterInterstitial(plat::Game& game) { return FullscreenAdType::OnAfterShow(game); }
    static plat::Event<>& OnAfterRewarded(plat::Game& game) { return FullscreenAdType::OnAfterShow(game); }

    // The consent state the start-up writes and the audio-logo and in-world ads read.
    static std::string& US_PRIVACY_STRING(plat::Game& game);
    static bool& HAS_USER_CONSENT(plat::Game& game);

    // The current objects (nullptr when absent) and the types the creators may create.
    static Interstitial* InterstitialAd(plat::Game& game);
    static Rewarded* RewardedAd(plat::Game& game);
    static AdType ActiveAdTypes(plat::Game& game);
    // What makes the banner, audio-logo and in-world ad objects.
    static AdSurfaceMakers& SurfaceMakers(plat::Game& game);
};

}  // namespace Quorvel
