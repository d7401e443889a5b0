#pragma once

namespace zs {

// `zooswap sim [--data-dir DIR] SCRIPT.json`: runs a scene headless at a
// fixed 1/60 s step from a JSON script and prints what its "dump" steps ask
// for as JSON lines on standard output. Returns 0 when the script ran, 2 when
// it is malformed (the message names the step), 1 when a step failed (a
// "until" that never held, a swap of pieces that are not there...). The
// format is described in docs/scenarios.md.
//
// argv[0] is "sim" (the command word), the rest are its arguments.
int runScenarioCommand(int argc, char** argv);

}  // namespace zs
