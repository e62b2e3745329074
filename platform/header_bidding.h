#pragma once
// The header-bidding ad service: a bid for a slot, answered on the main thread in step 1.
#include <functional>
#include <string>

namespace plat {

struct BidResponse {
    std::string payload;
};

struct BidError {
    int code = 0;
    std::string message;
};

class HeaderBidding {
public:
    virtual ~HeaderBidding() = default;
    virtual void Initialize(const std::string& appId) = 0;
    // The ad-mediation service becomes the ad network the bids are for.
    virtual void UseMediationAsAdNetwork() = 0;
    virtual void SetUseGeoLocation(bool use) = 0;
    // A bid for a full-screen video slot.
    virtual void RequestVideo(int width, int height, const std::string& slotId,
                              std::function<void(const BidResponse&)> onSuccess,
                              std::function<void(const BidError&)> onFailure) = 0;
    // A bid for a banner slot.
    virtual void RequestBanner(int width, int height, const std::string& slotId,
                               std::function<void(const BidResponse&)> onSuccess,
                               std::function<void(const BidError&)> onFailure) = 0;
};

}  // namespace plat
