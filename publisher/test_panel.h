#pragma once
// The SDK test panel: buttons that drive every kind of ad by hand, with labels that follow the ads'
// readiness and a full-screen canvas shown while a full-screen ad is up. A development aid; no game
// scene holds it.
#include <string>

#include "platform/object.h"
#include "platform/ui.h"

namespace Quorvel {

// The test panel's buttons, bound by name in its scene.
inline constexpr const char* kAdsInitializeAdsManager = "Ads_InitializeAdsManager";
inline constexpr const char* kAdsShowIS = "Ads_ShowIS";
inline constexpr const char* kAdsShowRV = "Ads_ShowRV";
inline constexpr const char* kAdsShowBN = "Ads_ShowBN";
inline constexpr const char* kAdsHideBN = "Ads_HideBN";
inline constexpr const char* kAdsSetPlayOnPos = "Ads_SetPlayOnPos";
inline constexpr const char* kAdsShowPlayOn = "Ads_ShowPlayOn";
inline constexpr const char* kAdsHidePlayOn = "Ads_HidePlayOn";
inline constexpr const char* kAdsDisableIS = "Ads_DisableIS";
inline constexpr const char* kAdsDisableRV = "Ads_DisableRV";
inline constexpr const char* kAdsDisableBN = "Ads_DisableBN";
inline constexpr const char* kEventsTryStage = "Events_TryStage";
inline constexpr const char* kEventsClearStage = "Events_ClearStage";

class QuorvelTestScript : public plat::Component {
public:
    plat::Handle<plat::GameObject> _bigBadCanvas;
    plat::Handle<plat::RectTransform> _playonAdUnitAnchor;
    plat::Handle<plat::Button> _initializeAdsManagerButton;
    plat::Handle<plat::Button> _showInterstitialButton;
    plat::Handle<plat::Button> _showRewardedButton;
    plat::Handle<plat::Button> _showBannerButton;
    plat::Handle<plat::Button> _hideBannerButton;

    std::string TypeName() const override { return "QuorvelTestScript"; }
    const plat::MethodTable* Methods() const override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Button handlers.
    void Ads_InitializeAdsManager();
    void Ads_ShowIS();
    void Ads_ShowRV();
    void Ads_ShowBN();
    void Ads_HideBN();
    void Ads_SetPlayOnPos();
    void Ads_ShowPlayOn();
    void Ads_HidePlayOn();
    void Ads_DisableIS();
    void Ads_DisableRV();
    void Ads_DisableBN();
    void Events_TryStage(int stageNum);
    void Events_ClearStage(int stageNum);

    // Event handlers.
    void HideInitializeAdsManagerButton();
    void ShowBadCanvas();
    void HideBadCanvas();
    void OnRewarededReady();

private:
    // Sets a button's label and whether it can be pressed; an empty one is named once in the log.
    void SetButton(const plat::Handle<plat::Button>& button, int slot, const std::string& label, bool interactable);
    void RemoveHandlers();
    unsigned warnedEmpty_ = 0;
};

}  // namespace Quorvel
