#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "modal_helper.h"
#include "model/site_map.h"
#include "ui/frame/about_window.h"
#include "ui/frame/main_frame.h"
#include "ui/frame/map_application.h"
#include "ui/map_window/map_window.h"
#include "ui/new_map/new_map_dialog.h"
#include "ui/new_map/new_map_fields.h"

namespace veltrane::testing {

// What the next New Map dialog is answered with: the fields typed in (a field
// without a value is left as the dialog shows it), its box "Read pages as HTML5"
// and the offsite box set or left, and Draw Map or Cancel pressed.
struct NewMapAnswer {
  std::string HomePage;
  std::string BaseDir;
  bool DrawMap = true;
  std::optional<std::string> SiteAddress = "www.club.org";
  std::optional<std::string> ServerType = "http";
  std::optional<bool> Html5;
  std::optional<bool> CheckOffsite;  // the box "Check offsite links (uses the network)"
};

inline void AnswerNewMap(const NewMapAnswer& answer) {
  AnswerNextModal([answer](QWidget* modal) {
    auto* dialog = dynamic_cast<NewMapDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    const auto type = [dialog](int id, const std::string& text) {
      dialog->Edit(id)->setText(QString::fromStdString(text));
    };
    type(NewMapDialog::kHomePageId, answer.HomePage);
    type(NewMapDialog::kBaseDirectoryId, answer.BaseDir);
    if (answer.SiteAddress) type(NewMapDialog::kSiteAddressId, *answer.SiteAddress);
    if (answer.ServerType) type(NewMapDialog::kServerTypeId, *answer.ServerType);
    if (answer.Html5) dialog->ReadAsHtml5Box()->setChecked(*answer.Html5);
    if (answer.CheckOffsite) {
      ASSERT_NE(dialog->CheckOffsiteBox(), nullptr);
      dialog->CheckOffsiteBox()->setChecked(*answer.CheckOffsite);
    }
    ClickButton(dialog, answer.DrawMap ? "Draw Map" : "Cancel");
  });
}

// Answers the next New Map dialog with the home page and base directory given
// (site address www.club.org, server type http), its box "Read pages as HTML5"
// set as `html5`, and presses Draw Map.
inline void AnswerNewMap(const std::string& home_page, const std::string& base_dir,
                         bool html5 = false) {
  AnswerNewMap(NewMapAnswer{home_page, base_dir, true, "www.club.org", "http", html5});
}

// Closes the About window the frame opened at start-up.
inline void CloseAboutWindow(MainFrame& frame) {
  for (Window* child : frame.ChildWindows())
    if (auto* about = dynamic_cast<AboutWindow*>(child))
      qobject_cast<QPushButton*>(about->Control(AboutWindow::kOkButtonId))->click();
}

// Starts `app` and closes the About window it opens: `frame` (a MainFrame* or a
// QPointer to one) is then its frame, with no child window left.
template <typename FramePointer>
void StartWithAboutClosed(MapApplication& app, FramePointer& frame) {
  app.InitInstance();
  frame = dynamic_cast<MainFrame*>(app.MainWindow());
  ASSERT_NE(frame, nullptr);
  CloseAboutWindow(*frame);
  ASSERT_TRUE(WaitUntil([&frame] { return frame->ChildWindowCount() == 0; }));
}

// The map windows open in `frame`, in the MDI client's order.
inline std::vector<MapWindow*> MapWindowsOf(const MainFrame& frame) {
  std::vector<MapWindow*> windows;
  for (Window* child : frame.MdiChildren())
    if (auto* map = dynamic_cast<MapWindow*>(child)) windows.push_back(map);
  return windows;
}

// What a walk over the whole tree counts; a crawl, however it ended, leaves
// counters that agree with it.
struct TreeCounts {
  std::int32_t Nodes = 0, Missing = 0, Circular = 0, Offsite = 0;
};

inline TreeCounts CountTree(const SiteMap& map) {
  TreeCounts counts;
  std::vector<const LinkNode*> pending;
  if (map.Root != nullptr) pending.push_back(map.Root);
  while (!pending.empty()) {
    const LinkNode* node = pending.back();
    pending.pop_back();
    ++counts.Nodes;
    counts.Missing += node->Exists ? 0 : 1;
    counts.Circular += node->Circular ? 1 : 0;
    counts.Offsite += node->Offsite ? 1 : 0;
    for (const LinkNode* child = node->FirstChild; child != nullptr; child = child->Next)
      pending.push_back(child);
  }
  return counts;
}

}  // namespace veltrane::testing
