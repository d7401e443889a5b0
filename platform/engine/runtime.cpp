#include "platform/engine/runtime.h"

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/services/ads.h"
#include "platform/services/analytics.h"
#include "platform/services/random.h"
#include "platform/store/preference_store.h"

namespace zs {

Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)) {
    if (options_.persistent) {
        if (auto dir = resolveDataDir(options_.dataDir)) dataDir_ = dir->string();
    }
    prefs_ = dataDir_ ? std::make_unique<PreferenceStore>(*dataDir_)
                      : std::make_unique<PreferenceStore>();
    PreferenceStore::setCurrent(prefs_.get());
    // The event log lives in the data folder, written by the copy of the
    // game that owns it; a second copy keeps its events in memory.
    if (dataDir_ && !prefs_->saveBlockedByOtherCopy())
        Analytics::setDataDir(*dataDir_);
    else
        Analytics::setDataDir(std::nullopt);
    Random::seed(options_.seed);
}

Runtime::~Runtime() {
    shutdown();
    PreferenceStore::setCurrent(nullptr);
}

void Runtime::start() {
    if (!options_.firstScene.empty()) Engine::get().loadScene(options_.firstScene);
}

void Runtime::frame(float unscaledDelta) {
    Engine::get().frame(unscaledDelta);
    // Advert results arrive between frames, never inside a request.
    Ads::service().pump();
    prefs_->flushIfDirty();
}

void Runtime::applicationPause(bool paused) {
    Engine::get().sendApplicationPause(paused);
    // The system may end a paused game without warning: save now, even
    // while failed saves are backing off.
    if (paused) prefs_->flushNow();
}

void Runtime::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    // Save first, in case tearing the scene down goes wrong.
    prefs_->flushNow();
    // Tear the scene down fully: every object is destroyed (OnDisable and
    // OnDestroy run), every routine still waiting is ended and its frame
    // freed, and the systems hooked to the engine drop their state. Nothing
    // is left for the process's exit to leak.
    Engine::get().reset();
    // OnDestroy may have changed preferences.
    prefs_->flushNow();
    Analytics::setDataDir(std::nullopt);
}

}  // namespace zs
