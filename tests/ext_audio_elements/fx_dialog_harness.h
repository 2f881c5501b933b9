// In-process dialog runs with the built zrn64fx70 loaded by EXTERNAL. The test program is the
// host: it exports the runtime's widget look-ups (as zrnrun does) and trusts the build's key, so
// the extension's elements get their views in real dialogs, on the platform the test runs on.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <string>

#include "dialogs/dialog_module.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"
#include "tests/common/ui_app.h"
#include "tests/engine/engine_test_util.h"
#include "tests/ext_audio_elements/fx_test_lib.h"

namespace zrn::fx::test {

inline void pump() { QCoreApplication::processEvents(); }

class FxDialogRun : public ::testing::Test {
 protected:
  void SetUp() override {
    zrn::test::ui_app();
    install_dialog_module();
    set_message_pump(&pump);
    for (const char* suffix : {"", ".sig"}) {
      std::filesystem::copy_file(std::string(ZRN_FX_LIBRARY) + suffix,
                                 dir.file(std::string("zrn64fx70.so") + suffix));
    }
    m_previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
  }
  void TearDown() override { std::filesystem::current_path(m_previous); }

  // Runs the script after EXTERNAL zrnfx70 and a 300 x 200 dialog named Main.
  zrn::test::RunResult run(const std::string& body) {
    return zrn::test::run_with_groups(
        "EXTERNAL zrnfx70\nDIALOG CREATE,Main,-1,0,300,200\n" + body, {&dialogs_group()});
  }

  ScratchDir dir;

 private:
  std::filesystem::path m_previous;
};

// Runs `act` on the current dialog once it is shown and `ready` holds for it, looking every
// 20 ms while the script pumps messages (so slow builds keep the order of events); gives up
// after 10 s.
inline void when(std::function<bool(TZRNDialog&)> ready, std::function<void(TZRNDialog&)> act,
                 int tries = 500) {
  QTimer::singleShot(20, [ready, act, tries] {
    TZRNDialog* d = current_dialog();
    if (d != nullptr && d->widget() != nullptr && d->widget()->isVisible() && ready(*d)) {
      act(*d);
    } else if (tries > 0) {
      when(ready, act, tries - 1);
    }
  });
}

inline std::function<bool(TZRNDialog&)> has(const char* name) {
  return [name](TZRNDialog& d) { return d.element(name) != nullptr; };
}

inline std::function<bool(TZRNDialog&)> lacks(const char* name) {
  return [name](TZRNDialog& d) { return d.element(name) == nullptr; };
}

// The extension's view of an element: the widget on top of its placeholder (which lets the
// mouse through), or null.
inline QWidget* view_of(TZRNDialog& d, const char* name) {
  TControl* placeholder = d.element(name);
  if (placeholder == nullptr || placeholder->widget() == nullptr) return nullptr;
  QWidget* host = placeholder->widget()->parentWidget();
  const QPoint centre = placeholder->widget()->geometry().center();
  QWidget* top = host->childAt(centre);
  return top != nullptr && top->parentWidget() == host ? top : nullptr;
}

// A point of an element in its window's coordinates, and the window.
inline QPoint in_window(TZRNDialog& d, const char* name, QPoint at) {
  TControl* c = d.element(name);
  if (c == nullptr || c->widget() == nullptr) {
    ADD_FAILURE() << "no element " << name;
    return QPoint(-1, -1);
  }
  QWidget* w = c->widget();
  return w->mapTo(w->window(), at);
}

}  // namespace zrn::fx::test
