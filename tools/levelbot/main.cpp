// levelbot: plays every level with a simple bot through the headless driver
// and reports the win rate and the median time left per level.
//
//   levelbot [--levels A-B] [--seeds N] [--think S] [--open-clock] [--docs docs/levels.md]
//            [--times FILE] [--from REPORT] [--check]
//
// --think S waits S seconds of game time on a board at rest before each move
// (default 1.5, a steady player; 0 is the fast mode).
// --open-clock keeps the clock from running out, to measure the clock each
// level needs (the "used" times of the report).
// --docs writes the two bot columns of the level table in that file (the
// rows between the level-table markers).
// --times FILE writes the clock used in every won game, per level, as JSON
// (the measurements tools/levelgen reads).
// --from REPORT takes the results from a report this program printed earlier
// instead of playing (so that ranges played side by side can be joined).
// --check exits with 1 when a level's win rate is under 50 %, or when a band
// played in full leaves the range docs/levels.md gives it for its win rate
// or its median time left (too hard or too easy).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "scenes/game_registration.h"
#include "tools/levelbot/level_bot.h"

namespace {

std::string cell(const zs::levelbot::LevelReport& r, bool rate) {
    char buf[32];
    if (rate) {
        std::snprintf(buf, sizeof buf, "%d %%", static_cast<int>(r.winRate() * 100 + 0.5f));
        return buf;
    }
    if (!r.medianTimeLeft) return "-";
    std::snprintf(buf, sizeof buf, "%.0f s", *r.medianTimeLeft);
    return buf;
}

// Rewrites the last two cells of each level's row in the level table.
bool writeDocs(const std::string& path, const std::vector<zs::levelbot::LevelReport>& reports) {
    std::ifstream in(path);
    if (!in) return false;
    std::stringstream out;
    std::string line;
    bool inTable = false;
    while (std::getline(in, line)) {
        if (line.find("<!-- level-table:begin -->") != std::string::npos) inTable = true;
        if (line.find("<!-- level-table:end -->") != std::string::npos) inTable = false;
        for (const auto& r : reports) {
            if (!inTable) break;
            std::string head = "| " + std::to_string(r.level) + " |";
            if (line.rfind(head, 0) != 0) continue;
            size_t end = line.rfind('|');
            size_t last = line.rfind('|', end - 1);
            size_t prev = line.rfind('|', last - 1);
            if (end == std::string::npos || last == std::string::npos || prev == std::string::npos)
                break;
            line = line.substr(0, prev + 1) + " " + cell(r, true) + " | " + cell(r, false) + " |";
            break;
        }
        out << line << '\n';
    }
    in.close();
    std::ofstream(path) << out.str();
    return true;
}

// One report line:
// "level N  won W/G  median time left T s  stars A/B/C  clock K s  used U1 U2 ...",
// stars counting the wins with three, two and one star.
std::string reportLine(const zs::levelbot::LevelReport& r) {
    char buf[160];
    std::snprintf(buf, sizeof buf,
                  "level %3d  won %2d/%2d  median time left %s  stars %d/%d/%d  clock %.0f s",
                  r.level, r.wins, r.games, cell(r, false).c_str(), r.stars[3], r.stars[2],
                  r.stars[1], r.clock);
    std::string line = buf;
    if (!r.timesUsed.empty()) {
        line += "  used";
        for (float u : r.timesUsed) {
            std::snprintf(buf, sizeof buf, " %.1f", u);
            line += buf;
        }
    }
    if (!r.timesNeeded.empty()) {
        line += "  need";
        for (float u : r.timesNeeded) {
            std::snprintf(buf, sizeof buf, " %.1f", u);
            line += buf;
        }
    }
    return line;
}

// Reads the lines of reportLine from a report.
bool readReport(const std::string& path, std::vector<zs::levelbot::LevelReport>& out) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        zs::levelbot::LevelReport r;
        float left = 0;
        if (std::sscanf(line.c_str(), "level %d won %d/%d", &r.level, &r.wins, &r.games) != 3)
            continue;
        size_t at = line.find("time left ");
        if (at != std::string::npos && std::sscanf(line.c_str() + at, "time left %f", &left) == 1)
            r.medianTimeLeft = left;
        at = line.find("stars ");
        if (at != std::string::npos)
            std::sscanf(line.c_str() + at, "stars %d/%d/%d", &r.stars[3], &r.stars[2], &r.stars[1]);
        r.stars[0] = r.games - r.wins;
        at = line.find("clock ");
        if (at != std::string::npos) std::sscanf(line.c_str() + at, "clock %f", &r.clock);
        at = line.find("used ");
        if (at != std::string::npos) {
            std::istringstream used(line.substr(at + 5));
            float u = 0;
            while (used >> u) r.timesUsed.push_back(u);
        }
        at = line.find("need ");
        if (at != std::string::npos) {
            std::istringstream need(line.substr(at + 5));
            float u = 0;
            while (need >> u) r.timesNeeded.push_back(u);
        }
        out.push_back(r);
    }
    return true;
}

