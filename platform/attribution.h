#pragma once
// The attribution service: started with its key and secret, it takes ad-revenue reports and named events.
#include <string>

#include "platform/object.h"

namespace plat {

struct AdRevenueReport {
    std::string source;  // the mediation service's label
    std::string currency;
    double revenue = 0;
    std::string adUnit;
    std::string network;
    std::string placement;
};

class Attribution {
public:
    virtual ~Attribution() = default;
    virtual void Start(const std::string& apiKey, const std::string& secret) = 0;
    virtual void RegisterAppForAdNetworkAttribution() = 0;
    virtual void TrackAdRevenue(const AdRevenueReport& report) = 0;
    virtual void TrackEvent(const std::string& name) = 0;
};

// The component the attribution service lives on in the scene.
class AttributionComponent : public Component {
public:
    std::string TypeName() const override { return "AttributionComponent"; }
};

}  // namespace plat
