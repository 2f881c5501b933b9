/*
 * Runs a top-level form as two nested widgets: an outer window that takes close, key, drop, move
 * and resize events, and a client area inside it that Paint draws. Size changes, from code or from
 * the window system, end in layout_client. Closing asks OnCloseQuery and then OnClose, in Close
 * for a plain form and in the loop of ShowModal for a modal one. Handlers may free the form, so
 * the closing and key paths check a QPointer to the window before they go on.
 */
#include "platform/ui/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include "platform/ui/control_widget.h"
#include "platform/ui/deferred_free.h"
#include "platform/ui/screen.h"
#include "platform/ui/widget_registry.h"

namespace zrn {
namespace {

// The top-level window of a form: the close box, keys that no control took, showing, moving
// and resizing reach the form from here.
class FormWidget : public ControlWidget {
 public:
  FormWidget(TForm* form) : ControlWidget(form), m_form(form) { setWindowFlag(Qt::Window, true); }
  void detach_form() { m_form = nullptr; }

 protected:
  void paintEvent(QPaintEvent*) override {}  // the client area paints
  void closeEvent(QCloseEvent* event) override {
    // Qt never closes or deletes the window by itself: the form decides (hide, free, nothing).
    event->ignore();
    // Holds back run_deferred_frees, so a form that its own OnClose releases is not deleted from
    // the waiting list while this handler is still on the stack.
    UiBusy busy;
    if (m_form) m_form->user_close();
  }
  void keyPressEvent(QKeyEvent* event) override {
    UiBusy busy;
    if (m_form && m_form->route_unhandled_key(event)) event->accept();
    else event->ignore();
  }
  void dragEnterEvent(QDragEnterEvent* event) override {
    if (m_form && m_form->OnDropFiles && event->mimeData()->hasUrls()) event->acceptProposedAction();
  }
  void dropEvent(QDropEvent* event) override {
    if (!m_form || !m_form->OnDropFiles) return;
    // Web links pass dragEnterEvent but are left out here, so OnDropFiles can receive an empty
    // list.
    std::vector<std::string> names;
    for (const QUrl& url : event->mimeData()->urls())
      if (url.isLocalFile()) names.push_back(url.toLocalFile().toStdString());
    event->acceptProposedAction();
    UiBusy busy;
    m_form->OnDropFiles(names);
  }
  void showEvent(QShowEvent*) override {
    if (m_form) m_form->shown();
  }
  void moveEvent(QMoveEvent*) override {
    if (m_form) m_form->client_resized();
  }
  void resizeEvent(QResizeEvent*) override {
    if (m_form) m_form->client_resized();
  }

