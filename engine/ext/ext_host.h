// The extension host: EXTERNAL loads a signed extension library and registers the names its Init
// returns; script lines and @function calls that name them, and the dialog code's element
// messages, are sent to the extension as parameter blocks (engine/ext/ext_interface.h).
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ext/ext_interface.h"
#include "engine/interp/level.h"

namespace zrn {

constexpr size_t kExtNameLength = 17;

// One loaded extension; its position in EXTCOMMANDS is its extension number.
struct TExtCommand {
  std::string Name;  // upper-cased base name given to EXTERNAL, at most 17 characters
  ExtCommandProc CommandProc = nullptr;
  ExtFuncProc FuncProc = nullptr;
  ExtStatProc StatProc = nullptr;
  int32_t BlockForm = 1;  // 2: command and function blocks begin with the called name
  void* LibHandle = nullptr;
};

extern std::vector<TExtCommand> EXTCOMMANDS;  // load order; emptied at run start
extern int32_t EXTMAXPAR;   // largest parameter count any extension asked for (0 before any)
extern int32_t EXTBUFSIZE;  // largest buffer size any extension gave; kept, not used

// A parameter block under construction: texts each followed by NUL, then one more NUL.
class ExtBlock {
 public:
  void add(std::string_view text);
  // The finished block (the final NUL is appended by the first call).
  const char* data();
  // The bytes including the final NUL (for tests and traces).
  const std::string& bytes();

 private:
  std::string m_bytes;
  bool m_finished = false;
};

// The record name EXTERNAL gives a script's extension name: folder and last extension removed,
// upper-cased, cut before the first ".", first 17 characters.
std::string ext_record_name(std::string_view name);
// True when an extension of that record name is loaded (letter case ignored).
bool EXTISLOADED(std::string_view name);
// The library file a script's extension name stands for: "zrn" names map to "zrn64" + rest +
// ".so" beside the executable or in the current folder, else to the highest installed version
// of the same stem; any other name is returned unchanged.
std::string EXTRESOLVEPATH(std::string_view name);
// False for an empty path or no such file; else path becomes the file's full name (with ".so"
// added when the name has no extension and only that form exists).
bool EXTFILEFOUND(std::string& path);

// The interpreter's calls for names the label index maps to extension `number`.
void CALLEXTCOMMAND(Level& lv, int32_t number);
void CALLEXTFUNCTION(Level& lv, int32_t number, std::string& result);

// OK := status >= 0; a positive status becomes ERRNO.
void apply_ext_status(int32_t status);

// ---- for the dialog code's extension elements ---------------------------------------------
// The extension that registered "~" + type, or -1.
int32_t ext_for_element_type(std::string_view type);
// Sends a message block (the texts in order) to CommandProc. False, status untouched, when the
// number names no extension, it lacks CommandProc, or the call raised.
bool ext_send_message(int32_t number, std::initializer_list<std::string_view> texts,
                      int32_t& status);
bool ext_send_message(int32_t number, const std::vector<std::string>& texts, int32_t& status);
// Sends a query block to FuncProc and copies the answer; with `status` given, StatProc is asked
// afterwards. False when the number names no extension, an entry point is missing, or a call
// raised.
bool ext_send_query(int32_t number, std::initializer_list<std::string_view> texts,
                    std::string& answer, int32_t* status);

// Whether this process loaded an extension: its threads may still run, and its libraries stay
// mapped, until the process ends.
bool extension_ever_loaded();

// Run end: every extension record freed, first loaded first. The libraries stay mapped: their
// own threads may still run until the process ends.
void free_extensions();

}  // namespace zrn
