#pragma once

#include <memory>
#include <string>

namespace zs {

// Draws the engine's current picture at the 480 x 800 design size through
// SDL's software renderer, without any display, and writes it to PNG files:
// the screenshot of `zooswap --screenshot` and the pictures of a scenario run.
// Text is measured with the game font while it lives.
class SdlPictureTaker {
public:
    SdlPictureTaker();
    ~SdlPictureTaker();
    SdlPictureTaker(const SdlPictureTaker&) = delete;
    SdlPictureTaker& operator=(const SdlPictureTaker&) = delete;

    // False when SDL could not make the renderer (the log says why).
    bool ready() const;
    // Paints the world as it is now and writes it to `file`; false, with a
    // log line, when it cannot.
    bool take(const std::string& file);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace zs
