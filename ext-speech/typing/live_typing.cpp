#include "ext-speech/typing/live_typing.h"

#include <mutex>
#include <vector>

#include "ext-speech/desktop/front_app.h"
#include "ext-speech/keys/key_state.h"
#include "ext-speech/os/os_text.h"
#include "ext-speech/os/os_threads.h"
#include "ext-speech/text/word_align.h"
#include "ext-speech/typing/key_batch.h"
#include "ext-speech/typing/live_log.h"
#include "ext-speech/typing/local_edits.h"
#include "ext-speech/typing/repeat_keys.h"
#include "ext-speech/typing/type_text.h"
#include "ext-speech/voice_args.h"
#include "ext-speech/voice_state.h"

namespace zrn::voice {
namespace {

using StateGuard = std::lock_guard<std::recursive_mutex>;

int32_t length(const std::u16string& s) { return static_cast<int32_t>(s.size()); }

std::u16string from(const std::u16string& s, int32_t units) {
  return units >= length(s) ? std::u16string() : s.substr(static_cast<size_t>(units));
}

struct Consumed {
  std::u16string typed;
  bool user_input = false;
  std::string reason;
};

// Takes the live-typed text and decides whether the user touched the desktop since the first
// live typing.
Consumed consume_live_state() {
  StateGuard lock(STATELOCK());
  VoiceState& s = VS();
  Consumed c;
  c.typed = UTF16OF(s.LIVETYPED);
  s.LIVETYPED.clear();
  const bool key_after = s.FIRSTTYPEDAT > 0 && s.USERKEYAT >= s.FIRSTTYPEDAT;
  const bool click_after = s.FIRSTTYPEDAT > 0 && s.USERCLICKAT >= s.FIRSTTYPEDAT;
  c.user_input = key_after || click_after;
  const int64_t now = TICKS();
  if (key_after && s.USERKEY == -1) {
    c.reason = "Windows n'avait pas pris toutes les touches tapees au fil de la voix";
  } else if (key_after) {
    c.reason = "touche de l'utilisateur pendant la dictee (code " + decimal(s.USERKEY) + ", " +
               decimal(now - s.USERKEYAT) + " ms avant la fin)";
  } else if (click_after) {
    // No window name is recorded with a click.
    c.reason = "clic de l'utilisateur pendant la dictee (fenetre " + std::string(", ") +
               decimal(now - s.USERCLICKAT) + " ms avant la fin)";
  }
  s.FIRSTTYPEDAT = 0;
  s.MODSRELEASED = 0;
  return c;
}

struct Word {
  std::string text;
  int32_t last;  // 1-based position of its last unit
};

// The words of the final text, cut at blanks and line breaks.
std::vector<Word> final_words(const std::u16string& f) {
  std::vector<Word> words;
  size_t i = 0;
  auto is_break = [](char16_t u) { return u == u' ' || u == u'\r' || u == u'\n'; };
  while (i < f.size()) {
    while (i < f.size() && is_break(f[i])) ++i;
    size_t end = i;
    while (end < f.size() && !is_break(f[end])) ++end;
    if (end > i) words.push_back({UTF8OF(f.substr(i, end - i)), static_cast<int32_t>(end)});
    i = end;
  }
  return words;
}

// What is still missing once the user may have moved the cursor: the final words beyond those
// the typed words cover.
std::u16string rest_after_typed_words(const std::u16string& typed, const std::u16string& f) {
  std::u16string blanked = typed;
  for (char16_t& u : blanked) {
    if (u == u'\r' || u == u'\n') u = u' ';
  }
  const std::vector<Word> words = final_words(f);
  std::vector<std::string> texts;
  for (const Word& w : words) texts.push_back(w.text);
  const size_t k = ALIGNWORDS(SPLITWORDS(UTF8OF(blanked)), texts).k;
  return k == 0 ? f : from(f, words[k - 1].last);
}

const char* choose_label(const std::u16string& t, int32_t i, bool allow_correction,
                         bool user_input, bool final_empty) {
  if (t.empty()) return "rien n'avait ete tape au fil de la voix : texte final tape comme sans l'option";
  if (i == length(t)) return "rien a corriger : la suite est tapee";
  if (allow_correction && !user_input) return "retape depuis la premiere difference";
  if (final_empty) return "rien efface, rien tape";
  return "RETAPE BLOQUEE : rien efface, seule la suite est tapee";
}

void set_results(int32_t back, int32_t places) {
  StateGuard lock(STATELOCK());
  VS().BACKCOUNT = back;
  VS().FIXEDPLACES = places;
}

void mark_incomplete() {
  StateGuard lock(STATELOCK());
  VS().TYPEINCOMPLETE = true;
}

// Tries the in-place correction; false when the local edits do not rebuild the final text.
bool correct_in_place(const std::u16string& t, const std::u16string& f, const std::string& note) {
  std::vector<TEditRec> edits;
  int32_t end_pos = 0;
  if (!DIFFEDITS(t, f, edits, end_pos)) return false;
  const bool ok = APPLYEDITS(t, edits);
  int32_t replaced = 0;
  for (const TEditRec& e : edits) replaced += CHARCOUNT(t, e.pos, e.pos + e.delLen - 1);
  const int32_t places = static_cast<int32_t>(edits.size());
  set_results(replaced, places);
  TYPETEXT(from(f, end_pos - 1), false);
  if (!ok) mark_incomplete();
  LIVELOGENTRY(UTF8OF(t), UTF8OF(f),
               "correction sur place : " + decimal(places) + " endroit(s), " + decimal(replaced) +
                   " caractere(s) remplace(s), puis la suite",
               note, 0);
  return true;
}

}  // namespace

void LIVETYPE(const std::string& text) {
  bool changed = false;
  std::u16string added;
  std::string log_path;
  // X events carry the modifiers held on the keyboard, so characters typed now would reach the
  // application as shortcuts (Ctrl+W, Ctrl+A...). While one is held (a modifier trigger, a
  // trigger combination), nothing is typed: a later pass or the end of the dictation types it.
  const uint32_t held = DELIVERYOFF() ? 0 : MODIFIERSTATE();
  {
    StateGuard lock(STATELOCK());
    VoiceState& s = VS();
    const std::u16string u = UTF16OF(text);
    const std::u16string typed = UTF16OF(s.LIVETYPED);
    if (u.compare(0, typed.size(), typed) != 0) {
      changed = true;
      ++s.SUSPENDCOUNT;
      if (s.SUSPENDTEXT.empty()) s.SUSPENDTEXT = text;
    } else if (held == 0) {
      added = u.substr(typed.size());
      s.LIVETYPED = UTF8OF(u);
      if (!added.empty() && s.FIRSTTYPEDAT == 0) s.FIRSTTYPEDAT = TICKS();
    }
    log_path = s.LIVELOGPATH;
  }
  if (changed) {
    LOGLINE("[Sonvex] live: the text changed before the end, kept for the end\r\n");
    return;
  }
  if (held != 0) {
    LOGLINE("[Sonvex] live: modifier held (" + decimal(held) + "), typing waits\r\n");
    return;
  }
  if (!added.empty() && !TYPETEXT(added, true)) {
    // The desktop refused keys: the end must not erase what may not be there.
    StateGuard lock(STATELOCK());
    VS().USERKEYAT = TICKS() + 1;
    VS().USERKEY = -1;
  }
  if (!log_path.empty()) {
    const std::string where = FRONTPROGTEXT();
    StateGuard lock(STATELOCK());
    VS().CURSORPROG = where;
  }
}

void RETYPELIVE(const std::string& final_text, bool allow_correction, const std::string& note_in) {
  const Consumed c = consume_live_state();
  const std::u16string& t = c.typed;
  const std::u16string f = UTF16OF(final_text);
  int32_t i = 0;
  while (i < length(t) && i < length(f) && t[i] == f[i]) ++i;
  // Never split a surrogate pair whose second half differs.
  if (i > 0 && t[i - 1] >= 0xD800 && t[i - 1] <= 0xDBFF) --i;

  const bool may_erase = allow_correction && !c.user_input;
  if (i < length(t) && may_erase && correct_in_place(t, f, note_in)) return;

  const std::string label = choose_label(t, i, allow_correction, c.user_input, f.empty());
  std::string note = note_in;
  if (i < length(t) && !may_erase) note = trimmed(c.reason + " " + note);
  if (f.empty()) {
    std::string cancel_reason;
    {
      StateGuard lock(STATELOCK());
      cancel_reason = VS().CANCELREASON;
    }
    if (!cancel_reason.empty()) note = trimmed(note + " (" + cancel_reason + ")");
  }

  int32_t erase = 0;
  std::u16string now;
  if (i == length(t)) {
    now = from(f, i);
  } else if (may_erase) {
    erase = CHARCOUNT(t, i + 1, length(t));
    now = from(f, i);
  } else {
    now = rest_after_typed_words(t, f);
  }
  set_results(erase, 0);
  LOGLINE("[Sonvex] live end: " + decimal(length(t)) + " typed, " + decimal(erase) + " erased, " +
          decimal(length(now)) + " typed now" + (c.user_input ? " (user input meanwhile)" : "") +
          "\r\n");
  const bool ok = BACKSPACES(erase);
  TYPETEXT(now, false);
  if (!ok) mark_incomplete();
  LIVELOGENTRY(UTF8OF(t), UTF8OF(f), label, note, erase);
}

}  // namespace zrn::voice
