// Run-wide settings that OPTION writes and other modules read, for which no other module keeps a
// home: short-file-name flag, key delay, default registry key, extended font chooser, hint pause.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

namespace zrn {

extern bool SHORTFILENAMES;       // OPTION FILENAME, SHORT; read by nothing else
extern int32_t SKDELAY;           // key delay of typed keys in ms (10)
extern std::string DEFAULTREGKEY; // the script's default registry key
extern bool FONTDLGEXTENDED;      // font chooser with colour and effects (false at run start)
extern int32_t HINTHIDEPAUSE;     // the application's hint hide pause in ms (OPTION TIPTIME)

// "Software\Kardwel\ZRN\UserScripts\" + the script's name.
std::string run_start_registry_key(const std::string& script_file);

// Run start: the settings above that belong to a run take their run-start values.
void reset_run_options(const std::string& script_file);

}  // namespace zrn
