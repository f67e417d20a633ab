#pragma once

class QWidget;

namespace veltrane {

class SiteMap;

// The Save Map command: makes the home directory current (and leaves it so, also
// on Cancel), asks for a file name there in the save dialog owned by `owner`,
// and writes `map` to the file chosen, new or existing (the dialog asks before
// it replaces one), reporting the outcome in a message box. Cancel writes nothing
// and shows nothing. A map file of more than 100 MB is saved as RunSave saves
// large files: after a question, with progress and Cancel. The dialog lists every *.txt file, in
// any letter case. Returns whether the map was saved.
bool SaveMapCommand(const SiteMap& map, QWidget* owner);

// The save dialog's one file type, whose pattern in parentheses names the files
// it lists (letter case aside).
extern const char kMapFileType[];

}  // namespace veltrane
