#pragma once

#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace zs {

// One of the player's settings.
enum class Setting {
    MusicVolume,
    SoundVolume,
    Fullscreen,
    ReducedMotion,
    HintDelay,
    PieceOutline,
    AnalyticsLog,
    KeepRecordings,
};

// The player's settings, kept in the current preference store under the keys
// of session/stored_names.h (docs/settings.md lists them with their
// defaults). Every read goes to the store, so a store swapped in (a new run,
// a test) is read as it is; every change is stored, applied at once where
// this folder can apply it (the audio channels, the window) and told to the
// listeners, which apply the rest (the move finder reads the hint delay, the
// piece outlines and the panels read theirs).
//
// Volumes are whole percents, 0 to 100. The music and sound switches
// ("MUSIC", "SOUND": 1 is off) and the volumes are one choice: a volume of 0
// is the switch off, and the stored level ("MusicVolume", "SoundVolume")
// is what the channel plays at while it is on, so switching sound back on
// brings back the last level.
class Settings {
public:
    static constexpr int kMaxVolume = 100;
    static constexpr int kVolumeStep = 10;
    static constexpr int kDefaultHintDelay = 5;
    // The hint delays the panel offers, in the order a tap walks them; 0 is off.
    static constexpr std::array<int, 4> kHintDelays{3, 5, 10, 0};
    // Under reduced motion, presentation tweens take this share of their time.
    static constexpr float kReducedMotionTimeShare = 0.4f;

    int musicVolume() const;
    void setMusicVolume(int percent);
    int soundVolume() const;
    void setSoundVolume(int percent);

    bool fullscreen() const;
    void setFullscreen(bool on);

    bool reducedMotion() const;
    void setReducedMotion(bool on);
    // The time a presentation tween of `seconds` takes: shorter under reduced
    // motion. Only for what is shown; what the game waits for keeps its time.
    float motionTime(float seconds) const;

    // Seconds of quiet before the move finder shows a hint; 0: never. A
    // stored value that is not one of kHintDelays reads as the default.
    int hintDelay() const;
    void setHintDelay(int seconds);
    // The delay after `seconds` in kHintDelays (after an unknown one: the first).
    static int nextHintDelay(int seconds);

    bool pieceOutline() const;
    void setPieceOutline(bool on);

    bool analyticsLog() const;
    void setAnalyticsLog(bool on);
    // Takes effect from the next start: the game being played is recorded
    // or not from its first frame.
    bool keepRecordings() const;
    void setKeepRecordings(bool on);

    // The stored volumes and switches to the audio channels.
    void applyAudio() const;
    // What outlives scenes, once at the start of a run: the audio, and the
    // window (fullscreen when stored so; a window started fullscreen turns
    // the setting on). From then on every fullscreen switch (F11 too) is
    // stored.
    void applyAtStart();
    // Stores a fullscreen switch made by the window (F11) and tells the listeners.
    void windowSwitched(bool fullscreen);

    // Called after each change with the setting that changed. Returns an id
    // for removeListener; a listener must be removed before what it captures
    // is destroyed.
    using Listener = std::function<void(Setting)>;
    int addListener(Listener listener);
    void removeListener(int id);

private:
    void changed(Setting setting);
    void setFlag(const char* key, bool on, Setting setting);

    std::vector<std::pair<int, Listener>> listeners_;
    int nextListenerId_ = 1;
};

// The one process-wide settings.
Settings& settings();

}  // namespace zs
