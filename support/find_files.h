// Directory searches with Windows semantics: case-insensitive wildcards in the last component
// and an attribute mask that admits hidden, system and folder entries only when asked for.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace zrn {

struct SearchState;

// One search in progress. The record owns its search, name filter included, so a search can
// never lose its filter however many run at once; the folder handle is closed by FINDCLOSE, at
// the end of the listing, or when the last copy of the record goes away.
struct TSearchRec {
  int64_t Time = 0;  // modification time, seconds since 1970 UTC
  int64_t Size = 0;
  int32_t Attr = 0;
  std::string Name;
  std::shared_ptr<SearchState> FindHandle;
};

// Result of a search step that found nothing more.
constexpr int32_t kNoMoreFiles = 18;

namespace ZRNFS {

// 0 when an entry was found (described by rec), kNoMoreFiles otherwise.
int32_t FINDFIRST(const std::string& pattern, int32_t attributes, TSearchRec& rec);
int32_t FINDNEXT(TSearchRec& rec);
void FINDCLOSE(TSearchRec& rec);

}  // namespace ZRNFS

int32_t FSFINDFIRST(const std::string& pattern, int32_t attributes, TSearchRec& rec);
int32_t FSFINDNEXT(TSearchRec& rec);
void FSFINDCLOSE(TSearchRec& rec);

}  // namespace zrn
