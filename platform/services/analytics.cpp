/*
 * Records named events in a bounded memory queue and, when a folder is set, in a size-limited log
 * file. Both customEvent() forms stamp the time and go through record(), which writes the line
 * before queueing the event. writeLine() opens the file lazily, rotates it when needed and
 * switches the log off at the first failure. All of it shares one static State, which has no lock.
 */
#include "platform/services/analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/store/preference_store.h"

namespace zs {

namespace fs = std::filesystem;

namespace {

double systemNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::string jsonLine(const AnalyticsEvent& e) {
    nlohmann::json line = {{"time", e.time}, {"name", e.name}, {"data", nullptr}};
    if (e.data) line["data"] = *e.data;
    // Invalid UTF-8 in a name or value is replaced; the default handler would throw.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace

struct Analytics::State {
    std::deque<AnalyticsEvent> events;
    std::optional<fs::path> file;
    std::function<double()> now = systemNow;
    std::function<int(FileOp)> fault;
    // -1 whenever no file is open, which is how writeLine() knows it must open one.
    int fd = -1;
    std::size_t size = 0;  // bytes in the open file
    bool failed = false;   // the log is off until the next setDataDir()

    ~State() { closeFile(); }
    void closeFile() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    int injected(FileOp op) const { return fault ? fault(op) : 0; }
};

Analytics::State& Analytics::state() {
    static State s;
    return s;
}

void Analytics::customEvent(std::string_view name) {
    record({state().now(), std::string(name), std::nullopt});
}

void Analytics::customEvent(std::string_view name, const std::map<std::string, std::string>& data) {
    record({state().now(), std::string(name), data});
}

void Analytics::record(AnalyticsEvent event) {
    State& s = state();
    if (s.file && !s.failed) {
        // With the preference at 0 the file is closed, not marked failed, so the next event after
        // switching back reopens it. The event still goes to memory.
        if (PreferenceStore::current().getInt(kLogPreference, 1) != 0)
            writeLine(s, jsonLine(event));
        else
            s.closeFile();
    }
    s.events.push_back(std::move(event));
    if (s.events.size() > kMaxKeptEvents) s.events.pop_front();
}

void Analytics::writeLine(State& s, const std::string& line) {
    // The error arrives as a value, so closing the file can't overwrite it through errno.
    auto stop = [&s](const std::string& what, int err) {
        Log::info("Analytics: cannot " + what + " " + s.file->string() + " (" + std::strerror(err) +
                  "); the event log is off for this run");
        s.closeFile();
        s.failed = true;
    };
    // Opens the file for appending and reads its size; on failure it has already called stop(),
    // which also closes a descriptor that was refused after opening.
    auto open = [&s, &stop]() {
        int err = s.injected(FileOp::Open);
        if (err == 0) {
            // Never waits: a FIFO without a reader fails at once, and
            // anything but a regular file is refused below.
            s.fd = ::open(s.file->c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC,
                          0644);
            if (s.fd < 0) err = errno;
        }
        struct stat st;
        if (err == 0 && ::fstat(s.fd, &st) != 0) err = errno;
        if (err == 0 && !S_ISREG(st.st_mode)) err = EINVAL;
        if (err != 0) {
            stop("open", err);
            return false;
        }
        // Appending continues an existing file, so bytes from earlier runs count towards the
        // limit.
        s.size = static_cast<std::size_t>(st.st_size);
        return true;
    };

    if (s.fd < 0 && !open()) return;
    // The limit is 262144 bytes: at size 262000 a line of 144 still fits, while 145 rotates first.
    // An empty file is never rotated, so a single oversized line is written whole.
    if (s.size > 0 && s.size + line.size() > kMaxLogBytes) {
        s.closeFile();
        fs::path old = *s.file;
        old += ".1";
        int err = s.injected(FileOp::Rotate);
        if (err == 0 && ::rename(s.file->c_str(), old.c_str()) != 0) err = errno;
        if (err != 0) {
            stop("rotate", err);
            return;
        }
        if (!open()) return;
    }

    const char* p = line.data();
    std::size_t left = line.size();
    // write() may accept only part of the line, so p and left advance until all of it is out.
    while (left > 0) {
        int err = s.injected(FileOp::Write);
        ssize_t n = err == 0 ? ::write(s.fd, p, left) : -1;
        if (n < 0 && err == 0) err = errno;
        // An interrupted call wrote nothing, so the same bytes are tried again.
        if (err == EINTR) continue;
        if (n <= 0) {
            // Leave whole lines only: take back what part of this one landed.
            if (left < line.size()) {
                // s.size grows only after a whole line, so it still marks where this one began: at
                // size 1000, with 30 of 80 bytes written, the file is cut from 1030 back to 1000.
                int ignored = ::ftruncate(s.fd, static_cast<off_t>(s.size));
                (void)ignored;
            }
            // A write that returns 0 sets no error, so EIO stands in for it.
            stop("write", err != 0 ? err : EIO);
            return;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    s.size += line.size();
}

// Only stores the path; the file is opened by the next event that gets logged.
void Analytics::setDataDir(std::optional<fs::path> dir) {
    State& s = state();
    s.closeFile();
    s.file.reset();
    if (dir) s.file = *dir / kLogFileName;
    s.failed = false;
}

std::vector<AnalyticsEvent> Analytics::takeEvents() {
    State& s = state();
    // Moves the strings out, then clears the queue of the emptied events.
    std::vector<AnalyticsEvent> out(std::make_move_iterator(s.events.begin()),
                                    std::make_move_iterator(s.events.end()));
    s.events.clear();
    return out;
}

void Analytics::setClock(std::function<double()> now) {
    state().now = now ? std::move(now) : std::function<double()>(systemNow);
}

void Analytics::setFaultHook(std::function<int(FileOp op)> fault) {
    state().fault = std::move(fault);
}

}  // namespace zs
