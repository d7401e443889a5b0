/*
 * Checks how sound and music names are resolved to files and what the recording backend reports.
 * The lookup tests run on a temporary folder tree, while the backend tests pass made-up clips
 * straight to HeadlessAudio, which notes requests in order. The last test goes through the backend
 * shared by the process and ends by removing its own.
 */
#include "platform/audio/audio.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log.h"

namespace zs {
namespace {

namespace fs = std::filesystem;

class AudioClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so it needs a writable buffer and not a
        // literal.
        std::string tmpl = (fs::temp_directory_path() / "zs-audio-XXXXXX").string();
        root = ::mkdtemp(tmpl.data());
        for (const char* f : {"Sounds/click.wav", "Sounds/click.ogg", "Sounds/boom.ogg",
                              "Music/menu.ogg", "Music/menu.wav", "Music/play.wav"}) {
            fs::create_directories((root / f).parent_path());
            // Only the existence and name of a file matter here, so all of them get the same few
            // bytes.
            std::ofstream(root / f) << "RIFF";
        }
        Log::setEcho(false);
        Log::setCapture(true);
    }
    void TearDown() override {
        // Logging settings are global, so they are put back for the tests that follow.
        Log::setCapture(false);
        Log::setEcho(true);
        fs::remove_all(root);
    }
    fs::path root;
};

TEST_F(AudioClipTest, ClipsComeFromTheirFoldersInExtensionOrder) {
    ResourceStore store(root);
    struct Case {
        bool isMusic;
        const char* name;
        const char* file;  // relative to root; nullptr when absent
    };
    // "click" and "menu" exist with both extensions: Sounds prefers .wav and Music prefers .ogg,
    // each falling back to the other. "../Music/menu" names an existing file but is refused,
    // because it leaves the folder.
    const std::vector<Case> cases = {
        {false, "click", "Sounds/click.wav"},
        {false, "boom", "Sounds/boom.ogg"},
        {true, "menu", "Music/menu.ogg"},
        {true, "play", "Music/play.wav"},
        {true, "click", nullptr},
        {false, "menu", nullptr},
        {false, "../Music/menu", nullptr},
        {false, "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = c.isMusic ? Audio::music(c.name, store) : Audio::sound(c.name, store);
        if (c.file) {
            ASSERT_TRUE(clip.has_value());
            EXPECT_EQ(clip->name, c.name);
            EXPECT_EQ(fs::path(clip->file), root / c.file);
            // A hit logs nothing and a miss logs exactly one line; taking the lines also clears
            // them for the next case.
            EXPECT_TRUE(Log::takeCaptured().empty());
        } else {
            EXPECT_FALSE(clip.has_value());
            EXPECT_EQ(Log::takeCaptured().size(), 1u);
        }
    }
}

TEST(HeadlessAudioTest, RecordsPlaysAndWhetherTheyWereHeard) {
    HeadlessAudio a;
    a.playEffect({"click", "c.wav"}, 1.0f);
    a.setEffectsMuted(true);
    a.playEffect({"JewelCrash", "j.wav"}, 0.5f);  // still played, not heard
    a.setEffectsMuted(false);
    a.playEffect({"click", "c.wav"}, 1.0f);

    EXPECT_EQ(a.effects(), (std::vector<std::string>{"click", "JewelCrash", "click"}));
    // Passing true leaves out effects played while muted.
    EXPECT_EQ(a.effects(true), (std::vector<std::string>{"click", "click"}));
    EXPECT_EQ(a.events()[1].volume, 0.5f);

    a.playMusic({"menu", "m.ogg"}, true);
    EXPECT_TRUE(a.isMusicAudible());
    a.setMusicMuted(true);
    EXPECT_EQ(a.music()->name, "menu");  // muting keeps the track going
    EXPECT_FALSE(a.isMusicAudible());
    a.setMusicMuted(false);
    a.playMusic({"play", "p.ogg"}, false);
    EXPECT_EQ(a.music()->name, "play");
    EXPECT_FALSE(a.musicLoops());
    a.stopMusic();
    EXPECT_FALSE(a.music().has_value());
    EXPECT_FALSE(a.isMusicAudible());

    using K = HeadlessAudio::Event::Kind;
    std::vector<K> kinds;
    for (const auto& e : a.events()) kinds.push_back(e.kind);
    // Mute changes are not recorded as events, so six entries remain.
    EXPECT_EQ(kinds,
              (std::vector<K>{K::Effect, K::Effect, K::Effect, K::Music, K::Music, K::StopMusic}));
    a.clear();
    EXPECT_TRUE(a.events().empty());
}

TEST(AudioAccessTest, GameCodeReachesTheInstalledBackend) {
    // The test keeps its own shared pointer, so the recorder can still be read after it is no
    // longer installed.
    auto mine = std::make_shared<HeadlessAudio>();
    Audio::setBackend(mine);
    Audio::backend().playEffect({"Win", "w.wav"}, 1.0f);
    Audio::backend().setMusicMuted(true);
    EXPECT_EQ(mine->effects(), std::vector<std::string>{"Win"});
    EXPECT_TRUE(mine->isMusicMuted());

    // Removing it falls back to a fresh recorder, never to no backend.
    Audio::setBackend(nullptr);
    Audio::backend().playEffect({"Lose", "l.wav"}, 1.0f);
    EXPECT_EQ(mine->effects().size(), 1u);
    auto* fallback = dynamic_cast<HeadlessAudio*>(&Audio::backend());
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->effects(), std::vector<std::string>{"Lose"});
    // The mute set on the removed backend does not carry over.
    EXPECT_FALSE(fallback->isMusicMuted());
}

}  // namespace
}  // namespace zs
