#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bs {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

const char* networkReachabilityName(NetworkReachability reachability);

struct NetworkInterfaceInfo {
    std::string name;
    bool up = false;
    bool loopback = false;
    bool hasAddress = false;
};

// Whether the device can reach the internet, judged from its network interfaces and routing tables:
// a default route (IPv4 or IPv6) through an interface that is up, is not the loopback and has an
// address. Routes through cellular modems ("wwan", "rmnet", "ccmni") count as the carrier's network.
class Network {
public:
    static NetworkReachability internetReachability();

    // Tests and the command line fix the answer; std::nullopt returns to the real one.
    static void setReachabilityOverride(std::optional<NetworkReachability> reachability);

    // Where the routing tables are read and how interfaces are listed; tests feed fixtures.
    struct Sources {
        std::filesystem::path ipv4Routes = "/proc/net/route";
        std::filesystem::path ipv6Routes = "/proc/net/ipv6_route";
        std::function<std::vector<NetworkInterfaceInfo>()> interfaces;  // empty: the system's
    };
    static void setSources(Sources sources);
    static void resetSources();

    static std::vector<NetworkInterfaceInfo> systemInterfaces();

    // Names of the interfaces that carry a usable default route in the tables' text.
    static std::vector<std::string> defaultRouteInterfaces(std::string_view ipv4Routes,
                                                           std::string_view ipv6Routes);
    static NetworkReachability evaluate(const std::vector<NetworkInterfaceInfo>& interfaces,
                                        std::string_view ipv4Routes, std::string_view ipv6Routes);
};

}  // namespace bs
