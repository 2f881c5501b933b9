// Recording a line's scan segments, and the per-script store of line forms. The recorder walks
// the line exactly as the plain scanners of scanner.cpp and dispatch.cpp do (the differential
// test in tests/engine holds the two together), writing steps where they write text.
#include "engine/params/line_form.h"

#include <new>
#include <unordered_map>

#include "engine/params/line_plan.h"
#include "engine/params/scan_into.h"

namespace zrn {

namespace {

class Recorder {
 public:
  Recorder(std::vector<ScanStep>& steps, ScanSegment& seg) : m_steps(steps), m_seg(seg) {}

  void literal(size_t a, size_t b) {
    if (b <= a) return;
    // Runs that meet (a run, then the text after a "%" that names nothing) become one.
    if (m_seg.step_count > 0) {
      ScanStep& last = m_steps.back();
      if (last.kind == ScanStep::kLiteral && last.b == a) {
        last.b = static_cast<uint32_t>(b);
        return;
      }
    }
    push({ScanStep::kLiteral, static_cast<uint32_t>(a), static_cast<uint32_t>(b)});
  }

  // pos on a "%": records the reference and returns the position behind it.
  size_t variable(const std::string& t, size_t pos) {
    if (pos + 1 < t.size()) {
      const int slot = kFrameSlot[static_cast<unsigned char>(t[pos + 1])];
      if (slot >= 0) {
        push({ScanStep::kFrameVar, static_cast<uint32_t>(slot), 0});
        return pos + 2;
      }
    }
    const size_t len = variable_ref_length(t, pos);
    if (len == 0) {
      literal(pos, pos + 1);
      return pos + 1;
    }
    push({ScanStep::kOtherVar, static_cast<uint32_t>(pos), 0});
    return pos + len;
  }

  // pos on a '"': records the quoted text and returns the position behind the closing quote.
  size_t quoted(const std::string& t, size_t pos) {
    const size_t q = t.find('"', pos + 1);
    if (q == std::string::npos) {
      literal(pos + 1, t.size());
      return t.size();
    }
    literal(pos + 1, q);
    return q + 1;
  }

  void call(size_t pos) {
    m_seg.ends_in_call = true;
    m_seg.call_at = static_cast<uint32_t>(pos);
  }

  void end(size_t pos, bool unclosed) {
    m_seg.end_pos = static_cast<uint32_t>(pos);
    m_seg.unclosed = unclosed;
  }

 private:
  void push(const ScanStep& s) {
    m_steps.push_back(s);
    ++m_seg.step_count;
  }

