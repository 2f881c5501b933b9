// The cached form of a compiled line: what the parameter and argument scanners find in it,
// worked out once and kept beside the line. A scan of a line does the same character walk every
// time it runs; only the values of variables and calls change. The walk from a given position
// is therefore recorded as steps (literal runs, variable references, a call) up to the end of
// the parameter or argument, or up to a call, whose handler decides where the scan resumes.
// The scanners replay these steps while the level's text is still the compiled line; text made
// at run time (@EVAL, data lines) has no form and is scanned character by character.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/run/run_state.h"

namespace zrn {

struct Level;

enum class ScanMode : uint8_t { kParam, kArg };

struct ScanStep {
  enum Kind : uint8_t {
    kLiteral,   // append text[a, b)
    kFrameVar,  // append frame entry `a`
    kOtherVar,  // the reference at `a`, read by the general variable reader (%0, globals)
  };
  Kind kind;
  uint32_t a;
  uint32_t b;
};

// The walk from one position: its steps, then either a call at `call_at` (the scan resumes
// where the call's reading stopped) or the end of the parameter, with the position the scanner
// leaves behind and, for arguments, whether the argument was left unclosed (error 24).
struct ScanSegment {
  uint32_t key;
  uint32_t first_step;
  uint32_t step_count;
  uint32_t end_pos;
  uint32_t call_at;
  bool ends_in_call;
  bool unclosed;
  // A copy of the first step: most segments have one step at most, and the replay then needs
  // no further look-up.
  ScanStep first;
};

struct LinePlan;

class LineForm {
 public:
  explicit LineForm(const std::string& line);
  ~LineForm();
  size_t size() const { return m_size; }

  // The segment that starts at `pos` (after the blank skip when `head`), recorded on first use.
  const ScanSegment& segment(const std::string& text, ScanMode mode, size_t pos, bool head) const {
    const uint32_t key = static_cast<uint32_t>(pos) << 2 | static_cast<uint32_t>(mode) << 1 |
                         (head ? 1u : 0u);
    if (key < m_index.size()) {
      const uint16_t i = m_index[key];
      if (i != 0) return m_segments[i - 1];
    }
    return find_or_record(text, mode, pos, head, key);
  }
  const ScanStep* steps() const { return m_steps.data(); }

  // End of the line's first word (its first blank, or its size).
  size_t word_end() const { return m_word_end; }

  // The line's plan (engine/params/line_plan.h), made on first use from `line`, the text this
  // form was made from; nullptr when no fast path covers the line.
  const LinePlan* plan(const std::string& line) const {
    if (!m_plan_made) make_plan(line);
    return m_plan.get();
  }

 private:
  const ScanSegment& find_or_record(const std::string& text, ScanMode mode, size_t pos, bool head,
                                    uint32_t key) const;
  void make_plan(const std::string& line) const;

  size_t m_size;
  size_t m_word_end;
  mutable std::vector<ScanSegment> m_segments;
  mutable std::vector<ScanStep> m_steps;
  // Segment number + 1 by key, for lines short enough that a table per position is cheap;
  // longer lines search m_segments.
  mutable std::vector<uint16_t> m_index;
  mutable std::unique_ptr<LinePlan> m_plan;
  mutable bool m_plan_made = false;
};

namespace detail {
// The forms of the script seen last, for the look-up below, which runs once per executed line.
extern const TScript* g_forms_script;
extern std::vector<std::unique_ptr<LineForm>>* g_forms_lines;
extern std::vector<const LinePlan*>* g_forms_plans;  // by line, once made (nullptr: none yet)
const LineForm* line_form_slow(const TScript& script, int32_t line);
}  // namespace detail

// The form of line `line` of `script`, made on first use (nullptr while forms are off). Forms
// live until the next top-level run of the interpreter starts (clear_line_forms) and are kept
// apart per script.
inline const LineForm* line_form(const TScript& script, int32_t line) {
  if (&script == detail::g_forms_script) {
    if (const LineForm* f = (*detail::g_forms_lines)[static_cast<size_t>(line)].get()) return f;
  }
  return detail::line_form_slow(script, line);
}
void clear_line_forms();

// The plan of line `line`, whose form `form` was just looked up (line_form), made on first use
// and remembered for known_plans.
inline const LinePlan* line_plan(int32_t line, const LineForm& form, const std::string& src) {
  const LinePlan* plan = form.plan(src);
  (*detail::g_forms_plans)[static_cast<size_t>(line)] = plan;
  return plan;
}
// The plans of the lines of `script` by line, each once line_plan has made it (nullptr before,
// or when the line has none); nullptr when `script` is not the one whose forms are kept. Valid
// until a line of another script gets its form.
inline const LinePlan* const* known_plans(const TScript& script) {
  return &script == detail::g_forms_script ? detail::g_forms_plans->data() : nullptr;
}

// Cached forms on (default) or off: the plain scanners then see every line, which is what the
// differential test compares against.
void set_line_forms_enabled(bool enabled);
bool line_forms_enabled();

}  // namespace zrn
