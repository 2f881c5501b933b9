// PARSE: splits a text at FIELDSEP into the variables named by a ";"-separated target list. A
// field that starts with a double quote may hold the separator.
#include "engine/interp/handler_table.h"
#include "engine/params/scanner.h"

namespace zrn {

namespace {

std::string next_field(std::string& data) {
  size_t b = 0;
  while (b < data.size() && data[b] == ' ') ++b;
  data.erase(0, b);
  if (data.empty()) return {};
  size_t from = 0;
  if (data[0] == '"') {
    const size_t q = data.find('"', 1);
    from = q == std::string::npos ? data.size() : q;
  }
  const size_t sep = data.find(FIELDSEP, from);
  const size_t end = sep == std::string::npos ? data.size() : sep;
  std::string field = trim_text(std::string_view(data).substr(0, end));
  data.erase(0, sep == std::string::npos ? data.size() : sep + 1);
  if (field.size() > 1 && field[0] == '"') {
    field.erase(0, 1);
    const size_t q = field.find('"');
    if (q != std::string::npos) field.erase(q, 1);
  }
  return field;
}

void cmd_parse(Level& lv) {
  std::string targets = GETREQPARAM(lv);
  if (ERRNO != 0) return;
  std::string data = GETPARAM(lv);
  targets = upper_ascii(targets);
  while (!targets.empty()) {
    const std::string field = next_field(data);
    const size_t semi = targets.find(';');
    const std::string target = targets.substr(0, semi);
    targets.erase(0, semi == std::string::npos ? targets.size() : semi + 1);
    if (!target.empty()) ASSIGNVAR(target, field);
  }
}

constexpr CommandEntry kCommands[] = {{'O', cmd_parse}};

}  // namespace

const HandlerGroup& engine_parse_group() {
  static const HandlerGroup g{"engine-parse", kCommands, {}};
  return g;
}

}  // namespace zrn
