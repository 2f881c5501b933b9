// The message box every script message passes through; it is echoed to standard error first, so
// each message a script shows is also visible in a terminal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zrn {

// Windows message-box flag values and button ids, as scripts use them.
namespace mb {
constexpr uint16_t kOk = 0x0, kOkCancel = 0x1, kAbortRetryIgnore = 0x2, kYesNoCancel = 0x3,
                   kYesNo = 0x4, kRetryCancel = 0x5, kCancelTryContinue = 0x6;
constexpr uint16_t kIconStop = 0x10, kIconQuestion = 0x20, kIconExclamation = 0x30,
                   kIconInformation = 0x40;
constexpr uint16_t kDefaultButton2 = 0x100, kDefaultButton3 = 0x200, kDefaultButton4 = 0x300;
constexpr int32_t kIdOk = 1, kIdCancel = 2, kIdAbort = 3, kIdRetry = 4, kIdIgnore = 5, kIdYes = 6,
                  kIdNo = 7, kIdTryAgain = 10, kIdContinue = 11;
}  // namespace mb

// Writes "title: text" (or the text alone for an empty title) and a line break to standard error
// and flushes it, then shows a modal box with the buttons, icon and default button the flags
// select and returns the id of the pressed button. With ZRNRUN_NONINTERACTIVE=1, without an
// application object, or on a headless platform (offscreen, minimal) no box is shown and the
// default button's id is returned.
int32_t MSGBOX(const std::string& title, const std::string& text, uint16_t flags);

// The id of the default button for these flags (what the non-interactive mode answers).
int32_t msgbox_default_id(uint16_t flags);

// The button ids of the row the flags select, in order, and the position of the default one.
std::vector<int32_t> msgbox_button_ids(uint16_t flags);
size_t msgbox_default_index(uint16_t flags);

}  // namespace zrn
