#pragma once

#include <string>
#include <string_view>

#include "platform/PlistValue.h"

// Small steps for laying out a handset under the current handset root. Each takes a handset path,
// makes missing parent directories, and on failure says in `failure` what could not be made.
namespace handset {

enum class PlistFormat { Xml, Binary };

bool makeHandsetDirectory(std::string_view handsetDirectory, std::string& failure);

bool writeHandsetPlist(std::string_view handsetFile, const platform::PlistValue& value, PlistFormat format,
                       std::string& failure);

// A new file (never one that exists, never through a link) with the given permission bits.
bool writeNewHandsetFile(std::string_view handsetFile, const std::string& content, unsigned mode, std::string& failure);

}  // namespace handset