 private:
  TForm* m_form;
};

}  // namespace

TForm::TForm(TComponent* owner) : TWinControl(owner) {
  auto* window = new FormWidget(this);
  adopt_widget(window);
  window->setFocusPolicy(Qt::NoFocus);
  m_client = new ControlWidget(this, window);
  m_client->installEventFilter(new ControlEventFilter(this, m_client));
  m_client->show();
  SetColor(clDefault);
  apply_window_flags();
  SetBounds(0, 0, 320, 240);
}

TForm::~TForm() {
  // Ends the exec inside ShowModal, which then finds its QPointer null and returns without
  // touching the form.
  if (m_modal_loop) m_modal_loop->quit();
  // Elements go while the form is still whole, so their destructors see a live form.
  DestroyComponents();
  if (auto* w = dynamic_cast<FormWidget*>(widget())) w->detach_form();
  if (m_client) {
    if (auto* cw = dynamic_cast<ControlWidget*>(m_client)) cw->detach();
  }
}

void TForm::apply_window_flags() {
  QWidget* w = widget();
  if (!w) return;
  Qt::WindowFlags f = (m_border == TBorderStyle::bsToolWindow || m_border == TBorderStyle::bsSizeToolWin)
                          ? Qt::Tool : Qt::Window;
  if (m_border == TBorderStyle::bsNone) {
    f |= Qt::FramelessWindowHint;
  } else {
    // CustomizeWindowHint drops Qt's default title bar buttons, so the window gets just those
    // chosen through m_icons. The maximize button needs bsSizeable as well.
    f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (m_icons & biSystemMenu) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (m_icons & biMinimize) f |= Qt::WindowMinimizeButtonHint;
    if ((m_icons & biMaximize) && (m_border == TBorderStyle::bsSizeable)) f |= Qt::WindowMaximizeButtonHint;
  }
  if (m_style != TFormStyle::fsNormal) f |= Qt::WindowStaysOnTopHint;
  // setWindowFlags hides the window, so its visibility is read first and restored at the end.
  const bool was_visible = w->isVisible();
  w->setWindowFlags(f);
  apply_fixed_size();
  if (was_visible) w->show();
}

void TForm::apply_fixed_size() {
  QWidget* w = widget();
  if (!w) return;
  const bool fixed = m_border == TBorderStyle::bsSingle || m_border == TBorderStyle::bsDialog ||
                     m_border == TBorderStyle::bsToolWindow || m_border == TBorderStyle::bsNone;
  if (fixed) {
    w->setFixedSize(Width(), Height());
  } else {
    // Lifts the limits that an earlier setFixedSize left behind when the border changes to a
    // sizeable one.
    w->setMinimumSize(0, 0);
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
}

void TForm::SetBorderStyle(TBorderStyle b) { m_border = b; apply_window_flags(); }
void TForm::SetBorderIcons(uint8_t icons) { m_icons = icons; apply_window_flags(); }
void TForm::SetFormStyle(TFormStyle s) { m_style = s; apply_window_flags(); }

void TForm::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  TControl::SetBounds(left, top, width, height);
  if (QWidget* w = widget()) {
    // Comes before setGeometry, because Qt clamps a geometry to the widget's limits: a form fixed
    // at 320 by 240 could not grow to 400 by 300 until the fixed size itself is moved.
    apply_fixed_size();
    w->setGeometry(Left(), Top(), Width(), Height());
  }
  layout_client();
}

// With automatic scrolling the client area is the scroll area's content: at least as large as
// the visible part, and as large as the controls in it reach.
void TForm::layout_client() {
  if (!m_client) return;
  const int32_t h = std::max(0, Height() - m_client_top);
  if (m_top_bar) m_top_bar->setGeometry(0, 0, Width(), m_client_top);
  if (!m_scroll) {
    m_client->setGeometry(0, m_client_top, Width(), h);
    return;
  }
  m_scroll->setGeometry(0, m_client_top, Width(), h);
  // Starts from the visible size. In a client area 300 wide, a control at left 400 with width 100
  // makes the content 500 wide, while one that ends at 200 leaves it at 300.
  int32_t right = ClientWidth(), bottom = ClientHeight();
  for (TControl* c : children()) {
    right = std::max(right, c->Left() + c->Width());
    bottom = std::max(bottom, c->Top() + c->Height());
  }
  m_client->resize(right, bottom);
}

int32_t TForm::scroll_bar_extent() const {
  return m_scroll ? m_scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
}

void TForm::SetAutoScroll(bool on) {
  if (on == (m_scroll != nullptr) || !widget()) return;
  // Read before m_scroll changes, since the scroll bar extent depends on it. With 16-pixel bars, a
  // form 320 wide grows to 336 when scrolling is turned on and its client width stays 320.
  const int32_t cw = ClientWidth(), ch = ClientHeight();
  if (on) {
    m_scroll = new QScrollArea(widget());
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Bars that are always shown take a constant strip, so ClientWidth and ClientHeight can
    // subtract it without asking whether a bar is visible.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll->setWidget(m_client);
    m_scroll->show();
  } else {
    // A scroll area deletes the widget it holds, so the client area is taken out before the
    // delete. Changing the parent hides it, hence the show.
    m_client = m_scroll->takeWidget();
    m_client->setParent(widget());
    m_client->show();
    delete m_scroll;
    m_scroll = nullptr;
  }
  SetClientWidth(cw);
  SetClientHeight(ch);
}

void TForm::ChildBoundsChanged() {
  // Without a scroll area the client size follows from the form's size alone, so a moved child
  // changes nothing.
  if (m_scroll) layout_client();
}

int32_t TForm::ClientWidth() const { return std::max(0, Width() - scroll_bar_extent()); }
int32_t TForm::ClientHeight() const { return std::max(0, Height() - m_client_top - scroll_bar_extent()); }
void TForm::SetClientWidth(int32_t w) {
  SetBounds(Left(), Top(), std::clamp<int32_t>(w, 0, 32767) + scroll_bar_extent(), Height());
}
void TForm::SetClientHeight(int32_t h) {
  // The inverse of ClientHeight: a client height of 200 with an inset of 30 and 16-pixel bars
  // gives a form height of 246, and 246 - 30 - 16 is 200 again.
  SetBounds(Left(), Top(), Width(), std::clamp<int32_t>(h, 0, 32767) + m_client_top + scroll_bar_extent());
}
void TForm::SetClientTopInset(int32_t inset) {
  // Read under the old inset, so the form grows instead of the client area shrinking: at height
  // 240, going from inset 0 to 30 gives height 270.
  const int32_t client = ClientHeight();
  m_client_top = std::max(0, inset);
  SetClientHeight(client);
}

void TForm::SetTopBar(QWidget* bar) {
  m_top_bar = bar;
  layout_client();
}

void TForm::client_resized() {
  QWidget* w = widget();
  if (!w || !w->isWindow()) return;
  const QRect g = w->geometry();
  // Qt also reports moves and resizes that the form made itself; once the stored bounds agree with
  // the window there is nothing to do. Otherwise the base SetBounds is used, which skips the
  // form's own fixed-size and setGeometry steps.
  if (g.x() == Left() && g.y() == Top() && g.width() == Width() && g.height() == Height()) return;
  TControl::SetBounds(g.x(), g.y(), g.width(), g.height());
  layout_client();
}

TWindowState TForm::WindowState() const {
  const QWidget* w = widget();
  if (!w) return TWindowState::wsNormal;
  // Qt can hold both flags for a maximized window that was then minimized; minimized wins.
  if (w->windowState() & Qt::WindowMinimized) return TWindowState::wsMinimized;
  if (w->windowState() & Qt::WindowMaximized) return TWindowState::wsMaximized;
  return TWindowState::wsNormal;
}

void TForm::SetWindowState(TWindowState s) {
  QWidget* w = widget();
  if (!w) return;
  switch (s) {
    case TWindowState::wsMinimized: w->setWindowState(Qt::WindowMinimized); break;
    case TWindowState::wsMaximized: w->setWindowState(Qt::WindowMaximized); break;
    default: w->setWindowState(Qt::WindowNoState); break;
  }
}

void TForm::Show() {
  QWidget* w = widget();
  if (!w) return;
  // Centres only a window that is not yet visible, so a second Show does not move it. In an
  // available area of 1920 by 1040 at (0, 0), a 320 by 240 form lands at (800, 400).
  if (Position == TPosition::poScreenCenter && !w->isVisible()) {
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
      const QRect a = s->availableGeometry();
      SetBounds(a.x() + (a.width() - Width()) / 2, a.y() + (a.height() - Height()) / 2, Width(), Height());
    }
  }
  SetVisible(true);
  w->show();
  if (windows_can_be_raised()) {
    w->raise();
    // A window that refuses the focus (the speech extension's pill) is only shown.
    if (!w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus)) w->activateWindow();
  }
}