// {"seeds": N, "think": S, "levels": {"1": [used, ...], ...}}: the clock used
// in each won game, in seed order, and the games played.
bool writeTimes(const std::string& path, const std::vector<zs::levelbot::LevelReport>& reports,
                float think) {
    std::ofstream out(path);
    if (!out) return false;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", think);
    out << "{\n  \"think\": " << buf << ",\n  \"levels\": {\n";
    for (size_t i = 0; i < reports.size(); ++i) {
        const auto& r = reports[i];
        out << "    \"" << r.level << "\": {\"games\": " << r.games << ", \"used\": [";
        for (size_t k = 0; k < r.timesUsed.size(); ++k) {
            std::snprintf(buf, sizeof buf, "%s%.1f", k ? ", " : "", r.timesUsed[k]);
            out << buf;
        }
        out << "], \"need\": [";
        for (size_t k = 0; k < r.timesNeeded.size(); ++k) {
            std::snprintf(buf, sizeof buf, "%s%.1f", k ? ", " : "", r.timesNeeded[k]);
            out << buf;
        }
        out << "]}" << (i + 1 < reports.size() ? "," : "") << "\n";
    }
    out << "  }\n}\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    zs::registerGame();
    int first = 1, last = 100, seeds = 20;
    float think = zs::levelbot::kSteadyThink;
    bool openClock = false;
    std::string docs, from, times;
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--levels" && i + 1 < argc) {
            std::string v = argv[++i];
            size_t dash = v.find('-');
            first = std::atoi(v.substr(0, dash).c_str());
            last = dash == std::string::npos ? first : std::atoi(v.substr(dash + 1).c_str());
        } else if (a == "--seeds" && i + 1 < argc) {
            seeds = std::atoi(argv[++i]);
        } else if (a == "--think" && i + 1 < argc) {
            think = static_cast<float>(std::atof(argv[++i]));
        } else if (a == "--open-clock") {
            openClock = true;
        } else if (a == "--times" && i + 1 < argc) {
            times = argv[++i];
        } else if (a == "--docs" && i + 1 < argc) {
            docs = argv[++i];
        } else if (a == "--from" && i + 1 < argc) {
            from = argv[++i];
        } else if (a == "--check") {
            check = true;
        } else {
            std::fprintf(stderr,
                         "usage: levelbot [--levels A-B] [--seeds N] [--think S] [--open-clock] "
                         "[--docs FILE] [--times FILE] [--from REPORT] [--check]\n");
            return 2;
        }
    }
    zs::Log::setEcho(false);
    std::vector<zs::levelbot::LevelReport> reports;
    int failing = 0;
    std::vector<zs::levelbot::LevelReport> given;
    if (!from.empty() && !readReport(from, given)) {
        std::fprintf(stderr, "levelbot: cannot read %s\n", from.c_str());
        return 2;
    }
    for (int level = first; level <= last; ++level) {
        zs::levelbot::LevelReport r;
        if (from.empty()) {
            r = zs::levelbot::playLevelSeeds(level, seeds,
                                             {.think = think, .openClock = openClock});
        } else {
            bool found = false;
            for (const auto& g : given)
                if (g.level == level) r = g, found = true;
            if (!found) continue;
        }
        reports.push_back(r);
        bool low = r.winRate() < 0.5f;
        failing += low;
        std::printf("%s%s\n", reportLine(r).c_str(), low ? "  UNDER 50 %" : "");
        std::fflush(stdout);
    }
    if (!docs.empty() && !writeDocs(docs, reports)) {
        std::fprintf(stderr, "levelbot: cannot read %s\n", docs.c_str());
        return 2;
    }
    if (!times.empty() && !writeTimes(times, reports, think)) {
        std::fprintf(stderr, "levelbot: cannot write %s\n", times.c_str());
        return 2;
    }
    // The bands played in full, against their ranges.
    int bandsOut = 0;
    for (const auto& range : zs::levelbot::kBandRanges) {
        if (openClock) break;  // no clock to keep
        zs::levelbot::BandFigures f = zs::levelbot::bandFigures(range, reports);
        if (f.levels != range.lastLevel - range.firstLevel + 1) continue;
        std::vector<std::string> faults = zs::levelbot::outOfRange(range, f);
        bandsOut += !faults.empty();
        auto share = [&](int n) { return f.games ? 100.0 * n / f.games : 0.0; };
        std::printf(
            "band %d  levels %d-%d  won %.1f %% (%.0f-%.0f)  stars %.0f/%.0f/%.0f %%  "
            "median time left %.0f %% (%.0f-%.0f)  %s\n",
            range.band, range.firstLevel, range.lastLevel, share(f.wins), range.minWinRate * 100.0,
            range.maxWinRate * 100.0, share(f.stars[3]), share(f.stars[2]), share(f.stars[1]),
            f.medianTimeLeft.value_or(0) * 100.0, range.minTimeLeft * 100.0,
            range.maxTimeLeft * 100.0, faults.empty() ? "in range" : "OUT OF RANGE");
        for (const auto& fault : faults) std::printf("  %s\n", fault.c_str());
    }
    if (check && (failing || bandsOut)) {
        if (failing) std::printf("%d level(s) under 50 %%\n", failing);
        if (bandsOut) std::printf("%d band(s) out of range\n", bandsOut);
        return 1;
    }
    return 0;
}
