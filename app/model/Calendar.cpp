/*
 * Lists the handset's calendars as checkmark rows and keeps the set of enabled ones in the
 * calendars record file. The list is read once from the calendar database, joined with account
 * names from the account settings, and cached in process-wide state together with the record file
 * until ResetForTesting clears both. A calendar is enabled when the record file holds its id.
 * Switching it rewrites that file when allowed, then posts the calendar schedule's notification.
 */
#include "app/model/Calendar.h"

#include <climits>

#include "app/model/CalenderSchedule.h"
#include "app/model/RecordFile.h"
#include "platform/HandsetRoot.h"
#include "platform/LocalizedStrings.h"
#include "platform/PlistFile.h"
#include "platform/sqlite/SqliteDatabase.h"
#include "platform/sqlite/SqliteStatement.h"
#include "shared/Keys.h"
#include "shared/Paths.h"

using platform::PlistValue;

namespace {

// Calendars of disabled stores are left out; a NULL disabled column counts as enabled.
constexpr const char* CalendarQuery =
    "select Store.external_id as external_id, Calendar.ROWID as CalendarId, Calendar.title as title, "
    "Calendar.store_id as store_id from Store, Calendar where (Store.disabled = 0 OR Store.disabled is NULL) AND "
    "(Calendar.store_id = Store.ROWID)";

// Titles this long or longer are cut, so that the account name still fits on the row.
constexpr std::size_t LongTitleCharacters = 20;
// A title of 20 or more characters keeps only its first 18.
constexpr std::size_t CutTitleCharacters = 18;

struct CalendarState {
  std::optional<std::vector<std::shared_ptr<Calendar>>> calendarList;
  std::optional<RecordFile> masterCalendarDict;
};

CalendarState& state() {
  // The state is allocated once and never freed, so it stays valid until the process ends.
  static auto* current = new CalendarState;
  return *current;
}

RecordFile& master() {
  CalendarState& current = state();
  if (!current.masterCalendarDict) {
    current.masterCalendarDict = ReadRecordFile(CalendarsFilePath);
    // When the file gives no dictionary, an empty one takes its place, so callers may always
    // dereference dictionary.
    if (!current.masterCalendarDict->dictionary) {
      current.masterCalendarDict->dictionary = PlistValue::dictionary();
    }
  }
  return *current.masterCalendarDict;
}

// Returns the display name of the account whose identifier matches, ignoring ASCII case. Returns
// none when the settings file, the accounts list or a matching account is missing.
std::optional<std::string> accountName(const std::string& identifier) {
  auto accounts = platform::readPlistDictionary(platform::handsetPath(AccountSettingsFilePath));
  const PlistValue* list = accounts ? accounts->find(AccountsKey) : nullptr;
  if (list == nullptr) {
    return std::nullopt;
  }
  for (const PlistValue& account : list->items()) {
    auto id = account.stringFor(AccountIdentifierKey);
    if (id && isSameTextIgnoringCase(*id, identifier)) {
      return account.stringFor(AccountDisplayNameKey);
    }
  }
  return std::nullopt;
}

// Characters, not bytes: a UTF-8 sequence is never split.
std::size_t characterCount(const std::string& text) {
  std::size_t count = 0;
  for (unsigned char byte : text) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so counting all other bytes counts
    // characters: "héllo" is 6 bytes but 5 characters.
    count += (byte & 0xC0) != 0x80 ? 1 : 0;
  }
  return count;
}

std::string firstCharacters(const std::string& text, std::size_t characters) {
  std::size_t count = 0;
  for (std::size_t index = 0; index < text.size(); ++index) {
    // The post-increment test is true at the lead byte of the next character once `characters`
    // have been passed. With 18, the cut falls just before the nineteenth character; a shorter
    // text is returned whole.
    if ((static_cast<unsigned char>(text[index]) & 0xC0) != 0x80 && count++ == characters) {
      return text.substr(0, index);
    }
  }
  return text;
}

}  // namespace

const std::vector<std::shared_ptr<Calendar>>& Calendar::CalendarList() {
  InitCalenderList();
  return *state().calendarList;
}

