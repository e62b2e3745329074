#pragma once
// The banner, the audio-logo ad and the in-world ads. AdsManager's creators make them through the
// makers it holds for the running game (InstallAdSurfaces fills them); while a maker is empty its
// creator makes nothing and reports false, so the staged creation adds no wait for it.
#include <functional>
#include <memory>
#include <string>

#include "platform/ad_mediation.h"
#include "platform/audio_logo_ads.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "publisher/ad_types.h"

namespace Quorvel {

// The mediation service's banner at the bottom of the screen.
class Banner : public AdTypeBase {
public:
    explicit Banner(plat::Game& game);

    bool IsReady() override { return true; }
    bool Show() override;
    void Dispose() override;
    void Hide();
    bool IsDisplayed() const { return _isBannerDisplayed; }

    void LoadAPSBanner();
    void CreateMaxBannerAd();
    void OnAdLoadFailed(const std::string& adUnitId, const plat::AdError& error);

private:
    std::string _adUnitID() const;

    plat::Game& game_;
    bool _isBannerDisplayed = false;
    bool disposed_ = false;
    std::shared_ptr<char> life_;  // a bid answered after Dispose sees it expired
};

// The audio-logo ad: a small logo that plays a short audio ad after closed interstitials.
class PlayOn : public AdTypeBase {
public:
    static constexpr const char* AD_PLATFORM = "PlayOn";
    static constexpr const char* AD_CURRENCY = "USD";

    // Hands the app's pause and resume to the audio-ad service; lives on the service's kept object.
    class ApplicationLifecycleTracker : public plat::Component {
    public:
        std::string TypeName() const override { return "ApplicationLifecycleTracker"; }
        void Awake() override;
        void OnDestroy() override;
        void OnApplicationPause(bool paused);

    private:
        int listener_ = 0;
    };

    explicit PlayOn(plat::Game& game) : game_(game) {}

    void Initialize();
    bool IsReady() override;
    bool Show() override;
    void Dispose() override;
    void Hide();
    void LinkLogoToRectTransform(PlayOnLogoAnchor position, plat::Handle<plat::RectTransform> rect,
                                 plat::Handle<plat::Canvas> canvas);

    void OnInitialized();
    void AutoShowPlayOn(const std::string& adUnitId, const plat::AdInfo& info);
    void OnAdImpression(const plat::AudioAdImpression& impression);

    int shownCount() const { return _shownCount; }

private:
    plat::Game& game_;
    std::unique_ptr<plat::AudioLogoAdUnit> _adUnit;
    int _shownCount = 0;
};

// The in-world ad object: it starts the in-world ad service with a camera.
class Adverty {
public:
    Adverty(plat::Game& game, plat::GameObject* camera);
    virtual ~Adverty() = default;
    virtual void Dispose();

private:
    plat::Game& game_;
};

// Pins the audio logo to its own UI rectangle; removes itself once the logo is linked.
class PlayOnAnchor : public plat::Component {
public:
    PlayOnLogoAnchor _anchor = PlayOnLogoAnchor::TopLeft;

    std::string TypeName() const override { return "PlayOnAnchor"; }
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    // When the audio-ad service has finished starting.
    void LinkLogoToRectTransform();

private:
    void StopListening();
    plat::Handle<plat::RectTransform> _rt;
    plat::Handle<plat::Canvas> _canvas;
};

struct AdSurfaceMakers {
    std::function<std::unique_ptr<Banner>(plat::Game&)> banner;
    std::function<std::unique_ptr<PlayOn>(plat::Game&)> playOn;
    std::function<std::unique_ptr<Adverty>(plat::Game&, plat::GameObject* camera)> adverty;
    // Makes the camera the in-world ad service's camera.
    std::function<void(plat::Game&, plat::GameObject& camera)> advertyCamera;
};

// Makes AdsManager create the banner, audio-logo and in-world ads of this file.
void InstallAdSurfaces(plat::Game& game);

}  // namespace Quorvel
