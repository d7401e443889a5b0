/*
 * Turns asset names into text or sprites found under one root folder. A name must pass
 * isSafePath() before it is joined to the root, and findFile() then tries a list of extensions in
 * order. Text is read afresh on each call, unless an in-memory override answers first. A sprite,
 * once loaded, is kept under the name it was asked by until setRoot() empties the cache. Only a
 * picture's size is read here, by the SVG and PNG helpers; no pixels are decoded.
 */
#include "platform/resources/resource_store.h"

#include <array>
#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/core/log.h"
#include "platform/resources/install_paths.h"

namespace zs {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> readWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    // An empty file sets the fail bit on s, not on in, so it comes back as an empty string rather
    // than as a failure.
    s << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(s).str();
}

struct PixelSize {
    float width = 0, height = 0;
};

// One SVG length in pixels (CSS units: 96 px to the inch); nothing for
// relative units, which have no size of their own.
std::optional<float> svgLength(std::string_view text) {
    // from_chars does not skip leading space itself.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Written as !(value > 0) so that NaN is refused along with zero and negative lengths.
    if (ec != std::errc() || !(value > 0)) return std::nullopt;
    std::string_view unit(end, text.data() + text.size() - end);
    while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back())))
        unit.remove_suffix(1);
    // "72pt" gives 72 * 96 / 72 = 96 px, the same as "1in". "50%" matches no entry and yields
    // nothing, which sends svgSize() to the viewBox.
    static const std::array<std::pair<std::string_view, float>, 7> kUnits = {{
        {"", 1.0f},
        {"px", 1.0f},
        {"pt", 96.0f / 72.0f},
        {"pc", 16.0f},
        {"in", 96.0f},
        {"cm", 96.0f / 2.54f},
        {"mm", 96.0f / 25.4f},
    }};
    for (const auto& [name, scale] : kUnits)
        if (unit == name) return value * scale;
    return std::nullopt;
}

// The attributes of the root <svg> element.
std::optional<std::map<std::string, std::string, std::less<>>> svgRootAttributes(
    std::string_view doc) {
    size_t pos = 0;
    for (;;) {
        pos = doc.find("<svg", pos);
        if (pos == std::string_view::npos) return std::nullopt;
        pos += 4;
        // The name must end here, so that a longer tag such as <svgfoo> is passed over and the
        // search goes on behind it.
        if (pos < doc.size() && (std::isspace(static_cast<unsigned char>(doc[pos])) ||
                                 doc[pos] == '>' || doc[pos] == '/'))
            break;
    }
    std::map<std::string, std::string, std::less<>> attrs;
    auto skipSpace = [&] {
        while (pos < doc.size() && std::isspace(static_cast<unsigned char>(doc[pos]))) ++pos;
    };
    for (;;) {
        skipSpace();
        if (pos >= doc.size()) return std::nullopt;
        // Quoted values are consumed whole further down, so a '>' inside one does not end the tag
        // early.
        if (doc[pos] == '>' || doc[pos] == '/') return attrs;
        size_t nameStart = pos;
        while (pos < doc.size() && doc[pos] != '=' && doc[pos] != '>' &&
               !std::isspace(static_cast<unsigned char>(doc[pos])))
            ++pos;
        std::string name(doc.substr(nameStart, pos - nameStart));
        skipSpace();
        if (pos >= doc.size() || doc[pos] != '=') continue;  // attribute without value
        ++pos;
        skipSpace();
        if (pos >= doc.size() || (doc[pos] != '"' && doc[pos] != '\'')) return std::nullopt;
        char quote = doc[pos++];
        size_t close = doc.find(quote, pos);
        if (close == std::string_view::npos) return std::nullopt;
        // A repeated attribute overwrites the earlier one.
        attrs[name] = std::string(doc.substr(pos, close - pos));
        pos = close + 1;
    }
}

