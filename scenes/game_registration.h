#pragma once

namespace zs {

// Everything a program of the game needs before its first frame: the engine
// systems' frame steps, then every scene builder. The app, the tools, the
// benchmarks and the test programs call it once; calling it again changes
// nothing.
void registerGame();

}  // namespace zs
