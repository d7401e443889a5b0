#pragma once

#include <memory>
#include <string>
#include <vector>

namespace zs {

// The saved record of one level. Only Locked, Stars, HightScore and
// Background are stored; Level and Name follow from the record's place in
// the progress string.
struct Player {
    int Level = 0;
    std::string Name;
    bool Locked = false;
    int Stars = 0;
    int HightScore = 0;
    int Background = 0;

    // The four stored fields, each followed by a comma: "False,2,1500,0,".
    std::string ToSaveString() const;
};

using PlayerList = std::vector<std::shared_ptr<Player>>;

// Reads and writes the progress string under "DATA": four fields a level,
// in level order, every field followed by a comma. Made anew for each load
// or save.
class PlayerUtils {
public:
    static constexpr const char* KEY_DATA = "DATA";
    // Where an unreadable progress string is kept before it is replaced.
    static constexpr const char* KEY_DATA_KEPT = "DATA.corrupt";
    // Records a load returns: the 100 levels of the map and one more.
    static constexpr int kLoadedLevels = 101;
    // Records of the built-in default progress.
    static constexpr int kDefaultLevels = 297;

    // Stores the records of `list`, in list order, under "DATA".
    void Save(const PlayerList& list);

    // The 101 records read from "DATA". A string with missing or unreadable
    // records is kept under "DATA.corrupt" (or "DATA.corrupt.2", ... when
    // that already holds another text), one line is logged, the records it
    // lacks come from the default progress, and the mended list is saved.
    PlayerList Load();

    // What a progress string reads as: the 101 records, and a description
    // of the first fault (empty when the string is sound). Records that
    // cannot be read are the default's; such a record is unlocked when the
    // level before it has been won.
    struct Reading {
        PlayerList list;
        std::string fault;
    };
    static Reading read(const std::string& text);

    // The built-in progress of the first run: level 1 open, levels 2 to 297
    // locked, no stars or scores, the background index of each level band.
    static const std::string& defaultProgress();
    static int defaultBackground(int level);

private:
    std::string data;

    // Stores `text` under a free "DATA.corrupt" key; returns the key.
    static std::string keepAside(const std::string& text);
};

}  // namespace zs
