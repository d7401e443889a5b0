#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "progress/player.h"

namespace zs {

// The level map's keeper of saved progress: writes the default progress on
// the first run and holds the progress list that the map, the play scene
// and the win panel share.
class DataLoader : public BehaviourT<DataLoader> {
public:
    static inline Ref<DataLoader> Data;
    // Records of all levels, index = level - 1. One list for the whole
    // process: the map reloads it, the play scene changes its records in
    // place through PLayerInfo::MapPlayer.
    static inline PlayerList MyData;
    // Level buttons accept taps only while this is true.
    static inline bool enableclick = false;
    // 1 once the default progress has been written.
    static constexpr const char* KEY_FRISTTIME = "one";
    static constexpr int kMapButtons = 100;

    // The level buttons, entry i for level i + 1 (filled by the map drawing).
    std::vector<Ref<GameObject>> listmap;

    void Awake() override;
    void Start() override;

    // Time scale back to 1, empty button slots, the default progress on the
    // first run.
    void FirstRunSetup();

    static const std::string& datadefaut() { return PlayerUtils::defaultProgress(); }
    // Stores the default progress unless it was stored before ("one" is 1).
    static void writeDefaultOnFirstRun();
    // Replaces MyData by the records read from "DATA".
    static void LoadProgress();
    // Loads MyData when it does not hold every level yet (the play scene
    // can be reached without the map, e.g. by the level tools).
    static void ensureLoaded();
    // The shared record of `level` (1 to 101), loading the list if needed;
    // null for any other number. Navigation hands this to the play scene.
    static std::shared_ptr<Player> recordOf(int level);
    // Saves every record of MyData; a list without every level (never
    // loaded) saves nothing.
    static void SaveProgress();
};

}  // namespace zs
