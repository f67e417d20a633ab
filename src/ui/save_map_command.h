#pragma once

class QWidget;

namespace veltrane {

class SiteMap;

// The Save Map command: makes the home directory current (and leaves it so, also
// on Cancel), asks for a file name there in the save dialog owned by `owner`,
// and writes `map` to the file chosen, new or existing (replaced without a
// question), reporting the outcome in a message box. Cancel writes nothing and
// shows nothing. Returns whether the map was saved.
bool SaveMapCommand(const SiteMap& map, QWidget* owner);

// The save dialog's one file type: its text, and the names it lists.
extern const char kMapFileType[];
extern const char kMapFilePattern[];

}  // namespace veltrane
