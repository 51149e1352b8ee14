#pragma once

#include "platform/ui/Snapshot.h"

namespace ui {

// Sets up the colours the styles use; gives false when the terminal has none (the styles then
// use attributes only: reverse, bold, dim, underline).
bool startTerminalColours();

// Paints the snapshot over the whole terminal screen (the terminal library must be started).
void paintSnapshot(const Snapshot& snapshot, bool hasColours);

}  // namespace ui
