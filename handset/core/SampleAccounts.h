#pragma once

// The accounts of a freshly laid-out handset. The calendar database names its account stores by
// these identifiers, as a handset's calendar does.
namespace handset {

struct SampleAccount {
  const char* identifier;
  const char* displayName;
};

inline constexpr SampleAccount WorkAccount{"5B0E7A52-9C1D-4F3A-8E26-1D7C4B9A3F60", "Work Exchange"};
inline constexpr SampleAccount RetiredAccount{"C81F3D07-2A6B-4E95-B4D8-6F02E1A7C953", "Old School Mail"};

}  // namespace handset
