/*
 * Checks how Network judges reachability from two routing tables, one for IPv4 and one for IPv6,
 * and a list of interfaces. The tests replace these sources with fixture files and a callback, ask
 * internetReachability(), and put the real sources back. Sources and override are state shared by
 * the whole process, so a test that leaves them set would change the answers seen by the next one.
 * The parsing of default routes and the listing of the machine's own interfaces are also tested
 * directly.
 */
#include "platform/net/Network.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bs {
namespace {

// Callers add "/" and a file name, so the folder is given without needing a trailing slash.
const std::string kFixtures = BROADSIDE_NET_FIXTURES;

// The flags after the name are up, loopback and hasAddress, in this order. The machine described
// has loopback, a wired card and a cellular modem, all up and with an address.
std::vector<NetworkInterfaceInfo> usualInterfaces() {
    return {{"lo", true, true, true}, {"eth0", true, false, true}, {"wwan0", true, false, true}};
}

// One situation to judge: ipv4 and ipv6 are file names inside kFixtures, and name becomes part of
// the test's name.
struct RouteCase {
    const char* name;
    const char* ipv4;
    const char* ipv6;
    std::vector<NetworkInterfaceInfo> interfaces;
    NetworkReachability expected;
};

class NetworkReachabilityTest : public testing::TestWithParam<RouteCase> {
protected:
    void TearDown() override { Network::resetSources(); }
};

TEST_P(NetworkReachabilityTest, JudgesFromRoutesAndInterfaces) {
    const RouteCase& c = GetParam();
    // The callback takes its own copy of the list, because Network keeps it beyond this statement,
    // until TearDown() resets the sources.
    std::vector<NetworkInterfaceInfo> interfaces = c.interfaces;
    Network::setSources(
        {kFixtures + "/" + c.ipv4, kFixtures + "/" + c.ipv6, [interfaces] { return interfaces; }});
    // Comparing names makes a failure readable. One side has to be a std::string, since two const
    // char* would be compared by address and not by text.
    EXPECT_EQ(networkReachabilityName(Network::internetReachability()),
              std::string(networkReachabilityName(c.expected)));
}

// A default route counts only if it is usable itself and its interface is listed, up and has an
// address; either table may supply it. A wired route wins over a cellular one when both exist.
// Tables that cannot be read or parsed count as having no route. The lambda at the end takes the
// test names from the cases, so these must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, NetworkReachabilityTest,
    testing::Values(RouteCase{"DefaultRouteOverUpInterface", "route_default_eth0.txt",
                              "ipv6_route_link_local_only.txt", usualInterfaces(),
                              NetworkReachability::ReachableViaLocalAreaNetwork},
                    RouteCase{"Ipv6DefaultRouteAlone", "route_empty.txt", "ipv6_route_default_eth0.txt",
                              usualInterfaces(), NetworkReachability::ReachableViaLocalAreaNetwork},
                    RouteCase{"OnlyLoopback",
                              "route_empty.txt",
                              "ipv6_route_loopback_only.txt",
                              {{"lo", true, true, true}},
                              NetworkReachability::NotReachable},
                    RouteCase{"NoDefaultRoute", "route_subnet_only.txt", "ipv6_route_link_local_only.txt",
                              usualInterfaces(), NetworkReachability::NotReachable},
                    RouteCase{"DefaultRouteInterfaceDown",
                              "route_default_eth0.txt",
                              "ipv6_route_default_eth0.txt",
                              {{"lo", true, true, true}, {"eth0", false, false, true}},
                              NetworkReachability::NotReachable},
                    RouteCase{"DefaultRouteInterfaceWithoutAddress",
                              "route_default_eth0.txt",
                              "ipv6_route_loopback_only.txt",
                              {{"lo", true, true, true}, {"eth0", true, false, false}},
                              NetworkReachability::NotReachable},
                    RouteCase{"DefaultRouteInterfaceUnknown",
                              "route_default_eth0.txt",
                              "ipv6_route_loopback_only.txt",
                              {{"lo", true, true, true}},
                              NetworkReachability::NotReachable},
                    RouteCase{"RejectOrDownDefaultRoutes", "route_default_not_usable.txt",
                              "ipv6_route_loopback_only.txt", usualInterfaces(),
                              NetworkReachability::NotReachable},
                    RouteCase{"CellularModem", "route_default_wwan0.txt", "ipv6_route_loopback_only.txt",
                              usualInterfaces(), NetworkReachability::ReachableViaCarrierDataNetwork},
                    RouteCase{"LocalNetworkBeatsCellular", "route_default_wwan0_and_eth0.txt",
                              "ipv6_route_loopback_only.txt", usualInterfaces(),
                              NetworkReachability::ReachableViaLocalAreaNetwork},
                    RouteCase{"GarbageTables", "route_garbage.txt", "route_garbage.txt", usualInterfaces(),
                              NetworkReachability::NotReachable},
                    RouteCase{"MissingTables", "no_such_file.txt", "no_such_file_either.txt",
                              usualInterfaces(), NetworkReachability::NotReachable}),
    [](const testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });

TEST(NetworkTest, DefaultRouteInterfacesAreListedOncePerInterface) {
    // Laid out as Linux's /proc/net/route with its heading row. Destination and mask of zero make
    // a default route, and flags 0003 mean up and through a gateway. eth0 has two such rows with
    // different gateways and metrics but must be listed once.
    const std::string ipv4 =
        "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\n"
        "eth0\t00000000\t010200C0\t0003\t0\t0\t100\t00000000\n"
        "eth0\t00000000\t020200C0\t0003\t0\t0\t200\t00000000\n"
        "eth1\t00000000\t010200C0\t0003\t0\t0\t300\t00000000\n";
    // The IPv6 table has no heading row: a zero destination with prefix length 00 is the default
    // route, the flags are the last number and the interface name closes the row.
    const std::string ipv6 =
        "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
        "fd000000000000000000000000000001 00000400 00000002 00000000 00000003 eth2\n";
    // IPv4 interfaces come first, in table order, then those from IPv6. The parentheses keep the
    // macro from splitting its arguments at the commas inside the braces.
    EXPECT_EQ(Network::defaultRouteInterfaces(ipv4, ipv6),
              (std::vector<std::string>{"eth0", "eth1", "eth2"}));
}

TEST(NetworkTest, OverrideWinsUntilCleared) {
    Network::setSources({kFixtures + "/route_empty.txt", kFixtures + "/ipv6_route_loopback_only.txt",
                         [] { return usualInterfaces(); }});
    // The sources hold no default route, so only the override can explain an answer other than
    // NotReachable.
    Network::setReachabilityOverride(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Network::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    Network::setReachabilityOverride(std::nullopt);
    EXPECT_EQ(Network::internetReachability(), NetworkReachability::NotReachable);
    // This test has no fixture whose TearDown() would do it. The expectations above do not end the
    // test when they fail, so this line is still reached.
    Network::resetSources();
}

TEST(NetworkTest, SystemInterfacesIncludeTheLoopback) {
    std::vector<NetworkInterfaceInfo> interfaces = Network::systemInterfaces();
    auto lo = std::find_if(interfaces.begin(), interfaces.end(), [](const auto& i) { return i.loopback; });
    // Stops the test before the end iterator would be dereferenced below.
    ASSERT_NE(lo, interfaces.end());
    EXPECT_TRUE(lo->up);
    EXPECT_TRUE(lo->hasAddress);
}

}  // namespace
}  // namespace bs
