#pragma once

#include <string>

#include "platform/PlistValue.h"

// The printable form of a value as log lines show it ("%@"): text as it stands, numbers in
// decimal, booleans as 1 or 0, dates as "YYYY-MM-DD HH:MM:SS +HHMM" in local time.
std::string DescribeValue(const platform::PlistValue& value);
// The printable form of a point in time given as seconds since 1970.
std::string DescribeDate(double unixSeconds);
