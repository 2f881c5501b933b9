// File chooser: the filter text, the initial folder and the answer rules; the chooser itself is
// the toolkit's.
#include "support/gui/file_dialog.h"

#include "support/gui/prompt_echo.h"
#include "support/gui/ui_module.h"

namespace zrn {
namespace {

FileChooserAnswer g_answer = nullptr;

std::string trimmed(std::string s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  const size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

}  // namespace

void set_file_chooser_answer(FileChooserAnswer answer) { g_answer = answer; }

// A description often carries its masks already ("TXT files (*.txt)"); that tail is replaced by
// the pair's own masks, which are what the chooser must filter by.
std::string qt_name_filters_of(const std::string& filter) {
  std::string out;
  size_t at = 0;
  while (at < filter.size()) {
    size_t bar = filter.find('|', at);
    std::string description = filter.substr(at, bar == std::string::npos ? bar : bar - at);
    std::string masks;
    if (bar != std::string::npos) {
      const size_t end = filter.find('|', bar + 1);
      masks = filter.substr(bar + 1, end == std::string::npos ? end : end - bar - 1);
      at = end == std::string::npos ? filter.size() : end + 1;
    } else {
      at = filter.size();
    }
    if (masks.empty()) masks = description;
    for (char& c : masks) {
      if (c == ';') c = ' ';
    }
    masks = trimmed(masks);
    if (masks.empty()) continue;
    description = trimmed(description);
    if (!description.empty() && description.back() == ')') {
      const size_t open = description.rfind('(');
      if (open != std::string::npos) description = trimmed(description.substr(0, open));
    }
    if (!out.empty()) out += ";;";
    out += (description.empty() ? masks : description) + " (" + masks + ")";
  }
  return out;
}

void TZRNFileDialog::SETINITIALDIR(const std::string& path) {
  const size_t n = path.size();
  if (n > 1 && path[n - 1] == '\\' && path[n - 2] != ':') InitialDir = path.substr(0, n - 1);
  else InitialDir = path;
}

bool TZRNFileDialog::Execute(bool save) {
  if (g_answer) return g_answer(*this, save);
  if (no_one_to_answer()) return false;
  return loaded_ui_module()->choose_file(*this, save);
}

}  // namespace zrn
