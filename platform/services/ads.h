#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zs {

enum class AdsError {
    Unknown,
    NotInitialized,
    InvalidArgument,
    InternalError,
    NoFill,
    Timeout,
    NotReady,
    NoConnection,
    AlreadyShowing,
    VideoPlayerError,
};
// "UNKNOWN", "NOT_INITIALIZED", ...: the names the game writes to its log.
std::string_view adsErrorName(AdsError error);

enum class AdsCompletion { Completed, Skipped, Unknown };
std::string_view adsCompletionName(AdsCompletion state);  // "COMPLETED", "SKIPPED", "UNKNOWN"

// Receives the results of initialise, load and show; override what you need.
// Results arrive later, from AdsService::pump(). A listener destroyed before
// its result arrives simply gets nothing: the service checks that it lives.
class AdsListener {
public:
    AdsListener() : life_(std::make_shared<char>()) {}
    AdsListener(const AdsListener&) : AdsListener() {}
    AdsListener& operator=(const AdsListener&) { return *this; }
    virtual ~AdsListener() = default;

    virtual void onInitializationComplete() {}
    virtual void onInitializationFailed(AdsError, const std::string& /*message*/) {}
    virtual void onAdLoaded(const std::string& /*unitId*/) {}
    virtual void onAdFailedToLoad(const std::string& /*unitId*/, AdsError,
                                  const std::string& /*message*/) {}
    virtual void onShowStart(const std::string& /*unitId*/) {}
    virtual void onShowClick(const std::string& /*unitId*/) {}
    virtual void onShowComplete(const std::string& /*unitId*/, AdsCompletion) {}
    virtual void onShowFailure(const std::string& /*unitId*/, AdsError,
                               const std::string& /*message*/) {}

    std::weak_ptr<const void> lifeline() const { return life_; }

private:
    std::shared_ptr<char> life_;
};

// The rewarded-advertising service. Requests return at once; their results
// are delivered by pump(), which the frame loop calls once a frame, never
// from inside initialize, load or show.
class AdsService {
public:
    virtual ~AdsService() = default;
    virtual void initialize(const std::string& gameId, bool testMode, AdsListener* listener) = 0;
    virtual bool isInitialized() const = 0;
    virtual void load(const std::string& unitId, AdsListener* listener) = 0;
    virtual void show(const std::string& unitId, AdsListener* listener) = 0;
    virtual void pump() = 0;
    // Whether a show plays a real advert to the player. The built-in local
    // provider plays none, so the game hands out its rewards without
    // pretending that one was watched.
    virtual bool playsAdverts() const { return true; }
};

// The built-in provider: no network, every result decided locally, and
// scriptable by tests. Without a script, initialisation completes, loads
// succeed and a show of a loaded advert runs start then complete
// (COMPLETED). It keeps the rules of a real service: loading before
// initialisation completed fails with NotInitialized, showing a unit with no
// loaded advert fails with NotReady, a shown advert must be loaded again,
// and a show while another is running fails with AlreadyShowing.
class LocalAds : public AdsService {
public:
    void initialize(const std::string& gameId, bool testMode, AdsListener* listener) override;
    bool isInitialized() const override { return initialized_; }
    void load(const std::string& unitId, AdsListener* listener) override;
    void show(const std::string& unitId, AdsListener* listener) override;
    void pump() override;
    bool playsAdverts() const override { return false; }

    // Scripts, each used by the next matching request (queued in order).
    void failNextInitialize(AdsError error, std::string message);
    void stallNextInitialize();  // the next initialise never answers
    void failNextLoad(AdsError error, std::string message);
    void failNextShow(AdsError error, std::string message);
    void nextShowEnds(AdsCompletion state, bool clicked = false);

    // What the game asked for, e.g. "initialize game-1 test", "load Rewarded_Android",
    // "show Rewarded_Android".
    const std::vector<std::string>& calls() const { return calls_; }
    bool isLoaded(const std::string& unitId) const { return loaded_.contains(unitId); }
    bool isShowing() const { return showing_; }
    bool testMode() const { return testMode_; }
    const std::string& gameId() const { return gameId_; }
    std::size_t pendingCallbacks() const { return pending_.size(); }

private:
    struct Failure {
        AdsError error;
        std::string message;
    };
    struct ShowScript {
        bool fails = false;
        Failure failure{AdsError::Unknown, {}};
        AdsCompletion state = AdsCompletion::Completed;
        bool clicked = false;
    };
    struct InitScript {
        enum class Kind { Complete, Fail, Stall } kind = Kind::Complete;
        Failure failure{AdsError::Unknown, {}};
    };
    void post(AdsListener* listener, std::function<void(AdsListener&)> deliver,
              std::function<void()> effect = {});

    struct Pending {
        AdsListener* listener;
        std::weak_ptr<const void> alive;
        std::function<void(AdsListener&)> deliver;
        std::function<void()> effect;  // state change made when the result lands
    };
    std::deque<Pending> pending_;
    std::deque<InitScript> initScripts_;
    std::deque<Failure> loadScripts_;
    std::deque<ShowScript> showScripts_;
    std::vector<std::string> calls_;
    std::set<std::string> loaded_;
    std::string gameId_;
    bool testMode_ = false;
    bool initialized_ = false;
    bool showing_ = false;
};

// The process-wide advertising service (a LocalAds until another is set).
class Ads {
public:
    static AdsService& service();
    // nullptr installs a fresh LocalAds.
    static void setService(std::shared_ptr<AdsService> service);

private:
    static std::shared_ptr<AdsService>& slot();
};

}  // namespace zs
