#pragma once
// The device's network reachability: whether any network (carrier data or a local network) answers.
namespace plat {

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

class Network {
public:
    virtual ~Network() = default;
    virtual NetworkReachability Reachability() const = 0;
};

inline bool IsReachable(NetworkReachability r) { return r != NetworkReachability::NotReachable; }

}  // namespace plat
