#pragma once

#include <optional>
#include <string>

// Where the support actions of the "More" screen lead: the support mail address, the two web
// pages and the log server. They belong to a deployment, not to the code: a property list in the
// app bundle holds them, so a deployment changes them without rebuilding.
inline constexpr const char* DeploymentSettingsFilePath = "/Applications/Hushwell.app/Deployment.plist";

inline constexpr const char* SupportMailAddressKey = "SupportMailAddress";
inline constexpr const char* ShortMessagePageKey = "ShortMessagePage";
inline constexpr const char* QuestionsPageKey = "QuestionsPage";
inline constexpr const char* LogServerKey = "LogServer";

// A setting that is missing or unusable is none, and what depends on it does nothing.
struct DeploymentSettings {
  // A plain address ("support@example.org"): no scheme, no query, no blanks.
  std::optional<std::string> supportMailAddress;
  // Web pages: "https://..." or "http://...".
  std::optional<std::string> shortMessagePage;
  std::optional<std::string> questionsPage;
  // The log server as scheme and authority, without a trailing "/": a bare host (with an optional
  // port) in the file stands for HTTPS; plain HTTP only when the file names "http://".
  std::optional<std::string> logServer;
};

// Reads the file at the handset path; every setting checked on its own.
DeploymentSettings ReadDeploymentSettings(const std::string& handsetFilePath = DeploymentSettingsFilePath);

// The settings of the installed bundle, read on the first call and kept for the life of the app.
const DeploymentSettings& GetDeploymentSettings();
// Forgets the kept settings (tests only).
void ResetDeploymentSettingsForTesting();
