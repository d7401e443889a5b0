#include "platform/core/log.h"

#include <cstdio>

#include "platform/core/utf8.h"

namespace zs {

struct Log::State {
    bool capture = false;
    bool echo = true;
    bool verbose = false;
    std::vector<std::string> lines;
};

Log::State& Log::state() {
    static State s;
    return s;
}

namespace {

void write(std::string_view raw, bool toStderr, bool capture, std::vector<std::string>& lines) {
    // Lines often carry file names and saved text, which may be any bytes;
    // every line leaves here as valid UTF-8 so that whoever stores or dumps
    // it (as JSON, say) never meets an invalid sequence.
    if (!toStderr && !capture) return;
    const std::string line = toValidUtf8(raw);
    if (toStderr) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    if (capture) lines.push_back(line);
}

}  // namespace

void Log::info(std::string_view raw) {
    State& s = state();
    write(raw, s.echo, s.capture, s.lines);
}

void Log::debug(std::string_view raw) {
    State& s = state();
    write(raw, s.echo && s.verbose, s.capture, s.lines);
}

void Log::setVerbose(bool on) {
    state().verbose = on;
}

bool Log::verbose() {
    return state().verbose;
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
