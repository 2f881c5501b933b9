// Which file a script's extension name stands for. Scripts name extensions as they were named
// for Windows ("zrnfx70", "ZRNFX70.DLL"); the installed file is "zrn64fx70.so", or another
// version of it. When several versions are installed the highest is taken, so the choice never
// depends on the order a folder happens to list its entries in.
#include <algorithm>

#include "engine/ext/ext_host.h"
#include "engine/params/scanner.h"
#include "support/find_files.h"
#include "support/os_path.h"
#include "support/programs.h"
#include "support/text_helpers.h"

namespace zrn {
namespace {

std::string lower_ascii(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return s;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

struct Candidate {
  std::string name;
  std::string version;  // the digits between the stem and ".so", leading zeros dropped
  bool numbered = false;
};

// Numbered files first, highest number first; then by name, so every listing order gives the
// same answer.
bool ranks_before(const Candidate& a, const Candidate& b) {
  if (a.numbered != b.numbered) return a.numbered;
  if (a.numbered && a.version != b.version) {
    if (a.version.size() != b.version.size()) return a.version.size() > b.version.size();
    return a.version > b.version;
  }
  return a.name < b.name;
}

// The best "<trimmed>*.so" file in folder ("" = the current folder), or "" when none.
std::string best_version(const std::string& folder, const std::string& trimmed) {
  constexpr std::string_view kSuffix = ".so";
  std::vector<Candidate> found;
  TSearchRec rec;
  for (int32_t r = ZRNFS::FINDFIRST(folder + trimmed + "*" + std::string(kSuffix),
                                    ZRNFS::faAnyFile, rec);
       r == 0; r = ZRNFS::FINDNEXT(rec)) {
    if ((rec.Attr & ZRNFS::faDirectory) != 0) continue;
    if (rec.Name.size() < trimmed.size() + kSuffix.size()) continue;
    Candidate c;
    c.name = rec.Name;
    const std::string middle =
        rec.Name.substr(trimmed.size(), rec.Name.size() - trimmed.size() - kSuffix.size());
    c.numbered = !middle.empty() && std::all_of(middle.begin(), middle.end(), is_digit);
    if (c.numbered) {
      const size_t nz = middle.find_first_not_of('0');
      c.version = nz == std::string::npos ? std::string() : middle.substr(nz);
    }
    found.push_back(std::move(c));
  }
  ZRNFS::FINDCLOSE(rec);
  if (found.empty()) return {};
  return std::min_element(found.begin(), found.end(), ranks_before)->name;
}

}  // namespace

std::string ext_record_name(std::string_view name) {
  std::string n = upper_ascii(EXTRACTNAME(name));
  const size_t dot = n.find('.');
  if (dot != std::string::npos) n.resize(dot);
  if (n.size() > kExtNameLength) n.resize(kExtNameLength);
  return n;
}

std::string EXTRESOLVEPATH(std::string_view name) {
  const std::string ext = EXTRACTEXT(name);
  const std::string base(name.substr(0, name.size() - ext.size()));
  const std::string lower = lower_ascii(base);
  if (lower.size() <= 3 || lower.compare(0, 3, "zrn") != 0 || lower.compare(0, 5, "zrn32") == 0 ||
      lower.compare(0, 5, "zrn64") == 0) {
    return std::string(name);
  }
  const std::string stem = "zrn64" + lower.substr(3);
  const std::string file = stem + ".so";
  if (!APPPATH.empty() && ZRNFS::FILEEXISTS(APPPATH + file)) return APPPATH + file;
  if (ZRNFS::FILEEXISTS(file)) return file;
  if (is_digit(stem.back())) {
    std::string trimmed = stem;
    while (!trimmed.empty() && is_digit(trimmed.back())) trimmed.pop_back();
    std::vector<std::string> folders = {APPPATH};
    if (!APPPATH.empty()) folders.emplace_back();  // then the current folder
    for (const std::string& folder : folders) {
      const std::string best = best_version(folder, trimmed);
      if (!best.empty()) return folder + best;
    }
  }
  return std::string(name);
}

bool EXTFILEFOUND(std::string& path) {
  if (path.empty()) return false;
  if (ZRNFS::FILEEXISTS(path)) {
    path = ZRNFS::EXPANDFILENAME(path);
    return true;
  }
  if (EXTRACTEXT(path).empty() && ZRNFS::FILEEXISTS(path + ".so")) {
    path = ZRNFS::EXPANDFILENAME(path + ".so");
    return true;
  }
  return false;
}

}  // namespace zrn
