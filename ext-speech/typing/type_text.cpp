/*
 * Turns a text into batches of key events and reports whether all were taken. TYPETEXT feeds one
 * UTF-16 unit at a time to a Typing object, which sends its batch when full and once more at the
 * end. The live flag decides how held modifiers are met: released at the head of each batch, or
 * waited for before the first.
 */
#include "ext-speech/typing/type_text.h"

#include <mutex>

#include "ext-speech/os/os_files.h"
#include "ext-speech/os/os_text.h"
#include "ext-speech/typing/key_batch.h"
#include "ext-speech/voice_args.h"
#include "ext-speech/voice_state.h"

namespace zrn::voice {
namespace {

constexpr int32_t kShift = 16;
constexpr int32_t kReturn = 13;

void set_incomplete(bool incomplete) {
  std::lock_guard<std::recursive_mutex> lock(STATELOCK());
  VS().TYPEINCOMPLETE = incomplete;
}

class Typing {
 public:
  explicit Typing(bool live) : m_live(live), m_tag(live ? SYNTHTAG : 0) { start(); }

  void unit(char16_t u) {
    if (u == u'\n') {
      m_batch.add(kShift, 0, 0, m_tag);
      m_batch.press(kReturn, 0, kKeyUp, m_tag);
      m_batch.add(kShift, 0, kKeyUp, m_tag);
    } else {
      m_batch.add(0, u, kKeyChar, m_tag);
      m_batch.add(0, u, kKeyChar | kKeyUp, m_tag);
    }
  }

  // Checked after a whole unit is added, so a batch may go slightly over kBatchRecords: a line
  // feed adds four records, a character two.
  bool full() const { return m_batch.size() >= kBatchRecords; }

  void next_batch() {
    flush();
    PAUSEMS(kBatchPauseMs);
    start();
  }

  void flush() {
    const size_t count = m_batch.size();
    if (count == 0) return;
    const int32_t taken = m_batch.send();
    if (taken == static_cast<int32_t>(count)) return;
    // Later batches are still sent, and nothing resets this until the next TYPETEXT call.
    m_complete = false;
    set_incomplete(true);
    LOGLINE("[Sonvex] typing: " + decimal(taken) + " of " + decimal(static_cast<int64_t>(count)) +
            " keys accepted, error " + decimal(LASTERROR()) + "\r\n");
  }

  bool complete() const { return m_complete; }

 private:
  void start() {
    if (m_live) ADDMODIFIERRELEASES(m_batch, true);
  }

  bool m_live;
  uint64_t m_tag;
  KeyBatch m_batch;
  bool m_complete = true;
};

bool is_high_surrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low_surrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

bool TYPETEXT(const std::u16string& text, bool live) {
  // This wipes a failure left by an earlier step. A caller that erased or edited first must
  // therefore set TYPEINCOMPLETE again after its last TYPETEXT, as RETYPELIVE does.
  set_incomplete(false);
  if (DELIVERYOFF()) return true;
  if (!live) {
    const uint32_t held = WAITMODIFIERSRELEASED();
    // A modifier that outlasts the wait is only logged; the text is typed all the same.
    if (held != 0) {
      LOGLINE("[Sonvex] typing: modifier still held (" + decimal(held) + ")\r\n");
    }
  }
  Typing typing(live);
  for (size_t i = 0; i < text.size(); ++i) {
    typing.unit(text[i]);
    // The poster pairs surrogate halves only within one batch, so a pair is never cut.
    const bool pair_open = is_high_surrogate(text[i]) && i + 1 < text.size() &&
                           is_low_surrogate(text[i + 1]);
    if (typing.full() && !pair_open) typing.next_batch();
  }
  typing.flush();
  return typing.complete();
}

bool TYPETEXT(const std::string& utf8, bool live) { return TYPETEXT(UTF16OF(utf8), live); }

}  // namespace zrn::voice
