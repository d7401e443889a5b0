#pragma once

namespace zs {

// Each scene file registers its builders under their scene names.
void registerEmptyScene();
void registerLoadingScene();
void registerHomeScene();
void registerMapScene();
void registerPlayScene();
void registerDemoScenes();

}  // namespace zs
