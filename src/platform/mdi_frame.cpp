#include "platform/mdi_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "platform/application.h"
#include "platform/command_ids.h"
#include "platform/mdi_client.h"
#include "platform/print_jobs.h"
#include "platform/window_title.h"

namespace veltrane {
namespace {

const char kWindowListProperty[] = "veltraneWindowList";

bool IsUnder(Window* window, Window* ancestor) {
  for (Window* w = window; w != nullptr; w = w->ParentWindow())
    if (w == ancestor) return true;
  return false;
}

}  // namespace

MdiFrame::MdiFrame(const QString& title, const MenuTemplate& menu)
    : QMainWindow(nullptr), Window(this, nullptr) {
  setWindowTitle(title);
  // A menu template without popups is a menu resource that was not found.
  if (menu.Popups.empty()) SetStatus(kErrorMissingResource);
  menu_ = std::make_unique<CommandMenu>(menuBar(), menu, [this](int id) { RouteCommand(id); });
  for (int position = 0; QMenu* popup = menu_->Popup(position); ++position)
    connect(popup, &QMenu::aboutToShow, this, [this, position] {
      if (position == child_menu_pos_) RebuildWindowMenu();
    });
  AddMdiKeys();
  if (QCoreApplication::instance() != nullptr)
    QCoreApplication::instance()->installEventFilter(this);
}

void MdiFrame::AddMdiKeys() {
  // The keys of the MDI client: Ctrl+F6 and Ctrl+Shift+F6 step through the
  // children. Ctrl+F4, which closes the active one, is the sub-window's own.
  auto add = [this](const QKeySequence& keys, auto step) {
    auto* shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, step] {
      if (client_ != nullptr) (client_->*step)();
    });
  };
  add(QKeySequence(Qt::CTRL | Qt::Key_F6), &QMdiArea::activateNextSubWindow);
  add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6), &QMdiArea::activatePreviousSubWindow);
}

MdiFrame::~MdiFrame() {
  // Child windows go while the menu is still there (their destructors may change
  // command states); the MDI client goes last, with the main window's widgets.
  while (!ChildWindows().empty()) delete ChildWindows().back();
}

void MdiFrame::SetClientWindow(MdiClient* client) {
  client_ = client;
  setCentralWidget(client_);
}

void MdiFrame::SetupWindow() {
  if (client_ == nullptr) SetClientWindow(new MdiClient);
}

void MdiFrame::EnableMenuItem(int id, MenuState state) { menu_->SetState(id, state); }

MenuState MdiFrame::MenuItemState(int id) const { return menu_->State(id); }

bool MdiFrame::RouteCommand(int id) {
  Window* start = WindowOf(QApplication::focusWidget());
  if (start == nullptr || start == this || !IsUnder(start, this)) {
    start = ActiveMdiChild();
    if (start == nullptr) start = this;
  }
  ++command_depth_;
  bool handled = false;
  for (Window* w = start; w != nullptr && !handled; w = w->ParentWindow())
    handled = w->HandleCommand(id);
  --command_depth_;
  if (command_depth_ == 0 && close_pending_) {
    close_pending_ = false;
    close();
  }
  return handled;
}

std::vector<Window*> MdiFrame::MdiChildren() const {
  std::vector<Window*> children;
  if (client_ == nullptr) return children;
  for (QMdiSubWindow* sub : client_->subWindowList())
    if (Window* window = WindowOf(sub->widget())) children.push_back(window);
  return children;
}

Window* MdiFrame::ActiveMdiChild() const {
  if (client_ == nullptr || client_->activeSubWindow() == nullptr) return nullptr;
  return WindowOf(client_->activeSubWindow()->widget());
}

