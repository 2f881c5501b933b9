// TABLE elements: the column list, hint and options.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/ui/control.h"

namespace zrn {

class ElementArgs;
class TZRNDialog;

TControl* create_table(TZRNDialog& dialog);
void setup_table(TZRNDialog& dialog, TControl& element, ElementArgs& args);

// One column spec after its "[": leading digits give the width (80 when there are none or they
// do not fit 32 bits), the scan stopping before the column text's last character; the character after
// the digits may give the alignment (C, L, R).
struct ColumnSpec {
  int32_t width = 80;
  bool alignment_given = false;
  TAlignment alignment = TAlignment::taLeftJustify;
};
ColumnSpec column_spec(std::string_view spec);

// A run of decimal digits as a positive 32-bit number; false when it is empty or too large.
bool digit_run_value(std::string_view digits, int32_t& value);

}  // namespace zrn
