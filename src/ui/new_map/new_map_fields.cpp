/*
 * Holds the fields shared by successive New Map dialogs and converts between text and their
 * fixed-size buffers.
 */
#include "ui/new_map/new_map_fields.h"

#include <cstring>
#include <string>

#include "ui/new_map/text_field.h"

namespace veltrane {

NewMapFieldsRecord NewMapFields{};

void SetField(char (&field)[NewMapFieldsRecord::kFieldSize], std::string_view text) {
  // The cut text is a copy made before the field is cleared, so `text` may even view the field
  // itself.
  const std::string cut = CutToField(text, NewMapFieldsRecord::kFieldSize - 1);
  std::memset(field, 0, sizeof field);
  std::memcpy(field, cut.data(), cut.size());
}

std::string_view FieldText(const char (&field)[NewMapFieldsRecord::kFieldSize]) {
  std::size_t length = 0;
  while (length < NewMapFieldsRecord::kFieldSize - 1 && field[length] != '\0') ++length;
  return std::string_view(field, length);
}

}  // namespace veltrane
