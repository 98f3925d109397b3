/*
 * Judges from local state whether the device has a way out to the internet. Nothing is sent, so a
 * positive answer means a usable default route, not that a server replies. internetReachability()
 * returns the override if one is set; otherwise it gathers the interfaces and both route tables
 * and passes them to evaluate(), which matches the two by interface name. The override and the
 * sources are shared by all threads under one mutex.
 */
#include "platform/net/Network.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <sstream>

namespace bs {

namespace {

constexpr unsigned long routeUp = 0x0001;      // RTF_UP
constexpr unsigned long routeReject = 0x0200;  // RTF_REJECT

std::mutex& stateMutex() {
    static std::mutex mutex;
    return mutex;
}

// Gives out a reference to shared state, as sources() does, so the caller must hold stateMutex()
// while using it.
std::optional<NetworkReachability>& overrideValue() {
    static std::optional<NetworkReachability> value;
    return value;
}

Network::Sources& sources() {
    static Network::Sources value;
    return value;
}

// A file that cannot be opened gives empty text, which the parsers read as a table without routes.
// The stream is read to its end because files under /proc report no useful size.
std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<unsigned long> hexNumber(const std::string& text) {
    if (text.empty() || text.size() > 16) return std::nullopt;
    try {
        std::size_t used = 0;
        unsigned long value = std::stoul(text, &used, 16);
        // stoul stops at the first character that is no digit, so "1G" would pass as 1 without
        // this test. Values too large for unsigned long throw and end as nullopt.
        if (used != text.size()) return std::nullopt;
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Matches only at the start of the name: "rmnet_data0" is cellular, while "eth0" is not and counts
// as local network in evaluate().
bool isCellular(const std::string& name) {
    for (std::string_view prefix : {"wwan", "rmnet", "ccmni"}) {
        if (name.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

// An interface often has a default route in both tables; it is kept once, at its first place.
void addOnce(std::vector<std::string>& names, const std::string& name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

// /proc/net/route: a header line, then "Iface Destination Gateway Flags RefCnt Use Metric Mask ...",
// addresses in hexadecimal.
void ipv4Defaults(std::string_view table, std::vector<std::string>& names) {
    std::istringstream lines{std::string(table)};
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags, refCount, use, metric, mask;
        if (!(fields >> iface >> destination >> gateway >> flags >> refCount >> use >> metric >> mask))
            continue;
        auto dest = hexNumber(destination), netmask = hexNumber(mask), routeFlags = hexNumber(flags);
        if (!dest || !netmask || !routeFlags) continue;
        if (*dest == 0 && *netmask == 0 && (*routeFlags & routeUp) && !(*routeFlags & routeReject)) {
            addOnce(names, iface);
        }
    }
}

// /proc/net/ipv6_route: "dest prefixlen src srcprefixlen nexthop metric refcnt use flags iface", no
// header line.
void ipv6Defaults(std::string_view table, std::vector<std::string>& names) {
    std::istringstream lines{std::string(table)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string destination, prefix, source, sourcePrefix, nextHop, metric, refCount, use, flags, iface;
        if (!(fields >> destination >> prefix >> source >> sourcePrefix >> nextHop >> metric >> refCount >>
              use >> flags >> iface)) {
            continue;
        }
        auto routeFlags = hexNumber(flags);
        // The prefix length is two hexadecimal digits, so "00" means that every address matches.
        // The 128-bit destination does not fit hexNumber(), so its 32 digits are checked as text.
        if (!routeFlags || destination.size() != 32 || prefix != "00") continue;
        if (destination.find_first_not_of('0') != std::string::npos) continue;
        if ((*routeFlags & routeUp) && !(*routeFlags & routeReject)) addOnce(names, iface);
    }
}

}  // namespace

const char* networkReachabilityName(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::NotReachable:
            return "NotReachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork:
            return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::ReachableViaLocalAreaNetwork:
            return "ReachableViaLocalAreaNetwork";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "NotReachable";
}

NetworkReachability Network::internetReachability() {
    Sources current;
    {
        std::lock_guard lock(stateMutex());
        if (overrideValue()) return *overrideValue();
        // Copied so that the lock is released before files are read and the supplied function
        // runs. That function may then call setSources() itself without a deadlock.
        current = sources();
    }
    std::vector<NetworkInterfaceInfo> interfaces =
        current.interfaces ? current.interfaces() : systemInterfaces();
    return evaluate(interfaces, readAll(current.ipv4Routes), readAll(current.ipv6Routes));
}

void Network::setReachabilityOverride(std::optional<NetworkReachability> reachability) {
    std::lock_guard lock(stateMutex());
    overrideValue() = reachability;
}

void Network::setSources(Sources value) {
    std::lock_guard lock(stateMutex());
    sources() = std::move(value);
}

void Network::resetSources() {
    // setSources() takes the mutex, which is not recursive, so it must not be held here.
    setSources({});
}

std::vector<NetworkInterfaceInfo> Network::systemInterfaces() {
    std::vector<NetworkInterfaceInfo> result;
    ifaddrs* list = nullptr;
    // A failure gives an empty list, which evaluate() turns into NotReachable.
    if (getifaddrs(&list) != 0) return result;
    for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_name == nullptr) continue;
        // getifaddrs() lists an interface once per address, so entries are merged by name: an IPv4
        // and an IPv6 entry for wlan0 become one record.
        auto it = std::find_if(result.begin(), result.end(), [entry](const NetworkInterfaceInfo& info) {
            return info.name == entry->ifa_name;
        });
        if (it == result.end()) {
            result.push_back({entry->ifa_name, false, false, false});
            // push_back may move the elements, so the iterator is taken again.
            it = result.end() - 1;
        }
        // Up and running: an interface whose cable is out stays up but carries nothing.
        it->up = it->up || ((entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING));
        it->loopback = it->loopback || (entry->ifa_flags & IFF_LOOPBACK) != 0;
        const sockaddr* address = entry->ifa_addr;
        // The address can be null, and Linux also lists link-level entries; only IPv4 or IPv6
        // counts as having an address.
        if (address != nullptr && (address->sa_family == AF_INET || address->sa_family == AF_INET6)) {
            it->hasAddress = true;
        }
    }
    freeifaddrs(list);
    return result;
}

std::vector<std::string> Network::defaultRouteInterfaces(std::string_view ipv4Routes,
                                                         std::string_view ipv6Routes) {
    std::vector<std::string> names;
    ipv4Defaults(ipv4Routes, names);
    ipv6Defaults(ipv6Routes, names);
    return names;
}

NetworkReachability Network::evaluate(const std::vector<NetworkInterfaceInfo>& interfaces,
                                      std::string_view ipv4Routes, std::string_view ipv6Routes) {
    bool carrier = false;
    for (const std::string& name : defaultRouteInterfaces(ipv4Routes, ipv6Routes)) {
        auto it = std::find_if(interfaces.begin(), interfaces.end(),
                               [&name](const NetworkInterfaceInfo& info) { return info.name == name; });
        if (it == interfaces.end() || !it->up || it->loopback || !it->hasAddress) continue;
        // A local network decides at once, while a cellular one is only noted. With rmnet0 listed
        // before wlan0 and both usable, the answer is still the local network.
        if (!isCellular(name)) return NetworkReachability::ReachableViaLocalAreaNetwork;
        carrier = true;
    }
    return carrier ? NetworkReachability::ReachableViaCarrierDataNetwork : NetworkReachability::NotReachable;
}

}  // namespace bs
