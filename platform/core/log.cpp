#include "platform/core/log.h"

#include <cstdio>

#include "platform/core/utf8.h"

namespace zs {

struct Log::State {
    bool capture = false;
    bool echo = true;
    std::vector<std::string> lines;
};

Log::State& Log::state() {
    static State s;
    return s;
}

void Log::info(std::string_view raw) {
    // Lines often carry file names and saved text, which may be any bytes;
    // every line leaves here as valid UTF-8 so that whoever stores or dumps
    // it (as JSON, say) never meets an invalid sequence.
    const std::string line = toValidUtf8(raw);
    State& s = state();
    if (s.echo) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    if (s.capture) s.lines.push_back(line);
}

void Log::setCapture(bool on) {
    state().capture = on;
    if (!on) state().lines.clear();
}

std::vector<std::string> Log::takeCaptured() {
    std::vector<std::string> out;
    out.swap(state().lines);
    return out;
}

void Log::setEcho(bool toStderr) {
    state().echo = toStderr;
}

}  // namespace zs
