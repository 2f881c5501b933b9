/*
 * Defines the run-wide option variables with their initial values; reset_run_options restores four
 * of them and derives the registry key from the script's name, but leaves HINTHIDEPAUSE as it
 * stands.
 */
#include "support/run_options.h"

#include "support/text_helpers.h"

namespace zrn {

bool SHORTFILENAMES = false;
int32_t SKDELAY = 10;
std::string DEFAULTREGKEY;
bool FONTDLGEXTENDED = false;
int32_t HINTHIDEPAUSE = 2500;  // the toolkit's own default until OPTION TIPTIME changes it

std::string run_start_registry_key(const std::string& script_file) {
  return "Software\\Kardwel\\ZRN\\UserScripts\\" + EXTRACTNAME(script_file);
}

void reset_run_options(const std::string& script_file) {
  SHORTFILENAMES = false;
  SKDELAY = 10;
  DEFAULTREGKEY = run_start_registry_key(script_file);
  FONTDLGEXTENDED = false;
}

}  // namespace zrn
