#include "platform/mdi_client.h"

#include <QAction>
#include <QEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <functional>

#include "platform/window.h"

namespace veltrane {
namespace {

// The sub-window of one MDI child. When it goes first (closed by the user), it
// tells the window object that its sub-window is gone before destroying it.
class ChildSubWindow : public QMdiSubWindow {
 public:
  explicit ChildSubWindow(std::function<void()> on_destroy) : on_destroy_(std::move(on_destroy)) {
    setAttribute(Qt::WA_DeleteOnClose);
    UseCtrlF4ToClose();
    state_watch_ = connect(this, &QMdiSubWindow::windowStateChanged, this,
                           [this] { MatchMenuBarButtonsLater(); });
  }
  ~ChildSubWindow() override {
    // The sub-window's own destruction still changes its state.
    disconnect(state_watch_);
    if (on_destroy_) on_destroy_();
  }
  void Forget() { on_destroy_ = nullptr; }

 private:
  // The close item of the window's system menu answers Ctrl+F4 on every
  // platform; the platform's own close key (Ctrl+W alone on X11) is no MDI key.
  void UseCtrlF4ToClose() {
    if (systemMenu() == nullptr) return;
    const QList<QKeySequence> platform_close = QKeySequence::keyBindings(QKeySequence::Close);
    for (QAction* action : systemMenu()->actions())
      if (!action->shortcuts().isEmpty() && action->shortcuts() == platform_close)
        action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
  }

  void changeEvent(QEvent* event) override {
    QMdiSubWindow::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) MatchMenuBarButtonsLater();
  }

  // A maximised sub-window shows its system menu and its minimise, restore and
  // close buttons in the corners of the frame's menu bar, outside itself; a
  // disabled one (during a crawl, or while it prints) takes no input there either.
  // Qt places them there once its own handling is done, so this follows it.
  void MatchMenuBarButtonsLater() {
    QMetaObject::invokeMethod(
        this, [this] { MatchMenuBarButtons(); }, Qt::QueuedConnection);
  }
  void MatchMenuBarButtons() {
    if (!isMaximized() || mdiArea() == nullptr || mdiArea()->currentSubWindow() != this) return;
    auto* main = qobject_cast<QMainWindow*>(mdiArea()->window());
    auto* bar = main != nullptr ? qobject_cast<QMenuBar*>(main->menuWidget()) : nullptr;
    if (bar == nullptr) return;
    for (const Qt::Corner corner : {Qt::TopLeftCorner, Qt::TopRightCorner})
      if (QWidget* buttons = bar->cornerWidget(corner)) buttons->setEnabled(isEnabled());
  }

  std::function<void()> on_destroy_;
  QMetaObject::Connection state_watch_;
};

}  // namespace

MdiClient::MdiClient(QWidget* parent) : QMdiArea(parent) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

MdiClient::~MdiClient() = default;

QMdiSubWindow* MdiClient::AddChild(Window* child) {
  auto* sub = new ChildSubWindow([child] { child->sub_window_ = nullptr; });
  sub->setWidget(child->Widget());
  sub->setWindowTitle(child->Widget()->windowTitle());
  if (!child->Widget()->windowIcon().isNull()) sub->setWindowIcon(child->Widget()->windowIcon());
  child->sub_window_ = sub;
  addSubWindow(sub);
  return sub;
}

}  // namespace veltrane
