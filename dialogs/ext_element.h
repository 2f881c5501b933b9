// TZRNExtElement: the placeholder of an element type an extension supplies. It draws nothing and
// lets the mouse through; the extension draws the real element in the dialog, and hears of
// everything that happens to it through DIALOG messages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/control.h"
#include "support/zrn_error.h"

namespace zrn {

// Raised when an extension raised inside a message whose failure the line reports (error 33).
class EExternalException : public ZrnError {
 public:
  EExternalException() : ZrnError("EExternalException", "Error in external element") {}
};

class TZRNExtElement : public TGraphicControl {
 public:
  TZRNExtElement(TComponent* owner, std::string element_type, int32_t extension);
  ~TZRNExtElement() override;  // sends REMOVE

  const std::string& ElementType() const { return m_type; }
  void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;

  // SETPARENT then ADD with the script's remaining items; applies the ADD result and the tip.
  void announce(uint64_t parent_handle, uint64_t dialog_handle, bool design,
                const std::vector<std::string>& rest);
  // A message under the status rule (OK false for a negative status, else ERRNO := status).
  // False when the extension raised (the caller decides the error).
  bool send_with_status(std::initializer_list<std::string_view> items);
  // A query under the query rule: the answer, OK := status >= 0, a positive status in ERRNO.
  // False when the extension raised.
  bool query(std::string_view what, std::string& answer, int32_t& status);
  // The DLGPOS answer in pixels and the extension's 64-bit handle.
  bool position(int32_t& top, int32_t& left, int32_t& width, int32_t& height, uint64_t& handle);
  // Sends REMOVE now (DIALOG REMOVE frees the placeholder later, at a safe point); once only.
  void send_remove();

 private:
  std::string m_type;
  int32_t m_extension;  // -1 once REMOVE was sent
  bool m_announced = false;
};

}  // namespace zrn
