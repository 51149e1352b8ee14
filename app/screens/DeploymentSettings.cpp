#include "app/screens/DeploymentSettings.h"

#include <algorithm>

#include "app/model/RecordFile.h"

namespace {

// Blanks, control characters and the characters that end or extend an address's part would let a
// setting reach somewhere else than it reads.
bool hasOnlyAddressCharacters(const std::string& text, const std::string& refused) {
  return !text.empty() && std::none_of(text.begin(), text.end(), [&refused](char character) {
    auto byte = static_cast<unsigned char>(character);
    return byte <= ' ' || byte == 0x7F || refused.find(character) != std::string::npos;
  });
}

std::optional<std::string> mailAddress(std::optional<std::string> text) {
  if (!text || !hasOnlyAddressCharacters(*text, "/?#&:") || std::count(text->begin(), text->end(), '@') != 1) {
    return std::nullopt;
  }
  return text;
}

std::optional<std::string> webPage(std::optional<std::string> text) {
  if (!text || !hasOnlyAddressCharacters(*text, "") ||
      !(text->starts_with("https://") || text->starts_with("http://"))) {
    return std::nullopt;
  }
  return text;
}

std::optional<std::string> logServer(std::optional<std::string> text) {
  if (!text) {
    return std::nullopt;
  }
  std::string server = *text;
  while (server.ends_with('/')) {
    server.pop_back();
  }
  std::string scheme = "https://";
  for (const char* named : {"https://", "http://"}) {
    if (server.starts_with(named)) {
      scheme = named;
      server.erase(0, scheme.size());
      break;
    }
  }
  // Only a host with an optional port: a path, a query or a user name would change where the
  // logs go or what the server reads from the address.
  if (!hasOnlyAddressCharacters(server, "/?#@\\%")) {
    return std::nullopt;
  }
  return scheme + server;
}

std::optional<DeploymentSettings>& kept() {
  static auto* settings = new std::optional<DeploymentSettings>;
  return *settings;
}

}  // namespace

DeploymentSettings ReadDeploymentSettings(const std::string& handsetFilePath) {
  DeploymentSettings settings;
  std::optional<platform::PlistValue> file = ReadRecordFile(handsetFilePath).dictionary;
  if (!file) {
    return settings;
  }
  settings.supportMailAddress = mailAddress(file->stringFor(SupportMailAddressKey));
  settings.shortMessagePage = webPage(file->stringFor(ShortMessagePageKey));
  settings.questionsPage = webPage(file->stringFor(QuestionsPageKey));
  settings.logServer = logServer(file->stringFor(LogServerKey));
  return settings;
}

const DeploymentSettings& GetDeploymentSettings() {
  std::optional<DeploymentSettings>& settings = kept();
  if (!settings) {
    settings = ReadDeploymentSettings();
  }
  return *settings;
}

void ResetDeploymentSettingsForTesting() { kept().reset(); }
