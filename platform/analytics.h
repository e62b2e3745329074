#pragma once
// The analytics service: named events, each with named parameters holding an integer, a double or
// a text.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace plat {

struct AnalyticsParameter {
    std::string name;
    std::variant<int64_t, double, std::string> value;
};

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
};

}  // namespace plat
