#include "platform/gio/SessionSettings.h"

#include <vector>

#include <gio/gio.h>

#include "platform/gio/GioThread.h"

namespace platform {
namespace {

void unrefSource(GSettingsSchemaSource* source) {
  if (source != nullptr) {
    g_settings_schema_source_unref(source);
  }
}

// Adds the compiled schemas of a directory on top of parent; parent alone when it holds none.
GSettingsSchemaSource* stackDirectory(const std::string& directory, GSettingsSchemaSource* parent) {
  GSettingsSchemaSource* source = g_settings_schema_source_new_from_directory(directory.c_str(), parent, TRUE, nullptr);
  if (source == nullptr) {
    return parent;
  }
  unrefSource(parent);
  return source;
}

// The schema directories in the order GLib searches them: GSETTINGS_SCHEMA_DIR first, then the
// user's data directory, then the system's. GLib builds its own list once per process; a
// program that waits for a schema to be installed needs a fresh one.
GSettingsSchema* lookupSchema(const std::string& schemaId) {
  std::vector<std::string> directories;
  if (const gchar* configured = g_getenv("GSETTINGS_SCHEMA_DIR")) {
    gchar** parts = g_strsplit(configured, G_SEARCHPATH_SEPARATOR_S, 0);
    for (gchar** part = parts; *part != nullptr; ++part) {
      directories.emplace_back(*part);
    }
    g_strfreev(parts);
  }
  directories.push_back(std::string(g_get_user_data_dir()) + "/glib-2.0/schemas");
  for (const gchar* const* system = g_get_system_data_dirs(); *system != nullptr; ++system) {
    directories.push_back(std::string(*system) + "/glib-2.0/schemas");
  }
  // Each source added lies on top of the ones before, so the last searched is stacked first.
  GSettingsSchemaSource* source = nullptr;
  for (auto directory = directories.rbegin(); directory != directories.rend(); ++directory) {
    source = stackDirectory(*directory, source);
  }
  if (source == nullptr) {
    return nullptr;
  }
  GSettingsSchema* schema = g_settings_schema_source_lookup(source, schemaId.c_str(), TRUE);
  unrefSource(source);
  return schema;
}

bool isStringKey(GSettingsSchema* schema, const std::string& key) {
  if (!g_settings_schema_has_key(schema, key.c_str())) {
    return false;
  }
  GSettingsSchemaKey* schemaKey = g_settings_schema_get_key(schema, key.c_str());
  bool isString = g_variant_type_equal(g_settings_schema_key_get_value_type(schemaKey), G_VARIANT_TYPE_STRING);
  g_settings_schema_key_unref(schemaKey);
  return isString;
}

}  // namespace

// Lives on the GIO thread: made, used and released only there.
struct SessionSettings::State {
  std::string schemaId;
  GSettingsSchema* schema = nullptr;
  GSettings* settings = nullptr;

  bool open() {
    if (settings == nullptr) {
      schema = lookupSchema(schemaId);
      if (schema != nullptr) {
        settings = g_settings_new_full(schema, nullptr, nullptr);
      }
    }
    return settings != nullptr;
  }
};

SessionSettings::SessionSettings(GioThread& thread, std::string schemaId)
    : thread_(thread), state_(std::make_unique<State>()) {
  state_->schemaId = std::move(schemaId);
}

SessionSettings::~SessionSettings() {
  State* state = state_.get();
  thread_.run([state] {
    if (state->settings != nullptr) {
      g_object_unref(state->settings);
      g_settings_schema_unref(state->schema);
    }
  });
}

bool SessionSettings::hasSchema() {
  bool has = false;
  State* state = state_.get();
  thread_.run([&] { has = state->open(); });
  return has;
}

std::optional<std::string> SessionSettings::stringFor(const std::string& key) {
  std::optional<std::string> value;
  State* state = state_.get();
  thread_.run([&] {
    if (!state->open() || !isStringKey(state->schema, key)) {
      return;
    }
    gchar* text = g_settings_get_string(state->settings, key.c_str());
    value = text;
    g_free(text);
  });
  return value;
}

bool SessionSettings::setString(const std::string& key, const std::string& value) {
  bool isStored = false;
  State* state = state_.get();
  thread_.run([&] {
    if (!state->open() || !isStringKey(state->schema, key)) {
      return;
    }
    // Checked first: GLib answers a value outside the key's choices with a critical warning.
    GSettingsSchemaKey* schemaKey = g_settings_schema_get_key(state->schema, key.c_str());
    GVariant* candidate = g_variant_ref_sink(g_variant_new_string(value.c_str()));
    bool isAllowed = g_settings_schema_key_range_check(schemaKey, candidate);
    g_variant_unref(candidate);
    g_settings_schema_key_unref(schemaKey);
    if (!isAllowed) {
      return;
    }
    isStored = g_settings_set_string(state->settings, key.c_str(), value.c_str());
    // The backend may write later (dconf writes through its service); wait until it has.
    g_settings_sync();
  });
  return isStored;
}

}  // namespace platform