void Calendar::InitCalenderList() {
  CalendarState& current = state();
  // A list already made is kept even when empty, so a failed open or query is not retried until
  // the state is reset.
  if (current.calendarList) {
    return;
  }
  current.calendarList.emplace();
  auto database =
      platform::SqliteDatabase::open(platform::handsetPath(CalendarDatabasePath), platform::SqliteOpenMode::ReadOnly);
  if (!database) {
    return;
  }
  auto prepared = database->prepare(CalendarQuery);
  if (!prepared.statement) {
    return;
  }
  std::vector<std::shared_ptr<Calendar>> found;
  for (;;) {
    platform::SqliteStep step = prepared.statement->step();
    if (step == platform::SqliteStep::Done) {
      break;
    }
    // A busy or failing query shows no calendars rather than some of them.
    if (step != platform::SqliteStep::Row) {
      return;
    }
    auto id = prepared.statement->integerFor("CalendarId");
    auto title = prepared.statement->textFor("title");
    // Rows with no id, or an id outside int range, are skipped.
    if (!id || *id < INT_MIN || *id > INT_MAX) {
      continue;
    }
    // The local store's default calendar is not offered.
    if (prepared.statement->integerFor("store_id") == 1 && title && isSameTextIgnoringCase(*title, "Calendar")) {
      continue;
    }
    found.push_back(initWithIdentifier(prepared.statement->textFor("external_id"), static_cast<int>(*id), title));
  }
  *current.calendarList = std::move(found);
}

PlistValue& Calendar::MasterCalendarDict() { return *master().dictionary; }

std::shared_ptr<Calendar> Calendar::initWithIdentifier(const std::optional<std::string>& identifier, int calenderId,
                                                       const std::optional<std::string>& title) {
  auto record = std::make_shared<Calendar>();
  std::optional<std::string> account = identifier ? accountName(*identifier) : std::nullopt;
  std::optional<std::string> shownTitle = title;
  if (shownTitle && characterCount(*shownTitle) >= LongTitleCharacters) {
    shownTitle = firstCharacters(*shownTitle, CutTitleCharacters);
  }
  // Example: title "Work" with account "Home" gives "Work-Home"; without an account only the title
  // shows; with neither, the name is "".
  if (shownTitle && account) {
    record->displayName = *shownTitle + "-" + *account;
  } else {
    record->displayName = shownTitle ? *shownTitle : account.value_or("");
  }
  record->calenderId = calenderId;
  if (identifier) {
    record->identifier = *identifier;
  } else {
    // The handset's own store has no external id.
    record->displayName = ui::localizedString("iPhone Calendar");
  }
  // Enabled when the record file holds a key equal to the decimal id, which is the key
  // SetBoolValue writes.
  record->enabled = MasterCalendarDict().contains(std::to_string(calenderId));
  return record;
}

CellPointer Calendar::GetCell() {
  ScreenRows* rows = GetScreenRows();
  // Without screen rows, no cell is made.
  return rows != nullptr ? rows->CheckmarkCell(displayName, "Enabled", *this) : nullptr;
}

// The key is ignored: a calendar's only value is its enabled flag.
bool Calendar::GetBoolValue(const std::string&) { return enabled; }

void Calendar::SetBoolValue(const std::string&, bool value) {
  enabled = value;
  RecordFile& file = master();
  std::string key = std::to_string(calenderId);
  if (enabled) {
    // The entry keeps the external id and the shown name under the calendar's decimal id.
    PlistValue entry = PlistValue::dictionary();
    entry.set(CalendarIdentifierKey, identifier);
    entry.set(CalendarNameKey, displayName);
    file.dictionary->set(key, entry);
  } else {
    (void)file.dictionary->remove(key);
  }
  // The change stays in memory even when the file may not be written.
  if (file.mayBeWritten) {
    (void)WriteRecordFileAtomically(CalendarsFilePath, *file.dictionary);
  }
  // The daemon reads the calendars again on the calendar mode's schedule change.
  CalenderSchedule::Schedule()->PostMyNotification(key);
}

// Drops the cached list and record file, so the next call reads the files again.
void Calendar::ResetForTesting() { state() = CalendarState{}; }
