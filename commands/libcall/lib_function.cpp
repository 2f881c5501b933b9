// @LIB: calls a function of a library loaded with LOADLIB. Each argument carries its type as a
// prefix ("INT:5", "STR:text", "BOOL:", ...) or is typed by its look; texts are passed by the
// address of a copy that lives for the length of the call; the returned word becomes text by
// the result type.
#include <cstdint>
#include <cstring>
#include <string>

#include "commands/libcall/native_call.h"
#include "engine/api.h"
#include "engine/ext/ext_libs.h"
#include "engine/lists/string_lists.h"
#include "support/platform_int.h"
#include "support/text_helpers.h"

namespace zrn {

namespace {

constexpr int32_t kErrFunctionNotFound = 38;
constexpr int32_t kErrCallFailed = 39;
constexpr int32_t kErrNotLoaded = 40;
constexpr int32_t kErrTooManyArgs = 41;
constexpr int32_t kErrInvalidOperation = 42;

constexpr char kEmptyText[1] = "";

constexpr std::string_view kArgTypes = "STR:INT:NIL:BOOL:DWORD:ASTR:";
constexpr std::string_view kResultTypes = "STR:INT:BOOL:ASTR:";

struct CallFrame {
  std::string text[kMaxLibArgs];  // the texts passed by address
  uint64_t word[kMaxLibArgs] = {};
};

bool equals_nocase(std::string_view a, std::string_view b) { return upper_ascii(a) == b; }

// INT: and DWORD: values are read by the platform's 64-bit conversion ("&" octal and "%" binary
// included); what it refuses is 0.
int64_t int_or_zero(std::string_view text) {
  int64_t v = 0;
  return platform_int64(text, v) ? v : 0;
}

bool is_int(std::string_view text) {
  try {
    TEXTTOINT64(text);
    return true;
  } catch (const ZrnError&) {
    return false;
  }
}

// Fills slot `n` (0-based) for one argument text; a prefix that names no type leaves it 0.
void fill_slot(CallFrame& f, int n, const std::string& arg) {
  std::string prefix, value;
  if (const size_t colon = arg.find(':'); colon != std::string::npos) {
    prefix = upper_ascii(std::string_view(arg).substr(0, colon + 1));
    value = arg.substr(colon + 1);
  } else {
    value = arg;
    if (is_int(value)) prefix = "INT:";
    else if (equals_nocase(value, "TRUE") || equals_nocase(value, "FALSE")) prefix = "BOOL:";
    else prefix = "STR:";
  }
  switch (keyword_pos(kArgTypes, prefix)) {
    case 1:   // STR:
    case 24:  // ASTR:
      f.text[n] = std::move(value);
      f.word[n] = reinterpret_cast<uintptr_t>(f.text[n].empty() ? kEmptyText : f.text[n].c_str());
      break;
    case 5:   // INT:
    case 18:  // DWORD:
      f.word[n] = static_cast<uint64_t>(int_or_zero(value));
      break;
    case 13:  // BOOL:
      f.word[n] = value.empty() || equals_nocase(value, "FALSE") ? 0 : 1;
      break;
    default:  // NIL: and prefixes of no type (a path such as C:\x)
      f.word[n] = 0;
      break;
  }
}

std::string text_at(uint64_t address) {
  if (address == 0) return {};
  const char* p = reinterpret_cast<const char*>(static_cast<uintptr_t>(address));
  return std::string(p, std::strlen(p));
}

void result_text(std::string_view type, uint64_t w, std::string& r) {
  switch (keyword_pos(kResultTypes, type)) {
    case 1:  // STR
      r = text_at(w);
      break;
    case 5:  // INT: a 32-bit result is signed as such; a wider one as 64 bits
      r = (w >> 32) == 0 ? STRVAL(static_cast<int32_t>(static_cast<uint32_t>(w)))
                         : STRVAL(static_cast<int64_t>(w));
      break;
    case 9:  // BOOL
      set_truth(r, w != 0);
      break;
    case 14:  // ASTR
      r = GUESSTOUTF8(text_at(w));
      break;
    default:  // NIL and anything else: the word is ignored
      break;
  }
}

void fn_lib(Level& lv, std::string& r) {
  if (EXTLIBS.empty()) {
    ERRNO = kErrInvalidOperation;
    return;
  }
  const std::string library = GETARGUC(lv);
  const std::string function = GETARG(lv);
  const std::string type = upper_ascii(GETARGDEF(lv, "NIL:"));
  CallFrame f;
  int n = 0;
  for (std::string a = GETARG(lv); !a.empty(); a = GETARG(lv)) {
    if (n < kMaxLibArgs) fill_slot(f, n, a);
    ++n;
  }
  if (n > kMaxLibArgs) {
    ERRNO = kErrTooManyArgs;
    return;
  }
  OK = false;
  const TExtLib* lib = find_ext_lib(library);
  if (lib == nullptr) {
    ERRNO = kErrNotLoaded;
    return;
  }
  OK = true;
  void* fn = ext_lib_symbol(*lib, function.c_str());
  if (fn == nullptr) {
    ERRNO = kErrFunctionNotFound;
    return;
  }
  uint64_t w = 0;
  try {
    w = call_native(fn, f.word, n);
  } catch (...) {
    ERRNO = kErrCallFailed;
    return;
  }
  result_text(type, w, r);
}

constexpr FunctionEntry kFunctions[] = {{116, fn_lib}};

}  // namespace

const HandlerGroup& libcall_group() {
  static const HandlerGroup g{"libcall", {}, kFunctions};
  return g;
}

}  // namespace zrn
