// The Qt box behind MSGBOX.
#include "support/gui/qt/msgbox_widget.h"

#include <QPushButton>

#include "support/gui/msgbox.h"
#include "support/gui/qt/qt_ui.h"

namespace zrn {
namespace {

// Ties a message box id to the Qt button that stands for it. A null label keeps Qt's own text.
struct ButtonLook {
  int32_t id;
  QMessageBox::StandardButton standard;
  const char* label = nullptr;  // for the buttons Qt has no standard text for
};

// OK must stay first, because look_of() falls back to entry 0. Retry and Ignore each serve two
// ids, so the standard button alone cannot tell which id was pressed.
constexpr ButtonLook kLooks[] = {
    {mb::kIdOk, QMessageBox::Ok},
    {mb::kIdCancel, QMessageBox::Cancel},
    {mb::kIdAbort, QMessageBox::Abort},
    {mb::kIdRetry, QMessageBox::Retry},
    {mb::kIdIgnore, QMessageBox::Ignore},
    {mb::kIdYes, QMessageBox::Yes},
    {mb::kIdNo, QMessageBox::No},
    {mb::kIdTryAgain, QMessageBox::Retry, "&Try Again"},
    {mb::kIdContinue, QMessageBox::Ignore, "&Continue"},
};

const ButtonLook& look_of(int32_t id) {
  for (const ButtonLook& look : kLooks)
    if (look.id == id) return look;
  return kLooks[0];
}

QMessageBox::Icon icon_for(uint16_t flags) {
  // Bits 4 to 7 hold one number, not separate flags, so the masked value is compared whole.
  switch (flags & 0xF0) {
    case mb::kIconStop: return QMessageBox::Critical;
    case mb::kIconQuestion: return QMessageBox::Question;
    case mb::kIconExclamation: return QMessageBox::Warning;
    case mb::kIconInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

}  // namespace

MessageBoxWidget make_message_box(const std::string& title, const std::string& text, uint16_t flags) {
  MessageBoxWidget widget;
  // Script texts break lines with CR or CR LF and are never markup.
  QString message = QString::fromStdString(text);
  // CR LF has to go first: replacing lone CRs first would leave CR LF as two line breaks.
  message.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  widget.box = std::make_unique<QMessageBox>(icon_for(flags), QString::fromStdString(title), message);
  QMessageBox& box = *widget.box;
  box.setTextFormat(Qt::PlainText);
  // The order of the ids is kept because msgbox_default_index() is used below as an index into the
  // same list.
  for (int32_t id : msgbox_button_ids(flags)) {
    const ButtonLook& look = look_of(id);
    QAbstractButton* button = box.addButton(look.standard);
    if (look.label != nullptr) button->setText(QString::fromUtf8(look.label));
    // The box owns the button, so this pointer is good only while the box lives.
    widget.buttons.emplace_back(button, id);
  }
  // The cast holds because addButton() makes a QPushButton for a standard button; the list merely
  // stores its base type.
  box.setDefaultButton(static_cast<QPushButton*>(widget.buttons[msgbox_default_index(flags)].first));
  // Closing the box answers Cancel where there is one, else OK for the single-button box.
  for (const auto& [button, id] : widget.buttons)
    if (id == mb::kIdCancel || widget.buttons.size() == 1) box.setEscapeButton(button);
  return widget;
}

int32_t pressed_button_id(const MessageBoxWidget& widget, uint16_t flags) {
  // Buttons are matched by pointer, which also separates ids that share a standard button. A null
  // pointer matches no entry.
  QAbstractButton* clicked = widget.box->clickedButton();
  for (const auto& [button, id] : widget.buttons)
    if (button == clicked) return id;
  return msgbox_default_id(flags);
}

int32_t qt_message_box(const std::string& title, const std::string& text, uint16_t flags) {
  MessageBoxWidget widget = make_message_box(title, text, flags);
  widget.box->exec();
  return pressed_button_id(widget, flags);
}

}  // namespace zrn
