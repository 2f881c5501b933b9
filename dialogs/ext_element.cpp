/*
 * Passes the life of a placeholder control on to the extension that supplies the real element, as
 * DIALOG messages. Until announce has got ADD through, bounds changes and removal send nothing;
 * once send_remove has run, m_extension is -1 and the remaining calls send nothing either. Status
 * numbers from the extension end up in OK and ERRNO, while a raise inside it becomes error 27 or a
 * false answer that leaves the error to the caller.
 */
#include "dialogs/ext_element.h"

#include <QWidget>

#include "engine/api.h"
#include "engine/ext/ext_host.h"
#include "support/text_helpers.h"

namespace zrn {
namespace {

std::string num(int64_t v) { return STRVAL(v); }

// Handles are unsigned 64-bit, and num would take one with the top bit set as negative. The loop
// body runs at least once, so 0 gives "0".
std::string unsigned_text(uint64_t v) {
  std::string s;
  do {
    s.insert(s.begin(), static_cast<char>('0' + v % 10));
    v /= 10;
  } while (v != 0);
  return s;
}

// Negative: OK false and no error; otherwise the status is the error (0: none).
void status_rule(int32_t status) {
  if (status < 0) {
    OK = false;
    ERRNO = 0;
  } else {
    ERRNO = status;
  }
}

int64_t whole_or_zero(std::string_view text) {
  const int64_t v = VALSTR(trim_text(text));
  return INVALIDVALUE ? 0 : v;
}

}  // namespace

TZRNExtElement::TZRNExtElement(TComponent* owner, std::string element_type, int32_t extension)
    : TGraphicControl(owner), m_type(std::move(element_type)), m_extension(extension) {
  // The extension's own view shows the element; the placeholder must not take its input.
  if (QWidget* w = widget()) w->setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

TZRNExtElement::~TZRNExtElement() {
  // Name() still works here because the base destructor has not run yet. After an earlier DIALOG
  // REMOVE this call sends nothing.
  send_remove();
  m_type.clear();
}

void TZRNExtElement::send_remove() {
  if (m_extension >= 0 && m_announced) {
    const int32_t ext = m_extension;
    // No message may follow REMOVE, not even the SETPOS of a teardown's last bounds change.
    m_extension = -1;
    int32_t status = 0;
    if (!ext_send_message(ext, {"DIALOG", "REMOVE", Name()}, status)) ERRNO = 27;
    else status_rule(status);
  }
}

void TZRNExtElement::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  TGraphicControl::SetBounds(left, top, width, height);
  // Bounds set before ADD need no message, since ADD carries the position and size itself.
  if (m_extension < 0 || !m_announced || Name().empty()) return;
  int32_t status = 0;
  // The result and the status are dropped on purpose of a quiet move: a failing SETPOS changes
  // neither OK nor ERRNO.
  ext_send_message(m_extension,
                   {"DIALOG", "SETPOS", Name(), num(Top()), num(Left()), num(Width()), num(Height())},
                   status);
}

void TZRNExtElement::announce(uint64_t parent_handle, uint64_t dialog_handle, bool design,
                              const std::vector<std::string>& rest) {
  int32_t status = 0;
  if (!ext_send_message(m_extension,
                        {"DIALOG", "SETPARENT", unsigned_text(parent_handle),
                         unsigned_text(dialog_handle), design ? "DESIGN" : ""},
                        status)) {
    ERRNO = 27;
    return;
  }
  std::vector<std::string> add = {"DIALOG", "ADD", m_type, Name(), num(Top()), num(Left()),
                                  num(Width()), num(Height())};
  add.insert(add.end(), rest.begin(), rest.end());
  // Four NULs after the last item: three empty items and the block's own end.
  add.insert(add.end(), 3, std::string());
  if (!ext_send_message(m_extension, add, status)) {
    ERRNO = 27;
    return;
  }
  // Set before the status is looked at, so an element whose ADD answered with an error still gets
  // its REMOVE later. After a raise it stays false and no REMOVE follows.
  m_announced = true;
  // Differs from status_rule in that a status of 0 leaves ERRNO alone; only then is the tip asked
  // for.
  if (status < 0) {
    OK = false;
    ERRNO = 0;
  } else if (status > 0) {
    ERRNO = status;
  } else {
    std::string tip;
    if (!ext_send_query(m_extension, {"GETTIP"}, tip, nullptr)) ERRNO = 27;
    else if (!tip.empty()) SetHint(tip);
  }
}

bool TZRNExtElement::send_with_status(std::initializer_list<std::string_view> items) {
  int32_t status = 0;
  if (m_extension < 0) return true;
  if (!ext_send_message(m_extension, items, status)) return false;
  status_rule(status);
  return true;
}

bool TZRNExtElement::query(std::string_view what, std::string& answer, int32_t& status) {
  status = 0;
  if (m_extension < 0) { answer.clear(); return true; }
  if (!ext_send_query(m_extension, {what, Name()}, answer, &status)) return false;
  // OK is written both ways here, while ERRNO changes only for a positive status.
  OK = status >= 0;
  if (status > 0) ERRNO = status;
  return true;
}

bool TZRNExtElement::position(int32_t& top, int32_t& left, int32_t& width, int32_t& height,
                              uint64_t& handle) {
  std::string answer;
  int32_t status = 0;
  if (!query("DLGPOS", answer, status)) return false;
  // On an error status the output arguments keep their old values although the answer is true.
  if (status > 0) return true;
  std::string_view rest = answer;
  // Cuts the next field off at '|': "10|20|300|40|987" gives top 10, left 20, width 300 and height
  // 40, and leaves "987" for the handle.
  auto take = [&rest](bool last) {
    const size_t bar = rest.find('|');
    std::string_view part = (bar == std::string_view::npos) ? rest : rest.substr(0, bar);
    rest = (bar == std::string_view::npos) ? std::string_view() : rest.substr(bar + 1);
    (void)last;
    return part;
  };
  top = static_cast<int32_t>(whole_or_zero(take(false)));
  left = static_cast<int32_t>(whole_or_zero(take(false)));
  width = static_cast<int32_t>(whole_or_zero(take(false)));
  height = static_cast<int32_t>(whole_or_zero(take(true)));
  handle = static_cast<uint64_t>(whole_or_zero(rest));
  return true;
}

}  // namespace zrn
