#pragma once

// Shared by the fuzz targets: a check that stops the run with a message (so
// libFuzzer keeps the input as a crash) and the quiet log every target wants.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/log.h"

namespace zs::fuzz {

[[noreturn]] inline void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "fuzz check failed: %s%s%s\n", what, detail.empty() ? "" : ": ",
                 detail.c_str());
    std::abort();
}

// Bad input writes a log line by design; thousands a second would only slow
// the run and bury libFuzzer's own output.
inline void quietLog() {
    zs::Log::setEcho(false);
    zs::Log::setCapture(false);
}

}  // namespace zs::fuzz

#define FUZZ_CHECK(cond, detail)                        \
    do {                                                \
        if (!(cond)) ::zs::fuzz::fail(#cond, (detail)); \
    } while (0)
