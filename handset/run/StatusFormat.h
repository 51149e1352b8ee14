#pragma once

#include <string>

#include "handset/run/StatusReport.h"

namespace handset {

// The status for people: a few aligned blocks that read at a glance.
std::string statusText(const StatusReport& report);
// The status for scripts: one JSON object; the system's and Hushwell's keys letter for letter.
std::string statusJson(const StatusReport& report);

}  // namespace handset
