// A combination that does not parse never changes the key it was meant to replace: each one is
// parsed into a temporary and stored only whole.
#include "ext-speech/keys/key_commands.h"

#include <mutex>

#include "ext-speech/keys/desktop_access.h"
#include "ext-speech/keys/hotkey_parse.h"
#include "ext-speech/keys/key_names.h"
#include "ext-speech/keys/key_state.h"
#include "ext-speech/keys/keyboard_thread.h"
#include "ext-speech/keys/push_to_talk.h"
#include "ext-speech/voice_state.h"

namespace zrn::voice {
namespace {

using StateGuard = std::lock_guard<std::recursive_mutex>;

std::string flag(bool b) { return b ? "1" : ""; }

// Sets the held flag before the press, the same order KEYHOOK follows for a real key.
void testkey_down(int32_t trigger) {
  SETTRIGGERHELD(trigger, true);
  PTTPRESS(trigger);
}

void testkey_up(int32_t trigger) {
  SETTRIGGERHELD(trigger, false);
  PTTRELEASE(trigger);
}

// Another key while the trigger is down: the user was typing a shortcut.
void testkey_other(int32_t trigger) {
  SETTRIGGERHELD(trigger, false);
  // Copied under the lock and acted on after the guard is gone, so that CANCELFOR is not called
  // inside it.
  bool holding;
  {
    StateGuard lock(STATELOCK());
    holding = VS().PTTSTATE == kPttHeld;
  }
  if (holding) CANCELFOR(kCancelShortcut);
}

void testkey_escape(int32_t) { CANCELFOR(kCancelEscape); }

struct TestKeyAction {
  const char* name;
  void (*run)(int32_t trigger);
};

constexpr TestKeyAction kTestKeyActions[] = {
    {"DOWN", testkey_down},
    {"UP", testkey_up},
    {"OTHER", testkey_other},
    {"ESC", testkey_escape},
};

}  // namespace

void TRIGGERCOMMAND(CommandCall& c) {
  const std::string kind = c.args.next_upper();
  const std::string spec = c.args.next_trimmed();
  // Checked before the combination is parsed, so a wrong kind gives the missing-parameter status
  // whatever follows it.
  if (kind != "TALK" && kind != "CMD") {
    c.result = kStatusMissingParameter;
    return;
  }
  TTrigger parsed;
  std::string error;
  if (!PARSEHOTKEY(spec, parsed, error)) {
    SETERROR(error.empty() ? "Unknown key" : error);
    return;
  }
  {
    StateGuard lock(STATELOCK());
    // Slot 0 is TALK, slot 1 is CMD. An empty combination stores vk 0, which KEYHOOK and
    // WANTEDGRABS skip; the held flag is replaced by a cleared one.
    VS().TRIGGERKEYS[kind == "CMD" ? 1 : 0] = parsed;
  }
  ENSUREKEYBOARDTHREAD();
}

void HOTKEYCOMMAND(CommandCall& c) {
  const std::string event = c.args.next_upper();
  const std::string spec = c.args.next_trimmed();
  TTrigger parsed;
  std::string error;
  // A name that is no key leaves the old hotkey in place and, unlike in TRIGGERCOMMAND, sets no
  // error.
  if (!PARSEHOTKEY(spec, parsed, error)) return;
  {
    StateGuard lock(STATELOCK());
    // All three fields change under one lock, so a reader holding it cannot pair the new key with
    // the old modifiers.
    VoiceState& s = VS();
    s.HOTKEYEVENT = event;
    s.HOTKEYVK = parsed.vk;
    s.HOTKEYMODS = parsed.mods;
  }
  ENSUREKEYBOARDTHREAD();
}

// Acts only while TESTWAVPATH is set; otherwise the sub-command answers as if it did not exist.
void TESTKEYCOMMAND(CommandCall& c) {
  bool allowed;
  {
    StateGuard lock(STATELOCK());
    allowed = !VS().TESTWAVPATH.empty();
  }
  if (!allowed) {
    c.result = kStatusUnknownSubCommand;
    return;
  }
  // Anything but CMD means trigger 0; an action that is not in the table does nothing.
  const int32_t trigger = c.args.next_upper() == "CMD" ? 1 : 0;
  const std::string action = c.args.next_upper();
  for (const TestKeyAction& row : kTestKeyActions) {
    if (action == row.name) {
      row.run(trigger);
      return;
    }
  }
}

void ASKACCESSCOMMAND(CommandCall&) { ACCESSTRUSTED(true); }

bool KEYDOWNFUNCTION(ArgReader& args, std::string& result) {
  const int32_t vk = KEYNAMECODE(args.next());
  if (vk == 0) return false;
  result = flag(KEYISDOWN(vk));
  return true;
}

void ACCESSFUNCTION(ArgReader&, std::string& result) { result = flag(ACCESSTRUSTED(false)); }

}  // namespace zrn::voice
