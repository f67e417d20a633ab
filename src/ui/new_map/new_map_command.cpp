#include "ui/new_map/new_map_command.h"

#include <QCoreApplication>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "crawl/page_anchors.h"
#include "model/cancel_requested.h"
#include "model/site_map.h"
#include "net/offsite_check_run.h"
#include "platform/application.h"
#include "platform/message_box.h"
#include "run/crawl_run.h"
#include "run/missing_home_page_text.h"
#include "ui/frame/main_frame.h"
#include "ui/new_map/crawl_close_guard.h"
#include "ui/new_map/new_map_dialog.h"
#include "ui/new_map/new_map_fields.h"
#include "ui/new_map/offsite_check_thread.h"
#include "ui/new_map/parse_progress_window.h"
#include "ui/shared/name_text.h"

namespace veltrane {
namespace {

// The program the offsite check's User-Agent names: "veltrane/<version>".
constexpr const char* kProgramName = "veltrane";

// How often the window's events are handled while the offsite check runs.
constexpr std::chrono::milliseconds kCheckPumpInterval(20);

// Hands the crawl's calls on to a progress window that outlives the crawl, so that
// the offsite check after it is shown in the same window.
class KeptProgress : public CrawlProgress {
 public:
  explicit KeptProgress(CrawlProgress& window) : window_(window) {}
  ~KeptProgress() override {
    if (ActiveProgressWindow == this) ActiveProgressWindow = nullptr;
  }
  KeptProgress(const KeptProgress&) = delete;
  KeptProgress& operator=(const KeptProgress&) = delete;

  void SetStatus(const Str255& path) override { window_.SetStatus(path); }
  void InvalidateStatus() override { window_.InvalidateStatus(); }
  void PumpMessages() override { window_.PumpMessages(); }
  std::size_t PumpMessagesFor(std::size_t bytes) override { return window_.PumpMessagesFor(bytes); }

