#pragma once
// The tracking-authorisation prompt. On Android the answer ("allowed") comes inside the call.
#include <functional>

namespace plat {

class TrackingAuthorization {
public:
    virtual ~TrackingAuthorization() = default;
    virtual void Request(std::function<void(bool allowed)> onAnswer) = 0;
};

}  // namespace plat
