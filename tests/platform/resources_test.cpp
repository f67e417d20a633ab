/*
 * Checks the bitmaps, icons, menu and dialog that the resources functions give by name. Names must
 * be found in any letter case, and an unknown name, or one of another kind, must give an empty
 * result. Some tests go through the loaders; others open the image by its path and look at single
 * pixels. The menu test holds a full copy of the expected commands, so a change to the menu has to
 * be made there too.
 */
#include "platform/resources.h"

#include <gtest/gtest.h>

#include <QSet>
#include <algorithm>

#include "platform/command_ids.h"

namespace veltrane {
namespace {

// A name as a caller might write it, with the size in pixels the bitmap must have.
struct BitmapCase {
  const char* asked;
  int width;
  int height;
};

TEST(Resources, BitmapsAreFoundWhateverTheLetterCaseAndHaveTheirSizes) {
  const BitmapCase cases[] = {
      {"MAP", 640, 480},          {"map", 640, 480},       {"ABOUTBX", 300, 390},
      {"AboutBx", 300, 390},      {"MessageBar", 640, 20}, {"BACKGROUND_1", 450, 200},
      {"Background_1", 450, 200}, {"Parse_1", 400, 64},    {"PARSE_13", 400, 64},
      {"parse_7", 400, 64},
  };
  for (const BitmapCase& c : cases) {
    const Bitmap bitmap = resources::LoadBitmap(QString::fromLatin1(c.asked));
    // An ASSERT, since the size checks mean nothing for a bitmap that was not found.
    ASSERT_FALSE(bitmap.IsNull()) << c.asked;
    EXPECT_EQ(bitmap.Width(), c.width) << c.asked;
    EXPECT_EQ(bitmap.Height(), c.height) << c.asked;
    // The bitmap keeps the name as it was asked for, in the caller's letter case, not in that of
    // the resource.
    EXPECT_EQ(bitmap.Name, QString::fromLatin1(c.asked));
  }
}

// Opens each of the 17 images directly and gathers the distinct pixel values in a set, so the
// limit holds for the colours in use, whatever the format of the file.
TEST(Resources, BitmapsUseAtMostSixteenColours) {
  QStringList names = {"MAP", "ABOUTBX", "MESSAGEBAR", "BACKGROUND_1"};
  for (int n = 1; n <= 13; ++n) names << QStringLiteral("PARSE_%1").arg(n);
  for (const QString& name : names) {
    const QImage image(resources::PathOf(resources::Kind::Bitmap, name));
    ASSERT_FALSE(image.isNull()) << name.toStdString();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
    EXPECT_LE(colours.size(), 16) << name.toStdString();
  }
}

// The raised panels: a black outline on the outermost rows and columns; inside it a
// white highlight along the top and left and a dark grey shadow along the bottom
// and right, `steps` pixels deep, each step one further in.
TEST(Resources, RaisedPanelsHaveTheirEdgesOnTheRowsAndColumnsNextToTheOutline) {
  // `steps` is the depth of the raised edge: BACKGROUND_1 has two rows of highlight and shadow,
  // the others one.
  const struct {
    const char* name;
    int steps;
  } cases[] = {{"MESSAGEBAR", 1}, {"BACKGROUND_1", 2}, {"ABOUTBX", 1}};
  const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255), shadow = qRgb(128, 128, 128);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // In RGB32 each pixel reads with full alpha, as qRgb makes it, so the colours can be compared
    // as plain numbers.
    const QImage image = QImage(resources::PathOf(resources::Kind::Bitmap, c.name))
                             .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(image.isNull());
    const int right = image.width() - 1, bottom = image.height() - 1;
    // Along each side, away from the corners where the lines meet.
    const int across = image.width() / 2, down = image.height() / 2;
    for (int at : {0, right}) EXPECT_EQ(image.pixel(at, down), black) << "column " << at;
    for (int at : {0, bottom}) EXPECT_EQ(image.pixel(across, at), black) << "row " << at;
    // Steps count from 1 because row and column 0 are the outline.
    for (int step = 1; step <= c.steps; ++step) {
      EXPECT_EQ(image.pixel(across, step), white) << "row " << step;
      EXPECT_EQ(image.pixel(step, down), white) << "column " << step;
      EXPECT_EQ(image.pixel(across, bottom - step), shadow) << "row " << bottom - step;
      EXPECT_EQ(image.pixel(right - step, down), shadow) << "column " << right - step;
    }
    // The highlight runs to the shadow, which runs to the outline.
    EXPECT_EQ(image.pixel(right - c.steps - 1, 1), white);
    // In the corners the shadow wins over the highlight. For ABOUTBX, 300 wide with one step,
    // right is 299: row 1 is white up to column 297, shadow at 298 and black at 299.
    EXPECT_EQ(image.pixel(1, bottom - c.steps - 1), white);
    EXPECT_EQ(image.pixel(right - 1, 1), shadow);
    EXPECT_EQ(image.pixel(1, bottom - 1), shadow);
  }
}

// The size is looked for among those the icon offers, so an icon may hold further sizes without
// failing here.
TEST(Resources, IconsAreFoundWhateverTheLetterCase) {
  for (const char* name : {"MAIN_ICO", "Main_ICO", "main_ico"}) {
    const QIcon icon = resources::LoadIcon(QString::fromLatin1(name));
    ASSERT_FALSE(icon.isNull()) << name;
    EXPECT_TRUE(icon.availableSizes().contains(QSize(64, 64))) << name;
  }
  for (const char* name : {"ACHLD", "AChld"}) {
    const QIcon icon = resources::LoadIcon(QString::fromLatin1(name));
    ASSERT_FALSE(icon.isNull()) << name;
    EXPECT_TRUE(icon.availableSizes().contains(QSize(32, 32))) << name;
  }
}

