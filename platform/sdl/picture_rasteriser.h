#pragma once

#include <SDL2/SDL.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zs {

// Turns picture files into pixels on worker threads, so that rasterising a
// vector picture (tens of milliseconds for a large one) does not hold up a
// frame. Textures are made from the results on the rendering thread.
class PictureRasteriser {
public:
    struct Job {
        std::string key;   // handed back with the result
        std::string file;  // the picture file (.svg rasterised, anything else loaded)
        int width = 0, height = 0;
        // Vector pictures only: rasterise the horizontal band [bandTop, bandTop +
        // bandHeight) of a picture `height` pixels tall, as a band of that height.
        int bandTop = 0, bandHeight = 0;
    };
    struct Result {
        std::string key;
        SDL_Surface* surface = nullptr;  // owned by the receiver; nullptr: the load failed
        bool opaque = false;             // every pixel fully opaque
        bool uniform = false;            // every pixel the same colour, `colour`
        SDL_Color colour{0, 0, 0, 0};
        std::string error;
    };

    // `threads` 0: one less than the machine has, at least one, at most four.
    explicit PictureRasteriser(unsigned threads = 0);
    ~PictureRasteriser();
    PictureRasteriser(const PictureRasteriser&) = delete;
    PictureRasteriser& operator=(const PictureRasteriser&) = delete;

    // `urgent`: before the jobs already queued (a picture on the output now).
    void submit(Job job, bool urgent = false);
    // Results finished so far, in no particular order. With `wait`, blocks
    // until there is at least one or no job is left.
    std::vector<Result> takeFinished(bool wait = false);
    // Blocks until every submitted job has finished.
    void waitAll();
    size_t queued() const;

    // The work of one job, on the calling thread.
    static Result run(const Job& job);

private:
    void work();

    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_, done_;
    std::deque<Job> jobs_;
    std::vector<Result> finished_;
    size_t busy_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// Whether every pixel of a surface is fully opaque (no alpha channel counts as opaque).
bool surfaceIsOpaque(SDL_Surface* surface);
// Whether every pixel of a 32-bit surface has the same value; `colour` gets it.
bool surfaceIsUniform(SDL_Surface* surface, SDL_Color& colour);

}  // namespace zs
