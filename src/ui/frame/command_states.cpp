/*
 * Switches the frame's menu commands in groups as map windows open and close and crawls start and
 * end. Each function chooses a state for a table of command ids, and SetAll passes it to the frame
 * one id at a time. No state is kept here; where a choice depends on open windows, the frame is
 * asked at that moment.
 */
#include "ui/frame/command_states.h"

#include "platform/command_ids.h"
#include "platform/mdi_frame.h"

namespace veltrane::command_states {
namespace {

constexpr int kMapCommands[] = {CM_PRINTMAP,     CM_SAVEMAP,         CM_ARRANGEICONS,
                                CM_TILECHILDREN, CM_CASCADECHILDREN, CM_CLOSECHILDREN};
// The Search menu's commands: enabled exactly while a map window is open.
constexpr int kSearchCommands[] = {CM_FIND,
                                   CM_FINDNEXT,
                                   CM_FINDPREVIOUS,
                                   CM_NEXTMISSING,
                                   CM_PREVIOUSMISSING,
                                   CM_NEXTBROKENOFFSITE,
                                   CM_PREVIOUSBROKENOFFSITE,
                                   CM_PROBLEMS};
// Holds no Search command, so the crawl functions set kSearchCommands beside it. A command in
// neither table keeps its state during a crawl.
constexpr int kAllCommands[] = {
    CM_NEWMAP, CM_SAVEMAP,      CM_PRINTMAP,     CM_PRINTERFONT,     CM_ABOUT,
    CM_EXIT,   CM_ARRANGEICONS, CM_TILECHILDREN, CM_CASCADECHILDREN, CM_CLOSECHILDREN};

template <typename Ids>
void SetAll(MdiFrame& frame, const Ids& ids, MenuState state) {
  for (int id : ids) frame.EnableMenuItem(id, state);
}

}  // namespace

void MapWindowOpened(MdiFrame& frame) {
  SetAll(frame, kMapCommands, MenuState::Enabled);
  SetAll(frame, kSearchCommands, MenuState::Enabled);
}

bool MapWindowClosing(MdiFrame& frame) {
  // The closing window still counts: 2 means another child remains and nothing changes, while 1
  // grays both groups.
  if (frame.ChildWindowCount() > 1) return false;
  SetAll(frame, kMapCommands, MenuState::Grayed);
  SetAll(frame, kSearchCommands, MenuState::Grayed);
  return true;
}

void CrawlStarted(MdiFrame& frame) {
  SetAll(frame, kAllCommands, MenuState::DisabledAndGrayed);
  SetAll(frame, kSearchCommands, MenuState::DisabledAndGrayed);
}

void CrawlEnded(MdiFrame& frame) {
  SetAll(frame, kAllCommands, MenuState::Enabled);
  SetAll(frame, kSearchCommands,
         frame.MdiChildren().empty() ? MenuState::Grayed : MenuState::Enabled);
}

}  // namespace veltrane::command_states
