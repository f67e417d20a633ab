/*
 * Checks how RunSave decides between writing at once, asking first and giving up. Each test hands
 * it a size and a writing callback, answers the question through a MessageBoxRecorder, then looks
 * at what the callback saw and what RunSave returned. Most tests pass a small threshold in place
 * of the default, so sizes of a few thousand stand for a large file and nothing is really written.
 * The last two tests act from inside the callback, while the progress window is up.
 */
#include "ui/save/large_save.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressDialog>
#include <QTimer>

#include "message_box_recorder.h"
#include "modal_helper.h"
#include "platform/plain_window.h"
#include "test_maps.h"
#include "ui/map_window/map_view.h"

namespace veltrane {
namespace {

using testing::MessageBoxRecorder;

constexpr std::uint64_t kThreshold = 1000;

// The progress window on screen, or null.
QProgressDialog* ShownProgress() {
  // A hidden progress window that still exists does not count, so null means only that none is
  // visible.
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* progress = qobject_cast<QProgressDialog*>(widget); progress && progress->isVisible())
      return progress;
  return nullptr;
}

// What a save's writing saw.
struct Writing {
  bool Ran = false;
  bool GotProgress = false;
  bool ProgressShown = false;
};

// Keeps a reference to `seen`, which must therefore outlive the RunSave call; `result` is copied
// and becomes what the writing reports.
SaveWriting Recording(Writing& seen, bool result = true) {
  return [&seen, result](WriteProgress* progress) {
    seen.Ran = true;
    seen.GotProgress = progress != nullptr;
    seen.ProgressShown = ShownProgress() != nullptr;
    return result;
  };
}

TEST(RunSave, AsksOnlyAboveTheThresholdAndWritesOnlyAfterOk) {
  struct Case {
    const char* name;
    std::uint64_t size;
    int answer;
    bool asked;
    bool written;
  };
  // The limit is exclusive: 1000 bytes are written unasked, 1001 bring up the question.
  const Case cases[] = {
      {"at-the-threshold-written-at-once", kThreshold, IDOK, false, true},
      {"one-byte-more-asked-and-ok", kThreshold + 1, IDOK, true, true},
      {"one-byte-more-asked-and-cancelled", kThreshold + 1, IDCANCEL, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MessageBoxRecorder boxes(c.answer);
    Writing seen;
    EXPECT_EQ(RunSave("m.txt", c.size, nullptr, Recording(seen), kThreshold), c.written);
    EXPECT_EQ(boxes.Requests().size(), c.asked ? 1u : 0u);
    EXPECT_EQ(seen.Ran, c.written);
    EXPECT_EQ(seen.GotProgress, c.asked && c.written) << "progress only for a large file";
    EXPECT_EQ(seen.ProgressShown, c.asked && c.written);
    EXPECT_EQ(ShownProgress(), nullptr) << "gone once the save is over";
  }
}

TEST(RunSave, TheQuestionGivesTheSizeInMegabytesWithOkAndCancel) {
  struct Case {
    std::uint64_t bytes;
    const char* text;
  };
  // Megabytes are millions of bytes, rounded up: 100'000'001 gives 101 and 123'456'789 gives 124,
  // while 6'400'000'000 divides evenly and stays 6400.
  for (const Case& c : {Case{100'000'001, "The map file will be 101 MB. Save it?"},
                        Case{6'400'000'000, "The map file will be 6400 MB. Save it?"},
                        Case{123'456'789, "The map file will be 124 MB. Save it?"}}) {
    SCOPED_TRACE(c.text);
    MessageBoxRecorder boxes(IDCANCEL);
    Writing seen;
    EXPECT_FALSE(RunSave("m.txt", c.bytes, nullptr, Recording(seen)));
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].Text, c.text);
    EXPECT_EQ(boxes.Requests()[0].Style, MB_OKCANCEL);
    EXPECT_FALSE(seen.Ran);
  }
  MessageBoxRecorder boxes(IDOK);
  Writing seen;
  RunSave("m.txt", kLargeSaveBytes, nullptr, Recording(seen));
  EXPECT_TRUE(boxes.Requests().empty()) << "100 MB itself is written without a question";
}

TEST(RunSave, CancelInTheProgressWindowStopsTheWriting) {
  MessageBoxRecorder boxes(IDOK);
  std::vector<bool> answers;
  EXPECT_FALSE(RunSave(
      "m.txt", 4 * kThreshold, nullptr,
      [&](WriteProgress* progress) {
        // The first call comes before the click and returns true; the second comes after it and
        // returns false, which is how the writing learns that it must stop.
        answers.push_back(progress->Written(kThreshold));
        testing::ClickButton(ShownProgress(), QStringLiteral("Cancel"));
        answers.push_back(progress->Written(2 * kThreshold));
        return false;
      },
      kThreshold));
  EXPECT_EQ(answers, (std::vector<bool>{true, false}));
}

TEST(RunSave, ARepaintOfTheViewWhileTheFileIsWrittenLeavesTheWalkPositionAlone) {
  SiteMap map;
  BuildMap(map, SmallTree());
  PlainWindow parent(nullptr, "parent");
  parent.resize(400, 300);
  auto* view = new MapView(&parent, QString(), map);
  parent.Create();
  parent.show();
  MessageBoxRecorder boxes(IDOK);
  // The first child of the root's second child, hence the depth of 2 set below.
  LinkNode* const deep = map.Root->FirstChild->Next->FirstChild;
  map.Cursor = deep;
  map.Depth = 2;
  RunSave(
      "m.txt", 4 * kThreshold, nullptr,
      [&](WriteProgress* progress) {
        // The view paints while the file is written; it only reads the map.
        bool repainted = false;
        // A zero timer fires only when events are processed, so the repaint happens inside the
        // Written call below, in the middle of the save.
        QTimer::singleShot(0, [&] {
          view->viewport()->repaint();
          repainted = true;
        });
        progress->Written(kThreshold);
        EXPECT_TRUE(repainted);
        EXPECT_EQ(map.Cursor, deep);
        EXPECT_EQ(map.Depth, 2);
        return true;
      },
      kThreshold);
}

}  // namespace
}  // namespace veltrane
