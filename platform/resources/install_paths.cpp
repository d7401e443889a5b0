/*
 * Finds the asset folder and the font by looking beside the running executable first, then falling
 * back to paths fixed at compile time. The choose functions take both candidates as arguments; the
 * two game functions feed them executableDir() and the macros, and keep the answer in a static.
 */
#include "platform/resources/install_paths.h"

#include <system_error>

#ifndef ZOOSWAP_DEFAULT_ASSETS
#define ZOOSWAP_DEFAULT_ASSETS "assets"
#endif
#ifndef ZOOSWAP_FONT_FILE
#define ZOOSWAP_FONT_FILE "assets/fonts/game.ttf"
#endif

namespace zs {

namespace fs = std::filesystem;

fs::path executableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return exe.parent_path();
}

fs::path installedAssetsDir(const fs::path& exeDir) {
    // For /opt/bin this gives /opt/share/zooswap/assets.
    return exeDir.parent_path() / "share" / "zooswap" / "assets";
}

fs::path chooseAssetsDir(const fs::path& exeDir, const fs::path& buildAssets) {
    if (!exeDir.empty()) {
        std::error_code ec;
        fs::path installed = installedAssetsDir(exeDir);
        // With an error_code, a failed lookup counts as false and falls back instead of throwing.
        if (fs::is_directory(installed, ec)) return installed;
    }
    return buildAssets;
}

fs::path chooseFontFile(const fs::path& exeDir, const fs::path& buildFont) {
    if (!exeDir.empty()) {
        std::error_code ec;
        fs::path installed = installedAssetsDir(exeDir) / "fonts" / "game.ttf";
        if (fs::is_regular_file(installed, ec)) return installed;
    }
    return buildFont;
}

const fs::path& gameAssetsDir() {
    static const fs::path dir = chooseAssetsDir(executableDir(), ZOOSWAP_DEFAULT_ASSETS);
    return dir;
}

const fs::path& gameFontFile() {
    static const fs::path file = chooseFontFile(executableDir(), ZOOSWAP_FONT_FILE);
    return file;
}

}  // namespace zs
