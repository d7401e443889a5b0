#pragma once

#include <functional>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace zs {

// Draws the world as it is now to a PNG file (false when it cannot): the
// app gives one that paints with SDL; a run without one skips its "picture"
// steps.
using PictureTaker = std::function<bool(const std::string& file)>;

// `zooswap sim [--data-dir DIR] [--pictures DIR] SCRIPT.json`: runs a scene
// headless at a fixed 1/60 s step from a JSON script and prints what its
// "dump" steps ask for as JSON lines on standard output. With --pictures,
// each "picture" step writes a PNG into that folder through the taker that
// `makePictureTaker` makes. The format is described in docs/scenarios.md.
//
// argv[0] is "sim" (the command word), the rest are its arguments.
int runScenarioCommand(int argc, char** argv,
                       const std::function<PictureTaker()>& makePictureTaker = {});

// Exit codes of a run.
inline constexpr int kScenarioOk = 0;
inline constexpr int kScenarioFailed = 1;     // a step could not be carried out
inline constexpr int kScenarioMalformed = 2;  // the script itself is wrong

// Runs one script given as text: dumps go to `out`, one JSON object a line;
// messages naming the failing or malformed step go to `err`. With a data
// folder the preferences are read from and saved to it; without, they live
// in memory only. The same script always prints the same bytes.
// `pictures` takes the "picture" steps' pictures, given the file's path.
int runScenario(const std::string& script, std::ostream& out, std::ostream& err,
                const std::optional<std::string>& dataDir = std::nullopt,
                const PictureTaker& pictures = {});

// The world now, as a "dump" step prints it without the run's own history
// (its log lines and sounds): label, frame, time, scene, mode, state,
// no_select, score, board, pieces, cells, grid_faults, then the modes' fields,
// whose events (the analytics events since the last call) it takes. `frame`
// is the number of frames run. Replays print it and hash its text.
nlohmann::ordered_json dumpWorld(const std::string& label, long frame);

}  // namespace zs
