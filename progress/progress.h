#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "progress/level_record.h"

namespace zs {

// The level map's keeper of saved progress: writes the default progress on
// the first run and holds the progress list that the map, the play scene
// and the win panel share.
class Progress : public BehaviourT<Progress> {
public:
    static inline Ref<Progress> instance;
    // Records of all levels, index = level - 1. One list for the whole
    // process: the map reloads it, the play scene changes its records in
    // place through GameSession::chosenLevel.
    static inline LevelRecords records;
    // level buttons accept taps only while this is true.
    static inline bool tapsEnabled = false;
    // 1 once the default progress has been written.
    static constexpr const char* kFirstRunKey = "one";
    static constexpr int kMapButtons = 100;

    // The level buttons, entry i for level i + 1 (filled by the map drawing).
    std::vector<Ref<GameObject>> buttons;

    void Awake() override;
    void Start() override;

    // Time scale back to 1, empty button slots, the default progress on the
    // first run.
    void prepare();

    static const std::string& defaultProgress() { return SavedProgress::defaultProgress(); }
    // Stores the default progress unless it was stored before ("one" is 1).
    static void writeDefaultOnFirstRun();
    // Replaces records by the records read from "DATA".
    static void load();
    // Loads records when it does not hold every level yet (the play scene
    // can be reached without the map, e.g. by the level tools).
    static void ensureLoaded();
    // The shared record of `level` (1 to 101), loading the list if needed;
    // null for any other number. Navigation hands this to the play scene.
    static std::shared_ptr<LevelRecord> recordOf(int level);
    // Saves every record of records; a list without every level (never
    // loaded) saves nothing.
    static void save();
};

}  // namespace zs
