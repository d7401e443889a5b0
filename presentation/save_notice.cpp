#include "presentation/save_notice.h"

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/ui/widgets.h"

namespace zs {

std::string SaveNotice::blockedLine() {
    return "Zoo Swap is already running: this window won't save your progress.";
}

std::string SaveNotice::unreadableLine(const SaveStatus& status) {
    if (status.keptCopy.empty()) return "Some saved data could not be read.";
    return "Some saved data could not be read; a copy was kept in " +
           status.keptCopy.parent_path().string() + ".";
}

std::string SaveNotice::cannotSaveLine(const SaveStatus& status) {
    return "Your progress can't be saved right now (" + status.folder.string() + ").";
}

void SaveNotice::Awake() {
    // The scenes make one notice for the run (ensureSaveNotice()); it stays
    // through scene loads.
    instance = Ref<SaveNotice>(this);
    gameObject()->dontDestroyOnLoad();
    store_ = &PreferenceStore::current();
    // Called at once with the status, then on every change.
    Ref<SaveNotice> self(this);
    listener_ = store_->addStatusListener([self](const SaveStatus& status) {
        if (SaveNotice* notice = self.get()) notice->statusChanged(status);
    });
}

void SaveNotice::Start() {
    // The fields are set once the builder is done.
    show();
}

void SaveNotice::OnDestroy() {
    if (store_ && listener_) store_->removeStatusListener(listener_);
    store_ = nullptr;
    listener_ = 0;
}

void SaveNotice::statusChanged(const SaveStatus& status) {
    status_ = status;
    if (status.someDataUnreadable && unreadable_.empty()) {
        // Shown once: the store hears it was shown (not from inside its own
        // call), and the line stays for a while on this notice alone.
        unreadable_ = unreadableLine(status);
        unreadableUntil_ = Time::unscaledTime() + kUnreadableSeconds;
        acknowledge_ = true;
    }
    show();
}

void SaveNotice::Update() {
    if (acknowledge_ && store_) {
        acknowledge_ = false;
        store_->acknowledgeUnreadableData();
    }
    if (!unreadable_.empty() && Time::unscaledTime() >= unreadableUntil_) {
        unreadable_.clear();
        show();
    }
}

void SaveNotice::show() {
    std::string lines;
    auto add = [&lines](const std::string& line) { lines += (lines.empty() ? "" : "\n") + line; };
    if (status_.blockedByOtherCopy) add(blockedLine());
    if (!unreadable_.empty()) add(unreadable_);
    if (status_.cannotSave && !status_.blockedByOtherCopy) add(cannotSaveLine(status_));
    if (message) message->text = lines;
    if (panel) panel->setActive(!lines.empty());
}

}  // namespace zs
