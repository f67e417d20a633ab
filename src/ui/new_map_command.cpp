#include "ui/new_map_command.h"

#include <memory>

#include "crawl/home_page_path.h"
#include "crawl/missing_home_page_text.h"
#include "crawl/site_crawl.h"
#include "html5/html5_link_source.h"
#include "html5/parse_ahead_workers.h"
#include "model/base_dir.h"
#include "model/cancel_requested.h"
#include "model/site_map.h"
#include "platform/application.h"
#include "platform/message_box.h"
#include "ui/crawl_close_guard.h"
#include "ui/main_frame.h"
#include "ui/name_text.h"
#include "ui/new_map_dialog.h"
#include "ui/new_map_fields.h"
#include "ui/new_map_run_options.h"
#include "ui/parse_progress_window.h"

namespace veltrane {
namespace {

// Runs the New Map dialog modally; true after Draw Map.
bool AskForSite(MainFrame& frame) {
  Application* application = Application::Current();
  if (application == nullptr) return false;
  return application->ExecDialog(new NewMapDialog(&frame)) == NewMapDialog::kDrawMapResult;
}

// The home page's address as typed into the dialog, a "/" in its file name taken
// for "\".
LinkAddress HomePageAddress() {
  LinkAddress home;
  home.Host = FieldText(NewMapFields.SiteAddress);
  home.Scheme = FieldText(NewMapFields.ServerType);
  home.Path = HomePagePath(FieldText(NewMapFields.HomePageFileName));
  return home;
}

// The crawl of `map` from `home`, its links found by the classic scanner, or with
// the box "Read pages as HTML5" set by the HTML5 link source as veltrane-map
// --html5 finds them, its threads parsing ahead and a link to a directory opening
// its index page.
void CrawlSite(SiteMap& map, const LinkAddress& home, MainFrame& frame) {
  frame.CurrentAnchors.reset();
  if (!NewMapFields.ReadPagesAsHtml5) {
    SiteCrawl(map, home, ParseProgressFactory(frame));
    return;
  }
  Html5LinkSource links(DefaultParseAheadWorkers());
  // The names its fragments can point at, for the missing anchors of Problems.
  frame.CurrentAnchors = std::make_unique<PageAnchors>();
  links.KeepAnchorsIn(frame.CurrentAnchors.get());
  SiteCrawlOptions options;
  options.IndexFiles = NewMapIndexFiles();
  SiteCrawl(map, home, ParseProgressFactory(frame), &links, options);
}

// Whether the program is on its way out: a close or quit request came during the
// crawl, or the application was told to end.
bool ProgramEnding(const CrawlCloseGuard& guard) {
  const Application* application = Application::Current();
  return guard.CloseRequested() || (application != nullptr && application->EndRequested());
}

// Whether a New Map command is in its crawl. The menu item is grayed then; a
// command delivered all the same must not start a second crawl inside the first,
// which would take over the frame's CurrentMap.
bool crawl_running = false;

class CrawlRunning {
 public:
  CrawlRunning() { crawl_running = true; }
  ~CrawlRunning() { crawl_running = false; }
  CrawlRunning(const CrawlRunning&) = delete;
  CrawlRunning& operator=(const CrawlRunning&) = delete;
};

}  // namespace

void RunNewMapCommand(MainFrame& frame) {
  if (crawl_running) return;
  if (!AskForSite(frame)) return;

  auto map = std::make_unique<SiteMap>();
  frame.CurrentMap = map.get();
  map->SetBaseDir(FormBaseDir(FieldText(NewMapFields.BaseDirectory)));
  const LinkAddress home = HomePageAddress();

  // Close and quit requests are held back only while the crawl runs.
  bool ending = false;
  {
    CrawlRunning running;
    CrawlCloseGuard guard(&frame);
    CrawlSite(*map, home, frame);
    ending = ProgramEnding(guard);
    if (guard.CloseRequested()) guard.CloseMainWindowLater();
  }
  if (ending) {
    frame.CurrentMap = nullptr;
    frame.CurrentAnchors.reset();
    return;
  }
  if (map->LinkCount <= 1) {
    MessageBox(NameText(MissingHomePageText(map->BaseDir, home.Path).View()),
               QStringLiteral("Error"), MB_OK, &frame);
    frame.CurrentMap = nullptr;
    frame.CurrentAnchors.reset();
    return;
  }
  // The child creation hands the map to the new window, which then owns it
  // (released with it, also when the window cannot be made). A map it did not
  // take is released here.
  SiteMap* handed = map.release();
  if (!frame.CreateChild() && frame.CurrentMap == handed) {
    frame.CurrentMap = nullptr;
    frame.CurrentAnchors.reset();
    delete handed;
  }
}

}  // namespace veltrane
