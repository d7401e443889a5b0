/*
 * Simulates an advertising provider in memory. Each request is logged in calls_, checked against
 * the current state and any queued script, and turned into pending results; pump() later applies
 * their state changes and calls the listeners. Loads and shows need initialized_, which becomes
 * true only inside pump(), so a pump must come between initialising and loading. Ads holds the one
 * service in use.
 */
#include "platform/services/ads.h"

namespace zs {

std::string_view adsErrorName(AdsError error) {
    switch (error) {
        case AdsError::Unknown:
            return "UNKNOWN";
        case AdsError::NotInitialized:
            return "NOT_INITIALIZED";
        case AdsError::InvalidArgument:
            return "INVALID_ARGUMENT";
        case AdsError::InternalError:
            return "INTERNAL_ERROR";
        case AdsError::NoFill:
            return "NO_FILL";
        case AdsError::Timeout:
            return "TIMEOUT";
        case AdsError::NotReady:
            return "NOT_READY";
        case AdsError::NoConnection:
            return "NO_CONNECTION";
        case AdsError::AlreadyShowing:
            return "ALREADY_SHOWING";
        case AdsError::VideoPlayerError:
            return "VIDEO_PLAYER_ERROR";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "UNKNOWN";
}

std::string_view adsCompletionName(AdsCompletion state) {
    switch (state) {
        case AdsCompletion::Completed:
            return "COMPLETED";
        case AdsCompletion::Skipped:
            return "SKIPPED";
        case AdsCompletion::Unknown:
            return "UNKNOWN";
    }
    return "UNKNOWN";
}

// Queues one result. The weak pointer taken here lets pump() tell whether the raw listener pointer
// may still be used; effect, when given, changes the provider's state at delivery.
void LocalAds::post(AdsListener* listener, std::function<void(AdsListener&)> deliver,
                    std::function<void()> effect) {
    std::weak_ptr<const void> alive;
    if (listener) alive = listener->lifeline();
    pending_.push_back({listener, std::move(alive), std::move(deliver), std::move(effect)});
}

void LocalAds::initialize(const std::string& gameId, bool testMode, AdsListener* listener) {
    calls_.push_back("initialize " + gameId + (testMode ? " test" : ""));
    gameId_ = gameId;
    testMode_ = testMode;
    InitScript script;
    if (!initScripts_.empty()) {
        script = std::move(initScripts_.front());
        initScripts_.pop_front();
    }
    switch (script.kind) {
        case InitScript::Kind::Complete:
            // initialized_ changes at delivery, so a load requested right after this call, before
            // a pump, still fails with NotInitialized.
            post(
                listener, [](AdsListener& l) { l.onInitializationComplete(); },
                [this] { initialized_ = true; });
            break;
        case InitScript::Kind::Fail:
            post(listener, [f = script.failure](AdsListener& l) {
                l.onInitializationFailed(f.error, f.message);
            });
            break;
        // Nothing is posted, so neither callback comes and initialized_ keeps its value.
        case InitScript::Kind::Stall:
            break;
    }
}

void LocalAds::load(const std::string& unitId, AdsListener* listener) {
    calls_.push_back("load " + unitId);
    auto fail = [&](AdsError error, std::string message) {
        // Captures copies, because this runs in a later pump, when the caller's strings may be
        // gone.
        post(listener, [unitId, error, message](AdsListener& l) {
            l.onAdFailedToLoad(unitId, error, message);
        });
    };
    // Checked before the scripts, so a refused request doesn't use up a script meant for a later
    // one.
    if (!initialized_) return fail(AdsError::NotInitialized, "The ads service is not initialised");
    if (!loadScripts_.empty()) {
        Failure f = std::move(loadScripts_.front());
        loadScripts_.pop_front();
        return fail(f.error, f.message);
    }
    post(
        listener, [unitId](AdsListener& l) { l.onAdLoaded(unitId); },
        [this, unitId] { loaded_.insert(unitId); });
}

void LocalAds::show(const std::string& unitId, AdsListener* listener) {
    calls_.push_back("show " + unitId);
    auto fail = [&](AdsError error, std::string message) {
        post(listener,
             [unitId, error, message](AdsListener& l) { l.onShowFailure(unitId, error, message); });
    };
    if (!initialized_) return fail(AdsError::NotInitialized, "The ads service is not initialised");
    if (showing_) return fail(AdsError::AlreadyShowing, "Another advert is showing");
    if (!loaded_.contains(unitId))
        return fail(AdsError::NotReady, "No advert loaded for " + unitId);
    ShowScript script;
    if (!showScripts_.empty()) {
        script = std::move(showScripts_.front());
        showScripts_.pop_front();
    }
    // A scripted failure returns before the advert is erased, so the unit stays loaded and can be
    // shown again without a new load.
    if (script.fails) return fail(script.failure.error, script.failure.message);

    // Both changes happen at the request, not at delivery: a second show before the pump gets
    // AlreadyShowing, and one after completion gets NotReady until the unit is loaded again.
    loaded_.erase(unitId);
    showing_ = true;
    post(listener, [unitId](AdsListener& l) { l.onShowStart(unitId); });
    if (script.clicked) post(listener, [unitId](AdsListener& l) { l.onShowClick(unitId); });
    // Queued after start and click, so listeners hear them in that order and showing_ stays true
    // until the last one.
    post(
        listener,
        [unitId, state = script.state](AdsListener& l) { l.onShowComplete(unitId, state); },
        [this] { showing_ = false; });
}

void LocalAds::pump() {
    // Results posted by the callbacks themselves wait for the next pump.
    std::deque<Pending> batch;
    // Swapping also leaves pending_ free to grow while the loop runs over the batch.
    batch.swap(pending_);
    for (Pending& p : batch) {
        // The effect comes first and needs no living listener. A load made inside
        // onInitializationComplete therefore already finds initialized_ true, and its result waits
        // in pending_.
        if (p.effect) p.effect();
        // Tested for each entry at its turn, since an earlier callback in the same batch may have
        // destroyed this listener.
        if (p.listener && !p.alive.expired()) p.deliver(*p.listener);
    }
}

void LocalAds::failNextInitialize(AdsError error, std::string message) {
    initScripts_.push_back({InitScript::Kind::Fail, {error, std::move(message)}});
}

void LocalAds::stallNextInitialize() {
    initScripts_.push_back({InitScript::Kind::Stall, {}});
}

void LocalAds::failNextLoad(AdsError error, std::string message) {
    loadScripts_.push_back({error, std::move(message)});
}

void LocalAds::failNextShow(AdsError error, std::string message) {
    ShowScript s;
    s.fails = true;
    s.failure = {error, std::move(message)};
    showScripts_.push_back(std::move(s));
}

void LocalAds::nextShowEnds(AdsCompletion state, bool clicked) {
    ShowScript s;
    s.state = state;
    s.clicked = clicked;
    showScripts_.push_back(std::move(s));
}

// Built on first use, so the slot holds a service even if setService() was never called.
std::shared_ptr<AdsService>& Ads::slot() {
    static std::shared_ptr<AdsService> service = std::make_shared<LocalAds>();
    return service;
}

AdsService& Ads::service() {
    return *slot();
}

// Replacing the service drops the slot's share of the old one, so a reference from service()
// shouldn't be kept across this call.
void Ads::setService(std::shared_ptr<AdsService> service) {
    slot() = service ? std::move(service) : std::make_shared<LocalAds>();
}

}  // namespace zs
