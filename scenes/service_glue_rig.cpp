/*
 * Adds the publisher and analytics components to the game's scenes, and builds a separate scene
 * for trying them by hand. The arguments pick the overload of AddServiceGlue: the scene alone is
 * for the loader, a HUD adds the logo anchor, and a manager as third argument picks the animal.
 * The manager overloads all go through the HUD one, so a change to the anchor reaches the three
 * animals. BuildSdkTestScene stands apart and binds its buttons by method name to a single test
 * script.
 */
#include "scenes/service_glue_rig.h"

#include "platform/ui.h"
#include "publisher/ad_surfaces.h"
#include "publisher/service_glue.h"
#include "publisher/test_panel.h"
#include "scenes/scene_common.h"

namespace scenes {

void AddServiceGlue(plat::Scene& scene) {
    auto& services = scene.CreateObject("Services");
    services.AddComponent<Rev>();
    services.AddComponent<firebase>();
    services.AddComponent<notifManager>();
}

void AddServiceGlue(plat::Scene& scene, plat::GameObject& hud) {
    auto& anchor = scene.CreateObject("PlayOnAnchor", &hud);
    auto& rect = anchor.AddComponent<plat::RectTransform>();
    rect.sizeDelta = plat::Vec2(160, 160);
    // Screen y counts upward from the bottom, so 1820 is near the top edge and agrees with the
    // TopLeft corner set on the anchor.
    rect.SetScreenPosition(plat::Vec2(100, 1820));
    anchor.AddComponent<Quorvel::PlayOnAnchor>()._anchor = Quorvel::PlayOnLogoAnchor::TopLeft;
}

// The manager only selects the overload and is not used, so the scene builders can make the same
// call for any animal.
void AddServiceGlue(plat::Scene& scene, plat::GameObject& hud, GameManager&) { AddServiceGlue(scene, hud); }

void AddServiceGlue(plat::Scene& scene, plat::GameObject& hud, GameManagerBear&) { AddServiceGlue(scene, hud); }

void AddServiceGlue(plat::Scene& scene, plat::GameObject& hud, GameManagerCroc& gm) {
    // With two arguments this picks the HUD overload, so it adds the anchor and does not call
    // itself.
    AddServiceGlue(scene, hud);
    auto& panel = MakeOff(scene, "RateUsPanel", &hud);
    auto& rateUs = panel.AddComponent<RateUsManager>();
    MakeButton(scene, "RateUsButton", &panel, &rateUs, kRate);
    // The panel starts off and this pointer is how the manager reaches it. The click does not pass
    // through the manager: it goes to the RateUsManager on the panel itself.
    gm.rateUsPanel = &panel;
}

namespace {

// The argument is stored with the binding and handed to the method at each click. An empty label
// falls back to the object's name, so DisableISButton shows just that, while ShowBannerButton is
// given "Show Banner".
plat::Button& PanelButton(plat::Scene& scene, plat::GameObject& parent, const std::string& name,
                          Quorvel::QuorvelTestScript& panel, const std::string& method, const plat::Arg& arg = {},
                          const std::string& label = {}) {
    auto& button = scene.CreateObject(name, &parent).AddComponent<plat::Button>();
    button.onClick.AddBinding(panel, method, arg);
    MakeText(scene, name + "Text", &button.gameObject(), label.empty() ? name : label);
    return button;
}

}  // namespace

void BuildSdkTestScene(plat::Scene& scene) {
    MakeMainCamera(scene);
    auto& canvas = scene.CreateObject("SdkTestPanel");
    canvas.AddComponent<plat::Canvas>();
    auto& panel = canvas.AddComponent<Quorvel::QuorvelTestScript>();
    panel._bigBadCanvas = &MakeOff(scene, "BigBadCanvas", &canvas);
    auto& anchor = scene.CreateObject("PlayOnAdUnitAnchor", &canvas);
    panel._playonAdUnitAnchor = &anchor.AddComponent<plat::RectTransform>();
    // The script keeps pointers to these five buttons, so their objects have to last as long as it
    // does.
    panel._initializeAdsManagerButton = &PanelButton(scene, canvas, "InitializeAdsManagerButton", panel,
                                                     Quorvel::kAdsInitializeAdsManager, {}, "Initialize Ads Manager");
    panel._showInterstitialButton = &PanelButton(scene, canvas, "ShowInterstitialButton", panel, Quorvel::kAdsShowIS);
    panel._showRewardedButton = &PanelButton(scene, canvas, "ShowRewardedButton", panel, Quorvel::kAdsShowRV);
    panel._showBannerButton =
        &PanelButton(scene, canvas, "ShowBannerButton", panel, Quorvel::kAdsShowBN, {}, "Show Banner");
    panel._hideBannerButton =
        &PanelButton(scene, canvas, "HideBannerButton", panel, Quorvel::kAdsHideBN, {}, "Hide Banner");
    // From here on the returned button is dropped: these work through their click binding alone
    // and the script gets no pointer to them.
    PanelButton(scene, canvas, "SetPlayOnPosButton", panel, Quorvel::kAdsSetPlayOnPos);
    PanelButton(scene, canvas, "ShowPlayOnButton", panel, Quorvel::kAdsShowPlayOn);
    PanelButton(scene, canvas, "HidePlayOnButton", panel, Quorvel::kAdsHidePlayOn);
    PanelButton(scene, canvas, "DisableISButton", panel, Quorvel::kAdsDisableIS);
    PanelButton(scene, canvas, "DisableRVButton", panel, Quorvel::kAdsDisableRV);
    PanelButton(scene, canvas, "DisableBNButton", panel, Quorvel::kAdsDisableBN);
    // Both stage buttons pass the same number, so the clear event refers to the stage that the try
    // event named.
    PanelButton(scene, canvas, "TryStageButton", panel, Quorvel::kEventsTryStage, 10);
    PanelButton(scene, canvas, "ClearStageButton", panel, Quorvel::kEventsClearStage, 10);

    scene.CreateObject("BannerManager").AddComponent<BannerManager>();
    auto& rewarded = scene.CreateObject("RewardVideoManager", &canvas).AddComponent<RewardVideoManager>();
    auto& rewardedButton = scene.CreateObject("RewardedAdButton", &canvas).AddComponent<plat::Button>();
    // The manager is given its button as a pointer and no click is bound here, unlike the panel's
    // buttons above.
    rewarded.rewardedAdButton = &rewardedButton;
    scene.CreateObject("InterstitialManager").AddComponent<InterstitialManager>();
    scene.CreateObject("advertyInit").AddComponent<advertyInit>();
    scene.CreateObject("InitializeAdvertySDK").AddComponent<InitializeAdvertySDK>();
}

}  // namespace scenes
