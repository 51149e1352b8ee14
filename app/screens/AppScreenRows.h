#pragma once

// The records build the lists of their own editors with the screens' row classes: this sets
// those classes for them (ScreenRows.h). Call once at start, before any record is read.
void InstallScreenRows();
