// Wildcard directory searches over readdir, with case-insensitive names and Windows attributes.
#include "support/find_files.h"

#include <dirent.h>

#include "platform/os/syscalls.h"
#include "support/os_path.h"

namespace zrn {

struct SearchState {
  DIR* dir = nullptr;
  std::string folder;   // listed folder with its trailing "/", "" for the current one
  std::string pattern;  // folded name pattern; empty for a search of one named entry
  int32_t mask = 0;
  ~SearchState() {
    if (dir) os::sys().closedir(dir);
  }
};

namespace {

// Hidden, system and folder entries (and volume labels) appear only when the mask names them;
// read-only and archive entries always do, as on Windows.
constexpr int32_t kSpecialAttributes =
    ZRNFS::faHidden | ZRNFS::faSysFile | ZRNFS::faVolumeId | ZRNFS::faDirectory;

bool admitted(int32_t attr, int32_t mask) { return (attr & kSpecialAttributes & ~mask) == 0; }

bool has_wildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

void fill(TSearchRec& rec, const std::string& name, const ZRNFS::FileFacts& facts) {
  rec.Name = name;
  rec.Attr = facts.attr;
  rec.Size = facts.size;
  rec.Time = facts.mtime;
}

// Steps the listing to the next entry that passes the name filter and the mask.
int32_t step(TSearchRec& rec) {
  SearchState* state = rec.FindHandle.get();
  if (!state || !state->dir) return kNoMoreFiles;
  while (struct dirent* entry = os::sys().readdir(state->dir)) {
    const std::string name = entry->d_name;
    if (!state->pattern.empty() && !WILDMATCH(state->pattern, FOLDCASE(name))) continue;
    const std::string os_path = (state->folder.empty() ? std::string("./") : state->folder) + name;
    auto facts = ZRNFS::file_facts(os_path);
    if (!facts || !admitted(facts->attr, state->mask)) continue;
    fill(rec, name, *facts);
    return 0;
  }
  os::sys().closedir(state->dir);
  state->dir = nullptr;
  return kNoMoreFiles;
}

}  // namespace

namespace ZRNFS {

int32_t FINDFIRST(const std::string& pattern, int32_t attributes, TSearchRec& rec) {
  rec = TSearchRec{};
  const std::string full = OSPATH(pattern);
  const size_t slash = full.find_last_of('/');
  std::string name = slash == std::string::npos ? full : full.substr(slash + 1);
  if (!has_wildcard(name)) {
    auto facts = file_facts(full);
    if (!facts || !admitted(facts->attr, attributes)) return kNoMoreFiles;
    fill(rec, name, *facts);
    return 0;
  }
  std::string folder = slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
  if (!folder.empty()) folder = OSPATH(folder);
  if (name == "*.*") name = "*";  // names without a dot match too
  auto state = std::make_shared<SearchState>();
  state->folder = folder;
  state->pattern = FOLDCASE(name);
  state->mask = attributes;
  state->dir = os::sys().opendir(folder.empty() ? "." : folder.c_str());
  if (!state->dir) return kNoMoreFiles;
  rec.FindHandle = state;
  const int32_t result = step(rec);
  if (result != 0) rec.FindHandle.reset();
  return result;
}

int32_t FINDNEXT(TSearchRec& rec) {
  const int32_t result = step(rec);
  if (result != 0) rec.FindHandle.reset();
  return result;
}

void FINDCLOSE(TSearchRec& rec) { rec.FindHandle.reset(); }

}  // namespace ZRNFS

int32_t FSFINDFIRST(const std::string& pattern, int32_t attributes, TSearchRec& rec) {
  return ZRNFS::FINDFIRST(pattern, attributes, rec);
}
int32_t FSFINDNEXT(TSearchRec& rec) { return ZRNFS::FINDNEXT(rec); }
void FSFINDCLOSE(TSearchRec& rec) { ZRNFS::FINDCLOSE(rec); }

}  // namespace zrn
