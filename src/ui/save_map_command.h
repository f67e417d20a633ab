#pragma once

#include "report/report_context.h"

class QWidget;

namespace veltrane {

class SiteMap;

// The Save Map command: makes the home directory current (and leaves it so, also
// on Cancel), asks for a file name there in the save dialog owned by `owner`,
// and writes `map` to the file chosen, new or existing (the dialog asks before
// it replaces one), reporting the outcome in a message box. Cancel writes nothing
// and shows nothing. A map file of more than 100 MB is saved as RunSave saves
// large files: after a question, with progress and Cancel. The dialog lists every *.txt file, in
// any letter case. Beside the map text file, the first type and the one chosen,
// the dialog offers the report formats of MapSaveTypes, each written by the
// writer veltrane-map uses for it (a JSON map recording `run`), with the same
// messages and the same question for a large file. Returns whether the map was
// saved.
bool SaveMapCommand(const SiteMap& map, QWidget* owner, const ReportRunOptions& run = {});

// The save dialog's first file type, whose pattern in parentheses names the files
// it lists (letter case aside).
extern const char kMapFileType[];

}  // namespace veltrane