  std::vector<ScanStep>& m_steps;
  ScanSegment& m_seg;
};

inline bool param_special(char c) { return c == '"' || c == '%' || c == '@' || c == ','; }
inline bool arg_special(char c) { return param_special(c) || c == ')'; }

// GETPARAM's walk (the caller has returned early for a position at or beyond the end).
void record_param(const std::string& t, size_t pos, bool head, Recorder& r) {
  if (head)
    while (pos + 1 < t.size() && t[pos] == ' ') ++pos;
  size_t run = pos;
  while (pos < t.size()) {
    const char c = t[pos];
    if (!param_special(c)) {
      ++pos;
      continue;
    }
    r.literal(run, pos);
    if (c == ',') {
      r.end(pos + 1, false);
      return;
    }
    if (c == '@') {
      r.call(pos);
      return;
    }
    pos = run = c == '"' ? r.quoted(t, pos) : r.variable(t, pos);
  }
  if (run < t.size()) r.literal(run, pos < t.size() ? pos : t.size());
  r.end(pos, false);
}

// GETARG's walk.
void record_arg(const std::string& t, size_t pos, bool head, Recorder& r) {
  if (head) {
    if (pos + 1 == t.size() && t[pos] == ',') {
      r.end(t.size(), true);
      return;
    }
    if (pos + 1 < t.size() && t[pos] != ')') ++pos;
    while (pos + 1 < t.size() && t[pos] == ' ') ++pos;
  }
  size_t run = pos;
  while (pos + 1 < t.size()) {
    const char c = t[pos];
    if (!arg_special(c)) {
      ++pos;
      continue;
    }
    r.literal(run, pos);
    run = pos;
    if (c == ',' || c == ')') break;
    if (c == '@') {
      r.call(pos);
      return;
    }
    pos = run = c == '"' ? r.quoted(t, pos) : r.variable(t, pos);
  }
  if (run < t.size()) r.literal(run, pos < t.size() ? pos : t.size());
  r.end(pos, pos >= t.size() || (t[pos] != ',' && t[pos] != ')'));
}

}  // namespace

// Positions run to the line's size (a scan may start there); four keys per position. Compiled
// lines are at most 2622 bytes, so every one of them gets its table.
constexpr size_t kIndexedLineSize = 4096;

LineForm::LineForm(const std::string& line) : m_size(line.size()), m_word_end(line.find(' ')) {
  if (m_word_end == std::string::npos) m_word_end = line.size();
  if (line.size() <= kIndexedLineSize) m_index.assign((line.size() + 1) * 4, 0);
}

LineForm::~LineForm() = default;

void LineForm::make_plan(const std::string& line) const {
  m_plan_made = true;
  try {
    m_plan = make_line_plan(line, *this);
  } catch (const std::bad_alloc&) {
    m_plan.reset();  // no memory for a plan: the line runs the general way
  }
}

const ScanSegment& LineForm::find_or_record(const std::string& text, ScanMode mode, size_t pos,
                                            bool head, uint32_t key) const {
  if (key >= m_index.size()) {
    for (const ScanSegment& seg : m_segments)
      if (seg.key == key) return seg;
  }
  ScanSegment seg{key, static_cast<uint32_t>(m_steps.size()), 0, 0, 0, false, false, {}};
  Recorder r(m_steps, seg);
  if (mode == ScanMode::kParam) {
    record_param(text, pos, head, r);
  } else {
    record_arg(text, pos, head, r);
  }
  if (seg.step_count > 0) seg.first = m_steps[seg.first_step];
  m_segments.push_back(seg);
  if (key < m_index.size() && m_segments.size() < 0xFFFF)
    m_index[key] = static_cast<uint16_t>(m_segments.size());
  return m_segments.back();
}

namespace {

struct ScriptForms {
  size_t line_count = 0;
  std::vector<std::unique_ptr<LineForm>> lines;
  std::vector<const LinePlan*> plans;
};

std::unordered_map<const TScript*, ScriptForms> g_forms;
bool g_enabled = true;

}  // namespace

namespace detail {

const TScript* g_forms_script = nullptr;
std::vector<std::unique_ptr<LineForm>>* g_forms_lines = nullptr;
std::vector<const LinePlan*>* g_forms_plans = nullptr;

const LineForm* line_form_slow(const TScript& script, int32_t line) {
  if (!g_enabled) return nullptr;
  ScriptForms& forms = g_forms[&script];  // map nodes stay where they are
  if (forms.line_count != script.size()) {
    forms.lines.clear();
    forms.lines.resize(script.size());
    forms.plans.assign(script.size(), nullptr);
    forms.line_count = script.size();
  }
  g_forms_script = &script;
  g_forms_lines = &forms.lines;
  g_forms_plans = &forms.plans;
  std::unique_ptr<LineForm>& f = forms.lines[static_cast<size_t>(line)];
  if (!f) f = std::make_unique<LineForm>(script[static_cast<size_t>(line)]);
  return f.get();
}

}  // namespace detail

void clear_line_forms() {
  g_forms.clear();
  detail::g_forms_script = nullptr;
  detail::g_forms_lines = nullptr;
  detail::g_forms_plans = nullptr;
}

void set_line_forms_enabled(bool enabled) {
  g_enabled = enabled;
  clear_line_forms();
}

bool line_forms_enabled() { return g_enabled; }

}  // namespace zrn
