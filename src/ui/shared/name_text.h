#pragma once

#include <QString>
#include <string_view>

#include "report/report_text.h"

namespace veltrane {

// The characters a name's bytes stand for on screen: the bytes read as UTF-8
// when they are valid UTF-8 (plain ASCII included), else each byte as its code
// page 437 character. An empty text gives an empty string.
QString NameText(std::string_view bytes);

// Each byte as its code page 437 character (bytes below 0x80 as ASCII).
QString Cp437Text(std::string_view bytes);

}  // namespace veltrane
