#pragma once
// Whether the machine can reach a network at all: the phone's "carrier data or
// local network" question, answered on the desktop from its interfaces.
namespace horde::Network {
// True when any interface other than loopback is up and has an address.
bool IsReachable();
} // namespace horde::Network
