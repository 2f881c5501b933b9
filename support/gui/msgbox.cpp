#include "support/gui/msgbox.h"

#include "support/gui/msgbox_widget.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

#include <vector>

#include "support/gui/prompt_echo.h"

namespace zrn {
namespace {

struct ButtonSpec {
  int32_t id;
  QMessageBox::StandardButton standard;
  const char* label = nullptr;  // for the buttons Qt has no standard text for
};

// Button rows by the low four flag bits; an unknown set shows OK like the platform does.
std::vector<ButtonSpec> buttons_for(uint16_t flags) {
  using SB = QMessageBox::StandardButton;
  switch (flags & 0x0F) {
    case mb::kOkCancel: return {{mb::kIdOk, SB::Ok}, {mb::kIdCancel, SB::Cancel}};
    case mb::kAbortRetryIgnore:
      return {{mb::kIdAbort, SB::Abort}, {mb::kIdRetry, SB::Retry}, {mb::kIdIgnore, SB::Ignore}};
    case mb::kYesNoCancel: return {{mb::kIdYes, SB::Yes}, {mb::kIdNo, SB::No}, {mb::kIdCancel, SB::Cancel}};
    case mb::kYesNo: return {{mb::kIdYes, SB::Yes}, {mb::kIdNo, SB::No}};
    case mb::kRetryCancel: return {{mb::kIdRetry, SB::Retry}, {mb::kIdCancel, SB::Cancel}};
    case mb::kCancelTryContinue:
      return {{mb::kIdCancel, SB::Cancel}, {mb::kIdTryAgain, SB::Retry, "&Try Again"},
              {mb::kIdContinue, SB::Ignore, "&Continue"}};
    default: return {{mb::kIdOk, SB::Ok}};
  }
}

size_t default_index(uint16_t flags, size_t count) {
  size_t index = (flags >> 8) & 0x03;
  return index < count ? index : 0;
}

QMessageBox::Icon icon_for(uint16_t flags) {
  switch (flags & 0xF0) {
    case mb::kIconStop: return QMessageBox::Critical;
    case mb::kIconQuestion: return QMessageBox::Question;
    case mb::kIconExclamation: return QMessageBox::Warning;
    case mb::kIconInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// Nobody can answer a box on the headless platforms, so waiting for one would hang the script.
bool non_interactive() {
  if (no_one_to_answer()) return true;
  QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

}  // namespace

int32_t msgbox_default_id(uint16_t flags) {
  std::vector<ButtonSpec> buttons = buttons_for(flags);
  return buttons[default_index(flags, buttons.size())].id;
}

int32_t MSGBOX(const std::string& title, const std::string& text, uint16_t flags) {
  echo_prompt_line(title, text);

  if (non_interactive()) return msgbox_default_id(flags);

  MessageBoxWidget widget = make_message_box(title, text, flags);
  widget.box->exec();
  return pressed_button_id(widget, flags);
}

MessageBoxWidget make_message_box(const std::string& title, const std::string& text, uint16_t flags) {
  MessageBoxWidget widget;
  std::vector<ButtonSpec> buttons = buttons_for(flags);
  // Script texts break lines with CR or CR LF and are never markup.
  QString message = QString::fromStdString(text);
  message.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  widget.box = std::make_unique<QMessageBox>(icon_for(flags), QString::fromStdString(title), message);
  QMessageBox& box = *widget.box;
  box.setTextFormat(Qt::PlainText);
  for (const ButtonSpec& b : buttons) {
    QAbstractButton* button = box.addButton(b.standard);
    if (b.label != nullptr) button->setText(QString::fromUtf8(b.label));
    widget.buttons.emplace_back(button, b.id);
  }
  box.setDefaultButton(static_cast<QPushButton*>(widget.buttons[default_index(flags, buttons.size())].first));
  // Closing the box answers Cancel where there is one, else OK for the single-button box.
  for (const auto& [button, id] : widget.buttons)
    if (id == mb::kIdCancel || widget.buttons.size() == 1) box.setEscapeButton(button);
  return widget;
}

int32_t pressed_button_id(const MessageBoxWidget& widget, uint16_t flags) {
  QAbstractButton* clicked = widget.box->clickedButton();
  for (const auto& [button, id] : widget.buttons)
    if (button == clicked) return id;
  return msgbox_default_id(flags);
}

}  // namespace zrn
