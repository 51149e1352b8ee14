#pragma once

#include <string>

#include "agent/FeedbackFollowing.h"

// The agent's memory, a property list in the user's state directory: it outlives the agent, the
// daemon and the session, so the owner's profile comes back after any of them restarted.
// "$XDG_STATE_HOME/hushwell/feedbackd.plist", by default under "~/.local/state".
std::string FollowingStateFilePath();

// What the file holds; a missing or unreadable file, or a value of another type, reads as
// nothing remembered.
FollowingState ReadFollowingState(const std::string& path);
// Stores the state whole and atomically, making the directory when needed; false when it could
// not be stored.
bool WriteFollowingState(const std::string& path, const FollowingState& state);