void MdiFrame::TileChildren() {
  if (client_ == nullptr) return;
  std::vector<QMdiSubWindow*> tiles;
  for (QMdiSubWindow* sub : client_->subWindowList())
    if (!sub->isMinimized() && sub->isVisible()) tiles.push_back(sub);
  if (tiles.empty()) return;
  // Vertical tiling: as many columns as there are windows per root of their
  // count (so up to three windows stand side by side); the last columns take
  // one more window each for what is left over.
  const int count = static_cast<int>(tiles.size());
  const int base_rows = static_cast<int>(std::sqrt(static_cast<double>(count)));
  const int columns = count / base_rows;
  const int extra = count % base_rows;
  const QRect area = client_->viewport()->rect();
  int index = 0;
  for (int column = 0; column < columns; ++column) {
    const int rows = base_rows + (column >= columns - extra ? 1 : 0);
    const int left = area.width() * column / columns;
    const int right = area.width() * (column + 1) / columns;
    for (int row = 0; row < rows && index < count; ++row, ++index) {
      const int top = area.height() * row / rows;
      const int bottom = area.height() * (row + 1) / rows;
      QMdiSubWindow* sub = tiles[index];
      if (sub->isMaximized()) sub->showNormal();
      sub->setGeometry(left, top, right - left, bottom - top);
    }
  }
}

void MdiFrame::CascadeChildren() {
  if (client_ == nullptr) return;
  std::vector<QMdiSubWindow*> stack;
  for (QMdiSubWindow* sub : client_->subWindowList(QMdiArea::StackingOrder))
    if (!sub->isMinimized() && sub->isVisible()) stack.push_back(sub);
  if (stack.empty()) return;
  for (QMdiSubWindow* sub : stack)
    if (sub->isMaximized()) sub->showNormal();
  // Each window one caption lower and further right than the one below it, all
  // of one size, so that the stack fills the client area and the window on top
  // (the active one) keeps its place on top. Windows beyond what fits while the
  // size stays at least half the area start a new stack at the top-left corner.
  const QRect area = client_->viewport()->rect();
  const int step = std::max(1, stack.front()->widget() != nullptr
                                   ? stack.front()->widget()->mapTo(stack.front(), QPoint()).y()
                                   : 20);
  const int per_stack = std::max(1, std::min(area.width(), area.height()) / 2 / step + 1);
  const int count = static_cast<int>(stack.size());
  const int deepest = std::min(count, per_stack) - 1;
  const QSize size(area.width() - deepest * step, area.height() - deepest * step);
  for (int i = 0; i < count; ++i) {
    const int offset = (i % per_stack) * step;
    stack[i]->setGeometry(QRect(area.topLeft() + QPoint(offset, offset), size));
    stack[i]->raise();
  }
}

void MdiFrame::ArrangeIcons() {
  if (client_ == nullptr) return;
  // Minimised children in rows along the bottom edge, from the left.
  const QRect area = client_->viewport()->rect();
  int x = 0, y = -1;
  for (QMdiSubWindow* sub : client_->subWindowList()) {
    if (!sub->isMinimized()) continue;
    const QSize size = sub->size();
    if (y < 0) y = area.height() - size.height();
    if (x > 0 && x + size.width() > area.width()) {
      x = 0;
      y -= size.height();
    }
    sub->move(x, y);
    x += size.width();
  }
}

bool MdiFrame::CloseChildren() {
  const std::vector<Window*> children = MdiChildren();
  for (Window* child : children)
    if (!child->CanClose()) {
      // A window held open by a print job: all close once the job is over.
      PrintJobs::RetryAfterJobs(this, [this] { CloseChildren(); });
      return false;
    }
  for (Window* child : children) delete child;
  return true;
}

bool MdiFrame::HandleCommand(int id) {
  if (Window::HandleCommand(id)) return true;
  switch (id) {
    case CM_TILECHILDREN:
      TileChildren();
      return true;
    case CM_CASCADECHILDREN:
      CascadeChildren();
      return true;
    case CM_ARRANGEICONS:
      ArrangeIcons();
      return true;
    case CM_CLOSECHILDREN:
      CloseChildren();
      return true;
    default:
      return false;
  }
}

void MdiFrame::closeEvent(QCloseEvent* event) {
  // A disabled frame takes no input, the system's close request included.
  if (!isEnabled() && event->spontaneous()) {
    event->ignore();
    return;
  }
  // Inside a modal dialog's loop (the dialog and the command that runs it belong
  // to the frame) a deletion made later would come in that very loop, under the
  // dialog. The program is ended instead: every loop returns, each dialog as
  // cancelled, and the application destroys its main window once its own loop
  // has returned, when nothing of the frame is in use any more.
  Application* application = Application::Current();
  if (application != nullptr && application->MainWidget() == this && application->InNestedLoop()) {
    event->accept();
    hide();
    application->EndProgram(0);
    return;
  }
  if (!CanClose()) {
    event->ignore();
    // Exit during a print job: the frame closes once the job is over.
    PrintJobs::RetryAfterJobs(this, [this] { close(); });
    return;
  }
  // While a command runs (a crawl that lets messages through, say) the frame
  // must outlive it: the close waits until the command has returned.
  if (command_depth_ > 0) {
    event->ignore();
    close_pending_ = true;
    CloseRequestedWhileBusy();
    return;
  }
  event->accept();
  deleteLater();
}

