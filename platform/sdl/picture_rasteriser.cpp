/*
 * Queues picture jobs, runs them on a small pool of worker threads and gathers the surfaces until
 * the caller fetches them. submit puts a job in jobs_, a worker in work() takes it from the front,
 * run() decodes it with the lock released, and takeFinished hands over what has collected in
 * finished_. One mutex guards the queue, the results, the busy count and the stop flag. Surfaces
 * nobody has fetched still belong to the rasteriser, which frees them in its destructor.
 */
#include "platform/sdl/picture_rasteriser.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace zs {
namespace {

bool isVector(const std::string& file) {
    return file.size() >= 4 && SDL_strcasecmp(file.c_str() + file.size() - 4, ".svg") == 0;
}

// A file that cannot be opened reads as an empty string, which bandOf then turns down for want of
// a root element.
std::string readFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The value of attribute `name` in an element's start tag, or "".
std::string attribute(const std::string& tag, const char* name) {
    // The whitespace demanded before the name keeps "width" from matching inside "stroke-width".
    std::regex re(std::string("\\s") + name + "\\s*=\\s*(\"([^\"]*)\"|'([^']*)')");
    std::smatch m;
    if (!std::regex_search(tag, m, re)) return {};
    return m[2].matched ? m[2].str() : m[3].str();
}

// The old attributes have to go before bandOf appends its own, since an XML element may not carry
// the same attribute twice.
std::string withoutAttribute(std::string tag, const char* name) {
    std::regex re(std::string("\\s") + name + "\\s*=\\s*(\"[^\"]*\"|'[^']*')");
    return std::regex_replace(tag, re, "");
}

// The picture with its root element's view narrowed to one horizontal band:
// the band is rasterised alone, as the same pixels a whole raster would have
// there. Empty when the root element cannot be read.
std::string bandOf(const std::string& svg, int width, int height, int top, int bandHeight) {
    size_t open = svg.find("<svg");
    if (open == std::string::npos) return {};
    size_t close = svg.find('>', open);
    if (close == std::string::npos) return {};
    std::string tag = svg.substr(open, close - open);
    float vx = 0, vy = 0, vw = 0, vh = 0;
    std::string box = attribute(tag, "viewBox");
    if (box.empty() ||
        std::sscanf(box.c_str(), "%f%*[ ,]%f%*[ ,]%f%*[ ,]%f", &vx, &vy, &vw, &vh) != 4) {
        // Without a usable viewBox the view starts at 0,0 and takes the element's own size; strtof
        // drops a unit, so "200px" gives 200, and a missing attribute gives 0, refused below.
        vw = std::strtof(attribute(tag, "width").c_str(), nullptr);
        vh = std::strtof(attribute(tag, "height").c_str(), nullptr);
    }
    if (vw <= 0 || vh <= 0 || width <= 0 || height <= 0) return {};
    for (const char* a : {"width", "height", "viewBox", "preserveAspectRatio"})
        tag = withoutAttribute(tag, a);
    char head[256];
    // The band's share of the height is carried over to view units. With viewBox "0 0 200 100",
    // height 1000, top 250 and bandHeight 250, the new box is "0 25 200 25". Aspect ratio "none"
    // makes the box fill the band exactly instead of being fitted and centred in it.
    std::snprintf(head, sizeof head,
                  " width=\"%d\" height=\"%d\" viewBox=\"%.6g %.6g %.6g %.6g\" "
                  "preserveAspectRatio=\"none\"",
                  width, bandHeight, double(vx), double(vy + vh * float(top) / float(height)),
                  double(vw), double(vh * float(bandHeight) / float(height)));
    return svg.substr(0, open) + tag + head + svg.substr(close);
}

}  // namespace

bool surfaceIsOpaque(SDL_Surface* s) {
    if (!s) return false;
    const SDL_PixelFormat* f = s->format;
    // Other depths are not scanned: a palette may hold transparent entries, so a paletted surface
    // counts as not opaque.
    if (f->BytesPerPixel != 4) return !SDL_ISPIXELFORMAT_ALPHA(f->format) && !f->palette;
    if (f->Amask == 0) return true;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        // Rows are found through pitch because a row may be padded beyond w * 4 bytes.
        const Uint32* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & f->Amask) != f->Amask) {
                opaque = false;
                break;
            }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return opaque;
}

