#include "session/settings.h"

#include <algorithm>
#include <string>

#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/render/window.h"
#include "platform/store/preference_store.h"
#include "session/stored_names.h"

namespace zs {

namespace {

PreferenceStore& prefs() {
    return PreferenceStore::current();
}

bool flag(const char* key, bool byDefault) {
    return prefs().getInt(key, byDefault ? 1 : 0) != 0;
}

// A channel's switch and stored level.
struct Channel {
    const char* offKey;
    const char* levelKey;
};
constexpr Channel kMusic{kMusicOffKey, kMusicVolumeKey}, kSound{kSoundOffKey, kSoundVolumeKey};

// The stored level of a channel (a level out of range, from a damaged or
// hand-edited file, is held to it).
int level(const Channel& c) {
    return std::clamp(prefs().getInt(c.levelKey, Settings::kMaxVolume), 0, Settings::kMaxVolume);
}

// The volume of a channel: 0 while its switch is off, else its level.
int volume(const Channel& c) {
    return prefs().getInt(c.offKey, 0) == 1 ? 0 : level(c);
}

void store(const Channel& c, int percent) {
    percent = std::clamp(percent, 0, Settings::kMaxVolume);
    // Volume 0 is the switch off; the level is kept for switching on again.
    prefs().setInt(c.offKey, percent == 0 ? 1 : 0);
    if (percent > 0) prefs().setInt(c.levelKey, percent);
}

}  // namespace

Settings& settings() {
    static Settings one;
    return one;
}

int Settings::musicVolume() const {
    return volume(kMusic);
}

int Settings::soundVolume() const {
    return volume(kSound);
}

void Settings::setMusicVolume(int percent) {
    store(kMusic, percent);
    applyAudio();
    changed(Setting::MusicVolume);
}

void Settings::setSoundVolume(int percent) {
    store(kSound, percent);
    applyAudio();
    changed(Setting::SoundVolume);
}

void Settings::applyAudio() const {
    // A muted channel keeps its level, so that the switch brings it back.
    AudioBackend& audio = Audio::backend();
    audio.setMusicVolume(float(level(kMusic)) / kMaxVolume);
    audio.setMusicMuted(musicVolume() == 0);
    audio.setEffectsVolume(float(level(kSound)) / kMaxVolume);
    audio.setEffectsMuted(soundVolume() == 0);
}

bool Settings::fullscreen() const {
    return flag(kFullscreenKey, false);
}

void Settings::setFullscreen(bool on) {
    // The window's listener stores the switch and tells the listeners.
    Window::setListener([](bool fullscreen) { settings().windowSwitched(fullscreen); });
    Window::setFullscreen(on);
}

void Settings::windowSwitched(bool fullscreen) {
    prefs().setInt(kFullscreenKey, fullscreen ? 1 : 0);
    changed(Setting::Fullscreen);
}

void Settings::applyAtStart() {
    applyAudio();
    Window::setListener([](bool fullscreen) { settings().windowSwitched(fullscreen); });
    if (Window::isFullscreen())
        prefs().setInt(kFullscreenKey, 1);  // started with --fullscreen
    else if (fullscreen())
        Window::setFullscreen(true);
}

bool Settings::reducedMotion() const {
    return flag(kReducedMotionKey, false);
}

void Settings::setReducedMotion(bool on) {
    setFlag(kReducedMotionKey, on, Setting::ReducedMotion);
}

float Settings::motionTime(float seconds) const {
    return reducedMotion() ? seconds * kReducedMotionTimeShare : seconds;
}

int Settings::hintDelay() const {
    int stored = prefs().getInt(kHintDelayKey, kDefaultHintDelay);
    if (std::find(kHintDelays.begin(), kHintDelays.end(), stored) != kHintDelays.end())
        return stored;
    return kDefaultHintDelay;
}

void Settings::setHintDelay(int seconds) {
    if (std::find(kHintDelays.begin(), kHintDelays.end(), seconds) == kHintDelays.end()) {
        Log::info("Settings: no hint delay of " + std::to_string(seconds) + " s; the delay stays " +
                  std::to_string(hintDelay()) + " s");
        return;
    }
    prefs().setInt(kHintDelayKey, seconds);
    changed(Setting::HintDelay);
}

int Settings::nextHintDelay(int seconds) {
    auto it = std::find(kHintDelays.begin(), kHintDelays.end(), seconds);
    if (it == kHintDelays.end() || ++it == kHintDelays.end()) return kHintDelays.front();
    return *it;
}

bool Settings::pieceOutline() const {
    return flag(kPieceOutlineKey, false);
}

void Settings::setPieceOutline(bool on) {
    setFlag(kPieceOutlineKey, on, Setting::PieceOutline);
}

bool Settings::analyticsLog() const {
    return flag(kAnalyticsLogKey, true);
}

void Settings::setAnalyticsLog(bool on) {
    // The event log reads the key at every event: the next one follows it.
    setFlag(kAnalyticsLogKey, on, Setting::AnalyticsLog);
}

bool Settings::keepRecordings() const {
    return flag(kKeepRecordingsKey, true);
}

void Settings::setKeepRecordings(bool on) {
    setFlag(kKeepRecordingsKey, on, Setting::KeepRecordings);
}

void Settings::setFlag(const char* key, bool on, Setting setting) {
    prefs().setInt(key, on ? 1 : 0);
    changed(setting);
}

int Settings::addListener(Listener listener) {
    int id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void Settings::removeListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void Settings::changed(Setting setting) {
    // A listener may remove itself or others: call a copy, skipping those
    // removed meanwhile.
    auto listeners = listeners_;
    for (auto& [id, listener] : listeners) {
        bool still = std::any_of(listeners_.begin(), listeners_.end(),
                                 [id = id](const auto& entry) { return entry.first == id; });
        if (still && listener) listener(setting);
    }
}

}  // namespace zs
