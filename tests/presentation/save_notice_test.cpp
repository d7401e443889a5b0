#include "presentation/save_notice.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_driver.h"
#include "platform/store/preference_store.h"
#include "platform/ui/widgets.h"
#include "session/stored_names.h"
#include "tests/platform/store_fixture.h"

namespace zs::test {
namespace {

// The real scenes started on a data folder, as the game starts.
class SaveNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::get().reset();
        Log::setEcho(false);
        Log::setCapture(true);
    }
    void TearDown() override {
        driver_.reset();
        Engine::get().reset();
        PreferenceStore::setTestHooks(nullptr);
        Log::takeCaptured();
        Log::setCapture(false);
        Log::setEcho(true);
    }

    void start(const std::string& scene = kHomeScene) {
        driver_ = std::make_unique<HeadlessDriver>(
            RuntimeOptions{.dataDir = dir_.path.string(), .persistent = true, .firstScene = scene});
        driver_->frames(2);
    }
    HeadlessDriver& d() { return *driver_; }
    PreferenceStore& prefs() { return d().runtime().prefs(); }

    SaveNotice& notice() {
        EXPECT_TRUE(SaveNotice::instance) << "no notice in this scene";
        return *SaveNotice::instance;
    }
    bool shown() { return notice().panel->activeInHierarchy(); }
    std::string said() { return notice().message->text; }

    TempDir dir_;
    std::unique_ptr<HeadlessDriver> driver_;
};

TEST_F(SaveNoticeTest, HiddenWhileSavingWorksInEveryScene) {
    start(kLoadingScene);
    for (const char* scene : {kLoadingScene, kHomeScene, kMapScene, kPlayScene}) {
        SCOPED_TRACE(scene);
        Engine::get().loadScene(scene);
        d().frames(3);
        EXPECT_FALSE(shown());
        EXPECT_EQ(said(), "");
    }
}

// A second copy of the game finds the folder taken: the notice says so from
// the first scene on, and keeps saying it after a scene change.
TEST_F(SaveNoticeTest, ASecondCopyIsToldItWillNotSave) {
    PreferenceStore firstCopy(dir_.path);
    start(kHomeScene);
    ASSERT_TRUE(prefs().saveBlockedByOtherCopy());
    EXPECT_TRUE(shown());
    EXPECT_EQ(said(), "Zoo Swap is already running: this window won't save your progress.");
    Engine::get().loadScene(kMapScene);
    d().frames(3);
    EXPECT_TRUE(shown());
    EXPECT_EQ(said(), "Zoo Swap is already running: this window won't save your progress.");
}

// Saves that fail (a read-only folder) show the folder while they fail; the
// notice goes once a save works again.
TEST_F(SaveNoticeTest, FailingSavesShowTheFolderUntilASaveWorks) {
    bool readOnly = true;
    double clock = 0;  // the store's back-off clock, in seconds
    PreferenceStore::TestHooks hooks{
        .fault =
            [&](PreferenceStore::FileOp op, const fs::path&) {
                return readOnly && op == PreferenceStore::FileOp::Create ? EROFS : 0;
            },
        .now = [&] { return clock; }};
    PreferenceStore::setTestHooks(&hooks);
    start(kHomeScene);
    prefs().setInt(kLastLevelKey, 3);
    d().frames(1);
    ASSERT_TRUE(prefs().saveStatus().cannotSave);
    EXPECT_TRUE(shown());
    EXPECT_EQ(said(), "Your progress can't be saved right now (" + dir_.path.string() + ").");
    Engine::get().loadScene(kPlayScene);
    d().frames(3);
    EXPECT_TRUE(shown());

    readOnly = false;
    clock += 5;  // past the longest wait between two tries (4 s)
    d().frames(1);
    EXPECT_FALSE(prefs().saveStatus().cannotSave);
    EXPECT_FALSE(shown());
    EXPECT_EQ(said(), "");
}

// Damaged saved data is told once: for eight seconds, then the store hears
// it was shown and the notice goes, and the next scene does not show it.
TEST_F(SaveNoticeTest, UnreadableDataIsToldOnceThenAcknowledged) {
    writeFile(dir_.path / "prefs.json", R"({"int": {"LastLevel": 7, "MUSIC": )");
    start(kLoadingScene);
    ASSERT_EQ(prefs().getInt(kLastLevelKey), 7);
    EXPECT_TRUE(shown());
    EXPECT_EQ(said(),
              "Some saved data could not be read; a copy was kept in " + dir_.path.string() + ".");
    EXPECT_FALSE(prefs().saveStatus().someDataUnreadable) << "not acknowledged";
    Engine::get().loadScene(kHomeScene);  // the loading scene ends before the notice
    d().seconds(5);
    EXPECT_TRUE(shown());
    d().seconds(3.1f);
    EXPECT_FALSE(shown());
    EXPECT_EQ(said(), "");
    Engine::get().loadScene(kMapScene);
    d().frames(3);
    EXPECT_FALSE(shown());
}

}  // namespace
}  // namespace zs::test
