#pragma once

#include <string_view>

#include "mapfile/tree_pieces.h"

namespace veltrane {

// How the lines of a map's text are drawn: the three tree pieces and the line end.
// The texts of the nodes are written as their bytes in every style.
struct MapTextStyle {
  std::string_view Bar;
  std::string_view Tee;
  std::string_view Corner;
  std::string_view LineEnd;
};

// The map text file: code page 437 pieces, CR LF line ends.
inline constexpr MapTextStyle kMapFileStyle{kBarPiece, kTeePiece, kCornerPiece, "\r\n"};

// A terminal: the pieces as Unicode box characters in UTF-8, LF line ends.
inline constexpr MapTextStyle kTerminalStyle{kBarPieceUtf8, kTeePieceUtf8, kCornerPieceUtf8, "\n"};

}  // namespace veltrane
