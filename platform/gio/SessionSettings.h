#pragma once

#include <memory>
#include <optional>
#include <string>

namespace platform {

class GioThread;

// The string keys of one GSettings schema of the session, through the session's own backend
// (dconf on a phone, a key file when GSETTINGS_BACKEND=keyfile). The schema may be missing
// when this is made and installed later: it is looked up afresh until it is found.
class SessionSettings {
 public:
  SessionSettings(GioThread& thread, std::string schemaId);
  ~SessionSettings();
  SessionSettings(const SessionSettings&) = delete;
  SessionSettings& operator=(const SessionSettings&) = delete;

  // Whether the schema is installed.
  bool hasSchema();
  // The key's value; none when the schema is missing or has no such string key.
  std::optional<std::string> stringFor(const std::string& key);
  // Stores the value and waits until the backend has it; false, with nothing stored, when the
  // schema is missing, has no such string key or does not allow the value.
  bool setString(const std::string& key, const std::string& value);

 private:
  struct State;
  GioThread& thread_;
  std::unique_ptr<State> state_;
};

}  // namespace platform
