// The preference store against the world: a second running copy, failing
// reads and writes, and files that are not what they should be.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/preference_store.h"
#include "store_fixture.h"

namespace zs {
namespace {

namespace fs = std::filesystem;
using FileOp = PreferenceStore::FileOp;
using test::filesStartingWith;
using test::PreferenceStoreTest;
using test::readFile;
using test::writeFile;

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// ------------------------------------------------------------ two copies

TEST_F(PreferenceStoreTest, ASecondCopyReadsButNeverWrites) {
    PreferenceStore owner(dir.path);
    owner.setInt("LastLevel", 5);
    ASSERT_TRUE(owner.flushNow());
    // The exact bytes of the owner's save, compared again once the second copy has come and gone.
    const std::string saved = readFile(file());
    EXPECT_FALSE(owner.saveBlockedByOtherCopy());
    EXPECT_TRUE(Log::takeCaptured().empty());

    {
        // flock belongs to the open file description: a second store in the
        // same process is locked out like another process would be.
        PreferenceStore second(dir.path);
        EXPECT_TRUE(second.saveBlockedByOtherCopy());
        EXPECT_TRUE(second.saveStatus().blockedByOtherCopy);
        EXPECT_FALSE(second.isPersistent());
        EXPECT_EQ(second.getInt("LastLevel"), 5) << "the saved progress is shown";
        auto lines = Log::takeCaptured();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(contains(lines[0], "another running copy")) << lines[0];
        EXPECT_TRUE(contains(lines[0], dir.path.string())) << lines[0];

        second.setInt("LastLevel", 9);
        second.setString("DATA", "x");
        // The flush reports success although this copy writes nothing, so the result alone doesn't
        // tell whether a file was saved.
        EXPECT_TRUE(second.flushNow());
    }
    // Compared after the scope has closed, so that a write from the second store's destructor
    // would be caught too.
    EXPECT_EQ(readFile(file()), saved) << "the second copy wrote";
    EXPECT_TRUE(Log::takeCaptured().empty());

    // The owner goes on saving.
    owner.setInt("LastLevel", 6);
    ASSERT_TRUE(owner.flushNow());
    // This temporary is a second copy as well, since the owner still holds the folder. It can read
    // the new save but not change it.
    EXPECT_EQ(PreferenceStore(dir.path).getInt("LastLevel"), 6);
}

TEST_F(PreferenceStoreTest, ASecondCopyLeavesADamagedFileToTheOwner) {
    PreferenceStore owner(dir.path);
    // Written after the owner opened, so the second store is the first to meet the damage: "bad"
    // is a string among the ints. It must use the readable entry and leave the file where it is.
    writeFile(file(), R"({"int": {"LastLevel": 7, "bad": "x"}})");
    PreferenceStore second(dir.path);
    EXPECT_EQ(second.getInt("LastLevel"), 7);
    EXPECT_TRUE(fs::exists(file()));
    EXPECT_TRUE(test::corruptCopies(dir.path).empty());
}

// A child process that owns the folder until told to go.
class OwnerProcess {
public:
    // Two pipes join the processes: `up` carries the child's one-byte verdict to the parent, and
    // closing `down` tells the child to finish. The child has to close its own copy of down[1], or
    // its read would never see the end of the pipe. If a pipe or the fork fails, pid_ is -1, so
    // owns() gives false and stop() gives -1.
    explicit OwnerProcess(const fs::path& dir) {
        int up[2], down[2];
        if (::pipe(up) != 0 || ::pipe(down) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(up[0]);
            ::close(down[1]);
            {
                // The store sits in an inner scope because _exit() runs no destructors: it has to
                // be destroyed, and so make its last save, before the process ends.
                PreferenceStore s(dir);
                s.setInt("owner", static_cast<int>(::getpid()));
                // Both checks are needed, as flushNow() also returns true in a copy that is locked
                // out.
                char byte = s.flushNow() && !s.saveBlockedByOtherCopy() ? 'y' : 'n';
                if (::write(up[1], &byte, 1) != 1) ::_exit(4);
                // The parent sends no byte. It closes its end, so read returns 0, and just a
                // negative result counts as an error.
                if (::read(down[0], &byte, 1) < 0) ::_exit(5);  // until told, or the parent dies
                // No flush follows: the store's destructor saves this 0, which the parent later
                // looks for as proof of a clean quit.
                s.setInt("owner", 0);
            }
            ::_exit(0);
        }
        ::close(up[1]);
        ::close(down[0]);
        ready_ = up[0];
        go_ = down[1];
    }
    ~OwnerProcess() { stop(); }
    // Whether the child saved as the owner (waits up to ten seconds).
    bool owns() {
        // Reads the one byte the child sends, so this can be asked once. A second call would find
        // nothing more and return false.
        pollfd p{ready_, POLLIN, 0};
        char byte = 0;
        return pid_ > 0 && ::poll(&p, 1, 10000) == 1 && ::read(ready_, &byte, 1) == 1 &&
               byte == 'y';
    }
    // Tells the child to save once more and quit; its exit code.
    int stop() {
        // Nothing to do when no child was started or it has already been collected, which lets the
        // destructor follow an explicit stop().
        if (pid_ <= 0) return -1;
        ::close(go_);
        ::close(ready_);
        // The wait must come after closing go_: the child sits in its read until then, and the
        // other order would hang both processes.
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        // 0 means a normal quit, 4 or 5 a failed pipe write or read in the child, and -1 that it
        // was ended by a signal.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int ready_ = -1, go_ = -1;
};

TEST_F(PreferenceStoreTest, TwoRunningCopiesShareOneFolderAndOnlyTheFirstSaves) {
    OwnerProcess child(dir.path);
    ASSERT_TRUE(child.owns());
    // Taken now because stop() sets the stored pid to -1.
    const int childPid = static_cast<int>(child.pid());
    {
        PreferenceStore here(dir.path);
        EXPECT_TRUE(here.saveBlockedByOtherCopy());
        EXPECT_EQ(here.getInt("owner"), childPid);
        here.setInt("owner", -1);
        here.setString("mine", "x");
    }
    // `here` has been destroyed by now, so its -1 would be on disk if its destructor had saved. No
    // process has that pid, so the two values can't be confused.
    EXPECT_EQ(PreferenceStore(dir.path).getInt("owner"), childPid) << "the second copy saved";
    EXPECT_EQ(child.stop(), 0);

    // The owner quit: its last save is there and the folder is free.
    PreferenceStore next(dir.path);
    EXPECT_FALSE(next.saveBlockedByOtherCopy());
    // The default of -2 tells a missing key from the 0 that the child saved last.
    EXPECT_EQ(next.getInt("owner", -2), 0);
    EXPECT_FALSE(next.hasKey("mine"));
}

TEST_F(PreferenceStoreTest, EveryWriteHasItsOwnTemporaryFile) {
    std::vector<fs::path> created;
    // A hook that returns 0 lets the operation go ahead, and an errno value makes it fail. The
    // list and the hooks are declared before the store, so they are still there when its
    // destructor runs.
    PreferenceStore::TestHooks hooks{.fault = [&](FileOp op, const fs::path& p) {
        if (op == FileOp::Create) created.push_back(p);
        return 0;
    }};
    PreferenceStore::setTestHooks(&hooks);
    PreferenceStore s(dir.path);
    for (int i = 0; i < 3; ++i) {
        s.setInt("n", i);
        ASSERT_TRUE(s.flushNow());
    }
    ASSERT_EQ(created.size(), 3u);
    const std::string pid = std::to_string(::getpid());
    for (size_t i = 0; i < created.size(); ++i) {
        EXPECT_EQ(created[i].parent_path(), dir.path);
        // The pid keeps two processes apart, and what follows it must differ between the writes of
        // one process. The inner loop compares each name with those before it.
        EXPECT_TRUE(contains(created[i].filename().string(), "prefs.json.tmp-" + pid + "-"))
            << created[i];
        for (size_t j = 0; j < i; ++j) EXPECT_NE(created[i], created[j]);
    }
    EXPECT_TRUE(filesStartingWith(dir.path, "prefs.json.tmp").empty());
}

// ------------------------------------------------------------ reading

TEST_F(PreferenceStoreTest, APassingReadErrorIsRetriedNotTakenForDamage) {
    writeFile(file(), R"({"int": {"LastLevel": 7}})");
    int reads = 0;
    PreferenceStore::TestHooks hooks{.fault = [&](FileOp op, const fs::path&) {
        // The first two reads fail and the third goes through. Other operations are not counted,
        // because && stops before the increment.
        return op == FileOp::Read && ++reads <= 2 ? EIO : 0;
    }};
    PreferenceStore::setTestHooks(&hooks);
    PreferenceStore s(dir.path);
    EXPECT_EQ(s.getInt("LastLevel"), 7);
    EXPECT_TRUE(s.isPersistent());
    EXPECT_TRUE(test::corruptCopies(dir.path).empty());
    EXPECT_TRUE(Log::takeCaptured().empty());
    EXPECT_FALSE(s.saveStatus().someDataUnreadable || s.saveStatus().cannotSave);
}

TEST_F(PreferenceStoreTest, AFileThatCannotBeReadIsLeftAloneAndNotOverwritten) {
    const std::string saved = R"({"int": {"LastLevel": 7}})";
    writeFile(file(), saved);
    // Either step may be the one that fails, and it fails at each attempt, so retrying can't help.
    // The store must then give up on the folder, not treat the progress as absent and save
    // defaults over it.
    for (FileOp failing : {FileOp::Open, FileOp::Read}) {
        SCOPED_TRACE(failing == FileOp::Open ? "open" : "read");
        int tries = 0;
        PreferenceStore::TestHooks hooks{.fault = [&](FileOp op, const fs::path&) {
            return op == failing ? (++tries, EIO) : 0;
        }};
        PreferenceStore::setTestHooks(&hooks);
        {
            PreferenceStore s(dir.path);
            EXPECT_GT(tries, 1) << "not tried again";
            EXPECT_FALSE(s.hasKey("LastLevel"));
            EXPECT_FALSE(s.isPersistent());
            EXPECT_TRUE(s.saveStatus().cannotSave);
            EXPECT_TRUE(contains(s.saveStatus().reason, std::strerror(EIO)))
                << s.saveStatus().reason;
            auto lines = Log::takeCaptured();
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_TRUE(contains(lines[0], std::strerror(EIO))) << lines[0];
            s.setInt("LastLevel", 1);
            s.flushNow();
        }
        // The hooks live inside this loop pass, and the reopening below needs working reads, so
        // they are removed first.
        PreferenceStore::setTestHooks(nullptr);
        EXPECT_EQ(readFile(file()), saved);
        // Apart from the lock there must be just the original file: no temporary one and no copy
        // moved aside.
        for (auto& e : fs::directory_iterator(dir.path)) {
            std::string name = e.path().filename().string();
            EXPECT_TRUE(name == "prefs.json" || name == "prefs.lock") << name;
        }
        EXPECT_EQ(PreferenceStore(dir.path).getInt("LastLevel"), 7);
    }
}

TEST_F(PreferenceStoreTest, ADamagedFileThatCannotBeMovedIsNeverOverwritten) {
    const std::string damaged = R"({"int": {"LastLevel": 7, "bad": "x"}})";
    writeFile(file(), damaged);
    // Moving a damaged file aside needs a rename, so refusing it leaves the damage in place. There
    // is then no kept copy to report, and saving has to stay off to preserve the original.
    PreferenceStore::TestHooks hooks{
        .fault = [](FileOp op, const fs::path&) { return op == FileOp::Rename ? EACCES : 0; }};
    PreferenceStore::setTestHooks(&hooks);
    {
        PreferenceStore s(dir.path);
        EXPECT_EQ(s.getInt("LastLevel"), 7) << "what was readable is still shown";
        EXPECT_TRUE(s.saveStatus().someDataUnreadable);
        EXPECT_TRUE(s.saveStatus().cannotSave);
        EXPECT_TRUE(s.saveStatus().keptCopy.empty());
        EXPECT_FALSE(s.isPersistent());
        EXPECT_EQ(Log::takeCaptured().size(), 1u);
        s.setInt("LastLevel", 8);
        s.flushNow();
    }
    EXPECT_EQ(readFile(file()), damaged);
}

// Opens the store on another thread; a store that blocks in its constructor
// fails the test instead of hanging it (the FIFO is then opened for writing,
// which lets the blocked open go on).
bool opensWithoutBlocking(const fs::path& dir) {
    // The store is opened and destroyed inside the task, so the task is ready as soon as both have
    // finished.
    auto done = std::async(std::launch::async, [&] { PreferenceStore s(dir); });
    if (done.wait_for(std::chrono::seconds(10)) == std::future_status::ready) return true;
    // O_NONBLOCK keeps this open from hanging in turn: on a FIFO without a reader it fails at
    // once, and with the blocked reader waiting it succeeds and releases it.
    int fd = ::open((dir / "prefs.json").c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
    // The task uses `dir` by reference, so it must end before this function returns.
    done.wait();
    return false;
}

TEST_F(PreferenceStoreTest, OddFilesAreMovedAsideUntouched) {
    // `make` puts the odd file in place, `same` is given the path it was moved to and checks that
    // it is unchanged, and `logged` is the reason the log line must contain.
    struct Case {
        const char* label;
        std::function<void(const fs::path&)> make;
        std::function<bool(const fs::path&)> same;
        const char* logged;
    };
    // The JSON is valid and trailing blanks are allowed, so size is the one ground for refusal: 25
    // bytes of text and 4194305 blanks, against a limit of 4194304.
    const std::string big = R"({"int": {"LastLevel": 7}})" + std::string((4u << 20) + 1, ' ');
    const std::vector<Case> cases = {
        {"FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); },
         [](const fs::path& f) { return fs::is_fifo(fs::symlink_status(f)); },
         "not a regular file"},
        {"folder",
         [](const fs::path& f) {
             fs::create_directory(f);
             writeFile(f / "inside", "kept");
         },
         [](const fs::path& f) { return readFile(f / "inside") == "kept"; }, "not a regular file"},
        {"link to a FIFO",
         [](const fs::path& f) {
             fs::path target = f.parent_path() / "elsewhere";
             // make() runs twice in the same folder. Just the link is moved and deleted in
             // between, so the first FIFO is still here and would make mkfifo fail.
             fs::remove(target);
             ASSERT_EQ(::mkfifo(target.c_str(), 0644), 0);
             fs::create_symlink(target, f);
         },
         [](const fs::path& f) {
             // symlink_status looks at the link itself, while is_fifo on a path follows links.
             // Together they show that the link was moved as a link and its target stayed put.
             return fs::is_symlink(fs::symlink_status(f)) &&
                    fs::is_fifo(f.parent_path() / "elsewhere");
         },
         "not a regular file"},
        {"over 4 MiB", [&](const fs::path& f) { writeFile(f, big); },
         [&](const fs::path& f) { return readFile(f) == big; }, "larger than 4 MiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        test::TempDir d;
        const fs::path f = d.path / "prefs.json";
        c.make(f);
        // The first opening checks for blocking alone. Its log lines and moved file are then
        // cleared and the odd file is made again, so that the counts of one below belong to the
        // second opening.
        ASSERT_TRUE(opensWithoutBlocking(d.path)) << "start-up blocked";
        Log::takeCaptured();
        fs::remove_all(filesStartingWith(d.path, "prefs.json.refused-").at(0));
        c.make(f);

        PreferenceStore s(d.path);
        EXPECT_FALSE(s.hasKey("LastLevel"));
        // symlink_status is used so that a link left behind would be noticed whatever it points
        // to.
        EXPECT_FALSE(fs::exists(fs::symlink_status(f)));
        auto aside = filesStartingWith(d.path, "prefs.json.refused-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(c.same(aside[0]));
        auto lines = Log::takeCaptured();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(contains(lines[0], c.logged)) << lines[0];
        EXPECT_TRUE(contains(lines[0], aside[0].filename().string())) << lines[0];
        EXPECT_TRUE(s.saveStatus().someDataUnreadable);
        EXPECT_EQ(s.saveStatus().keptCopy, aside[0]);

        // Starting from defaults, saving works.
        s.setInt("LastLevel", 1);
        ASSERT_TRUE(s.flushNow());
        EXPECT_TRUE(fs::is_regular_file(f));
    }
}

TEST_F(PreferenceStoreTest, AFileOfExactlyTheLimitIsRead) {
    std::string text = R"({"int": {"LastLevel": 7}})";
    // Newlines fill the text up to 4194304 bytes exactly, which shows that the limit itself is
    // still accepted.
    text += std::string((4u << 20) - text.size(), '\n');
    writeFile(file(), text);
    PreferenceStore s(dir.path);
    EXPECT_EQ(s.getInt("LastLevel"), 7);
    EXPECT_TRUE(Log::takeCaptured().empty());
}

// ------------------------------------------------------------ writing

TEST_F(PreferenceStoreTest, AFailedSaveKeepsTheOldFileAndSaysWhere) {
    struct Case {
        const char* label;
        FileOp op;
        int error;
    };
    // The cases fail the steps of a save in turn: creating the temporary file, writing it, syncing
    // it and renaming it over the old one. Whichever fails, the old file must keep its bytes and
    // no temporary file may remain.
    const std::vector<Case> cases = {
        {"read-only folder", FileOp::Create, EROFS}, {"no permission", FileOp::Create, EACCES},
        {"full disk", FileOp::Write, ENOSPC},        {"sync fails", FileOp::Sync, EIO},
        {"rename refused", FileOp::Rename, EACCES},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        test::TempDir d;
        const fs::path f = d.path / "prefs.json";
        PreferenceStore s(d.path);
        s.setInt("LastLevel", 3);
        // A good save comes before the hooks are set, so that there is an old file to lose.
        ASSERT_TRUE(s.flushNow());
        const std::string saved = readFile(f);

        PreferenceStore::TestHooks hooks{
            .fault = [&](FileOp op, const fs::path&) { return op == c.op ? c.error : 0; }};
        PreferenceStore::setTestHooks(&hooks);
        s.setInt("LastLevel", 4);
        EXPECT_FALSE(s.flushNow());
        // The value stays pending, which is why the flush after the fault is lifted can write the
        // 4 without another setInt().
        EXPECT_TRUE(s.isDirty());
        EXPECT_EQ(readFile(f), saved);
        EXPECT_TRUE(filesStartingWith(d.path, "prefs.json.tmp").empty());
        const SaveStatus& st = s.saveStatus();
        EXPECT_TRUE(st.cannotSave);
        EXPECT_EQ(st.folder, d.path);
        EXPECT_TRUE(contains(st.reason, std::strerror(c.error))) << st.reason;
        auto lines = Log::takeCaptured();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(contains(lines[0], d.path.string())) << lines[0];
        EXPECT_TRUE(contains(lines[0], std::strerror(c.error))) << lines[0];

        // The store was declared before the hooks and so outlives them. They have to be detached
        // before this pass ends, and the retry needs working file operations.
        PreferenceStore::setTestHooks(nullptr);
        EXPECT_TRUE(s.flushNow());
        EXPECT_FALSE(s.saveStatus().cannotSave);
        EXPECT_TRUE(s.saveStatus().reason.empty());
        EXPECT_EQ(PreferenceStore(d.path).getInt("LastLevel"), 4);
        // Drops what the recovery logged, so that the next case counts its own lines.
        Log::takeCaptured();
    }
}

TEST_F(PreferenceStoreTest, FailedSavesBackOffInsteadOfRetryingEveryFrame) {
    // A clock moved by hand, so twenty seconds of frames take no real waiting. Tries are noted
    // relative to its start at 1000.
    double now = 1000;
    bool diskFull = true;
    std::vector<double> tries;
    PreferenceStore::TestHooks hooks{.fault =
                                         [&](FileOp op, const fs::path&) {
                                             // Creating the file comes before the write that
                                             // fails, so a try is noted once.
                                             if (op == FileOp::Create) tries.push_back(now - 1000);
                                             return op == FileOp::Write && diskFull ? ENOSPC : 0;
                                         },
                                     .now = [&] { return now; }};
    PreferenceStore::setTestHooks(&hooks);
    PreferenceStore s(dir.path);
    std::vector<bool> cannotSave;
    int id =
        s.addStatusListener([&](const SaveStatus& st) { cannotSave.push_back(st.cannotSave); });

    s.setInt("LastLevel", 4);
    const int frames = 60 * 20;  // twenty seconds of frames
    for (int i = 0; i < frames; ++i, now += 1.0 / 60) s.flushIfDirty();
    // Waits of 0.25, 0.5, 1, 2, then 4 s at most: 9 tries in 20 s, not 1200.
    ASSERT_EQ(tries.size(), 9u);
    for (size_t i = 1; i < tries.size(); ++i) {
        double gap = tries[i] - tries[i - 1];
        // The shift doubles the wait: i = 1 gives 0.25 and i = 4 gives 2. i = 6 would give 8 and
        // is held to 4.
        double expected = std::min(0.25 * (1 << (i - 1)), 4.0);
        // A try can start no sooner than the first frame after its wait is over, so a gap may be
        // up to one frame long.
        EXPECT_NEAR(gap, expected, 1.0 / 60 + 1e-9) << "try " << i;
    }
    EXPECT_EQ(Log::takeCaptured().size(), 1u);

    // Pause and quit do not wait.
    size_t before = tries.size();
    EXPECT_FALSE(s.flushNow());
    EXPECT_EQ(tries.size(), before + 1);

    // Space again: the next due try saves and the notice goes.
    diskFull = false;
    // Five seconds exceed the longest wait of 4 s, so the next flush is due whatever the last wait
    // was.
    now += 5;
    EXPECT_TRUE(s.flushIfDirty());
    // Listeners hear of changes, not of tries: one true stands for all the failures, and the last
    // false for the recovery.
    EXPECT_EQ(cannotSave, (std::vector<bool>{false, true, false}));
    auto lines = Log::takeCaptured();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(contains(lines[0], "works again")) << lines[0];
    // A new failure starts from the short wait again.
    diskFull = true;
    s.setInt("LastLevel", 5);
    tries.clear();
    // Half a second holds the tries at 0 and 0.25 s, and the third would come at 0.75 s. Had the 4
    // s wait carried over, there would be one.
    for (int i = 0; i < 30; ++i, now += 1.0 / 60) s.flushIfDirty();
    EXPECT_EQ(tries.size(), 2u);
    // The listener writes to a local vector that is destroyed before the store, so it must be
    // removed first.
    s.removeStatusListener(id);
    // The 5 is still unsaved, and this lets the store's destructor write it.
    diskFull = false;
}

}  // namespace
}  // namespace zs
