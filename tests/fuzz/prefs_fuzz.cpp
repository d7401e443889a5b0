// A prefs.json text loaded by PreferenceStore from a scratch data folder.
//
// Whatever the file holds, the store loads what it can; the values it keeps
// are saved as a file that loads cleanly, and saving that again writes the
// same bytes.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "fuzz/fuzz_check.h"
#include "platform/store/preference_store.h"

using namespace zs;
namespace fs = std::filesystem;

namespace {

fs::path dataDir;

// A scratch folder on tmpfs when there is one, so that the store's syncs
// cost nothing.
fs::path makeDataDir() {
    fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path dir = base / ("zooswap-fuzz-prefs-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

void clearDataDir() {
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dataDir, ec)) fs::remove_all(e.path(), ec);
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Saves the store's values whether or not the load changed them.
void saveAll(PreferenceStore& store) {
    store.setInt("fuzz.marker", 1);
    store.deleteKey("fuzz.marker");
    FUZZ_CHECK(store.flushNow(), "a save into the scratch folder failed");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    dataDir = makeDataDir();
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    clearDataDir();
    const fs::path file = dataDir / "prefs.json";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        PreferenceStore store(dataDir);
        FUZZ_CHECK(store.isPersistent(), "a readable scratch file held the store back");
        saveAll(store);
    }
    const std::string first = readFile(file);
    {
        PreferenceStore store(dataDir);
        FUZZ_CHECK(!store.saveStatus().someDataUnreadable,
                   "the store cannot read its own file:\n" + first);
        saveAll(store);
    }
    FUZZ_CHECK(readFile(file) == first, "a clean file was saved as other bytes:\n" + first);
    return 0;
}
