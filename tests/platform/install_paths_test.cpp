/*
 * Checks how the asset folder and the font file are chosen between an installed layout and the
 * build tree. The first test passes a scratch bin folder and made-up build paths to the choose
 * functions; the second compares the running program's own lookups with paths given as macros.
 */
#include "platform/resources/install_paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace zs {
namespace {

namespace fs = std::filesystem;

// A scratch prefix laid out like an installed game: <prefix>/bin and, when
// asked for, <prefix>/share/zooswap/assets with the font.
class InstallPathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "zs-install-XXXXXX").string();
        // mkdtemp replaces the X characters in place and returns the same buffer, so the template
        // has to be a writable string.
        prefix = ::mkdtemp(tmpl.data());
        fs::create_directories(prefix / "bin");
    }
    void TearDown() override { fs::remove_all(prefix); }
    void installAssets(bool withFont) {
        fs::create_directories(prefix / "share/zooswap/assets/fonts");
        if (withFont) std::ofstream(prefix / "share/zooswap/assets/fonts/game.ttf") << "font";
    }
    fs::path prefix;
    // The fixture never creates the build paths: the fallback is expected back as given, whether
    // or not it exists.
    const fs::path buildAssets = "/build/tree/assets";
    const fs::path buildFont = "/build/tree/fonts/game.ttf";
};

TEST_F(InstallPathsTest, InstalledFilesWinOverTheBuildTree) {
    fs::path bin = prefix / "bin";
    EXPECT_EQ(chooseAssetsDir(bin, buildAssets), buildAssets) << "nothing installed yet";
    EXPECT_EQ(chooseFontFile(bin, buildFont), buildFont);

    // Folder and font are decided separately, so an install may supply one while the other still
    // comes from the build tree.
    installAssets(false);
    EXPECT_EQ(chooseAssetsDir(bin, buildAssets), prefix / "share/zooswap/assets");
    EXPECT_EQ(chooseFontFile(bin, buildFont), buildFont) << "assets without the font";

    installAssets(true);
    EXPECT_EQ(chooseFontFile(bin, buildFont), prefix / "share/zooswap/assets/fonts/game.ttf");

    // An unknown executable folder falls back to the build tree.
    EXPECT_EQ(chooseAssetsDir({}, buildAssets), buildAssets);
    EXPECT_EQ(chooseFontFile({}, buildFont), buildFont);
}

TEST_F(InstallPathsTest, TheTestProgramRunsFromTheBuildTree) {
    fs::path exeDir = executableDir();
    ASSERT_FALSE(exeDir.empty());
    EXPECT_TRUE(fs::exists(exeDir / "platform_tests"));
    EXPECT_EQ(gameAssetsDir(), fs::path(ZOOSWAP_DEFAULT_ASSETS));
    EXPECT_EQ(gameFontFile(), fs::path(ZOOSWAP_FONT_FILE));
    EXPECT_TRUE(fs::is_regular_file(gameFontFile()));
}

}  // namespace
}  // namespace zs