void TForm::Hide() {
  SetVisible(false);
  if (QWidget* w = widget()) w->hide();
  // ShowModal then finds the result still mrNone, leaves its loop and answers mrCancel.
  if (m_modal_loop) m_modal_loop->quit();
  if (OnHide) OnHide(this);
}

void TForm::shown() {
  if (OnShow) OnShow(this);
}

void TForm::SetModalResult(int32_t result) {
  m_modal_result = result;
  if (result != mrNone && m_modal_loop) m_modal_loop->quit();
}

int32_t TForm::ShowModal() {
  QWidget* w = widget();
  // A form already in its modal loop is not entered again; the nested call answers mrCancel at
  // once.
  if (!w || m_modal_loop) return mrCancel;
  QPointer<QWidget> alive(w);
  m_modal_result = mrNone;
  w->setWindowModality(Qt::ApplicationModal);
  Show();
  QEventLoop loop;
  // Points at a local of this call, so it must be cleared before returning while the form lives.
  m_modal_loop = &loop;
  int32_t result = mrCancel;
  while (true) {
    // OnShow has already run inside Show and may have set a result or hidden the form. No loop was
    // there to quit at that time, so exec is skipped in both cases.
    if (m_modal_result == mrNone && w->isVisible()) loop.exec();
    if (!alive) return mrCancel;  // freed while modal: nothing of it may be touched
    if (m_modal_result == mrNone) break;  // hidden
    // The close sequence of a modal form: it may refuse, and then the loop goes on.
    bool can_close = true;
    if (OnCloseQuery) OnCloseQuery(this, can_close);
    if (!alive) return mrCancel;
    // Clearing the result makes the next pass wait in exec again; left set, the loop would ask
    // OnCloseQuery over and over.
    if (!can_close) { m_modal_result = mrNone; continue; }
    TCloseAction action = TCloseAction::caHide;
    if (OnClose) OnClose(this, action);
    if (!alive) return mrCancel;
    if (action == TCloseAction::caNone) { m_modal_result = mrNone; continue; }
    result = m_modal_result;
    // Release only queues the form, so its members can still be used below.
    if (action == TCloseAction::caFree) Release();
    break;
  }
  m_modal_loop = nullptr;
  if (alive) {
    w->setWindowModality(Qt::NonModal);
    if (w->isVisible()) { SetVisible(false); w->hide(); }
  }
  return result;
}

