#include "platform/mdi_client.h"

#include <QAction>
#include <QKeySequence>
#include <QMdiSubWindow>
#include <QMenu>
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
  }
  ~ChildSubWindow() override {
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

  std::function<void()> on_destroy_;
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