 private:
  CrawlProgress& window_;
};

// The progress window of the crawl, kept in `kept` past the crawl's end.
CrawlProgressFactory KeepingProgressFactory(MainFrame& frame,
                                            std::unique_ptr<CrawlProgress>& kept) {
  return [make = ParseProgressFactory(frame),
          &kept](const Str255& home_path) -> std::unique_ptr<CrawlProgress> {
    kept = make(home_path);
    if (kept == nullptr) return nullptr;
    return std::make_unique<KeptProgress>(*kept);
  };
}

// The crawl of `map` from the home page that the dialog's `fields` name, its links
// found by the classic scanner, or with the box "Read pages as HTML5" set by the
// HTML5 link source as veltrane-map --html5 finds them, a link to a directory
// opening its index page. With the box "Check offsite links (uses the network)"
// set, the whole address of each offsite link is kept and the progress window is
// left in `kept` for the check. The names the pages' fragments can point at are
// kept in `anchors` when they are read as HTML5. Returns what the crawl ran with.
CrawlRun CrawlSite(SiteMap& map, const NewMapFieldsRecord& fields, MainFrame& frame,
                   std::unique_ptr<CrawlProgress>& kept, std::unique_ptr<PageAnchors>& anchors) {
  CrawlRequest request;
  request.BaseDir = FieldText(fields.BaseDirectory);
  request.Home = std::string(FieldText(fields.HomePageFileName));
  request.Host = FieldText(fields.SiteAddress);
  request.Scheme = FieldText(fields.ServerType);
  request.Html5 = fields.ReadPagesAsHtml5;
  request.CheckOffsite = fields.CheckOffsiteLinks;
  request.MakeProgress =
      request.CheckOffsite ? KeepingProgressFactory(frame, kept) : ParseProgressFactory(frame);
  if (request.Html5) {
    // The names its fragments can point at, for the missing anchors of Problems.
    anchors = std::make_unique<PageAnchors>();
    request.Anchors = anchors.get();
  }
  return RunCrawl(request, map);
}

// Handles the events that wait while the check runs; a program told to end
// cancels the check, as it cancels a crawl.
void PumpDuringCheck(ParseProgressWindow* window) {
  if (window != nullptr) {
    window->PumpNow();
    return;
  }
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  const Application* application = Application::Current();
  if (application != nullptr && application->EndRequested()) CancelRequested = true;
}

// The check of the offsite addresses that the crawl of `map` kept, with the rules
// and defaults of veltrane-map --check-offsite, shown in the crawl's progress
// window `progress` (may be null). It runs on a thread of its own; this thread
// handles the window's events meanwhile (its Cancel, Escape and Alt+F4 cancel the
// check) and, once it has ended, records its results in the map's table of
// addresses. After a cancelled crawl every address is unchecked ("cancelled"), as
// veltrane-map has it.
void CheckOffsiteLinks(SiteMap& map, CrawlProgress* progress) {
  OffsiteCheckPlan plan = PlanOffsiteCheck(map.OffsiteUrls);
  if (plan.Urls.empty() || CancelRequested) {
    // Nothing is asked: no thread, no socket.
    RecordOffsiteCheck(
        map.OffsiteUrls, plan,
        RunOffsiteCheck(
            OffsiteCheckSettings(), kProgramName, plan, [] { return true; }, nullptr));
    return;
  }
  auto* window = dynamic_cast<ParseProgressWindow*>(progress);
  // Map windows refuse to close while a progress window is up.
  CrawlProgress* const previous = ActiveProgressWindow;
  ActiveProgressWindow = progress;
  OffsiteCheckThread check(OffsiteCheckSettings(), std::move(plan), kProgramName);
  for (bool ended = false; !ended;) {
    if (window != nullptr) window->SetPhaseText(OffsiteProgressText(check.Progress()));
    PumpDuringCheck(window);
    if (CancelRequested) check.Cancel();
    ended = check.WaitFor(kCheckPumpInterval);
  }
  RecordOffsiteCheck(map.OffsiteUrls, check.Plan(), check.TakeResults());
  ActiveProgressWindow = previous;
}

// Whether the program is on its way out: a close or quit request came during the
// crawl, or the application was told to end.
bool ProgramEnding(const CrawlCloseGuard& guard) {
  const Application* application = Application::Current();
  return guard.CloseRequested() || (application != nullptr && application->EndRequested());
}

// Whether a New Map command is in its crawl. The menu item is grayed then; a
// command delivered all the same must not start a second crawl inside the first.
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
  const std::optional<NewMapFieldsRecord> asked = NewMapDialog::Ask(&frame);
  if (!asked) return;
  const NewMapFieldsRecord& fields = *asked;

  auto map = std::make_unique<SiteMap>();
  std::unique_ptr<PageAnchors> anchors;
  CrawlRun run;

  // Close and quit requests are held back only while the crawl runs.
  bool ending = false;
  {
    CrawlRunning running;
    CrawlCloseGuard guard(&frame);
    std::unique_ptr<CrawlProgress> kept;
    run = CrawlSite(*map, fields, frame, kept, anchors);
    if (fields.CheckOffsiteLinks && map->LinkCount > 1) CheckOffsiteLinks(*map, kept.get());
    kept.reset();
    ending = ProgramEnding(guard);
    if (guard.CloseRequested()) guard.CloseMainWindowLater();
  }
  if (ending) return;
  if (map->LinkCount <= 1) {
    MessageBox(NameText(MissingHomePageText(map->BaseDir, map->Root->Path.Text()).View()),
               QStringLiteral("Error"), MB_OK, &frame);
    return;
  }
  // A cancelled offsite check cancels the run as a cancelled crawl does.
  run.Options.Cancelled = CancelRequested;
  frame.CreateChild(std::move(map),
                    {std::move(run.Options), std::move(run.IndexFiles), std::move(anchors)});
}

}  // namespace veltrane
