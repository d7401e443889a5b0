/*
 * Plays a JSON script of steps against the game through a headless driver and writes the requested
 * dumps as JSON, one per line. The text is parsed and checked in full before anything in the world
 * changes, so the step code can read its values without testing them again. The engine, session,
 * log and audio are then reset, a driver is built on that state, and the steps run in order until
 * one fails. Frame count, log lines, sounds and analytics events gather between steps and come out
 * in the dumps and expectations. After the last step or a failed one the driver goes first, then
 * the shared state is put back.
 */
#include "scenes/scenario_runner.h"
#include "session/game_session.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "board/board_text.h"
#include "board/cell.h"
#include "board/cell_grid.h"
#include "board/grid_faults.h"
#include "board/piece.h"
#include "board/piece_spawner.h"
#include "modes/classic_rounds.h"
#include "modes/current_game.h"
#include "modes/mode_dump.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/utf8.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_driver.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/resources/resource_store.h"
#include "platform/services/analytics.h"
#include "platform/store/preference_store.h"
#include "play/board_rest.h"
#include "play/game_clock.h"
#include "play/move_finder.h"
#include "play/refill_loop.h"
#include "play/turn_controller.h"
#include "scenes/interface_dump.h"
#include "session/stored_names.h"

namespace zs {

namespace {

using Json = nlohmann::ordered_json;

// Seconds in one frame. framesFor divides by it and kMaxSeconds multiplies by it, so both sides of
// the timeout check use the same rounding.
constexpr float kStep = 1.0f / 60;
// Frames in a row the board must stay at rest for "until": "idle" (0.75 s:
// longer than the move check that follows a refill pass).
constexpr int kIdleFrames = 45;

// A script fault found before the run starts.
struct Malformed {
    // Text without the "scenario: malformed script: " prefix, which runScenario adds when it
    // catches this and returns kScenarioMalformed.
    std::string message;
};

// A step that could not be carried out.
struct Failed {
    // Begins with the step's number and kind, put there by the fail helper in Run::step. It ends
    // the run with kScenarioFailed.
    std::string message;
};

// ---- script reading ----

struct Script {
    // Cast straight to Mode by resetWorld: readScript stores 1 for "level" and 0 for "classic", so
    // the numbers must agree with that enum.
    int mode = 0;  // session().mode
    int level = 1;
    int classicLevel = 0;  // 0: leave the round as the scene makes it
    uint64_t seed = 1;
    std::string scene = kPlayScene;
    // Written to the store by Run's constructor, where null deletes the key.
    Json prefs = Json::object();
    // Resource overrides, put in place by resetWorld before the driver is built.
    Json assets = Json::object();
    Json steps = Json::array();
};

// The step vocabulary. A new kind needs an entry here, its value check in checkStep and a branch
// in Run::step; a kind with no branch there would pass without doing anything.
const std::vector<std::string>& stepKinds() {
    static const std::vector<std::string> kinds{
        "frames", "seconds", "until",        "set_board",   "press",
        "hold",   "release", "press_screen", "hold_screen", "release_screen",
        "swap",   "key",     "click",        "pause_app",   "dump",
        "expect", "bot",     "picture",      "point_screen"};
    return kinds;
}

// The keys a step may carry besides its kind.
const std::vector<std::string>& stepOptions(const std::string& kind) {
    // Static, because the function hands out a reference that must outlive the call.
    static const std::vector<std::string> none, timeout{"timeout"};
    return kind == "until" || kind == "bot" ? timeout : none;
}

// Exact, case-sensitive match against the list.
bool isStepKind(const std::string& key) {
    for (auto& k : stepKinds())
        if (k == key) return true;
    return false;
}

// The step's kind: its key that names a step kind, else its first key.
std::string stepKind(const Json& step) {
    // Looking for a known kind first lets the options stand before it: {"timeout": 5, "until":
    // "idle"} is an "until" step. With two kinds in one step the first written wins, and checkStep
    // then refuses the other as an unknown key.
    if (!step.is_object() || step.empty()) return "?";
    for (auto it = step.begin(); it != step.end(); ++it)
        if (isStepKind(it.key())) return it.key();
    return step.begin().key();
}

// Steps are counted from 1 in messages, so index 0 with a frames step reads "step 1 (frames)".
std::string stepName(size_t index, const Json& step) {
    return "step " + std::to_string(index + 1) + " (" + stepKind(step) + ")";
}

// The longest stretch of frames one step may run or wait: what fits the
// frame counts the runner keeps (about 414 days at 60 frames a second).
constexpr long long kMaxFrames = std::numeric_limits<int>::max();
// About 35.8 million seconds. A longer time could not be turned into an int number of frames.
constexpr double kMaxSeconds = double(kMaxFrames) * kStep;
// How far from the design screen's corner a pointer may be put, in pixels.
constexpr double kMaxScreenOffset = 1e6;

// A whole number from lo to hi. JSON keeps large whole numbers as unsigned
// and others as signed: each is compared as read, never narrowed first.
bool isWholeIn(const Json& v, long long lo, long long hi) {
    // Read as signed, 18446744073709551615 would turn into -1 and could slip into a range that
    // allows it. The tests on hi and lo come before their casts, since a negative bound cast to
    // unsigned would become a huge number.
    if (v.is_number_unsigned()) {
        uint64_t u = v.get<uint64_t>();
        return hi >= 0 && u <= static_cast<uint64_t>(hi) && (lo <= 0 || u >= uint64_t(lo));
    }
    // Numbers written with a fraction or exponent are floats to the parser, so 5.0 is refused
    // where a whole number is wanted.
    if (!v.is_number_integer()) return false;
    long long i = v.get<long long>();
    return i >= lo && i <= hi;
}

// Takes whole numbers as well as fractions, with both ends included.
bool isNumberIn(const Json& v, double lo, double hi) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    return d >= lo && d <= hi;
}

// Must hold before a value is read with get<int>(), which narrows without complaint.
bool isInt(const Json& v) {
    return isWholeIn(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

// Column first, then row, both whole numbers counted from 0. slotOnScreen and swap index the pair
// without checking it again.
bool isSlot(const Json& v) {
    return v.is_array() && v.size() == 2 && isWholeIn(v[0], 0, kBoardWidth - 1) &&
           isWholeIn(v[1], 0, kBoardHeight - 1);
}

bool isPoint(const Json& v) {
    return v.is_array() && v.size() == 2 && isNumberIn(v[0], -kMaxScreenOffset, kMaxScreenOffset) &&
           isNumberIn(v[1], -kMaxScreenOffset, kMaxScreenOffset);
}

// A timeout in seconds, when the step gives one.
bool isTimeout(const Json& step) {
    // The key is optional. Run::step falls back to 10 seconds for "until" and 60 for "bot".
    return !step.contains("timeout") || isNumberIn(step["timeout"], 0, kMaxSeconds);
}

// An empty list passes, so an expectation such as "log": [] can state that nothing was logged.
bool isLines(const Json& v) {
    if (!v.is_array()) return false;
    for (auto& l : v)
        if (!l.is_string()) return false;
    return true;
}

// Only the number of rows and their being text are checked here. What the rows say is judged by
// setBoardFromText when the step runs, so a bad token there is a failed step, not a malformed
// script.
bool isRows(const Json& v) {
    if (!v.is_array() || v.size() != kBoardHeight) return false;
    for (auto& r : v)
        if (!r.is_string()) return false;
    return true;
}

// The key a `key` step names, or nothing for a name it does not know.
std::optional<Key> keyNamed(const Json& v) {
    // Used twice: checkStep rejects a name that yields nothing, and Run::step then dereferences
    // the result without a test.
    static const std::pair<const char*, Key> kNames[] = {
        {"left", Key::Left}, {"right", Key::Right},       {"up", Key::Up},
        {"down", Key::Down}, {"enter", Key::Enter},       {"space", Key::Space},
        {"tab", Key::Tab},   {"previous", Key::Previous}, {"back", Key::Back}};
    if (!v.is_string()) return std::nullopt;
    for (auto& [name, key] : kNames)
        if (v == name) return key;
    return std::nullopt;
}

// A picture's file name: a plain name in the pictures folder, never a path
// that reaches elsewhere.
bool isPictureName(const Json& v) {
    if (!v.is_string()) return false;
    const std::string name = v.get<std::string>();
    const std::string suffix = ".png";
    // The name must be longer than its suffix, so ".png" alone is refused, as is anything that
    // starts with a dot.
    if (name.size() <= suffix.size() || name.front() == '.' ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    // With no slash or backslash allowed, the name can't leave the folder that runScenarioCommand
    // joins it to. The character is unsigned because std::isalnum is undefined for the negative
    // values a plain char may give for bytes above 127.
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '-' && c != '_' && c != '.') return false;
    return true;
}

// Throws Malformed for the first fault it meets. Run::step reads the values with unguarded get<>()
// calls and indexing, so a rule loosened here needs a matching guard there.
void checkStep(size_t i, const Json& step) {
    // This never returns, and the code below counts on it: once a shape has been refused, later
    // lines index the value freely.
    auto bad = [&](const std::string& why) { throw Malformed{stepName(i, step) + ": " + why}; };
    if (!step.is_object() || step.empty()) bad("a step is an object with one kind key");
    const std::string kind = stepKind(step);
    if (!isStepKind(kind)) bad("unknown step kind");
    // Whatever stands beside the kind must be an option of that kind. This catches misspelt
    // options, a timeout on a step that takes none, and a second kind in the same step.
    for (auto it = step.begin(); it != step.end(); ++it) {
        if (it.key() == kind) continue;
        bool allowed = false;
        for (auto& o : stepOptions(kind)) allowed = allowed || o == it.key();
        if (!allowed) bad("unknown key \"" + it.key() + "\"");
    }
    // The step is const, and indexing a const JSON object with an absent key is not allowed. The
    // kind is known to be present, because stepKind took it from this step's own keys.
    const Json& v = step[kind];
    const std::string frameRange = std::to_string(kMaxFrames);
    // The cast drops the fraction, so the limit shown is a whole number just below the one tested.
    const std::string secondRange = std::to_string(static_cast<long long>(kMaxSeconds));
    if (kind == "frames" && !isWholeIn(v, 0, kMaxFrames))
        bad("frames takes a whole number of frames, 0 to " + frameRange);
    if (kind == "seconds" && !isNumberIn(v, 0, kMaxSeconds))
        bad("seconds takes a number of seconds, 0 to " + secondRange);
    if ((kind == "until" || kind == "bot") && !isTimeout(step))
        bad("timeout is a number of seconds, 0 to " + secondRange);
    if (kind == "until" && v != "playing" && v != "idle")
        bad("until takes \"playing\" or \"idle\"");
    // The messages here spell out the board's size, while isRows and isSlot use kBoardHeight and
    // kBoardWidth. If those constants change, these texts must change too.
    if (kind == "set_board" && !isRows(v)) bad("set_board takes 9 rows of text, top row first");
    if ((kind == "press" || kind == "hold" || kind == "release") && !isSlot(v))
        bad("takes a board slot [x, y] with x 0-6 and y 0-8");
    if ((kind == "press_screen" || kind == "hold_screen" || kind == "release_screen" ||
         kind == "point_screen") &&
        !isPoint(v))
        bad("takes a screen point [x, y] in design pixels");
    if (kind == "swap" && !(v.is_array() && v.size() == 2 && isSlot(v[0]) && isSlot(v[1])))
        bad("swap takes two board slots [[x, y], [x, y]]");
    if (kind == "key" && !keyNamed(v))
        bad("key takes \"left\", \"right\", \"up\", \"down\", \"enter\", \"space\", "
            "\"tab\", \"previous\" or \"back\"");
    if (kind == "bot" && !isWholeIn(v, 1, std::numeric_limits<int>::max()))
        bad("bot takes a number of moves, 1 to " + std::to_string(std::numeric_limits<int>::max()));
    if (kind == "click" && !(v.is_string() && !v.get<std::string>().empty()))
        bad("click takes an object name");
    if (kind == "pause_app" && !v.is_boolean()) bad("pause_app takes true or false");
    if (kind == "picture" && !isPictureName(v))
        bad("picture takes a file name ending in .png, of letters, digits, '-', '_' and '.'");
    if (kind == "dump") {
        // A plain text is short for an object holding only a label.
        if (!v.is_string() && !v.is_object()) bad("dump takes a label or an object");
        if (v.is_object()) {
            for (auto it = v.begin(); it != v.end(); ++it)
                if (it.key() != "label" && it.key() != "only" && it.key() != "prefs")
                    bad("unknown key \"" + it.key() + "\" in dump");
            if (v.contains("label") && !v["label"].is_string()) bad("label is text");
            if (v.contains("only") && !v["only"].is_array()) bad("only is a list of fields");
            if (v.contains("prefs") && !isLines(v["prefs"])) bad("prefs is a list of keys");
        }
    }
    if (kind == "expect") {
        // An empty object would check nothing and still pass, so it is refused.
        if (!v.is_object() || v.empty()) bad("expect takes an object of expected values");
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string& k = it.key();
            if (k == "board") {
                if (!isRows(it.value())) bad("expected board is 9 rows");
            } else if (k == "state") {
                if (!it.value().is_string()) bad("expected state is a name");
            } else if (k == "no_select") {
                if (!it.value().is_boolean()) bad("expected no_select is true or false");
            } else if (k == "score" || k == "round" || k == "target") {
                if (!isInt(it.value()))
                    bad("expected " + k + " is a whole number that fits an int");
            } else if (k == "log" || k == "sounds") {
                if (!isLines(it.value())) bad("expected " + k + " is a list of texts");
            } else if (k == "prefs") {
                if (!it.value().is_object()) bad("expected prefs is an object of keys");
            } else if (k == "grid_faults") {
                if (!isLines(it.value())) bad("expected grid_faults is a list of texts");
            } else if (k == "goals") {
                if (!it.value().is_array()) bad("expected goals is a list");
            } else if (k == "clips") {
                // Iterating a JSON value that is not a list can still yield an element, so ok
                // starts as the list test and its short circuit keeps c[0] from being read. The
                // size test stands before the indexing for the same reason.
                bool ok = it.value().is_array();
                for (auto& c : it.value())
                    ok = ok && c.is_array() && c.size() == 3 && isInt(c[0]) && isInt(c[1]) &&
                         c[2].is_string();
                if (!ok) bad("expected clips is a list of [x, y, clip name]");
            } else {
                bad("cannot expect \"" + k + "\"");
            }
        }
    }
}

// Turns the text into a Script whose values have all been checked, or throws Malformed. Keys may
// come in any order, and those left out keep the defaults in Script.
Script readScript(const std::string& text) {
    const std::string kIntMax = std::to_string(std::numeric_limits<int>::max());
    Json j;
    try {
        j = Json::parse(text);
    } catch (const Json::parse_error& e) {
        throw Malformed{std::string("not JSON: ") + e.what()};
    } catch (const Json::out_of_range& e) {
        // A number past a double's range, such as 1e999.
        throw Malformed{std::string("a number out of range: ") + e.what()};
    }
    if (!j.is_object()) throw Malformed{"a script is a JSON object"};
    Script s;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const Json& v = it.value();
        if (k == "mode") {
            if (v == "level")
                s.mode = 1;
            else if (v == "classic")
                s.mode = 0;
            else
                throw Malformed{"mode is \"level\" or \"classic\""};
        } else if (k == "level") {
            if (!isWholeIn(v, 1, std::numeric_limits<int>::max()))
                throw Malformed{"level is a whole number, 1 to " + kIntMax};
            s.level = v.get<int>();
        } else if (k == "classic_level") {
            if (!isWholeIn(v, 1, std::numeric_limits<int>::max()))
                throw Malformed{"classic_level is a whole number, 1 to " + kIntMax};
            s.classicLevel = v.get<int>();
        } else if (k == "seed") {
            // The seed may use the full unsigned 64-bit range, which isWholeIn can't express
            // because its bounds are signed. Negative numbers and fractions are not unsigned to
            // the parser, so they fail here.
            if (!v.is_number_unsigned()) throw Malformed{"seed is a whole number, 0 or more"};
            s.seed = v.get<uint64_t>();
        } else if (k == "scene") {
            if (!v.is_string() || !Engine::hasScene(v.get<std::string>()))
                throw Malformed{"scene names no known scene"};
            s.scene = v.get<std::string>();
        } else if (k == "prefs") {
            if (!v.is_object()) throw Malformed{"prefs is an object of keys"};
            for (auto p = v.begin(); p != v.end(); ++p) {
                const Json& pv = p.value();
                // Booleans, lists and objects are refused, as the constructor of Run has no way to
                // store them.
                if (!pv.is_number() && !pv.is_string() && !pv.is_null())
                    throw Malformed{"pref \"" + p.key() + "\" is a number, a text or null"};
                // Whole numbers are stored as ints, other numbers as floats.
                if (pv.is_number_integer() && !isInt(pv))
                    throw Malformed{"pref \"" + p.key() + "\" is out of range: whole numbers are " +
                                    std::to_string(std::numeric_limits<int>::min()) + " to " +
                                    kIntMax};
                // JSON numbers are read as doubles, so 1e300 parses well but has no float value.
                // It is refused before Run narrows it.
                if (pv.is_number_float() && !isNumberIn(pv, -std::numeric_limits<float>::max(),
                                                        std::numeric_limits<float>::max()))
                    throw Malformed{"pref \"" + p.key() + "\" is out of range for a float"};
            }
            s.prefs = v;
        } else if (k == "assets") {
            if (!v.is_object()) throw Malformed{"assets is an object of paths"};
            for (auto p = v.begin(); p != v.end(); ++p)
                if (!p.value().is_string() && !isLines(p.value()))
                    throw Malformed{"asset \"" + p.key() + "\" is a text or a list of lines"};
            s.assets = v;
        } else if (k == "steps") {
            if (!v.is_array()) throw Malformed{"steps is a list"};
            s.steps = v;
        } else if (k == "comment") {
            // Free text for the reader.
        } else {
            // Unknown keys stop the script, so a misspelt setting can't be silently ignored.
            throw Malformed{"unknown key \"" + k + "\""};
        }
    }
    // The steps wait until the whole object has been read, and are all checked before the first
    // one runs. A fault in the last step therefore stops the script with no frame played.
    for (size_t i = 0; i < s.steps.size(); ++i) checkStep(i, s.steps[i]);
    return s;
}

// ---- the run ----

// Frames for a number of seconds (checked to be 0 to kMaxSeconds), rounded
// up; the small allowance keeps 0.2 s at 12 frames despite float rounding.
int framesFor(double seconds) {
    // For example 0.02 s is about 1.2 frames and gives 2, and 0.75 s gives 45. Zero lands just
    // below 0 and gives 0. The upper clamp comes before the cast, so the int can't overflow.
    double frames = std::ceil(seconds / kStep - 1e-4);
    return frames <= 0 ? 0 : frames >= double(kMaxFrames) ? int(kMaxFrames) : int(frames);
}

// JSON text of a value. Names, texts and log lines come from assets, maps
// and the store: a byte that is not UTF-8 is printed as U+FFFD rather than
// stopping the run.
std::string printed(const Json& v) {
    // The indent of -1 keeps the value on one line, which makes each dump a single line of output.
    return v.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// v to the nearest 1 / perUnit, printed without float noise and never as -0.
double rounded(double v, double perUnit) {
    // With perUnit 1000, 1.23456 becomes 1.235, and -0.0001 rounds to -0. That compares equal to
    // 0, so the last line swaps it for a plain zero.
    double r = std::round(v * perUnit) / perUnit;
    return r == 0 ? 0.0 : r;
}

// These spellings are what dumps print and what an expected "state" must match, so changing one
// breaks scripts that use it. A value outside the switch is shown as its number.
std::string stateName(PlayState state) {
    switch (state) {
        case PlayState::Playing:
            return "PLAYING";
        case PlayState::Paused:
            return "PAUSE";
        case PlayState::Won:
            return "WIN";
        case PlayState::Lost:
            return "LOST";
        case PlayState::Starting:
            return "STARTING";
    }
    return std::to_string(int(state));
}

// One run of one script. Build it after resetWorld, and let it go before tidyWorld. It keeps
// references to the output stream and the picture taker, so both must outlive it.
class Run {
public:
    // The script's preferences go in after the tutorial default, so they can replace or delete it,
    // and before the first counted frame.
    Run(const Script& script, std::ostream& out, const std::optional<std::string>& dataDir,
        const PictureTaker& pictures)
        : out_(out), pictures_(pictures) {
        driver_ = std::make_unique<HeadlessDriver>(RuntimeOptions{.dataDir = dataDir,
                                                                  .persistent = dataDir.has_value(),
                                                                  .seed = script.seed,
                                                                  .firstScene = script.scene});
        PreferenceStore& prefs = driver_->runtime().prefs();
        // In memory the player has finished both guided games unless the
        // script names "FristGuidance" (null for a first game).
        if (!dataDir) prefs.setInt(kTutorialProgressKey, 4);
        for (auto p = script.prefs.begin(); p != script.prefs.end(); ++p) {
            // The order of these tests matters: is_number() is also true for whole numbers, so
            // they must be caught first. 3 is stored as an int and 3.5 as a float.
            if (p.value().is_null())
                prefs.deleteKey(p.key());
            else if (p.value().is_number_integer())
                prefs.setInt(p.key(), p.value().get<int>());
            else if (p.value().is_number())
                prefs.setFloat(p.key(), p.value().get<float>());
            else
                prefs.setString(p.key(), p.value().get<std::string>());
        }
        // This frame counts, so the first step starts at frame 1. A script that then runs 59
        // frames dumps frame 60 and time 1.
        advance(1);
        // The rounds object is looked up only after the first frame. The target is worked out
        // again because it must follow the new round number. A scene without classic rounds skips
        // this silently.
        if (script.classicLevel > 0)
            if (ClassicRounds* rounds = ClassicRounds::instance.get()) {
                rounds->roundNumber = script.classicLevel;
                rounds->updateTarget();
            }
    }

    // Carries out one checked step, throwing Failed when the game does not allow it. The index
    // serves only for the message.
    void step(size_t i, const Json& s) {
        const std::string kind = stepKind(s);
        const Json& v = s[kind];
        auto fail = [&](const std::string& why) { throw Failed{stepName(i, s) + ": " + why}; };
        if (kind == "frames") {
            advance(v.get<int>());
        } else if (kind == "seconds") {
            advance(framesFor(v.get<double>()));
        } else if (kind == "until") {
            // The default of 10 seconds comes to 600 frames.
            double timeout = s.contains("timeout") ? s["timeout"].get<double>() : 10.0;
            int limit = framesFor(timeout);
            if (v == "playing")
                untilPlaying(limit, fail);
            else
                untilIdle(limit, fail);
        } else if (kind == "set_board") {
            std::string fault;
            if (!setBoardFromText(v.get<std::vector<std::string>>(), fault)) fail(fault);
        } else if (kind == "press" || kind == "hold" || kind == "release") {
            pointer(kind, slotOnScreen(v, fail));
        } else if (kind == "press_screen" || kind == "hold_screen" || kind == "release_screen") {
            // Cuts the kind at its underscore, so "press_screen" becomes the "press" that pointer
            // understands.
            pointer(kind.substr(0, kind.find('_')), {v[0].get<float>(), v[1].get<float>()});
        } else if (kind == "point_screen") {
            pointAt({v[0].get<float>(), v[1].get<float>()});
        } else if (kind == "swap") {
            swap(v[0], v[1], fail);
        } else if (kind == "bot") {
            bot(v.get<int>(), s.contains("timeout") ? s["timeout"].get<double>() : 60.0, fail);
        } else if (kind == "key") {
            // A key press counts as one frame. Its log lines and sounds are not fetched here; the
            // next collect() picks them up, and both dump and expect begin with one.
            driver_->key(*keyNamed(v));
            ++frame_;
        } else if (kind == "click") {
            if (!driver_->click(v.get<std::string>()))
                fail("no active button on an object named \"" + v.get<std::string>() + "\"");
        } else if (kind == "pause_app") {
            driver_->applicationPause(v.get<bool>());
        } else if (kind == "picture") {
            // With no picture taker the step does nothing and passes, so the same script runs with
            // or without pictures.
            if (pictures_ && !pictures_(v.get<std::string>()))
                fail("the picture " + v.get<std::string>() + " could not be written");
        } else if (kind == "dump") {
            dump(v);
        } else if (kind == "expect") {
            expect(v, fail);
        }
    }

private:
    // Tests before it advances: if play is already open no frame is spent, and a timeout of 0
    // fails at once otherwise. Play that opens on the very last allowed frame still counts.
    template <class Fail>
    void untilPlaying(int limit, Fail&& fail) {
        for (int n = 0; !playing(); ++n) {
            if (n >= limit)
                fail("play was not unlocked within " + std::to_string(limit) + " frames");
            advance(1);
        }
    }

    template <class Fail>
    void untilIdle(int limit, Fail&& fail) {
        // The present moment counts as the first calm frame, so a board already at rest needs 44
        // more. One restless frame sets the count back to 0. A timeout under 44 frames therefore
        // can't succeed, even on a resting board.
        for (int n = 0, calm = atRest() ? 1 : 0; calm < kIdleFrames; ++n) {
            if (n >= limit)
                fail("the board did not come to rest within " + std::to_string(limit) + " frames");
            advance(1);
            calm = atRest() ? calm + 1 : 0;
        }
    }

    // A drag from one slot's piece onto another slot.
    template <class Fail>
    void swap(const Json& fromSlot, const Json& toSlot, Fail&& fail) {
        // Only the starting slot must hold a piece; the target may be empty.
        PieceSpawner* sp = PieceSpawner::instance.get();
        int x = fromSlot[0].get<int>(), y = fromSlot[1].get<int>();
        if (!sp || !sp->pieceAt(x, y))
            fail("no piece at " + std::to_string(x) + "," + std::to_string(y));
        // Both points are found before the press, so a failure here can't leave the pointer held
        // down. The gesture then takes three frames.
        Vec2 from = slotOnScreen(fromSlot, fail), to = slotOnScreen(toSlot, fail);
        pointer("press", from);
        pointer("hold", to);
        pointer("release", to);
    }

    // Moves the driver and the runner's own count together. Frames run without adding to frame_
    // would put dump times and the bot's limit out of step.
    void advance(int n) {
        driver_->frames(n);
        frame_ += n;
        collect();
    }

    // Anything other than "press" or "hold" is taken as a release. Each call counts as one frame.
    void pointer(const std::string& what, Vec2 screen) {
        if (what == "press")
            driver_->press(screen);
        else if (what == "hold")
            driver_->hold(screen);
        else
            driver_->release(screen);
        ++frame_;
        collect();
    }

    // The pointer moved there with nothing pressed, as a mouse hovers.
    void pointAt(Vec2 screen) {
        // The pointer moves first, so the frame that follows already runs with the new position.
        Input::movePointer(screen);
        advance(1);
    }

    template <class Fail>
    Vec2 slotOnScreen(const Json& slot, Fail&& fail) {
        // A slot's indices serve as local coordinates under the piece parent: [3, 4] becomes the
        // local point (3, 4, 0), then a world point, then a screen point whose depth is dropped.
        // Moving or scaling the parent is thus followed without change here. fail must throw,
        // since the pointers are used straight after it.
        PieceSpawner* sp = PieceSpawner::instance.get();
        Camera* cam = Camera::main();
        if (!sp || !sp->pieceParent || !cam) fail("no board or no camera in this scene");
        Vec3 world = sp->pieceParent->transform().transformPoint(
            Vec3(slot[0].get<float>(), slot[1].get<float>(), 0));
        Vec3 screen = cam->worldToScreenPoint(world);
        return {screen.x, screen.y};
    }

    // Plays up to `moves` swaps, each the move the move finder offers once the
    // board is at rest; stops early when the game leaves Playing.
    template <class Fail>
    void bot(int moves, double timeout, Fail&& fail) {
        // A fixed frame number shared by all the moves, not a fresh allowance for each. The
        // default of 60 seconds gives 3600 frames from here.
        const long limit = frame_ + framesFor(timeout);
        for (int m = 0; m < moves;) {
            // The count starts at 0 before each move, so even a resting board is watched for 45
            // frames. Leaving Playing ends the wait early.
            for (int calm = 0; calm < kIdleFrames && playing();) {
                if (frame_ >= limit) fail("the board did not come to rest in time");
                advance(1);
                calm = atRest() ? calm + 1 : 0;
            }
            // The game being won, lost or paused ends the step without failing it, even if fewer
            // moves were made than asked for.
            if (!playing()) return;
            MoveFinder* finder = MoveFinder::instance.get();
            if (!finder) fail("no move finder in this scene");
            // A successful search leaves the two slots of the move in moveSlots, which are read
            // just below.
            if (!finder->findMove()) {
                // The refill loop rebuilds such a board; wait for it.
                if (frame_ >= limit) fail("no move appeared in time");
                advance(1);
                // The move counter stays as it was, so a board without a move costs time but not a
                // move. The wait for calm starts again.
                continue;
            }
            Json from =
                Json::array({slotIndex(finder->moveSlots[0].x), slotIndex(finder->moveSlots[0].y)});
            Json to =
                Json::array({slotIndex(finder->moveSlots[1].x), slotIndex(finder->moveSlots[1].y)});
            swap(from, to, fail);
            // Counted only once a swap has been dragged.
            ++m;
        }
    }

    // The session exists apart from any scene, so its state counts only while a turn controller is
    // there too.
    static bool playing() {
        TurnController* gc = TurnController::instance.get();
        return gc && session().playState == PlayState::Playing;
    }

    // Play is open and nothing on the board is under way (play/board_rest.h).
    static bool atRest() { return boardAtRest(); }

    // Log lines and sounds since the last dump.
    void collect() {
        // Asset paths are shown relative to the checkout, so that dumps do not
        // depend on where it lies.
        const std::string root = ResourceStore::shared().root().string();
        // Taking the captured lines empties the log's own list, so each line is added once. They
        // stay in log_ until a dump clears them.
        for (auto& l : Log::takeCaptured()) {
            // Replaces each occurrence in the line. The test for an empty root is needed because
            // an empty text is found at position 0 every time, and the loop would not end.
            for (size_t at; !root.empty() && (at = l.find(root)) != std::string::npos;)
                l.replace(at, root.size(), "assets");
            log_.push_back(l);
        }
        // Only the requests made since the last look: a frame's cost does not
        // grow with the sounds played before it.
        if (auto* audio = dynamic_cast<HeadlessAudio*>(&Audio::backend())) {
            // The backend's list is read from soundsSeen_ onward and is not emptied here. Events
            // of other kinds are passed over but still counted as seen.
            const auto& events = audio->events();
            for (size_t k = soundsSeen_; k < events.size(); ++k)
                if (events[k].kind == HeadlessAudio::Event::Kind::Effect)
                    sounds_.push_back(events[k].name);
            soundsSeen_ = events.size();
        }
    }

    // Stays an empty list unless both the spawner and the cell grid exist, since boardToText is
    // called only with both.
    static Json board() {
        Json rows = Json::array();
        if (PieceSpawner::instance && CellGrid::instance)
            for (auto& r : boardToText()) rows.push_back(r);
        return rows;
    }

    static Json pieces() {
        Json list = Json::array();
        PieceSpawner* sp = PieceSpawner::instance.get();
        if (!sp) return list;
        // Column by column: (0,0), (0,1) and so on, then x = 1. Expected "clips" follow this
        // order, so changing the loops would break scripts that list several. Empty slots are left
        // out.
        for (int x = 0; x < kBoardWidth; ++x)
            for (int y = 0; y < kBoardHeight; ++y) {
                Piece* p = sp->pieceAt(x, y);
                if (!p) continue;
                Vec3 lp = p->transform().localPosition();
                auto* c = p->gameObject()->getComponent<Collider2D>();
                Json e;
                e["x"] = x;
                e["y"] = y;
                e["type"] = p->data.type;
                e["power"] = p->data.power;
                e["marker"] = p->hasPowerMarker();
                e["name"] = p->gameObject()->name;
                e["local"] = {rounded(lp.x, 1000), rounded(lp.y, 1000)};
                // False both for a disabled collider and for a piece that has none.
                e["collider"] = c && c->enabled;
                e["touch"] = p->canTouch;
                e["clip"] = visualClip(p);
                list.push_back(e);
            }
        return list;
    }

    // The clip the piece's visual is playing, null when none.
    static Json visualClip(Piece* p) {
        // A missing visual, a missing or disabled animation and one that is not playing all read
        // as null, and expect leaves such pieces out of its clip list.
        if (!p->render) return nullptr;
        auto* anim = p->render->gameObject()->getComponent<Animation>();
        if (!anim || !anim->enabled() || !anim->isPlaying()) return nullptr;
        return anim->currentClip();
    }

    // Lists cells in the same column order as pieces(), leaving out slots with no cell.
    static Json cells() {
        Json list = Json::array();
        CellGrid* cellGrid = CellGrid::instance.get();
        if (!cellGrid) return list;
        for (int x = 0; x < kBoardWidth; ++x)
            for (int y = 0; y < kBoardHeight; ++y) {
                Cell* c = cellGrid->cellAt(x, y);
                if (!c) continue;
                Json e;
                e["x"] = x;
                e["y"] = y;
                e["code"] = c->code;
                e["type"] = c->data.layers;
                e["effect"] = c->data.effect;
                list.push_back(e);
            }
        return list;
    }

public:
    // The world's fields of a dump, from label to grid_faults.
    static Json world(const std::string& label, long frame) {
        // Static and public so that dumpWorld can use it without a run. A field whose scene object
        // is absent is null rather than missing, so the set of keys does not vary. The JSON type
        // keeps insertion order, so the order of these lines is the order printed.
        TurnController* gc = TurnController::instance.get();
        Json d;
        d["label"] = label;
        d["frame"] = frame;
        d["time"] = rounded(frame / 60.0, 10000);
        d["scene"] = Engine::get().sceneName();
        d["mode"] = session().mode == Mode::Level ? "level" : "classic";
        d["state"] = gc ? Json(stateName(session().playState)) : Json();
        d["no_select"] = gc && gc->inputBlocker ? Json(gc->inputBlocker->activeSelf()) : Json();
        d["score"] = CurrentGame::instance ? Json(CurrentGame::instance->score) : Json();
        d["board"] = board();
        d["pieces"] = pieces();
        d["cells"] = cells();
        d["grid_faults"] = Json(zs::gridFaults());
        return d;
    }

private:
    // The state as a dump shows it; the modes' fields (goals, classic round,
    // analytics events, which reading consumes) only when `withModes`.
    Json snapshot(const std::string& label, bool withModes) {
        // Builds on world() and adds what this run has gathered. Nothing is cleared from the log
        // or sounds here; dump does that.
        Json d = world(label, frame_);
        d["log"] = log_;
        d["sounds"] = sounds_;
        if (withModes) {
            nlohmann::json modes = dumpModeFields();
            // Events that an earlier expect had to take are already in events_, so the new ones go
            // behind them. The dump then shows them all in order, and the list starts afresh.
            for (auto& e : modes["events"]) events_.push_back(e);
            modes["events"] = events_;
            events_ = nlohmann::json::array();
            for (auto it = modes.begin(); it != modes.end(); ++it) d[it.key()] = it.value();
        }
        return d;
    }

    void dump(const Json& v) {
        // Steps such as key and click do not collect, so their log lines and sounds are fetched
        // now.
        collect();
        std::string label = v.is_string() ? v.get<std::string>() : v.value("label", "");
        // The full state is built even when "only" will drop most of it. A dump therefore uses up
        // the analytics events whether or not it shows them.
        Json d = snapshot(label, true);
        d["ui"] = interfaceElements();
        if (v.is_object() && v.contains("only")) {
            Json kept;
            // Label, frame and time are kept whatever the list says, so a trimmed dump can still
            // be placed in the run. A name that matches no field is ignored.
            for (auto it = d.begin(); it != d.end(); ++it) {
                bool keep = it.key() == "label" || it.key() == "frame" || it.key() == "time";
                for (auto& f : v["only"]) keep = keep || f == it.key();
                if (keep) kept[it.key()] = it.value();
            }
            d = kept;
        }
        // Added after the trimming, so the preferences asked for show up without being named in
        // "only".
        if (v.is_object() && v.contains("prefs")) {
            Json values = Json::object();
            for (auto& key : v["prefs"])
                values[key.get<std::string>()] = pref(key.get<std::string>());
            d["prefs"] = values;
        }
        out_ << printed(d) << '\n';
        // Marks the start of the next stretch: a later dump or expect sees only what came after
        // this one.
        log_.clear();
        sounds_.clear();
    }

    // A preference as the store holds it: a whole number, a float, a text, or
    // null when the key is absent.
    Json pref(const std::string& key) {
        PreferenceStore& prefs = driver_->runtime().prefs();
        if (!prefs.hasKey(key)) return nullptr;
        constexpr int kNoInt = std::numeric_limits<int>::min();
        // The lowest int serves as the "not an int" answer. When it comes back, asking again with
        // a default of 0 tells the cases apart: a stored lowest int comes back again, while a
        // missing one gives 0.
        if (int i = prefs.getInt(key, kNoInt); i != kNoInt || prefs.getInt(key, 0) == kNoInt)
            return i;
        // The same idea for texts: getting the marker back means the key holds no text, which
        // leaves a float.
        const std::string kNoText = "\x01";
        if (std::string t = prefs.getString(key, kNoText); t != kNoText) return t;
        // Six decimals hide the float's noise: a stored 0.1f widens to about 0.1000000015 and
        // comes out as 0.1, equal to a 0.1 in the script.
        return rounded(prefs.getFloat(key), 1e6);
    }

    template <class Fail>
    void expect(const Json& v, Fail&& fail) {
        // Gathers the present state under the same keys a script uses, then compares key by key.
        // It does not clear the log or sounds, so several expectations and the next dump can look
        // at the same stretch.
        collect();
        Json now = snapshot("", false);
        // Reads only the keys the script names, so the two objects can be compared whole and other
        // stored preferences do not matter.
        if (v.contains("prefs")) {
            Json values = Json::object();
            for (auto p = v["prefs"].begin(); p != v["prefs"].end(); ++p)
                values[p.key()] = pref(p.key());
            now["prefs"] = values;
        }
        // The pieces whose visual plays a clip, as [x, y, clip], slot order.
        Json playing = Json::array();
        for (auto& p : now["pieces"])
            if (!p["clip"].is_null()) playing.push_back(Json::array({p["x"], p["y"], p["clip"]}));
        now["clips"] = playing;
        // The modes' fields are read only when one of them is expected, since reading them has the
        // side effect on events described below.
        bool needsModes = false;
        for (auto it = v.begin(); it != v.end(); ++it)
            needsModes =
                needsModes || it.key() == "round" || it.key() == "target" || it.key() == "goals";
        if (needsModes) {
            // Reading the modes' fields takes the analytics events; keep them
            // for the next dump.
            nlohmann::json modes = dumpModeFields();
            for (auto& e : modes["events"]) events_.push_back(e);
            for (auto m = modes.begin(); m != modes.end(); ++m)
                if (m.key() != "events") now[m.key()] = m.value();
        }
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string& k = it.key();
            if (k == "board") {
                // The board alone is compared row by row, because its rows may hold "?". With no
                // board in the scene each row reads as empty text.
                for (size_t r = 0; r < kBoardHeight; ++r) {
                    std::string want = it.value()[r].get<std::string>();
                    std::string have = now["board"].size() > r ? now["board"][r].get<std::string>()
                                                               : std::string();
                    if (!rowMatches(want, have))
                        fail("board row " + std::to_string(r + 1) + " is \"" + have +
                             "\", expected \"" + want + "\"");
                }
            } else if (now[k] != it.value()) {
                // Other values must be equal in full, lists in the same order and length. Looking
                // up a key the state lacks adds a null, so the message then says the value is
                // null.
                fail(k + " is " + printed(now[k]) + ", expected " + printed(it.value()));
            }
        }
    }

    // Token by token; "?" in the expected row matches any token.
    static bool rowMatches(const std::string& want, const std::string& have) {
        // Splitting on white space makes column padding irrelevant. "1 ? 3" matches "1  2 3", but
        // "1 ?" does not, since both rows must run out of tokens together.
        std::istringstream a(want), b(have);
        std::string ta, tb;
        while (true) {
            bool ga = static_cast<bool>(a >> ta), gb = static_cast<bool>(b >> tb);
            if (ga != gb) return false;
            if (!ga) return true;
            if (ta != "?" && ta != tb) return false;
        }
    }

    std::ostream& out_;
    // May hold an empty function, which the picture step tests for.
    const PictureTaker& pictures_;
    std::unique_ptr<HeadlessDriver> driver_;
    // Frames run so far, including the constructor's own. It gives dumps their frame and time and
    // the bot its limit.
    long frame_ = 0;
    std::vector<std::string> log_;
    std::vector<std::string> sounds_;
    // How many of the audio backend's events have been read. It may start at 0 because resetWorld
    // installs a new backend for the run.
    size_t soundsSeen_ = 0;
    // Analytics events that expect had to take, held until the next dump prints them.
    nlohmann::json events_ = nlohmann::json::array();
};

// Puts the engine, the game session and the shared services in the state of
// a fresh process; then the script's level and mode.
void resetWorld(const Script& s) {
    // The order matters at the start: the engine is reset and old overrides are cleared before
    // this script's assets go in. All of it comes before the driver is built.
    Engine::get().reset();
    Time::setTimeScale(1);
    ResourceStore::shared().clearOverrides();
    for (auto a = s.assets.begin(); a != s.assets.end(); ++a) {
        std::string text;
        if (a.value().is_string()) {
            text = a.value().get<std::string>();
        } else {
            // Each line gets a line break, the last included: ["a", "b"] becomes "a\nb\n". An
            // asset given as one text is used as written.
            for (auto& line : a.value()) text += line.get<std::string>() + "\n";
        }
        ResourceStore::shared().setOverride(a.key(), text);
    }
    Audio::setBackend(std::make_shared<HeadlessAudio>());
    // The result is thrown away on purpose: events left from an earlier run would otherwise appear
    // in this script's first dump.
    Analytics::takeEvents();
    Log::setEcho(false);
    Log::setCapture(true);
    // Likewise drops lines captured before this run. From here on, log lines reach the output
    // through Run::collect.
    Log::takeCaptured();
    auto player = std::make_shared<LevelRecord>();
    player->level = s.level;
    player->name = std::to_string(s.level);
    session().chosenLevel = player;
    session().mode = Mode(s.mode);
}

// Undoes the reset's log settings, time scale and overrides. The chosen level, the mode and the
// audio backend are not set back here; resetWorld sets them anew for the next script.
void tidyWorld() {
    Engine::get().reset();
    Time::setTimeScale(1);
    ResourceStore::shared().clearOverrides();
    Log::takeCaptured();
    Log::setCapture(false);
    Log::setEcho(true);
}

}  // namespace

