#pragma once
// Calls into the Android runtime's classes: static methods of a named native class.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace plat {

// An argument of a native call: a native integer object, or a list of texts.
using NativeArg = std::variant<int32_t, std::vector<std::string>>;

// What a failed native call throws (a missing class or method, or an exception in the runtime).
class NativeCallError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AndroidRuntime {
public:
    virtual ~AndroidRuntime() = default;
    // Throws NativeCallError when the call fails. The native objects made for it are released either way.
    virtual void CallStatic(const std::string& className, const std::string& method,
                            const std::vector<NativeArg>& args) = 0;
};

}  // namespace plat