std::optional<std::array<float, 4>> parseViewBox(std::string_view text) {
    std::array<float, 4> v{};
    size_t pos = 0;
    // Reads min-x, min-y, width and height, parted by spaces or commas: "0 0 200 100" and
    // "0,0,200,100" give the same four numbers. The first two may be negative.
    for (float& out : v) {
        while (pos < text.size() &&
               (std::isspace(static_cast<unsigned char>(text[pos])) || text[pos] == ','))
            ++pos;
        auto [end, ec] = std::from_chars(text.data() + pos, text.data() + text.size(), out);
        if (ec != std::errc()) return std::nullopt;
        pos = end - text.data();
    }
    // Both are needed above zero because svgSize() divides by the width, and by the aspect made
    // from the height.
    if (!(v[2] > 0) || !(v[3] > 0)) return std::nullopt;
    return v;
}

// Size from width/height; a missing or relative one is taken from the viewBox.
std::optional<PixelSize> svgSize(std::string_view doc, bool& guessed) {
    // Nothing is returned only when there is no complete root tag; a root without any usable size
    // still gets one, with guessed set so that the caller can log it.
    auto attrs = svgRootAttributes(doc);
    if (!attrs) return std::nullopt;
    auto attr = [&](std::string_view name) -> std::optional<float> {
        auto it = attrs->find(name);
        return it == attrs->end() ? std::nullopt : svgLength(it->second);
    };
    std::optional<float> w = attr("width"), h = attr("height");
    std::optional<std::array<float, 4>> box;
    if (auto it = attrs->find("viewBox"); it != attrs->end()) box = parseViewBox(it->second);
    guessed = false;
    if (w && h) return PixelSize{*w, *h};
    if (box) {
        float aspect = (*box)[3] / (*box)[2];
        // The viewBox supplies the proportions: with "0 0 200 100" the aspect is 0.5, so a width
        // of 50 gives a height of 25, and a height of 50 gives a width of 100.
        if (w) return PixelSize{*w, *w * aspect};
        if (h) return PixelSize{*h / aspect, *h};
        return PixelSize{(*box)[2], (*box)[3]};
    }
    guessed = true;
    return PixelSize{100, 100};
}

std::optional<PixelSize> pngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // These 24 bytes are the signature (8), the first chunk's length (4) and type (4), then width
    // and height (4 each). A shorter file fails the read.
    std::array<unsigned char, 24> h{};
    if (!in.read(reinterpret_cast<char*>(h.data()), h.size())) return std::nullopt;
    static constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P',  'N',  'G',
                                                                '\r', '\n', 0x1a, '\n'};
    if (!std::equal(kSignature.begin(), kSignature.end(), h.begin())) return std::nullopt;
    if (std::string_view(reinterpret_cast<const char*>(h.data()) + 12, 4) != "IHDR")
        return std::nullopt;
    // PNG stores integers with the high byte first, so the bytes 0, 0, 1, 0 make 256 on any
    // machine.
    auto be32 = [&](size_t at) {
        return (uint32_t(h[at]) << 24) | (uint32_t(h[at + 1]) << 16) | (uint32_t(h[at + 2]) << 8) |
               uint32_t(h[at + 3]);
    };
    uint32_t w = be32(16), ht = be32(20);
    // PNG limits both sides to 1 through 2^31 - 1.
    if (w == 0 || ht == 0 || w > 0x7fffffffu || ht > 0x7fffffffu) return std::nullopt;
    return PixelSize{static_cast<float>(w), static_cast<float>(ht)};
}

bool endsWith(std::string_view s, std::string_view suffix) {
    // The length test comes first because the subtraction would wrap round for a shorter s.
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

}  // namespace

ResourceStore::ResourceStore() : root_(gameAssetsDir()) {}

ResourceStore::ResourceStore(fs::path root) : root_(std::move(root)) {}

void ResourceStore::setRoot(fs::path root) {
    root_ = std::move(root);
    // Cached sprites name files under the old root. Overrides are not tied to a root and stay.
    sprites_.clear();
}

