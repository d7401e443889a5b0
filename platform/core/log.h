#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zs {

// The diagnostic log: plain lines to standard error. Tests and the scenario
// runner capture the lines; the SDL backend may add its own sink. Every line
// is valid UTF-8: ill-formed bytes are replaced by U+FFFD when it is made.
// Two levels: `info` for what a player may need to know (a fault, a fallback,
// the seed), always on standard error; `debug` for developer lines (what the
// game is doing), on standard error only while verbose (`--verbose`). Both
// are captured alike, so tests and scenario dumps see every line.
class Log {
public:
    static void info(std::string_view line);
    static void debug(std::string_view line);
    static void setVerbose(bool on);
    static bool verbose();

    // Lines written since the last take (kept only while capturing).
    static void setCapture(bool on);
    static std::vector<std::string> takeCaptured();
    static void setEcho(bool toStderr);

private:
    struct State;
    static State& state();
};

}  // namespace zs
