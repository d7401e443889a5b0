#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace zs {

class PreferenceStore;

struct RuntimeOptions {
    std::optional<std::string> dataDir;  // --data-dir; else ZOOSWAP_DATA_DIR or XDG data home
    bool persistent = true;              // false keeps preferences in memory only
    uint64_t seed = 1;                   // tests and scripts keep 1; the game passes a fresh one
    std::string firstScene;
};

// What a running game owns besides its scene: the data folder, the
// preference store, the event log (Analytics) in that folder and the seeded
// random source. The SDL application and the headless driver both run their
// frames through it, so that preferences are saved at most once a frame, at
// application pause and at quit.
//
// shutdown() (also run by the destructor) saves, then tears the engine down:
// every object is destroyed and every routine ended, so a quit leaves nothing
// allocated behind.
class Runtime {
public:
    explicit Runtime(RuntimeOptions options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    void start();
    void frame(float unscaledDelta);
    void applicationPause(bool paused);
    void shutdown();

    const RuntimeOptions& options() const { return options_; }
    PreferenceStore& prefs() { return *prefs_; }
    const std::optional<std::string>& dataDir() const { return dataDir_; }

private:
    RuntimeOptions options_;
    std::optional<std::string> dataDir_;
    std::unique_ptr<PreferenceStore> prefs_;
    bool shutDown_ = false;
};

}  // namespace zs
