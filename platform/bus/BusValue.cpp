/*
 * Converts between BusValue lists and sd-bus message arguments. typeCodes maps each variant index
 * to its D-Bus type code for busSignature and for appending; reading goes the other way, peeking
 * each argument's type and decoding basic types only, with 'o' and 'g' read as strings. readValues
 * rewinds first, so one message can be decoded more than once.
 */
#include "platform/bus/BusValue.h"

#include <optional>
#include <type_traits>
#include <variant>

#include "platform/bus/BusMessageCodec.h"

namespace platform {
namespace {

// Type codes in the order of the BusValue alternatives.
constexpr char typeCodes[] = {'b', 'i', 'u', 'x', 't', 'd', 's'};

// bool is widened to int for 'b'; a string passes its char pointer, every other number its
// address.
bool appendValue(sd_bus_message* message, const BusValue& value) {
  // index() is the alternative's position: uint32_t is index 2, code 'u'.
  char type = typeCodes[value.index()];
  return std::visit(
      [message, type](const auto& held) {
        using Held = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<Held, bool>) {
          int flag = held ? 1 : 0;
          return sd_bus_message_append_basic(message, type, &flag) >= 0;
        } else if constexpr (std::is_same_v<Held, std::string>) {
          return sd_bus_message_append_basic(message, type, held.c_str()) >= 0;
        } else {
          return sd_bus_message_append_basic(message, type, &held) >= 0;
        }
      },
      value);
}

template <typename Number>
std::optional<BusValue> readNumber(sd_bus_message* message, char type) {
  Number number{};
  // 0 (end of body) and negative (error) both mean no value.
  if (sd_bus_message_read_basic(message, type, &number) <= 0) {
    return std::nullopt;
  }
  return BusValue(number);
}

// A type code without a case, such as a container, gives nullopt, and readValues then fails the
// whole message.
std::optional<BusValue> readValue(sd_bus_message* message, char type) {
  switch (type) {
    case 'b': {
      int flag = 0;
      if (sd_bus_message_read_basic(message, type, &flag) <= 0) {
        return std::nullopt;
      }
      return BusValue(flag != 0);
    }
    case 'i':
      return readNumber<int32_t>(message, type);
    case 'u':
      return readNumber<uint32_t>(message, type);
    case 'x':
      return readNumber<int64_t>(message, type);
    case 't':
      return readNumber<uint64_t>(message, type);
    case 'd':
      return readNumber<double>(message, type);
    case 's':
    case 'o':
    case 'g': {
      const char* text = nullptr;
      if (sd_bus_message_read_basic(message, type, &text) <= 0 || text == nullptr) {
        return std::nullopt;
      }
      // Copies the text, since the pointer refers into the message.
      return BusValue(std::string(text));
    }
    default:
      return std::nullopt;
  }
}

}  // namespace

std::string busSignature(const std::vector<BusValue>& values) {
  std::string signature;
  for (const BusValue& value : values) {
    // {uint32_t 1, int64_t -2} gives "ux".
    signature += typeCodes[value.index()];
  }
  return signature;
}

bool appendValues(sd_bus_message* message, const std::vector<BusValue>& values) {
  for (const BusValue& value : values) {
    if (!appendValue(message, value)) {
      return false;
    }
  }
  return true;
}

std::optional<std::vector<BusValue>> readValues(sd_bus_message* message) {
  // Rewinding the whole message lets it be read again after sd-bus or another reader moved through
  // it.
  if (sd_bus_message_rewind(message, 1) < 0) {
    return std::nullopt;
  }
  std::vector<BusValue> values;
  for (;;) {
    char type = 0;
    // 0 means the body is exhausted; positive means type holds the next argument's code.
    int more = sd_bus_message_peek_type(message, &type, nullptr);
    if (more < 0) {
      return std::nullopt;
    }
    if (more == 0) {
      return values;
    }
    std::optional<BusValue> value = readValue(message, type);
    if (!value) {
      return std::nullopt;
    }
    values.push_back(std::move(*value));
  }
}

}  // namespace platform