void TForm::Close() {
  // Stops a Close called from within OnCloseQuery or OnClose from starting the sequence again.
  if (m_closing) return;
  if (m_modal_loop) {
    // Only sets the result: ShowModal runs OnCloseQuery and OnClose once its loop returns, so they
    // are not called here too.
    SetModalResult(mrCancel);
    return;
  }
  m_closing = true;
  QPointer<QWidget> alive(widget());
  bool can_close = true;
  if (OnCloseQuery) OnCloseQuery(this, can_close);
  if (!alive) return;
  if (can_close) {
    TCloseAction action = TCloseAction::caHide;
    if (OnClose) OnClose(this, action);
    if (!alive) return;
    switch (action) {
      case TCloseAction::caHide: Hide(); break;
      // Hidden now because the deletion waits for run_deferred_frees.
      case TCloseAction::caFree: Hide(); Release(); break;
      case TCloseAction::caMinimize: SetWindowState(TWindowState::wsMinimized); break;
      case TCloseAction::caNone: break;
    }
  }
  m_closing = false;
}

void TForm::user_close() { Close(); }

void TForm::Release() { schedule_free(this); }

void TForm::TextChanged() {
  if (QWidget* w = widget()) w->setWindowTitle(QString::fromStdString(Caption()));
}

void TForm::ColorChanged() {
  // The outer window paints nothing, so the client area is what must be redrawn.
  if (m_client) m_client->update();
}

void TForm::Paint(TCanvas& canvas) {
  const TColor c = is_automatic_colour(Color()) ? clForm : Color();
  canvas.Brush.Color = c;
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.FillRect(ClientRect());
  if (OnPaint) OnPaint(this);
}

void TForm::for_each_control(const std::function<void(TControl*)>& fn) const {
  std::vector<const TWinControl*> stack{this};
  // Depth first in child order; a copy of each child list, since fn may change them.
  std::function<void(const TWinControl*)> walk = [&](const TWinControl* parent) {
    const std::vector<TControl*> kids = parent->children();
    for (TControl* c : kids) {
      fn(c);
      if (c->is_windowed()) walk(static_cast<const TWinControl*>(c));
    }
  };
  walk(this);
}

