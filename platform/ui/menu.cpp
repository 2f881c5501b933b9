/*
 * Builds menu entries and the menu bar on QAction, QMenu and QMenuBar, and passes their signals on
 * to OnClick. Adding an entry shows its action in a menu or bar but leaves the component's owner
 * as it is. The Qt objects are held through QPointer, which turns null if Qt deletes them first,
 * hence the null tests before use.
 */
#include "platform/ui/menu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

#include "platform/ui/form.h"

namespace zrn {
namespace {

QString qtext(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

// For example, 0x4053 splits into virtual key 0x53 (S) and the Control bit. A key without a Qt
// counterpart gives an empty sequence, which clears an action's shortcut.
QKeySequence key_sequence_of(uint16_t shortcut) {
  const int key = qt_key_of(static_cast<uint16_t>(shortcut & 0xFF));
  if (key == 0) return {};
  Qt::KeyboardModifiers m;
  if (shortcut & 0x2000) m |= Qt::ShiftModifier;
  if (shortcut & 0x4000) m |= Qt::ControlModifier;
  if (shortcut & 0x8000) m |= Qt::AltModifier;
  return QKeySequence(QKeyCombination(m, Qt::Key(key)));
}

TMenuItem::TMenuItem(TComponent* owner, bool submenu) : TComponent(owner) {
  if (submenu) {
    m_menu = new QMenu();
    // The menu's own action stands for the entry, so caption, state and adding work alike for both
    // kinds. It belongs to the menu and is deleted with it.
    m_action = m_menu->menuAction();
    // Emitted just before the menu opens, so a handler can still change its entries.
    QObject::connect(m_menu.data(), &QMenu::aboutToShow, [this] {
      if (OnClick) OnClick(this);
    });
  } else {
    m_action = new QAction();
    QObject::connect(m_action.data(), &QAction::triggered, [this] {
      if (OnClick) OnClick(this);
    });
  }
}

TMenuItem::~TMenuItem() {
  // Child entries are not deleted here. They are cut loose, or their destructors would later reach
  // into this entry's freed list.
  for (TMenuItem* item : m_items) item->m_parent = nullptr;
  if (m_parent) {
    auto& siblings = m_parent->m_items;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  // Deleting the action takes it out of every menu and bar that shows it.
  if (m_menu) delete m_menu.data();
  else delete m_action.data();
}

std::string TMenuItem::Caption() const { return m_action ? m_action->text().toStdString() : std::string(); }
void TMenuItem::SetCaption(const std::string& caption) {
  if (m_action) m_action->setText(qtext(caption));
}

void TMenuItem::SetShortCut(uint16_t shortcut) {
  m_shortcut = shortcut;
  if (m_action) m_action->setShortcut(key_sequence_of(shortcut));
}

bool TMenuItem::Checked() const { return m_action && m_action->isChecked(); }
void TMenuItem::SetChecked(bool value) {
  if (!m_action) return;
  // Qt ignores setChecked on an action that is not checkable. Unchecking leaves the action
  // checkable.
  if (value) m_action->setCheckable(true);
  m_action->setChecked(value);
}

bool TMenuItem::Enabled() const { return m_action && m_action->isEnabled(); }
void TMenuItem::SetEnabled(bool value) {
  if (m_action) m_action->setEnabled(value);
}

void TMenuItem::Add(TMenuItem* item) {
  if (!m_menu || !item || !item->action()) return;
  m_menu->addAction(item->action());
  m_items.push_back(item);
  item->m_parent = this;
}

TMainMenu::TMainMenu(TComponent* owner, TForm& form) : TComponent(owner) {
  m_bar = new QMenuBar(form.widget());
  // Keeps the bar inside the window on platforms that would otherwise move it to a system-wide
  // menu bar.
  m_bar->setNativeMenuBar(false);
  form.SetTopBar(m_bar.data());
  // Qt does not show a child by itself when its parent is already visible.
  m_bar->show();
}

// The window is the bar's Qt parent and may have deleted it already; the pointer is then null and
// the delete does nothing.
TMainMenu::~TMainMenu() { delete m_bar.data(); }

void TMainMenu::Add(TMenuItem* item) {
  // Top-level entries get no m_parent; they leave the bar when their action is deleted.
  if (m_bar && item && item->action()) m_bar->addAction(item->action());
}

int32_t TMainMenu::bar_height() const { return m_bar ? m_bar->sizeHint().height() : 0; }

}  // namespace zrn
