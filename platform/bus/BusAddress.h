#pragma once

#include <string>
#include <string_view>

namespace platform {

// Where the handset bus listens: DBUS_SYSTEM_BUS_ADDRESS when set; else, when the handset root
// is not "/", the socket "private/var/run/dbus/system_bus_socket" under the root; else the
// system bus of the machine.
std::string handsetBusAddress();

// A value as it may stand in a D-Bus address ("unix:path=" + escaped path): bytes other than
// letters, digits and -_/.\* are written as %XX.
std::string escapeBusAddressValue(std::string_view value);

// Text as it may stand in a bus daemon's XML configuration: & < > " and ' as entities.
std::string escapeForBusConfig(std::string_view text);

}  // namespace platform
