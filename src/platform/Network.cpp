/*
 * Walks the system's interface list until one that is up, not loopback, has an IPv4 or IPv6
 * address.
 */
#include "platform/Network.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace horde::Network {

bool IsReachable() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool reachable = false;
    for (ifaddrs* i = list; i && !reachable; i = i->ifa_next) {
        // ifa_addr may be null, so it is tested before its family is read.
        if (!i->ifa_addr || !(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK)) continue;
        int family = i->ifa_addr->sa_family;
        reachable = family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    return reachable;
}

} // namespace horde::Network