void ResourceStore::setOverride(std::string path, std::string text) {
    overrides_.insert_or_assign(std::move(path), std::move(text));
}

void ResourceStore::clearOverrides() {
    overrides_.clear();
}

bool ResourceStore::isSafePath(std::string_view path) {
    // Joining an absolute path with operator/ would discard the root, so a leading slash is
    // refused.
    if (path.empty() || path.front() == '/') return false;
    // Refuses two dots in a row anywhere, so "a..b" fails as well as "../a".
    if (path.find("..") != std::string_view::npos) return false;
    for (char c : path) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-' || c == '.' || c == '/';
        if (!ok) return false;
    }
    return true;
}

std::optional<fs::path> ResourceStore::findFile(
    std::string_view path, std::initializer_list<std::string_view> extensions) const {
    if (!isSafePath(path)) {
        Log::info("Resources: refused path \"" + std::string(path) + "\"");
        return std::nullopt;
    }
    std::error_code ec;
    // The order of the list is the priority: the first regular file wins.
    for (std::string_view ext : extensions) {
        fs::path file = root_ / (std::string(path) + std::string(ext));
        if (fs::is_regular_file(file, ec)) return file;
    }
    Log::info("Resources: no asset " + std::string(path) + " in " + root_.string());
    return std::nullopt;
}

std::optional<std::string> ResourceStore::loadText(std::string_view path) const {
    const std::initializer_list<std::string_view> kExtensions = {"", ".txt", ".json", ".csv"};
    if (isSafePath(path)) {
        // All extensions are tried among the overrides before the disk is looked at, so an
        // override "level.json" beats a file named plain "level". A refused path skips this loop
        // and is logged by findFile().
        for (std::string_view ext : kExtensions) {
            auto it = overrides_.find(std::string(path) + std::string(ext));
            if (it != overrides_.end()) return it->second;
        }
    }
    auto file = findFile(path, kExtensions);
    if (!file) return std::nullopt;
    auto text = readWhole(*file);
    if (!text) Log::info("Resources: cannot read " + file->string());
    return text;
}

SpriteRef ResourceStore::loadSprite(std::string_view path) {
    if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;

    // A path may name its picture with the extension or without.
    std::optional<fs::path> file;
    std::string_view base = path;
    if (endsWith(path, ".svg") || endsWith(path, ".png")) {
        file = findFile(path, {""});
        // Both extensions are four characters long. The sprite's path is thus "pets/cat" whether
        // "pets/cat" or "pets/cat.png" was asked for.
        base.remove_suffix(4);
    } else {
        // When both kinds exist, the SVG is taken.
        file = findFile(path, {".svg", ".png"});
    }
    // Failures are not cached, so a later call searches again and finds a file added meanwhile.
    if (!file) return nullptr;

    std::optional<PixelSize> size;
    if (file->extension() == ".svg") {
        bool guessed = false;
        if (auto doc = readWhole(*file)) size = svgSize(*doc, guessed);
        if (guessed)
            Log::info("Resources: " + file->string() + " has no size; drawn at 100 x 100 px");
    } else {
        size = pngSize(*file);
    }
    if (!size) {
        Log::info("Resources: " + file->string() + " is not a readable picture");
        return nullptr;
    }

    auto sprite = std::make_shared<Sprite>();
    sprite->name = file->stem().string();
    sprite->path = std::string(base);
    sprite->file = file->string();
    sprite->widthPx = size->width;
    sprite->heightPx = size->height;
    // Keyed by the path as asked, extension included, since the lookup at the top compares that
    // same text.
    sprites_.emplace(std::string(path), sprite);
    return sprite;
}

ResourceStore& ResourceStore::shared() {
    // Built on the first call, with the root from gameAssetsDir(); a later setRoot() on it is seen
    // by all who use shared().
    static ResourceStore store;
    return store;
}

}  // namespace zs
