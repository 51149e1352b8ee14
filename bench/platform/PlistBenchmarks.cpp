// The codec against the plist library alone, on a list shaped like the handset's springboard
// preferences (a few dozen keys, dates among them) and on a large one. The library-only figures
// are the baseline: parsing or writing the same bytes, without the value tree and without the
// exact-date pass that the codec adds for binary lists.
#include <benchmark/benchmark.h>

#include <plist/plist.h>

#include <cstdlib>
#include <string>

#include "platform/PlistCodec.h"

namespace {

using platform::PlistDate;
using platform::PlistValue;

PlistValue sampleList(int entries) {
  PlistValue root = PlistValue::dictionary();
  for (int index = 0; index < entries; ++index) {
    std::string key = "key" + std::to_string(index);
    switch (index % 5) {
      case 0:
        root.set(key, "system:Harp");
        break;
      case 1:
        root.set(key, index % 2 == 0);
        break;
      case 2:
        root.set(key, PlistDate{757772399.123457 + index});
        break;
      case 3:
        root.set(key, std::int64_t{index});
        break;
      default: {
        PlistValue list = PlistValue::array();
        list.append("com.example.app");
        list.append(PlistDate{757772399.5});
        root.set(key, list);
      }
    }
  }
  return root;
}

void libraryParse(benchmark::State& state, const std::string& bytes) {
  for (auto _ : state) {
    plist_t root = nullptr;
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    benchmark::DoNotOptimize(root);
    plist_free(root);
  }
}

void BM_ParseBinary(benchmark::State& state) {
  std::string bytes = platform::serializePlistBinary(sampleList(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    benchmark::DoNotOptimize(platform::parsePlist(bytes));
  }
}

void BM_ParseBinaryLibraryOnly(benchmark::State& state) {
  libraryParse(state, platform::serializePlistBinary(sampleList(static_cast<int>(state.range(0)))));
}

void BM_WriteBinary(benchmark::State& state) {
  PlistValue list = sampleList(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(platform::serializePlistBinary(list));
  }
}

void BM_WriteBinaryLibraryOnly(benchmark::State& state) {
  std::string bytes = platform::serializePlistBinary(sampleList(static_cast<int>(state.range(0))));
  plist_t root = nullptr;
  plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
  for (auto _ : state) {
    char* out = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &out, &length);
    benchmark::DoNotOptimize(out);
    std::free(out);
  }
  plist_free(root);
}

}  // namespace

BENCHMARK(BM_ParseBinary)->Arg(40)->Arg(5000);
BENCHMARK(BM_ParseBinaryLibraryOnly)->Arg(40)->Arg(5000);
BENCHMARK(BM_WriteBinary)->Arg(40)->Arg(5000);
BENCHMARK(BM_WriteBinaryLibraryOnly)->Arg(40)->Arg(5000);

BENCHMARK_MAIN();
