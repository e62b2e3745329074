#pragma once
// The no-network guard the interstitial countdown asks before an ad: without any network it shows
// its panel and stops game time until its retry button finds the network again.
#include "platform/object.h"

// The retry button's handler, bound by name in the scenes.
inline constexpr const char* kCheckInternetButton = "CheckInternetButton";

class InternetCheck : public plat::Component {
public:
    plat::GameObject* noInternetPanel = nullptr;  // scene data, off

    // True when the device reaches any network; otherwise the panel shows and game time stops.
    bool CheckInternet();
    // The panel's retry: back to time scale 1 once the network answers.
    void CheckInternetButton();

    const plat::MethodTable* Methods() const override;

private:
    bool Reachable() const;
};
