#pragma once
// The audio-logo ad service: a small logo on screen that plays a short audio ad. Its events come on
// the main thread, in step 1.
#include <memory>
#include <string>

#include "platform/handle.h"
#include "platform/services.h"

namespace plat {

class GameObject;
class RectTransform;
class Canvas;

enum class LogoAnchor {
    TopLeft,
    TopCenter,
    TopRight,
    CenterLeft,
    Centered,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};

struct AudioAdImpression {
    double revenue = 0;  // per mille
    std::string placementId;
    std::string adUnitType;
};

class AudioLogoAdUnit {
public:
    virtual ~AudioLogoAdUnit() = default;
    virtual bool IsAdAvailable() const = 0;
    virtual void ShowAd() = 0;
    virtual void CloseAd() = 0;
    // The logo at a screen corner, offset in pixels, of a size in pixels.
    virtual void SetLogo(LogoAnchor anchor, int offsetX, int offsetY, int size) = 0;
    // The logo pinned to a UI rectangle within a canvas.
    virtual void LinkLogoToRectTransform(LogoAnchor position, Handle<RectTransform> rect, Handle<Canvas> canvas,
                                         bool flexibleSizing) = 0;

    Event<const AudioAdImpression&> OnImpression;
};

class AudioLogoAds {
public:
    virtual ~AudioLogoAds() = default;
    virtual void Initialize(const std::string& apiKey, const std::string& storeId) = 0;
    virtual bool IsInitialized() const = 0;
    virtual std::unique_ptr<AudioLogoAdUnit> CreateAudioLogoAdUnit() = 0;

    virtual void SetGdprConsent(bool consent) = 0;
    virtual void SetDoNotSell(bool doNotSell, const std::string& usPrivacyString) = 0;
    virtual void SetIsChildDirected(bool childDirected) = 0;
    virtual void OnApplicationPause(bool paused) = 0;
    // How revenue reports name this service.
    virtual std::string PlatformLabel() const = 0;
    // The service's own object, kept across scene loads (made on first use, in the current scene).
    virtual GameObject* DispatcherObject() = 0;

    Event<> OnInitializationFinished;
    Event<int, const std::string&> OnInitializationFailed;
};

}  // namespace plat
