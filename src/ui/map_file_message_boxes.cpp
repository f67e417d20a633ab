/*
 * Converts the writer's text and caption with NameText and shows them through MessageBox.
 */
#include "ui/map_file_message_boxes.h"

#include "platform/message_box.h"
#include "ui/name_text.h"

namespace veltrane {

void MapFileMessageBoxes::Show(std::string_view text, std::string_view caption) {
  MessageBox(NameText(text), NameText(caption), MB_OK, nullptr);
}

}  // namespace veltrane
