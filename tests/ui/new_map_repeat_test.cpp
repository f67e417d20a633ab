// New Map fifty times in a row, each map window closed again: the program ends
// up holding what it held after the first, nodes, windows and memory alike.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <cstdio>

#include "address_sanitizer_build.h"
#include "generated_site.h"
#include "message_box_recorder.h"
#include "model/cancel_requested.h"
#include "platform/command_ids.h"
#include "resident_size.h"
#include "started_program.h"

namespace veltrane {
namespace {

using testing::MessageBoxRecorder;
using testing::TempSite;

constexpr int kRepeats = 50;
constexpr std::size_t kPages = 2000;
// Resident size may grow this much from the first map to the fiftieth: caches of
// fonts and pictures fill up, the allocator keeps pieces. Fifty maps kept alive
// would hold far more (the test prints what one map takes).
constexpr std::int64_t kAllowedGrowthKilobytes = 16 * 1024;

TEST(NewMapRepeated, FiftyMapsOpenedAndClosedLeaveNothingBehind) {
  TempSite site;
  testing::WriteGeneratedSite(site, kPages);
  MessageBoxRecorder boxes;
  MapApplication app;
  app.InitInstance();
  auto* frame = dynamic_cast<MainFrame*>(app.MainWindow());
  ASSERT_NE(frame, nullptr);
  testing::CloseAboutWindow(*frame);
  ASSERT_TRUE(testing::WaitUntil([&] { return frame->ChildWindowCount() == 0; }));

  std::int64_t before_any = testing::ResidentKilobytes();
  std::int64_t with_one_open = 0, after_one = 0, after_all = 0;
  int top_levels_after_one = 0;
  std::int32_t nodes_per_map = 0;
  for (int round = 1; round <= kRepeats; ++round) {
    SCOPED_TRACE(::testing::Message() << "New Map " << round);
    testing::AnswerNewMap("index.htm", site.Path());
    frame->NewMap();
    const auto windows = testing::MapWindowsOf(*frame);
    ASSERT_EQ(windows.size(), 1u);
    nodes_per_map = windows[0]->Map->LinkCount;
    EXPECT_EQ(LinkNode::LiveCount(), nodes_per_map);
    if (round == 1) with_one_open = testing::ResidentKilobytes();
    // Closed in turn by its close box and by Window > Close all.
    if (round % 2 == 1) {
      qobject_cast<QMdiSubWindow*>(windows[0]->parentWidget())->close();
    } else {
      EXPECT_TRUE(frame->RouteCommand(CM_CLOSECHILDREN));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(frame->ChildWindowCount(), 0);
    ASSERT_EQ(LinkNode::LiveCount(), 0) << "the closed window released its map";
    EXPECT_EQ(frame->MenuItemState(CM_SAVEMAP), MenuState::Grayed);
    if (round == 1) {
      after_one = testing::ResidentKilobytes();
      top_levels_after_one = QApplication::topLevelWidgets().size();
    }
  }
  after_all = testing::ResidentKilobytes();
  EXPECT_TRUE(boxes.Requests().empty());
  EXPECT_EQ(QApplication::topLevelWidgets().size(), top_levels_after_one)
      << "no dialog or progress window is left behind";

  std::printf(
      "VmRSS: %lld kB before New Map, %lld kB with the first map (%d nodes) open, "
      "%lld kB after 1 New Map, %lld kB after %d\n",
      static_cast<long long>(before_any), static_cast<long long>(with_one_open), nodes_per_map,
      static_cast<long long>(after_one), static_cast<long long>(after_all), kRepeats);
  RecordProperty("VmRssAfter1Kb", static_cast<int>(after_one));
  RecordProperty("VmRssAfter50Kb", static_cast<int>(after_all));
#ifndef VELTRANE_ASAN
  // Under AddressSanitizer freed memory is held in quarantine, and leaks are
  // its own to find.
  ASSERT_GT(after_one, 0) << "resident size could not be read";
  EXPECT_LT(after_all - after_one, kAllowedGrowthKilobytes);
#endif
}

}  // namespace
}  // namespace veltrane
