#pragma once

#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/render/sprite.h"

namespace zs {

// Loads the game's assets by resource path: a relative path below the asset
// folder without its extension, e.g. "Maps/12" or "Jewels/3".
//
// A path is refused (one log line, nothing returned) when it is empty,
// absolute, contains "..", or has a character other than letters, digits,
// '_', '-', '.' and '/'. A path with no matching file logs one line and
// returns nothing as well.
class ResourceStore {
public:
    // Root is the game's asset folder: the installed one, else the source
    // tree's assets/ (see install_paths.h).
    ResourceStore();
    explicit ResourceStore(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }
    void setRoot(std::filesystem::path root);  // also empties the sprite cache

    // Text given here replaces the text asset of that path (as passed to
    // loadText, e.g. "Maps/3") for the rest of the run.
    void setOverride(std::string path, std::string text);
    void clearOverrides();

    // The first of <path>, <path>.txt, <path>.json, <path>.csv that exists.
    std::optional<std::string> loadText(std::string_view path) const;
    // Table assets are text (CSV or JSON) read the same way.
    std::optional<std::string> loadTable(std::string_view path) const { return loadText(path); }

    // <path>.svg, else <path>.png. The native size comes from the SVG's
    // width/height (or its viewBox) or from the PNG header. Cached by path;
    // nullptr when refused, missing or not a readable picture.
    SpriteRef loadSprite(std::string_view path);

    // The first existing file <path><ext> for ext in extensions, checked
    // and logged like the loaders above. For assets other code opens itself.
    std::optional<std::filesystem::path> findFile(
        std::string_view path, std::initializer_list<std::string_view> extensions) const;

    static bool isSafePath(std::string_view path);

    // Process-wide store used by game code (root: the game's asset folder).
    static ResourceStore& shared();

private:
    std::filesystem::path root_;
    std::map<std::string, std::string, std::less<>> overrides_;
    std::map<std::string, SpriteRef, std::less<>> sprites_;
};

}  // namespace zs
