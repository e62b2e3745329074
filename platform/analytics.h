#pragma once
// The analytics service: named events, each with named parameters holding an integer, a double or
// a text.
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace plat {

struct AnalyticsParameter {
    std::string name;
    std::variant<int64_t, double, std::string> value;
};

// Whether the service's dependencies on the device are there.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

// The service's app instance.
struct AnalyticsApp {
    std::string name;
};

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
    // Checks (and where it can, fixes) the dependencies; the answer comes on a worker thread.
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> onChecked) = 0;
    // The default app instance; safe from any thread.
    virtual const AnalyticsApp* DefaultApp() const = 0;
};

}  // namespace plat
