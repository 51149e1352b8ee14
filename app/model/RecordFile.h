#pragma once

#include <optional>
#include <string>

#include "platform/PlistValue.h"

// The app's files of records (settings, schedules, profiles, calendars), each read whole once and
// written whole after every change.
//
// A missing file, or an empty one, holds nothing that could be lost: it reads as none and the
// first change creates it. A file that holds something the app cannot read (not a property list,
// or a root that is no dictionary) also reads as none, so the app shows the defaults, but it is
// never written over: a whole-file write after one change would replace what the owner had with
// that one change. The app's changes to such a file last only while it runs.
struct RecordFile {
  std::optional<platform::PlistValue> dictionary;
  bool mayBeWritten = true;
};

// Reads the file at the handset path.
RecordFile ReadRecordFile(const std::string& handsetFilePath);

// Replaces the file at the handset path atomically, keeping its owner; false when it failed.
bool WriteRecordFileAtomically(const std::string& handsetFilePath, const platform::PlistValue& dictionary);

// Writes the settings file: atomically, so that a crash midway leaves the old settings or the
// new ones. Only when its directory does not let the app make files (an installation whose
// bundle directory the app may not write) is the file rewritten where it stands. False when the
// file does not hold the list (the change stays in memory and is written with the next one).
bool WriteMyPropertyListToFile(const platform::PlistValue& list, const std::string& handsetFilePath);