// PARSE_14 is one past the last of the numbered bitmaps, and MAP_ shows that a name which merely
// begins like a known one does not match. MAP and MENU_1 exist, but as other kinds, so each loader
// must look only among its own.
TEST(Resources, UnknownNamesGiveNothing) {
  EXPECT_TRUE(resources::LoadBitmap(QStringLiteral("PARSE_14")).IsNull());
  EXPECT_TRUE(resources::LoadBitmap(QStringLiteral("MAP_")).IsNull());
  EXPECT_TRUE(resources::LoadBitmap(QString()).IsNull());
  EXPECT_TRUE(resources::LoadIcon(QStringLiteral("MAP")).isNull());  // a bitmap, not an icon
  EXPECT_FALSE(resources::LoadMenu(QStringLiteral("MENU_2")).has_value());
  EXPECT_FALSE(resources::LoadDialog(QStringLiteral("MENU_1")).has_value());
}

TEST(Resources, MenuOneHoldsTheCommandTableInOrder) {
  const auto menu = resources::LoadMenu(QStringLiteral("Menu_1"));
  ASSERT_TRUE(menu.has_value());
  // Must stop the test on failure, since the popups are indexed without a further check from here
  // on.
  ASSERT_EQ(menu->Popups.size(), 4u);
  EXPECT_EQ(menu->Popups[0].Text, "&File");
  EXPECT_EQ(menu->Popups[1].Text, "&Search");
  EXPECT_EQ(menu->Popups[2].Text, "&Window");
  EXPECT_EQ(menu->Popups[3].Text, "&Help");

  // One expected item; `popup` is its place in the menu bar, and an id of 0 stands for a
  // separator.
  struct Row {
    int popup;
    int id;
    const char* text;
    MenuState state;
    // Rows that leave it out expect an item without a shortcut.
    const char* shortcut = "";
  };
  const Row rows[] = {
      {0, CM_NEWMAP, "&New Map ...", MenuState::Enabled},
      {0, CM_SAVEMAP, "&Save Map", MenuState::Grayed},
      {0, 0, "", MenuState::Enabled},
      {0, CM_PRINTMAP, "&Print Map...", MenuState::Grayed},
      {0, CM_PRINTERFONT, "Select Printer Font...", MenuState::Enabled},
      {0, 0, "", MenuState::Enabled},
      {0, CM_EXIT, "E&xit", MenuState::Enabled},
      {1, CM_FIND, "&Find...", MenuState::Grayed, "Ctrl+F"},
      {1, CM_FINDNEXT, "Find &Next", MenuState::Grayed, "F3"},
      {1, CM_FINDPREVIOUS, "Find &Previous", MenuState::Grayed, "Shift+F3"},
      {1, 0, "", MenuState::Enabled},
      {1, CM_NEXTMISSING, "Next &Missing Link", MenuState::Grayed, "F8"},
      {1, CM_PREVIOUSMISSING, "Previous M&issing Link", MenuState::Grayed, "Shift+F8"},
      {1, CM_NEXTBROKENOFFSITE, "Next &Broken Offsite Link", MenuState::Grayed, "F9"},
      {1, CM_PREVIOUSBROKENOFFSITE, "Previous Broken Offsi&te Link", MenuState::Grayed, "Shift+F9"},
      {1, 0, "", MenuState::Enabled},
      {1, CM_PROBLEMS, "P&roblems...", MenuState::Grayed},
      {2, CM_TILECHILDREN, "&Tile", MenuState::Grayed},
      {2, CM_CASCADECHILDREN, "&Cascade", MenuState::Grayed},
      {2, CM_ARRANGEICONS, "Arrange &Icons", MenuState::Grayed},
      {2, CM_CLOSECHILDREN, "C&lose all", MenuState::Grayed},
      {3, CM_ABOUT, "&About...", MenuState::Enabled},
  };
  // One cursor for each popup, so that the flat list of rows checks each popup's items in their
  // order: the first row with popup 1 is compared with item 0 of Search, the next with item 1.
  size_t index[4] = {0, 0, 0, 0};
  for (const Row& row : rows) {
    const auto& items = menu->Popups[row.popup].Items;
    // Catches a popup with fewer items than rows before the cursor is used as an index.
    ASSERT_LT(index[row.popup], items.size()) << row.text;
    const MenuItemTemplate& item = items[index[row.popup]++];
    EXPECT_EQ(item.Id, row.id) << row.text;
    EXPECT_EQ(item.Text, QString::fromLatin1(row.text));
    EXPECT_EQ(item.InitialState, row.state) << row.text;
    EXPECT_EQ(item.IsSeparator(), row.id == 0) << row.text;
    EXPECT_EQ(item.Shortcut, QString::fromLatin1(row.shortcut)) << row.text;
  }
  // Each cursor must have reached the end of its popup, or the menu holds items the rows do not
  // name. The counts come to 7, 10, 4 and 1.
  for (int popup = 0; popup < 4; ++popup) EXPECT_EQ(index[popup], menu->Popups[popup].Items.size());
}

// Compares the sorted ids of the dialog's controls with 101 to 108. Sorting leaves their order in
// the dialog free, while a lacking, extra or doubled id fails.
TEST(Resources, NewMapDialogHasItsSixControlsAndTheTwoBoxes) {
  const auto dialog = resources::LoadDialog(QStringLiteral("NewMapDlg"));
  ASSERT_TRUE(dialog.has_value());
  std::vector<int> ids;
  for (const auto& control : dialog->Controls)
    if (control.Id != -1) ids.push_back(control.Id);
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int>{101, 102, 103, 104, 105, 106, 107, 108}));
}

}  // namespace
}  // namespace veltrane
