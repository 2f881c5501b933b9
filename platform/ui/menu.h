// Menu entries and the main menu bar: a TMenuItem is a component (a named entry is found by name
// like any element), hosting one QAction; an entry that opens a submenu hosts a QMenu instead.
// The main menu's bar sits in the form's strip above the client area.
#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/control.h"

class QKeySequence;

namespace zrn {

class TForm;

class TMenuItem : public TComponent {
 public:
  // `submenu`: the entry opens a menu of further entries.
  TMenuItem(TComponent* owner, bool submenu);
  ~TMenuItem() override;

  bool is_submenu() const { return m_menu != nullptr; }
  QAction* action() const { return m_action.data(); }
  QMenu* menu() const { return m_menu.data(); }

  std::string Caption() const;
  void SetCaption(const std::string& caption);
  uint16_t ShortCut() const { return m_shortcut; }
  void SetShortCut(uint16_t shortcut);
  int32_t ImageIndex = -1;
  bool Checked() const;
  void SetChecked(bool value);
  bool Enabled() const;
  void SetEnabled(bool value);

  // Appends an entry to this submenu (nothing for an entry without one).
  void Add(TMenuItem* item);
  const std::vector<TMenuItem*>& Items() const { return m_items; }

  // A plain entry: chosen; a submenu entry: opened.
  TNotifyEvent OnClick;

 private:
  QPointer<QAction> m_action;
  QPointer<QMenu> m_menu;
  std::vector<TMenuItem*> m_items;
  TMenuItem* m_parent = nullptr;
  uint16_t m_shortcut = 0;
};

// The form's menu bar: top-level entries in order.
class TMainMenu : public TComponent {
 public:
  TMainMenu(TComponent* owner, TForm& form);
  ~TMainMenu() override;
  void Add(TMenuItem* item);
  // The height the bar asks for; the form gives it that much room above its client area.
  int32_t bar_height() const;
  QMenuBar* bar() const { return m_bar.data(); }

 private:
  QPointer<QMenuBar> m_bar;
};

// The key sequence of a Windows-style shortcut (virtual key, $2000 Shift, $4000 Ctrl, $8000 Alt).
QKeySequence key_sequence_of(uint16_t shortcut);

}  // namespace zrn
