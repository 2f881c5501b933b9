// @FILE: the first directory entry matching a pattern (translated like every script path) under
// an attribute filter, as the list layer formats file items.
#include "engine/api.h"
#include "engine/lists/file_items.h"
#include "support/find_files.h"
#include "support/text_helpers.h"

namespace zrn {

namespace {

// Read-only, hidden, system and archive: the entries a filter without letters admits.
constexpr int32_t kDefaultMask = 39;

void fn_file(Level& lv, std::string& r) {
  const std::string pattern = GETARG(lv);
  const std::string letters = GETARG(lv);
  int32_t mask = SETFILEFILTER(letters);
  if (mask == 0) mask = kDefaultMask;
  if (ISURL(pattern)) {
    r = URLFILEITEM(pattern);
    return;
  }
  TSearchRec rec;
  if (ZRNFS::FINDFIRST(pattern, mask, rec) == 0) r = FILEITEMTEXT(EXTRACTPATH(pattern), rec);
  ZRNFS::FINDCLOSE(rec);
}

constexpr FunctionEntry kFunctions[] = {{88, fn_file}};

}  // namespace

const HandlerGroup& engine_file_function_group() {
  static const HandlerGroup g{"engine-file-function", {}, kFunctions};
  return g;
}

}  // namespace zrn
