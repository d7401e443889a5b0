// A writer process killed at random moments must always leave a complete save.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "platform/core/log.h"
#include "platform/store/preference_store.h"

namespace zs {
namespace {

namespace fs = std::filesystem;

// Derived from n so that a file mixing two writes is caught.
std::string checkFor(int n) {
    return "check-" + std::to_string(n * 7919 % 100003) + "-" + std::to_string(n);
}

// The child: continue the sequence from what is on disk, one full save per
// step. After its first save it tells the parent through `ready`, so that
// every round makes progress however slow the machine is.
[[noreturn]] void writeForever(const fs::path& dir, int ready) {
    PreferenceStore s(dir);
    int n = s.getInt("n", 0);
    // A few kilobytes per save so that the kill often lands inside a write.
    std::string pad(8192, 'x');
    for (;;) {
        ++n;
        pad[n % pad.size()] = static_cast<char>('a' + n % 26);
        s.setInt("n", n);
        s.setString("check", checkFor(n));
        s.setFloat("half", n / 2.0f);
        s.setString("pad", pad);
        if (!s.flushIfDirty()) ::_exit(3);
        if (ready >= 0) {
            char byte = 'r';
            if (::write(ready, &byte, 1) != 1) ::_exit(4);
            ::close(ready);
            ready = -1;
        }
    }
}

// Waits until the child has saved once (or gives up after ten seconds).
bool waitForFirstSave(int fd) {
    pollfd p{fd, POLLIN, 0};
    char byte;
    return ::poll(&p, 1, 10000) == 1 && ::read(fd, &byte, 1) == 1;
}

TEST(PreferenceStoreCrash, KilledWriterAlwaysLeavesACompleteSave) {
    Log::setEcho(false);
    Log::setCapture(true);
    std::string tmpl = (fs::temp_directory_path() / "zs-crash-XXXXXX").string();
    const fs::path dir = ::mkdtemp(tmpl.data());

    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> delayUs(0, 20000);
    int last = 0;
    // At least 30 kills; more (up to a bound) on a slow machine until the
    // writer has got 30 saves through, or the test would prove nothing.
    for (int round = 0; round < 300 && (round < 30 || last < 30); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            writeForever(dir, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        bool saved = waitForFirstSave(pipeFds[0]);
        ::close(pipeFds[0]);
        EXPECT_TRUE(saved) << "the writer made no save within ten seconds";

        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself, status " << status;

        PreferenceStore s(dir);
        int n = s.getInt("n", 0);
        EXPECT_GE(n, last) << "a save went backwards";
        if (n > 0) {
            EXPECT_EQ(s.getString("check"), checkFor(n));
            EXPECT_EQ(s.getFloat("half"), n / 2.0f);
            EXPECT_EQ(s.getString("pad").size(), 8192u);
        }
        last = n;
        ASSERT_TRUE(Log::takeCaptured().empty()) << "the save was unreadable";
    }
    // The lock, the save, and no temporary file: whatever a killed writer
    // left behind went when the next copy took the folder.
    for (auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        EXPECT_TRUE(name == "prefs.json" || name == "prefs.lock") << name;
    }
    EXPECT_GE(last, 30) << "the writer made too little progress to test anything";
    fs::remove_all(dir);
    Log::setCapture(false);
    Log::setEcho(true);
}

}  // namespace
}  // namespace zs
