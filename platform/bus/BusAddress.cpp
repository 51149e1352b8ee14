/*
 * Picks the bus address from the environment variable, the handset root or the system default, and
 * escapes text for a D-Bus address value or for the bus daemon's XML configuration, one byte at a
 * time.
 */
#include "platform/bus/BusAddress.h"

#include <cstdio>
#include <cstdlib>

#include "platform/HandsetRoot.h"

namespace platform {
namespace {

constexpr const char* handsetBusSocket = "/private/var/run/dbus/system_bus_socket";
constexpr const char* systemBusAddress = "unix:path=/run/dbus/system_bus_socket";

bool isPlainInAddress(unsigned char byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || byte == '-' ||
         byte == '_' || byte == '/' || byte == '.' || byte == '\\' || byte == '*';
}

}  // namespace

std::string handsetBusAddress() {
  const char* configured = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
  // An empty variable counts as unset.
  if (configured != nullptr && *configured != '\0') {
    return configured;
  }
  if (handsetRoot() != "/") {
    // The path goes through the escaping so blanks or '=' in the root cannot break the address.
    return "unix:path=" + escapeBusAddressValue(handsetPath(handsetBusSocket));
  }
  return systemBusAddress;
}

std::string escapeBusAddressValue(std::string_view value) {
  std::string escaped;
  for (char character : value) {
    auto byte = static_cast<unsigned char>(character);
    // '%' is not plain, so a literal percent becomes %25, and a space becomes %20.
    if (isPlainInAddress(byte)) {
      escaped += character;
    } else {
      // Room for '%', two hex digits and the closing NUL; a byte is at most 0xff, so it always
      // fits.
      char code[4];
      std::snprintf(code, sizeof code, "%%%02x", byte);
      escaped += code;
    }
  }
  return escaped;
}

// Each character is replaced once, so an existing "&amp;" becomes "&amp;amp;" rather than staying
// as it was.
std::string escapeForBusConfig(std::string_view text) {
  std::string escaped;
  for (char character : text) {
    switch (character) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&apos;";
        break;
      default:
        escaped += character;
    }
  }
  return escaped;
}

}  // namespace platform