// The same fields as a script's dump, less the log, sounds and interface parts. It takes the
// pending analytics events, so calling it twice does not show them twice. The frame is whatever
// the caller counts.
nlohmann::ordered_json dumpWorld(const std::string& label, long frame) {
    Json d = Run::world(label, frame);
    nlohmann::json modes = dumpModeFields();
    for (auto it = modes.begin(); it != modes.end(); ++it) d[it.key()] = it.value();
    return d;
}

int runScenario(const std::string& text, std::ostream& out, std::ostream& err,
                const std::optional<std::string>& dataDir, const PictureTaker& pictures) {
    Script script;
    // A script saved in another encoding still runs: its stray bytes read as
    // U+FFFD (JSON text is UTF-8), and the run says so first.
    const bool validText = isValidUtf8(text);
    if (!validText)
        err << "scenario: the script is not valid UTF-8: each ill-formed byte is read as U+FFFD\n";
    try {
        // A malformed script returns before resetWorld, so the running world is left untouched.
        script = readScript(validText ? text : toValidUtf8(text));
    } catch (const Malformed& m) {
        err << "scenario: malformed script: " << m.message << '\n';
        return kScenarioMalformed;
    }
    resetWorld(script);
    int code = kScenarioOk;
    {
        // The inner block ends the run, and with it the driver, before tidyWorld resets the engine
        // beneath it.
        Run run(script, out, dataDir, pictures);
        try {
            // The first failed step ends the loop. Dumps already written stay in the output, and
            // the tidying below still takes place.
            for (size_t i = 0; i < script.steps.size(); ++i) run.step(i, script.steps[i]);
        } catch (const Failed& f) {
            err << "scenario: " << f.message << '\n';
            code = kScenarioFailed;
        }
    }
    tidyWorld();
    out.flush();
    return code;
}

