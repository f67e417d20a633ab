#pragma once

#include "report/report_context.h"

class QWidget;

namespace veltrane {

class SiteMap;

// The Save Map command: makes the home directory current (and leaves it so, also
// on Cancel), asks for a file name there in the save dialog owned by `owner`,
// and writes `map` to the file chosen, new or existing (the dialog asks before
// it replaces one), in the type chosen (kMapSaveTypes; the map text file unless
// another is chosen), reporting the outcome in a message box. Cancel writes
// nothing and shows nothing. A file of more than 100 MB is saved as RunSave saves
// large files: after a question, with progress and Cancel. The dialog lists every
// *.txt file, in any letter case, for either text type. A JSON map records `run`
// as the options of its run. Returns whether the map was saved.
bool SaveMapCommand(const SiteMap& map, QWidget* owner, const ReportRunOptions& run = {});

// The save dialog's first file type, the map text file.
extern const char* const kMapFileType;

}  // namespace veltrane
