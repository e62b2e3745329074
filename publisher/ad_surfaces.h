#pragma once
// The banner, the audio-logo ad and the in-world ads, as AdsManager sees them. AdsManager's creators
// make them through the makers it holds for the running game; while a maker is empty its creator
// makes nothing and reports false, so the staged creation adds no wait for it.
#include <functional>
#include <memory>

#include "platform/object.h"
#include "platform/ui.h"
#include "publisher/ad_types.h"

namespace Quorvel {

class Banner : public AdTypeBase {
public:
    virtual void Hide() = 0;
    virtual bool IsDisplayed() const = 0;
};

class PlayOn : public AdTypeBase {
public:
    virtual void Initialize() = 0;
    virtual void Hide() = 0;
    virtual void LinkLogoToRectTransform(PlayOnLogoAnchor position, plat::Handle<plat::RectTransform> rect,
                                         plat::Handle<plat::Canvas> canvas) = 0;
};

// The in-world ad object.
class Adverty {
public:
    virtual ~Adverty() = default;
    virtual void Dispose() = 0;
};

struct AdSurfaceMakers {
    std::function<std::unique_ptr<Banner>(plat::Game&)> banner;
    std::function<std::unique_ptr<PlayOn>(plat::Game&)> playOn;
    std::function<std::unique_ptr<Adverty>(plat::Game&, plat::GameObject* camera)> adverty;
    // Makes the camera the in-world ad service's camera.
    std::function<void(plat::Game&, plat::GameObject& camera)> advertyCamera;
};

}  // namespace Quorvel
