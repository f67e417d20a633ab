/*
 * Gives each menu command a fixed number; the values are written out, so adding a command does not
 * shift the others.
 */
#pragma once

namespace veltrane {

// The numbered menu commands.
enum CommandId : int {
  CM_NEWMAP = 101,
  CM_SAVEMAP = 103,
  CM_PRINTMAP = 105,
  CM_PRINTERFONT = 108,
  CM_EXIT = 109,
  CM_FIND = 110,
  CM_FINDNEXT = 111,
  CM_FINDPREVIOUS = 112,
  CM_NEXTMISSING = 113,
  CM_PREVIOUSMISSING = 114,
  CM_ABOUT = 999,
  CM_ARRANGEICONS = 24335,
  CM_TILECHILDREN = 24336,
  CM_CASCADECHILDREN = 24337,
  CM_CLOSECHILDREN = 24338,
};

}  // namespace veltrane
