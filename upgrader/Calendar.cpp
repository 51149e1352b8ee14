/*
 * Fills the upgrader's list of calendars to watch. It reads the calendar database read-only,
 * taking the calendars of enabled stores except the row whose ROWID is 1. Each calendar is named
 * from the matching account in the account settings, or from the localized local name when it has
 * no external id. InitCalenderList keeps the result in a process-wide state so it is built once
 * per run. It adds entries to the calendars file only when that file is present and readable as an
 * empty dictionary.
 */
#include "upgrader/Calendar.h"

#include <strings.h>

#include "platform/FileSystem.h"
#include "platform/HandsetRoot.h"
#include "platform/LocalizedStrings.h"
#include "platform/PlistFile.h"
#include "platform/sqlite/SqliteDatabase.h"
#include "platform/sqlite/SqliteStatement.h"
#include "shared/Keys.h"
#include "shared/Paths.h"

using platform::PlistValue;

namespace {

constexpr const char* CalendarQuery =
    "select Store.external_id as external_id, Calendar.ROWID as CalendarId from Store, Calendar where "
    "(Store.disabled = 0) AND (Calendar.store_id = Store.ROWID) AND (Calendar.ROWID != 1) ";

struct CalendarListState {
  // Set only after a successful query, so a failed read lets a later call try again.
  bool isBuilt = false;
  std::vector<Calendar> list;
};

CalendarListState& state() {
  // Allocated once and never deleted, so no destructor runs at exit.
  static auto* instance = new CalendarListState;
  return *instance;
}

// Finds the first account whose identifier matches, ignoring ASCII case. An account without a
// display name gives none.
std::optional<std::string> accountName(const std::string& identifier) {
  auto accounts = platform::readPlistDictionary(platform::handsetPath(AccountSettingsFilePath));
  if (!accounts) {
    return std::nullopt;
  }
  const PlistValue* list = accounts->find(AccountsKey);
  // A missing accounts list iterates an empty vector and gives none.
  for (const PlistValue& account : list != nullptr ? list->items() : std::vector<PlistValue>{}) {
    auto id = account.stringFor(AccountIdentifierKey);
    if (id && ::strcasecmp(id->c_str(), identifier.c_str()) == 0) {
      return account.stringFor(AccountDisplayNameKey);
    }
  }
  return std::nullopt;
}

std::string localCalendarName() {
  auto strings = ui::LocalizedStrings::fromFile(
      platform::handsetPath(std::string(AppBundlePath) + "/en.lproj/Localizable.strings"));
  // When the strings file cannot be read, the English key itself is used.
  return strings ? strings->lookup("iPhone Calendar") : "iPhone Calendar";
}

// The calendars of enabled stores, as the database lists them; none when it cannot be read.
std::optional<std::vector<Calendar>> queryCalendars() {
  auto database =
      platform::SqliteDatabase::open(platform::handsetPath(CalendarDatabasePath), platform::SqliteOpenMode::ReadOnly);
  if (!database) {
    return std::nullopt;
  }
  auto prepared = database->prepare(CalendarQuery);
  // A statement that fails to prepare gives none, just like a database that cannot be opened.
  if (!prepared.statement) {
    return std::nullopt;
  }
  std::vector<Calendar> found;
  for (;;) {
    platform::SqliteStep step = prepared.statement->step();
    if (step == platform::SqliteStep::Done) {
      return found;
    }
    // Any step result other than Row or Done discards every row gathered so far.
    if (step != platform::SqliteStep::Row) {
      return std::nullopt;
    }
    auto id = prepared.statement->integerFor("CalendarId");
    // Rows with no id, or an id outside int's range, are skipped while the rest are kept.
    if (!id || *id < INT32_MIN || *id > INT32_MAX) {
      continue;
    }
    // When textFor gives none, the record takes the local calendar name.
    found.push_back(Calendar::initWithIdentifier(prepared.statement->textFor("external_id"), static_cast<int>(*id)));
  }
}

}  // namespace

Calendar Calendar::initWithIdentifier(const std::optional<std::string>& identifier, int calenderId) {
  Calendar record;
  record.calenderId = calenderId;
  if (identifier) {
    record.identifier = *identifier;
    record.displayName = accountName(*identifier).value_or("");
  } else {
    // The handset's own store has no external id.
    record.displayName = localCalendarName();
  }
  return record;
}

// Stays empty until an InitCalenderList call has queried successfully.
const std::vector<Calendar>& Calendar::CalendarList() { return state().list; }

void Calendar::InitCalenderList() {
  CalendarListState& current = state();
  // Later calls in the same run return at once, even if the file has changed since.
  if (current.isBuilt) {
    return;
  }
  std::string path = platform::handsetPath(CalendarsFilePath);
  bool fileExists = platform::fileExists(path);
  auto calendars = platform::readPlistDictionary(path);
  // A selection the owner made is never touched, nor is a file that cannot be read.
  if (fileExists && (!calendars || calendars->size() > 0)) {
    return;
  }
  auto found = queryCalendars();
  if (!found) {
    return;
  }
  // Marked as built before any write, and write failures are ignored, so the list stands even if
  // the file is not updated.
  current.isBuilt = true;
  current.list = std::move(*found);
  for (Calendar& record : current.list) {
    record.enabled = true;
    // Without a dictionary read from the file, for example when the file is absent, records are
    // only marked enabled and nothing is written.
    if (!calendars) {
      continue;
    }
    PlistValue entry = PlistValue::dictionary();
    entry.set(CalendarIdentifierKey, record.identifier);
    // The key is the decimal id, so calendar 5 goes under "5". The file is rewritten after each
    // entry, keeping its current owner.
    calendars->set(std::to_string(record.calenderId), entry);
    (void)platform::writePlistAtomically(path, *calendars, platform::ownerOf(path));
  }
}
