#pragma once

#include <string>

// The handset root of a Linux device ("/var/lib/hushwell"), laid out when the package is
// installed or upgraded: the app bundle's files, the system's factory sound settings and sound
// behaviour table, and an empty calendar database of the handset's schema. What exists is kept:
// the owner's settings, schedules, profiles and calendar choice, the system files the daemon
// rewrote. Files of the bundle that no program writes (pictures, texts) take the new version.
// Works under the current handset root (HUSHWELL_ROOT); on failure `failure` says what failed.
bool layOutDeviceRoot(const std::string& packagingDirectory, std::string& failure);
