#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include "support/gui/msgbox.h"
#include "support/gui/qt/msgbox_widget.h"

namespace zrn {
namespace {

QApplication& app() {
  static int argc = 1;
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  static QApplication application(argc, argv);
  return application;
}

// The flags select the buttons (in order, with their Windows ids), the icon and the default
// button; a pressed button gives its id.
TEST(MessageBoxWidget, FlagsSelectButtonsIconAndDefault) {
  app();
  struct Row {
    const char* label;
    uint16_t flags;
    std::vector<int32_t> ids;
    QMessageBox::Icon icon;
    size_t default_index;
  } rows[] = {
      {"ok.plain", 0x00, {1}, QMessageBox::NoIcon, 0},
      {"okcancel.stop", 0x11, {1, 2}, QMessageBox::Critical, 0},
      {"yesnocancel.question.second", 0x123, {6, 7, 2}, QMessageBox::Question, 1},
      {"abortretryignore.warning.third", 0x232, {3, 4, 5}, QMessageBox::Warning, 2},
      {"yesno.information", 0x44, {6, 7}, QMessageBox::Information, 0},
      {"canceltrycontinue", 0x06, {2, 10, 11}, QMessageBox::NoIcon, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    MessageBoxWidget w = make_message_box("Title", "Text", r.flags);
    std::vector<int32_t> ids;
    for (const auto& b : w.buttons) ids.push_back(b.second);
    EXPECT_EQ(ids, r.ids);
    EXPECT_EQ(w.box->icon(), r.icon);
    EXPECT_EQ(w.box->defaultButton(), w.buttons[r.default_index].first);
    EXPECT_EQ(pressed_button_id(w, r.flags), msgbox_default_id(r.flags));
    w.box->open();
    w.buttons.back().first->click();
    EXPECT_EQ(pressed_button_id(w, r.flags), r.ids.back());
  }
}

// Script texts are shown as plain text, their CR and CR LF breaks as line breaks.
TEST(MessageBoxWidget, PlainTextWithLineBreaks) {
  app();
  MessageBoxWidget w = make_message_box("T", "Run time error   1\rat line   2\r\n<b>x</b>", 0x10);
  EXPECT_EQ(w.box->textFormat(), Qt::PlainText);
  EXPECT_EQ(w.box->text(), QString("Run time error   1\nat line   2\n<b>x</b>"));
  EXPECT_EQ(w.box->windowTitle(), QString("T"));
}

}  // namespace
}  // namespace zrn
