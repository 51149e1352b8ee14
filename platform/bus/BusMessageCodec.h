#pragma once

#include <optional>
#include <vector>

#include <systemd/sd-bus.h>

#include "platform/bus/BusValue.h"

// Inside the bus layer only: the arguments of sd-bus messages as BusValues.
namespace platform {

// Appends the values in order; false when the message refuses one.
bool appendValues(sd_bus_message* message, const std::vector<BusValue>& values);

// Reads every argument from the start of the message; none when one is not of a basic type.
std::optional<std::vector<BusValue>> readValues(sd_bus_message* message);

}  // namespace platform
