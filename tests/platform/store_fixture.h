/*
 * Gives each store test a scratch folder of its own, helpers that read and write whole files, and
 * a fixture that records the log instead of printing it. SetUp starts the capture, TearDown puts
 * the hooks and the log back, and the folder is deleted last, together with the fixture object.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/preference_store.h"

namespace zs::test {

namespace fs = std::filesystem;

struct TempDir {
    fs::path path;
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "zs-prefs-XXXXXX").string();
        // mkdtemp replaces the X's inside tmpl itself, so it gets the string's own writable
        // buffer.
        path = ::mkdtemp(tmpl.data());
    }
    ~TempDir() { fs::remove_all(path); }
};

inline std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFile(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Files in dir whose names start with prefix.
inline std::vector<fs::path> filesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().starts_with(prefix)) out.push_back(e.path());
    return out;
}

inline std::vector<fs::path> corruptCopies(const fs::path& dir) {
    return filesStartingWith(dir, "prefs.json.corrupt-");
}

// Log lines captured, not echoed, for the length of a test.
class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::setCapture(true);
    }
    void TearDown() override {
        // Hooks are set for the class, not for one store, so a test's clock would otherwise carry
        // over into the next test.
        PreferenceStore::setTestHooks(nullptr);
        Log::setCapture(false);
        Log::setEcho(true);
    }
    TempDir dir;
    fs::path file() const { return dir.path / "prefs.json"; }
};

}  // namespace zs::test