void TForm::focus_entered(TControl* control) {
  m_active = control == this ? nullptr : control;
  for_each_control([&](TControl* c) { c->FocusChanged(m_active); });
}

void TForm::control_destroyed(TControl* control) {
  // These are plain pointers that dialog_key later calls through, so a control must be dropped
  // from all four before it goes.
  if (m_active == control) m_active = nullptr;
  if (m_default == control) m_default = nullptr;
  if (m_cancel == control) m_cancel = nullptr;
  if (m_active_default == control) m_active_default = nullptr;
}

bool TForm::route_control_key(TControl* control, QKeyEvent* event) {
  uint16_t key = virtual_key_of(event->key());
  const TShiftState shift = shift_state_of(event->modifiers());
  if (key == 0) return false;
  // Either handler may free the form or the control: neither is touched once its widget is gone.
  QPointer<QWidget> alive(widget());
  QPointer<QWidget> control_alive(control->widget());
  const bool press = event->type() == QEvent::KeyPress;
  // With KeyPreview the form's handler sees the key before the control does. When the form is
  // itself the target this step is skipped, as KeyDown or KeyUp below is already its own.
  if (KeyPreview && control != this) {
    auto& handler = press ? OnKeyDown : OnKeyUp;
    if (handler) handler(this, key, shift);
    if (!alive || !control_alive) return true;
    // Handlers get the key by reference and swallow it by setting it to 0; the control then never
    // sees it.
    if (key == 0) return true;
  }
  if (press) control->KeyDown(key, shift);
  else control->KeyUp(key, shift);
  return key == 0 || !alive || !control_alive;
}

bool TForm::route_unhandled_key(QKeyEvent* event) {
  const uint16_t key = virtual_key_of(event->key());
  const TShiftState shift = shift_state_of(event->modifiers());
  TControl* focused = control_of_widget(QApplication::focusWidget());
  if (focused && focused->parent_form() == this && focused->WantsKey(key, shift)) return false;
  if (key == vk::kReturn || key == vk::kEscape) return dialog_key(key, shift);
  const QString text = event->text();
  // Alt is let through, so Alt+S reaches DialogChar as a plain S does, while Ctrl and Meta
  // combinations do not.
  if (text.size() == 1 && text[0].isPrint() && !(shift & (ssCtrl | ssMeta)))
    return dialog_char(text[0].unicode(), shift);
  return false;
}

// One path per key: the broadcast first (a control that acts on Enter or Escape itself), the
// default or cancel control's action only when nobody took the key.
bool TForm::dialog_key(uint16_t key, TShiftState shift) {
  bool taken = false;
  std::vector<TControl*> all;
  // Collected first, since a DialogKey call may add or remove controls during the round.
  for_each_control([&](TControl* c) { all.push_back(c); });
  QPointer<QWidget> alive(widget());
  for (TControl* c : all) {
    if (c->DialogKey(key, shift)) { taken = true; break; }
    if (!alive) return true;
  }
  if (taken || !alive) return true;
  // Default and cancel actions need the bare key: Ctrl+Enter is offered to the controls above but
  // does not trigger the default control.
  if (shift & (ssShift | ssCtrl | ssAlt | ssMeta)) return false;
  if (key == vk::kReturn) {
    // The active default takes precedence over m_default. If the one chosen is disabled or hidden,
    // the other is not tried and the key stays unhandled.
    TControl* target = m_active_default ? m_active_default : m_default;
    if (target && target->Enabled() && target->IsVisible()) { target->ExecuteDefaultAction(); return true; }
  } else if (m_cancel && m_cancel->Enabled() && m_cancel->IsVisible()) {
    m_cancel->ExecuteCancelAction();
    return true;
  }
  return false;
}

bool TForm::dialog_char(char32_t ch, TShiftState shift) {
  std::vector<TControl*> all;
  for_each_control([&](TControl* c) { all.push_back(c); });
  QPointer<QWidget> alive(widget());
  for (TControl* c : all) {
    if (c->DialogChar(ch, shift)) return true;
    if (!alive) return true;
  }
  return false;
}

}  // namespace zrn