// Compares raw pixel values, so alpha has to match as well. The colour is written only when the
// answer is true.
bool surfaceIsUniform(SDL_Surface* s, SDL_Color& colour) {
    if (!s || s->format->BytesPerPixel != 4 || s->w <= 0 || s->h <= 0) return false;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    const Uint32 first = *static_cast<const Uint32*>(s->pixels);
    bool uniform = true;
    for (int y = 0; y < s->h && uniform; ++y) {
        const Uint32* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if (row[x] != first) {
                uniform = false;
                break;
            }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    if (uniform) SDL_GetRGBA(first, s->format, &colour.r, &colour.g, &colour.b, &colour.a);
    return uniform;
}

// Uses no member state, which is what lets workers call it without the lock. A failed load still
// returns a Result, with a null surface and the error text. Band fields are ignored for files that
// are not SVG.
PictureRasteriser::Result PictureRasteriser::run(const Job& job) {
    Result r;
    r.key = job.key;
    if (!isVector(job.file)) {
        r.surface = IMG_Load(job.file.c_str());
    } else if (job.bandHeight > 0) {
        std::string band =
            bandOf(readFile(job.file), job.width, job.height, job.bandTop, job.bandHeight);
        // SDL reads straight from this string's memory without copying it, so the string must
        // outlive the stream.
        if (band.empty()) {
            r.error = "no readable root element";
        } else if (SDL_RWops* rw = SDL_RWFromConstMem(band.data(), int(band.size()))) {
            r.surface = IMG_LoadSizedSVG_RW(rw, job.width, job.bandHeight);
            SDL_RWclose(rw);
        }
    } else if (SDL_RWops* rw = SDL_RWFromFile(job.file.c_str(), "rb")) {
        r.surface = IMG_LoadSizedSVG_RW(rw, job.width, job.height);
        SDL_RWclose(rw);
    }
    // SDL keeps its error text per thread, so it has to be fetched here, on the thread that did
    // the load.
    if (!r.surface && r.error.empty()) r.error = IMG_GetError();
    r.opaque = surfaceIsOpaque(r.surface);
    // Vector pictures of one colour (a dimming veil) are drawn as filled rectangles.
    if (isVector(job.file) && job.bandHeight == 0)
        r.uniform = surfaceIsUniform(r.surface, r.colour);
    return r;
}

PictureRasteriser::PictureRasteriser(unsigned threads) {
#ifdef __GLIBC__
    // Pixels of pictures come and go in large blocks: give each back to the
    // system when it is freed (a fixed threshold also stops the allocator from
    // raising it after the first large free), and keep the workers from
    // holding on to malloc arenas of their own.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_ARENA_MAX, 1);
#endif
    if (threads == 0) {
        unsigned cores = std::thread::hardware_concurrency();
        // A count of 0 (unknown) or 1 gives one thread, without the unsigned subtraction wrapping;
        // 4 cores give 3 and 16 give 4.
        threads = std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 4u);
    }
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

PictureRasteriser::~PictureRasteriser() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Waiting jobs are dropped, but one already running is finished and still adds its surface
        // to finished_, so the results are freed only after the joins.
        jobs_.clear();
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
    for (auto& r : finished_)
        if (r.surface) SDL_FreeSurface(r.surface);
}

// Urgent jobs go to the front one by one, so of two submitted in a row the later runs first.
void PictureRasteriser::submit(Job job, bool urgent) {
    {
        std::lock_guard lock(mutex_);
        if (urgent)
            jobs_.push_front(std::move(job));
        else
            jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

std::vector<PictureRasteriser::Result> PictureRasteriser::takeFinished(bool wait) {
    std::unique_lock lock(mutex_);
    // The second half of the condition keeps the caller from blocking forever when there is no job
    // that could still bring a result.
    if (wait)
        done_.wait(lock, [this] { return !finished_.empty() || (jobs_.empty() && busy_ == 0); });
    std::vector<Result> out;
    out.swap(finished_);
    return out;
}

void PictureRasteriser::waitAll() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
}

size_t PictureRasteriser::queued() const {
    std::lock_guard lock(mutex_);
    return jobs_.size() + busy_;
}

void PictureRasteriser::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Counted before the lock is released, so a job is never missing from both jobs_ and
        // busy_, and waitAll cannot return while it runs.
        ++busy_;
        lock.unlock();
        Result r = run(job);
        lock.lock();
        --busy_;
        // Stored under the same lock that lowers busy_: once waitAll returns, the results are
        // there to take.
        finished_.push_back(std::move(r));
        done_.notify_all();
        if (jobs_.empty() && busy_ == 0) idle_.notify_all();
    }
}

}  // namespace zs
