#pragma once

#include "app/model/ScreenRows.h"

// The fixed lists of sections of the app's screens. Each is built on the first call and kept
// for the life of the app, so every row that leads to a screen hands over the same list. The
// editors of one schedule, of the calendar mode and of one profile come from the records.

// The main screen; building it creates the app's model.
SectionList& GetMainTableDataSource();
// The manual end-time screen: one "Ends" row.
SectionList& GetManualTimeSetterDataSource();
// The "More" screen.
SectionList& GetMiscDataSource();
// The credits: headers without rows, from "configs/credits.plist".
SectionList& GetCreditsDataSource();

// Forgets the kept lists (tests only).
void ResetScreenDefinitionsForTesting();
