#pragma once

#include <filesystem>

namespace zs {

// Where the game's read-only files are.
//
// An installed game keeps its assets next to its executable, in the usual
// layout <prefix>/bin/zooswap and <prefix>/share/zooswap/assets (the font is
// assets/fonts/game.ttf). A game run from its build tree has no such folder
// and uses the paths compiled in: the source tree's assets/ and the font the
// build copied into its own folder.

// The folder of the running executable (from /proc/self/exe), or an empty
// path when it cannot be read.
std::filesystem::path executableDir();

// <exeDir>/../share/zooswap/assets.
std::filesystem::path installedAssetsDir(const std::filesystem::path& exeDir);

// The installed asset folder when it exists, else buildAssets.
std::filesystem::path chooseAssetsDir(const std::filesystem::path& exeDir,
                                      const std::filesystem::path& buildAssets);
// The installed asset folder's fonts/game.ttf when it exists, else buildFont.
std::filesystem::path chooseFontFile(const std::filesystem::path& exeDir,
                                     const std::filesystem::path& buildFont);

// The two above for this executable and the compiled-in build paths; worked
// out once a run.
const std::filesystem::path& gameAssetsDir();
const std::filesystem::path& gameFontFile();

}  // namespace zs
