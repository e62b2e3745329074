#pragma once
// The game's own components that connect it to outside services beside the publisher layer: ad
// revenue to analytics, the game's banner, the reminder notifications, the analytics start-up check,
// two starters of the in-world ads, the store review button, a rewarded-ad sample button and an
// interstitial trigger. Which scenes hold them is scene data (scenes/service_glue_rig.h).
#include <memory>
#include <optional>
#include <string>

#include "platform/ad_mediation.h"
#include "platform/analytics.h"
#include "platform/object.h"
#include "platform/store_review.h"
#include "platform/ui.h"

// Reports every ad revenue to analytics as "purchase". Its object survives scene loads; only the first
// Rev of a run subscribes, so a reloaded scene does not report each revenue twice.
class Rev : public plat::Component {
public:
    static constexpr const char* kPurchaseEvent = "purchase";

    std::string TypeName() const override { return "Rev"; }
    void Start() override;
    void OnDestroy() override;

    void load();
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const plat::AdInfo& info);
};

// The game's own banner at the bottom, hidden until shown.
class BannerManager : public plat::Component {
public:
    // The newest BannerManager of the running game, or null once it is gone.
    static BannerManager* Instance(plat::Game& game);

    std::string TypeName() const override { return "BannerManager"; }
    const plat::MethodTable* Methods() const override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void InitializeBannerAds();
    void ShowBannerAd();
    void HideBannerAd();

private:
    std::string adUnitId_;
    bool subscribed_ = false;
};

// Leaves exactly two reminders pending, 6 h and 24 h after each start of its scene (Android only).
class notifManager : public plat::Component {
public:
    static constexpr const char* kChannelId = "channel_id";
    static constexpr const char* kPermission = "android.permission.POST_NOTIFICATIONS";

    std::string TypeName() const override { return "notifManager"; }
    void Start() override;
};

// Asks the analytics service to check its dependencies; the app instance once they are there.
class firebase : public plat::Component {
public:
    const plat::AnalyticsApp* app = nullptr;

    std::string TypeName() const override { return "firebase"; }
    void Awake() override;
};

// Starts the in-world ads with the service's own key, then gives it the scene's main camera.
class advertyInit : public plat::Component {
public:
    std::string TypeName() const override { return "advertyInit"; }
    void Start() override;
};

// Gives the in-world ads its camera (the scene's main camera when none is set), then starts them.
class InitializeAdvertySDK : public plat::Component {
public:
    plat::Handle<plat::GameObject> GameCamera;

    std::string TypeName() const override { return "InitializeAdvertySDK"; }
    void Start() override;
};

// The rate-us button's handler, bound by name in the scene.
inline constexpr const char* kRate = "rate";

// The rate-us button's target: each press asks the store for its review flow (Android only).
class RateUsManager : public plat::Component {
public:
    static constexpr const char* kRequestReview = "RequestReview";

    std::string TypeName() const override { return "RateUsManager"; }
    const plat::MethodTable* Methods() const override;

    void rate();
    plat::Routine RequestReview();

    std::unique_ptr<plat::ReviewManager> _reviewManager;
    std::optional<plat::ReviewInfo> _playReviewInfo;
};

// A button that shows a rewarded ad once one is loaded.
class RewardVideoManager : public plat::Component {
public:
    plat::Handle<plat::Button> rewardedAdButton;

    std::string TypeName() const override { return "RewardVideoManager"; }
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnRewardedButtonClicked();

private:
    int listener_ = 0;
};

// Shows an interstitial when a stage is complete.
class InterstitialManager : public plat::Component {
public:
    std::string TypeName() const override { return "InterstitialManager"; }
    const plat::MethodTable* Methods() const override;
    void OnStageComplete();
};
