#pragma once

#include "session/stored_names.h"

#include <memory>
#include <string>
#include <vector>

namespace zs {

// The saved record of one level. Only locked, Stars, bestScore and
// background are stored; level and name follow from the record's place in
// the progress string.
struct LevelRecord {
    // A level is rated with one to three stars; 0 until it is won.
    static constexpr int kMostStars = 3;

    int level = 0;
    std::string name;
    bool locked = false;
    int stars = 0;
    int bestScore = 0;
    int background = 0;

    // The four stored fields, each followed by a comma: "False,2,1500,0,".
    std::string toSaveString() const;
};

using LevelRecords = std::vector<std::shared_ptr<LevelRecord>>;

// Reads and writes the progress string under "DATA": four fields a level,
// in level order, every field followed by a comma. Made anew for each load
// or save.
class SavedProgress {
public:
    // Records a load returns: the 100 levels of the map and one more.
    static constexpr int kLoadedLevels = 101;
    // Records of the built-in default progress.
    static constexpr int kDefaultLevels = 297;

    // Stores the records of `list`, in list order, under "DATA".
    void save(const LevelRecords& list);

    // The 101 records read from "DATA". A string with missing or unreadable
    // records is kept under "DATA.corrupt" (or "DATA.corrupt.2", ... when
    // that already holds another text), one line is logged, the records it
    // lacks come from the default progress, and the mended list is saved.
    // Out-of-range stars and scores are clamped, with one line for all of
    // them, and the clamped list is saved.
    LevelRecords load();

    // What a progress string reads as: the 101 records, and a description
    // of the first fault (empty when the string is sound). Records that
    // cannot be read are the default's; such a record is unlocked when the
    // level before it has been won. Stars outside 0 to 3 and a negative best
    // score are brought into range: `clamped` counts the values changed and
    // `clampNote` describes the first.
    struct Reading {
        LevelRecords list;
        std::string fault;
        int clamped = 0;
        std::string clampNote;
    };
    static Reading read(const std::string& text);

    // The built-in progress of the first run: level 1 open, levels 2 to 297
    // locked, no stars or scores, the background index of each level band.
    static const std::string& defaultProgress();
    static int defaultBackground(int level);

private:
    std::string text_;

    // Stores `text` under a free "DATA.corrupt" key; returns the key.
    static std::string keepAside(const std::string& text);
};

}  // namespace zs
