#pragma once

#include <QString>

namespace veltrane {

// Qt takes "[*]" in a window title for the place of its modified mark and drops
// it from the title bar; the titles of this program are names of files, shown
// as they are. These turn a plain title into the text Qt is given and back.

// `plain` with each "[*]" doubled, which Qt shows as one "[*]".
QString EscapedWindowTitle(const QString& plain);

// The title as its title bar shows it: each doubled "[*]" back to one.
QString PlainWindowTitle(const QString& escaped);

// The text of a menu item that shows `escaped`, a window title, as its title bar
// does: with each "&" doubled, so that none is taken for a mnemonic.
QString MenuTextOfWindowTitle(const QString& escaped);

}  // namespace veltrane
