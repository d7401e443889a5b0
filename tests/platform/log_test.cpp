/*
 * Checks that broken text is repaired into valid UTF-8 and that log lines come out valid and reach
 * the right outputs. The Log tests switch capture on, write lines and read them back with
 * takeCaptured. Log's switches are shared by the whole program, so each of these tests sets them
 * back at its end.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/log.h"
#include "platform/core/utf8.h"

namespace zs {
namespace {

TEST(Utf8, IllFormedSequencesAreReplaced) {
    const std::string r = "\xEF\xBF\xBD";  // U+FFFD
    struct Case {
        const char* label;
        std::string in, out;
    };
    // A cut-off but so far valid sequence becomes one mark, while bytes that cannot continue a
    // sequence get one each. E7 81 could start a character, so it gives one; 80 may not follow E0,
    // so E0 80 AF gives three.
    const std::vector<Case> cases = {
        {"plain", "LastLevel 3", "LastLevel 3"},
        {"well-formed multibyte", "火箭 \xF0\x9F\x90\xBC \xC3\xA9",
         "火箭 \xF0\x9F\x90\xBC \xC3\xA9"},
        {"stray byte",
         "a\xFF"
         "b",
         "a" + r + "b"},
        {"lone continuation", "\x80x", r + "x"},
        {"truncated at the end", "ok\xE7\x81", "ok" + r},
        {"truncated before ascii", "\xE7\x81x", r + "x"},
        {"overlong slash", "\xC0\xAF", r + r},
        {"overlong three bytes", "\xE0\x80\xAF", r + r + r},
        {"surrogate", "\xED\xA0\x80", r + r + r},
        {"past U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
        {"F5 lead", "\xF5\x80", r + r},
        {"nul kept", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(toValidUtf8(c.in), c.out);
        // Text counts as valid exactly when the repair leaves it unchanged.
        EXPECT_EQ(isValidUtf8(c.in), c.in == c.out);
        EXPECT_TRUE(isValidUtf8(toValidUtf8(c.in)));
    }
}

TEST(Log, LinesAreValidUtf8EvenFromRawBytes) {
    Log::setEcho(false);
    Log::setCapture(true);
    // The literal is split because a hex escape would swallow the following "ef" as more digits.
    Log::info(
        std::string("cannot read /data/pr\xEF"
                    "efs\xFF.json"));
    auto lines = Log::takeCaptured();
    Log::setCapture(false);
    Log::setEcho(true);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "cannot read /data/pr\xEF\xBF\xBD"
              "efs\xEF\xBF\xBD.json");
    // A dump with the strict handler throws on invalid UTF-8; it must not here.
    nlohmann::json dump = {{"log", lines}};
    EXPECT_NO_THROW((void)dump.dump());
}

// Developer lines reach standard error only while verbose; warnings always do.
// Both are captured alike, so what tests and scenario dumps see never depends
// on the flag.
TEST(Log, DebugLinesReachStandardErrorOnlyWhileVerbose) {
    Log::setCapture(true);
    for (bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "verbose" : "quiet");
        Log::setVerbose(verbose);
        ::testing::internal::CaptureStderr();
        Log::debug("Loading Ad: Rewarded_Android");
        Log::info("Resources: no asset Sounds/Nope");
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, std::string(verbose ? "Loading Ad: Rewarded_Android\n" : "") +
                           "Resources: no asset Sounds/Nope\n");
        // Exactly two lines are expected in both rounds, so taking the lines must also empty the
        // capture.
        EXPECT_EQ(Log::takeCaptured(),
                  (std::vector<std::string>{"Loading Ad: Rewarded_Android",
                                            "Resources: no asset Sounds/Nope"}));
    }
    Log::setVerbose(false);
    Log::setCapture(false);
}

}  // namespace
}  // namespace zs