void MdiFrame::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  const bool activated = event->type() == QEvent::ActivationChange && isActiveWindow();
  const bool shown_again = event->type() == QEvent::WindowStateChange && !isMinimized();
  if (!activated && !shown_again) return;
  // A frame disabled by a popup of its own (the About window) that is activated
  // (clicked) puts that popup back on top, where no window manager keeps it there.
  if (activated && !isEnabled()) RaiseOwnedPopups();
  BringBackWaitedFor();
}

std::vector<QWidget*> MdiFrame::WaitedFor() const {
  // A modal dialog, and the popups and dialogs of the frame's own (the About
  // window disables the frame while it is open).
  std::vector<QWidget*> waited_for;
  if (QWidget* modal = QApplication::activeModalWidget()) waited_for.push_back(modal);
  for (Window* child : ChildWindows())
    if (!child->IsMdiChild() && child->Widget()->isWindow()) waited_for.push_back(child->Widget());
  return waited_for;
}

void MdiFrame::BringBackWaitedFor() {
  for (QWidget* window : WaitedFor()) {
    if (window == this || !window->isMinimized()) continue;
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
  }
}

bool MdiFrame::eventFilter(QObject* watched, QEvent* event) {
  // A window the frame waits for that is minimised on its own (from its title
  // bar) while the frame stays on screen comes back at once: the frame takes no
  // input then, and a click on it reaches no handler of the program. A moment
  // is left for the window manager, which may minimise the frame with it; the
  // frame then brings it back when it is shown again.
  if (event->type() != QEvent::WindowStateChange || !watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (widget == this || !widget->isWindow() || !widget->isMinimized()) return false;
  const std::vector<QWidget*> waited_for = WaitedFor();
  if (std::find(waited_for.begin(), waited_for.end(), widget) == waited_for.end()) return false;
  QTimer::singleShot(kMinimisedWaitMs, this, [this] {
    if (!isMinimized() && isVisible()) BringBackWaitedFor();
  });
  return false;
}

void MdiFrame::RebuildWindowMenu() {
  QMenu* popup = menu_->Popup(child_menu_pos_);
  if (popup == nullptr) return;
  for (QAction* action : popup->actions())
    if (action->property(kWindowListProperty).toBool()) {
      popup->removeAction(action);
      action->deleteLater();
    }
  if (client_ == nullptr || client_->subWindowList().isEmpty()) return;
  QAction* separator = popup->addSeparator();
  separator->setProperty(kWindowListProperty, true);
  // A title that two windows have is followed by what tells each apart.
  const QList<QMdiSubWindow*> subs = client_->subWindowList();
  QStringList titles;
  for (QMdiSubWindow* sub : subs) titles << sub->windowTitle();
  int number = 1;
  for (QMdiSubWindow* sub : subs) {
    QString shown = sub->windowTitle();
    const Window* window = WindowOf(sub->widget());
    const QString detail = window != nullptr ? window->TitleDetail() : QString();
    if (titles.count(shown) > 1 && !detail.isEmpty())
      shown += QStringLiteral(" (%1)").arg(EscapedWindowTitle(detail));
    const QString title = MenuTextOfWindowTitle(shown);
    const QString text = number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(title)
                                     : QStringLiteral("%1 %2").arg(number).arg(title);
    QAction* action = popup->addAction(text);
    action->setProperty(kWindowListProperty, true);
    // Only the active window carries a check mark; the others show none.
    const bool active = sub == client_->activeSubWindow();
    action->setCheckable(active);
    action->setChecked(active);
    connect(action, &QAction::triggered, client_, [this, sub] {
      if (client_->subWindowList().contains(sub)) client_->setActiveSubWindow(sub);
    });
    ++number;
  }
}

}  // namespace veltrane
