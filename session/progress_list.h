#pragma once

#include <memory>

#include "session/level_record.h"
#include "session/stored_names.h"

namespace zs {

// The session's progress list (session().records) and its saved form: the
// default progress written on the first run, loading, the shared record of a
// level and saving. The level map, the play scene and the win panel all go
// through these.
class ProgressList {
public:
    // Stores the default progress unless it was stored before ("one" is 1).
    static void writeDefaultOnFirstRun();
    // Replaces the records by the records read from "DATA".
    static void load();
    // Loads the records when the list does not hold every level yet (the
    // play scene can be reached without the map, e.g. by the level tools).
    static void ensureLoaded();
    // The shared record of `level` (1 to 101), loading the list if needed;
    // null for any other number. Navigation hands this to the play scene.
    static std::shared_ptr<LevelRecord> recordOf(int level);
    // Saves every record of the list; a list without every level (never
    // loaded) saves nothing.
    static void save();

    ProgressList() = delete;
};

}  // namespace zs
