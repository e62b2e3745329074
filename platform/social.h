#pragma once
// The social service started at launch. Its start may fail, or throw.
#include <functional>

namespace plat {

class SocialService {
public:
    virtual ~SocialService() = default;
    virtual bool IsInitialized() const = 0;
    // The completion comes later, whether or not the start worked (ask IsInitialized).
    virtual void Init(std::function<void()> onInitComplete) = 0;
    virtual void ActivateApp() = 0;
};

}  // namespace plat
