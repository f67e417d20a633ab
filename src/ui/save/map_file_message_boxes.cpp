/*
 * Turns the outcome of writing a map file into a text and caption, then shows them in a message
 * box; the wording is built separately, so it can be obtained without opening a box.
 */
#include "ui/save/map_file_message_boxes.h"

#include "platform/message_box.h"
#include "ui/shared/name_text.h"

namespace veltrane {

MapFileMessage MapFileOutcomeMessage(const MapFileOutcome& outcome) {
  MapFileMessage message;
  message.Text =
      Str255(outcome.Saved() ? "The file was successfully saved as " : "Could not write the file ");
  message.Text.Append(outcome.FileName);
  message.Caption = outcome.Saved() ? "Update" : "Error";
  return message;
}

void ShowMapFileOutcome(const MapFileOutcome& outcome) {
  const MapFileMessage message = MapFileOutcomeMessage(outcome);
  MessageBox(NameText(message.Text.View()), NameText(message.Caption), MB_OK, nullptr);
}

}  // namespace veltrane
