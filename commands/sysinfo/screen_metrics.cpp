/*
 * Asks the toolkit module for the screen's measures and resets all three to 0 if the query fails.
 */
#include "commands/sysinfo/screen_metrics.h"

#include "support/gui/gui_application.h"
#include "support/gui/ui_module.h"

namespace zrn {

ScreenMetrics primary_screen_metrics() {
  ScreenMetrics m;
  ensure_gui_application();
  const UiModule* ui = application_ui();
  if (ui && !ui->screen_metrics(m.width, m.height, m.pixels_per_inch)) m = {};
  return m;
}

}  // namespace zrn
