// The @functions that work on the current dialog: the file, font and colour choosers and
// @DLGPOS. The dispatcher refuses all four with error 22 while no dialog is showing.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "commands/dialog_input/colour_text.h"
#include "commands/dialog_input/dialog_input_group.h"
#include "commands/dialog_input/kept_choosers.h"
#include "engine/api.h"
#include "engine/lists/string_lists.h"
#include "engine/run/rt_strings.h"
#include "support/ascii.h"
#include "support/gui/font_dialog.h"
#include "support/names.h"
#include "support/run_options.h"
#include "support/text_helpers.h"

namespace zrn {
namespace {

// The current dialog; error 22 when DLGSHOWING is set but ACTIVEDLG names none.
ScriptDialog* current_dialog() {
  ScriptDialog* d = active_dialog();
  if (!d) ERRNO = 22;
  return d;
}

KeptChoosers& kept(ScriptDialog& d) {
  if (!d.kept_choosers) d.kept_choosers = std::make_shared<KeptChoosers>();
  return *d.kept_choosers;
}

// "*.txt" stands for "TXT files (*.txt)|*.txt".
std::string expanded_filter(const std::string& filter) {
  if (filter.rfind("*.", 0) != 0) return filter;
  return ascii_upper_copy(filter.substr(2, 3)) + " files (" + filter + ")|" + filter;
}

// The extension a save chooser adds to a name typed without one: the first mask of the pair at
// the filter index ("*.txt;*.log" gives "txt"); none for "*.*" or a pair without a "*." mask.
std::string default_extension(std::string text, int32_t filter_index) {
  for (int32_t k = 1; k <= filter_index; ++k) {
    if (text.find("(*") != std::string::npos) {
      const size_t bar = text.find('|');
      text.erase(0, bar == std::string::npos ? text.size() : bar + 1);
    }
    const size_t mask = text.find("*.");
    if (mask == std::string::npos) continue;
    if (k < filter_index) {
      const size_t bar = text.find('|', mask);
      text.erase(0, bar == std::string::npos ? text.size() : bar + 1);
      continue;
    }
    text.erase(0, mask + 2);
    return text.substr(0, text.find_first_of(" *;?|"));
  }
  return {};
}

void fn_filedlg(Level& lv, std::string& r) {
  const std::string filter = GETARGDEF(lv, RTSTRING(10));
  const std::string folder = GETARG(lv);
  const std::string name = GETARG(lv);
  const std::string option = GETARGUC(lv);
  ScriptDialog* d = current_dialog();
  if (!d) return;
  std::unique_ptr<TZRNFileDialog>& slot = kept(*d).file;
  if (!slot) slot = std::make_unique<TZRNFileDialog>();
  // The chooser runs its own message loop: a dialog torn down meanwhile must not free it.
  const std::shared_ptr<KeptChoosers> hold = d->kept_choosers;
  TZRNFileDialog& chooser = *slot;
  chooser.Filter = expanded_filter(filter);
  if (!folder.empty()) chooser.SETINITIALDIR(folder);
  chooser.FileName = name;
  const int pos = keyword_pos("MULTISAVE", option);
  if (pos == 1) chooser.multi_select = true;
  const bool save = pos == 6;
  OK = chooser.Execute(save);
  if (!OK) return;
  r = chooser.FileName;
  if (save && EXTRACTEXT(r).empty()) {
    const std::string ext = default_extension(chooser.Filter, chooser.FilterIndex);
    if (!ext.empty()) r += "." + ext;
  }
}

void fn_fontdlg(Level& lv, std::string& r) {
  TZRNFontDialog chooser;  // owned by this call only
  chooser.Font.face = GETARGDEF(lv, "Arial");
  const int64_t size = GETINTARG(lv);
  constexpr int64_t kLargest = std::numeric_limits<int32_t>::max();
  chooser.Font.size = size < 6 ? 8 : static_cast<int32_t>(std::min(size, kLargest));
  for (char c : GETARG(lv)) {
    switch (ascii_upper(c)) {
      case 'B': chooser.Font.bold = true; break;
      case 'I': chooser.Font.italic = true; break;
      case 'U': chooser.Font.underline = true; break;
      case 'S': chooser.Font.strikeout = true; break;
      default: break;
    }
  }
  const int32_t colour = STCOLOR(GETARGDEF(lv, "0"));
  if (colour != -1) chooser.Font.colour = colour;
  chooser.Options[TZRNFontDialog::kEffects] = FONTDLGEXTENDED;
  OK = chooser.Execute();
  if (!OK) return;
  const ChooserFont& f = chooser.Font;
  std::string styles;
  if (f.bold) styles += 'B';
  if (f.italic) styles += 'I';
  if (f.underline) styles += 'U';
  if (f.strikeout) styles += 'S';
  r = f.face;
  r += FIELDSEP;
  r += STRVAL(f.size);
  r += FIELDSEP;
  r += styles;
  if (FONTDLGEXTENDED) {
    r += FIELDSEP;
    r += ascii_upper_copy(colour_to_text(f.colour).substr(2));
  }
}

// Custom colour i is slot I, A, J, B, K, C, ... (even i from I, odd i from A).
char custom_letter(int32_t i) {
  return static_cast<char>(65 + (i / 2) + (i % 2 == 0 ? 8 : 0));
}

std::string hex_upper(uint32_t v, int min_digits) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string s;
  do {
    s.insert(s.begin(), kHex[v & 15]);
    v >>= 4;
  } while (v != 0);
  if (static_cast<int>(s.size()) < min_digits) s.insert(0, min_digits - s.size(), '0');
  return s;
}

// After a confirmed chooser the list gets its custom colours back, in the order they were
// given. Each line is found by its own name: the chooser keeps the lines in the order they were
// written, and a list of fewer than sixteen colours simply has fewer lines.
void read_back_custom_colours(const TZRNColorDialog& chooser, TZRNStringList& list) {
  list.clear();
  const std::string& name = RTSTRING(9);
  for (int32_t i = 0; i < 16; ++i) {
    const std::string key = name + custom_letter(i) + "=";
    for (const std::string& line : chooser.CustomColors) {
      if (!ascii_iequal(std::string_view(line).substr(0, key.size()), key)) continue;
      const std::string digits = line.substr(key.size(), 8);
      if (digits != "FFFFFFFF") list.add(SWAPHEXRGB(digits));
      break;
    }
  }
}

void fn_colordlg(Level& lv, std::string& r) {
  OK = true;
  ScriptDialog* d = current_dialog();
  if (!d) return;
  std::unique_ptr<TZRNColorDialog>& slot = kept(*d).colour;
  if (!slot) slot = std::make_unique<TZRNColorDialog>();
  const std::shared_ptr<KeptChoosers> hold = d->kept_choosers;  // see fn_filedlg
  TZRNColorDialog& chooser = *slot;
  if (const std::string colour = GETARG(lv); !colour.empty()) {
    const int32_t v = STCOLOR(colour);
    if (v != -1) chooser.Color = v;
  }
  TZRNStringList* list = nullptr;
  if (const std::string ref = GETARG(lv); !ref.empty()) {
    ListHandle h;
    if (RESOLVELIST(ref, h) && h.internal) list = list_of(h);
  }
  if (list) {
    for (int32_t i = 0; i < list->count(); ++i) {
      const uint32_t v = static_cast<uint32_t>(STCOLOR(list->get(i)));
      const std::string key = RTSTRING(9) + custom_letter(i) + "=";
      // A chooser kept after a cancel already has lines: each name keeps only its newest line.
      std::erase_if(chooser.CustomColors, [&](const std::string& line) {
        return ascii_iequal(std::string_view(line).substr(0, key.size()), key);
      });
      chooser.CustomColors.push_back(key + hex_upper(v, 6));
    }
  }
  if (COLORDLGCUSTOM == "CUSTOM") {
    chooser.Options = TZRNColorDialog::ColorOptions::kFullOpen;
  } else if (COLORDLGCUSTOM == "NOCUSTOM") {
    chooser.Options = TZRNColorDialog::ColorOptions::kPreventFullOpen;
  } else {
    chooser.Options = TZRNColorDialog::ColorOptions::kNone;
  }
  OK = chooser.Execute();
  if (!OK) return;
  if (list) read_back_custom_colours(chooser, *list);
  r = colour_in_mode(chooser.Color, COLORDLGMODE);
  slot.reset();
}

void fn_dlgpos(Level& lv, std::string& r) {
  const std::string name = GETARG(lv);
  const std::string letters = GETARGUC(lv);
  ScriptDialog* d = current_dialog();
  if (!d) return;
  int32_t top = 0, left = 0, width = 0, height = 0;
  uint64_t handle = 0;
  d->CONTROLPOS(name, top, left, width, height, handle, true);
  for (char c : letters) {
    if (ERRNO != 0) break;
    switch (c) {
      case 'T': APPENDITEM(r, STRVAL(top)); break;
      case 'L': APPENDITEM(r, STRVAL(left)); break;
      case 'W': APPENDITEM(r, STRVAL(width)); break;
      case 'H': APPENDITEM(r, STRVAL(height)); break;
      case 'I': APPENDITEM(r, "%" + STRVAL(static_cast<int64_t>(d->CONTROLHANDLE(name)))); break;
      default: ERRNO = 13; break;
    }
  }
}

constexpr FunctionEntry kFunctions[] = {
    {61, fn_colordlg}, {72, fn_dlgpos}, {89, fn_filedlg}, {96, fn_fontdlg},
};

}  // namespace

const HandlerGroup& chooser_functions_group() {
  static const HandlerGroup g{"chooser-functions", {}, kFunctions};
  return g;
}

}  // namespace zrn
