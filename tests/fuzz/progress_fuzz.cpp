// The saved progress string (the "DATA" preference) through
// SavedProgress::read.
//
// A reading always holds the 101 levels in order, and any reading (mended
// or not), written back with toSaveString as the game saves it, reads again
// with no fault and as the same records.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "session/level_record.h"

using namespace zs;

namespace {

std::string written(const LevelRecords& list) {
    std::string text;
    for (const auto& p : list) text += p->toSaveString();
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    SavedProgress::Reading r = SavedProgress::read(text);
    FUZZ_CHECK(r.list.size() == SavedProgress::kLoadedLevels, "a reading without 101 levels");
    for (std::size_t k = 0; k < r.list.size(); ++k) {
        FUZZ_CHECK(r.list[k] != nullptr, "an empty record");
        FUZZ_CHECK(r.list[k]->level == static_cast<int>(k) + 1, "records out of order");
        FUZZ_CHECK(r.list[k]->name == std::to_string(k + 1), "a record named for another level");
    }
    std::string out = written(r.list);
    SavedProgress::Reading again = SavedProgress::read(out);
    FUZZ_CHECK(again.fault.empty(), "a written reading has a fault: " + again.fault);
    FUZZ_CHECK(written(again.list) == out, "a written reading reads as other records");
    return 0;
}
