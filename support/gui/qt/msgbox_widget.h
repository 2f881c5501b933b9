// The Qt box behind MSGBOX, built apart from showing it so its buttons can be checked.
#pragma once

#include <QMessageBox>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zrn {

struct MessageBoxWidget {
  std::unique_ptr<QMessageBox> box;
  std::vector<std::pair<QAbstractButton*, int32_t>> buttons;  // in the order the flags give them
};

// The box with the caption, the plain text (CR and CR LF shown as line breaks), the buttons,
// icon and default button that the Windows flags select.
MessageBoxWidget make_message_box(const std::string& title, const std::string& text, uint16_t flags);
// The id of the button the box was closed with; the default button's id when none was pressed.
int32_t pressed_button_id(const MessageBoxWidget& widget, uint16_t flags);

}  // namespace zrn
