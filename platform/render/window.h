#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace zs {

// What shows the game: a desktop window that can fill the display. However
// large it is, the picture keeps the design screen's shape, with bars.
class WindowBackend {
public:
    virtual ~WindowBackend() = default;
    virtual void setFullscreen(bool fullscreen) = 0;
    virtual bool isFullscreen() const = 0;
};

// A window that only remembers what it was asked, for tests and headless runs.
class HeadlessWindow : public WindowBackend {
public:
    void setFullscreen(bool fullscreen) override {
        fullscreen_ = fullscreen;
        requests_.push_back(fullscreen);
    }
    bool isFullscreen() const override { return fullscreen_; }
    const std::vector<bool>& requests() const { return requests_; }

private:
    bool fullscreen_ = false;
    std::vector<bool> requests_;
};

// The process-wide access point: the game's settings switch fullscreen here
// without knowing the backend (a HeadlessWindow until one is set). Every
// switch, the settings' and F11's alike, is told to the one listener, so the
// stored setting follows the window.
class Window {
public:
    static void setFullscreen(bool fullscreen) {
        backend().setFullscreen(fullscreen);
        if (listener()) listener()(fullscreen);
    }
    static bool isFullscreen() { return backend().isFullscreen(); }
    static void toggleFullscreen() { setFullscreen(!isFullscreen()); }

    static WindowBackend& backend() { return *slot(); }
    // nullptr installs a fresh HeadlessWindow.
    static void setBackend(std::shared_ptr<WindowBackend> backend) {
        slot() = backend ? std::move(backend) : std::make_shared<HeadlessWindow>();
    }

    // Called after each switch with the fullscreen state asked for; an empty
    // function removes it.
    static void setListener(std::function<void(bool)> changed) { listener() = std::move(changed); }

private:
    static std::function<void(bool)>& listener() {
        static std::function<void(bool)> changed;
        return changed;
    }
    static std::shared_ptr<WindowBackend>& slot() {
        static std::shared_ptr<WindowBackend> backend = std::make_shared<HeadlessWindow>();
        return backend;
    }
};

}  // namespace zs
