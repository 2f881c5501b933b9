// Closing: the may-close rule, what each kind of close does to a dialog, and the teardown that
// writes saved values and the saved window position before the dialog leaves the list.
#include "controls/save_key.h"
#include "dialogs/dialog_list.h"
#include "dialogs/saved_values.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"
#include "support/registry/registry.h"

namespace zrn {

void TZRNDialog::FormCloseQuery(bool& can_close) {
  SETEVENT("CLOSE", true);
  can_close = may_close || TERM;
}

void TZRNDialog::FormClose(TCloseAction& action) {
  const int32_t i = index();
  if (TERM || (i > 0 && !modal)) {
    teardown();
    action = TCloseAction::caFree;
  } else if (modal) {
    modal = false;
    action = TCloseAction::caHide;
  } else {
    action = TCloseAction::caNone;
  }
}

void TZRNDialog::teardown() {
  if (m_torn_down) return;
  m_torn_down = true;
  if (slot) slot->kept_choosers.reset();
  for (int i = 0; i < ComponentCount(); ++i) {
    auto* holder = dynamic_cast<TSaveKeyHolder*>(Component(i));
    if (holder && !holder->SaveKey.empty())
      settings_write("", holder->SaveKey, GETCONTROLTEXT(Component(i)->Name()));
  }
  if (!saved_position_key.empty()) {
    const bool sizeable = BorderStyle() == TBorderStyle::bsSizeable || BorderStyle() == TBorderStyle::bsSizeToolWin;
    const TWindowState ws = WindowState();
    const int32_t state = ws == TWindowState::wsMaximized ? 2 : ws == TWindowState::wsMinimized ? 1 : 0;
    WRITEFORMPOSTOREGISTRY(saved_position_key, FormGeometry{state, Top(), Left(), Width(), Height()}, sizeable);
  }
  unlist_dialog(this);
  styles.clear();
  if (invisible) {
    invisible = false;
    window_region = QRegion();
  }
}

}  // namespace zrn
