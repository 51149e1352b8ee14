#include "platform/bus/BusSignal.h"

namespace platform {
namespace {

// A value between single quotes; a quote inside is written as '\'' (end the quoted part, an
// escaped quote, start a new quoted part), the only escape match rules know.
std::string quoted(const std::string& value) {
  std::string text = "'";
  for (char character : value) {
    if (character == '\'') {
      text += "'\\''";
    } else {
      text += character;
    }
  }
  return text + "'";
}

void addField(std::string& rule, const char* key, const std::string& value) {
  if (!value.empty()) {
    rule += std::string(",") + key + "=" + quoted(value);
  }
}

}  // namespace

std::string signalMatchRule(const SignalRule& rule) {
  std::string text = "type='signal'";
  addField(text, "sender", rule.sender);
  addField(text, "path", rule.path);
  addField(text, "interface", rule.interface);
  addField(text, "member", rule.member);
  addField(text, "arg0", rule.arg0);
  return text;
}

}  // namespace platform
