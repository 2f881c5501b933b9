#include "support/gui/msgbox.h"

#include "support/gui/prompt_echo.h"
#include "support/gui/ui_module.h"

namespace zrn {

// Button rows by the low four flag bits; an unknown set shows OK like the platform does.
std::vector<int32_t> msgbox_button_ids(uint16_t flags) {
  switch (flags & 0x0F) {
    case mb::kOkCancel: return {mb::kIdOk, mb::kIdCancel};
    case mb::kAbortRetryIgnore: return {mb::kIdAbort, mb::kIdRetry, mb::kIdIgnore};
    case mb::kYesNoCancel: return {mb::kIdYes, mb::kIdNo, mb::kIdCancel};
    case mb::kYesNo: return {mb::kIdYes, mb::kIdNo};
    case mb::kRetryCancel: return {mb::kIdRetry, mb::kIdCancel};
    case mb::kCancelTryContinue: return {mb::kIdCancel, mb::kIdTryAgain, mb::kIdContinue};
    default: return {mb::kIdOk};
  }
}

size_t msgbox_default_index(uint16_t flags) {
  const size_t index = (flags >> 8) & 0x03;
  return index < msgbox_button_ids(flags).size() ? index : 0;
}

int32_t msgbox_default_id(uint16_t flags) {
  return msgbox_button_ids(flags)[msgbox_default_index(flags)];
}

int32_t MSGBOX(const std::string& title, const std::string& text, uint16_t flags) {
  echo_prompt_line(title, text);
  // Nobody can answer a box on the headless platforms, so waiting for one would hang the script.
  if (no_one_to_answer()) return msgbox_default_id(flags);
  const UiModule* ui = loaded_ui_module();
  if (ui->headless_platform()) return msgbox_default_id(flags);
  return ui->message_box(title, text, flags);
}

}  // namespace zrn