// Shown for arguments that can't be used and for a missing script path.
constexpr const char* kSimUsage =
    "usage: zooswap sim [--data-dir DIR] [--pictures DIR] SCRIPT.json\n";

// Reads the arguments from index 1, so argv[0] is skipped. Bad arguments, an unreadable file and
// an unusable pictures folder share the malformed script's exit code.
int runScenarioCommand(int argc, char** argv,
                       const std::function<PictureTaker()>& makePictureTaker) {
    std::optional<std::string> dataDir, picturesDir;
    std::optional<std::string> path;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option given last has no value to take. It falls through to the usage text, because a
        // path may not start with '-'.
        if (a == "--data-dir" && i + 1 < argc) {
            dataDir = argv[++i];
        } else if (a == "--pictures" && i + 1 < argc && makePictureTaker) {
            // Accepted only when the caller supplied a way to make a picture taker; otherwise the
            // option gets the usage text.
            picturesDir = argv[++i];
        } else if (!path && !a.empty() && a[0] != '-') {
            // Only one script is taken, so a second path is an error too.
            path = a;
        } else {
            std::cerr << kSimUsage;
            return kScenarioMalformed;
        }
    }
    if (!path) {
        std::cerr << kSimUsage;
        return kScenarioMalformed;
    }
    // Binary mode passes the bytes on unchanged, leaving the encoding check to runScenario.
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        std::cerr << "scenario: cannot read " << *path << '\n';
        return kScenarioMalformed;
    }
    std::stringstream text;
    text << in.rdbuf();
    PictureTaker pictures;
    if (picturesDir) {
        std::error_code error;
        // A folder that already exists is no error. Making the folder and the taker before the
        // script starts means a bad folder is reported before any step runs.
        std::filesystem::create_directories(*picturesDir, error);
        PictureTaker taker = makePictureTaker();
        if (error || !taker) {
            std::cerr << "scenario: cannot take pictures into " << *picturesDir << '\n';
            return kScenarioMalformed;
        }
        // Holds its own copies of the taker and the folder, so it does not depend on this block's
        // variables. The step's plain file name is joined to the folder here.
        pictures = [taker, folder = std::filesystem::path(*picturesDir)](const std::string& name) {
            return taker((folder / name).string());
        };
    }
    return runScenario(text.str(), std::cout, std::cerr, dataDir, pictures);
}

}  // namespace zs
