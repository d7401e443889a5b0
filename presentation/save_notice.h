#pragma once

#include <string>

#include "platform/engine/engine.h"
#include "platform/store/preference_store.h"

namespace zs {

class Text;

// A small notice over every scene that tells the player when progress is not
// being saved: while another copy of the game owns the data folder, while
// saving fails, and once, for kUnreadableSeconds, when some saved data could
// not be read (then the store is told it was shown). Hidden while saving
// works. One notice lives for the whole run and survives scene loads.
class SaveNotice : public BehaviourT<SaveNotice> {
public:
    static inline Ref<SaveNotice> instance;
    // How long the notice about unreadable data stays, in real seconds.
    static constexpr double kUnreadableSeconds = 8;

    Ref<GameObject> panel;  // shown while there is something to say
    Ref<Text> message;

    SaveNotice() = default;
    // A copy listens for itself once it wakes.
    SaveNotice(const SaveNotice& other)
        : BehaviourT<SaveNotice>(other), panel(other.panel), message(other.message) {}

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // What the notice says about a status; empty when saving works.
    static std::string blockedLine();
    static std::string unreadableLine(const SaveStatus& status);
    static std::string cannotSaveLine(const SaveStatus& status);

private:
    void statusChanged(const SaveStatus& status);
    void show();

    PreferenceStore* store_ = nullptr;  // the store listened to
    int listener_ = 0;
    SaveStatus status_;
    std::string unreadable_;  // the unreadable-data line while it is shown
    double unreadableUntil_ = 0;
    bool acknowledge_ = false;  // tell the store at the next Update
};

}  // namespace zs
