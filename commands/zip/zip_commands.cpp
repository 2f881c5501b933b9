// The ZIP command and @ZIP: parameter reading and OK/ERRNO; the work is in zip_archive.
#include <string>
#include <vector>

#include "commands/zip/zip_archive.h"
#include "commands/zip/zip_reader.h"
#include "commands/zip/zip_state.h"
#include "engine/api.h"
#include "support/text_helpers.h"

namespace zrn {

namespace {

// Slot number parameter; error 14 unless it names a slot in use.
TZipHandle* slot_param(Level& lv) {
  const int64_t n = VALSTR(GETPARAM(lv));
  // A value that is not a valid number never reaches zip_slot, so both kinds of bad parameter end
  // as nullptr with error 14 and callers need one test.
  TZipHandle* slot = INVALIDVALUE ? nullptr : zip_slot(n);
  if (!slot) set_error(14);
  return slot;
}

void zip_add(Level& lv) {
  TZipHandle* slot = slot_param(lv);
  if (!slot) return;
  const std::string kind = GETREQPARAMUC(lv);
  if (ERRNO != 0) return;
  if (kind == "FILE") {
    const std::string path = GETREQPARAM(lv);
    if (ERRNO == 0) zip_add_file(*slot, path);
  } else if (kind == "DIR") {
    std::string folder = GETREQPARAM(lv);
    if (ERRNO != 0) return;
    // One separator at most is dropped: "docs/" becomes "docs", while "docs//" becomes "docs/".
    if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    // The last parameter is optional; anything but "R" in either case means no recursion and
    // raises no error.
    const bool recursive = upper_ascii(GETPARAM(lv)) == "R";
    ZIPADDDIR(*slot, folder, recursive);
  } else {
    set_error(14);
  }
}

void zip_close(Level& lv) {
  TZipHandle* slot = slot_param(lv);
  if (!slot) return;
  const ZipCloseResult r = zip_close_slot(*slot);
  if (!r.ok) OK = false;
  // An ERRNO already set while closing is kept; error 14 is raised only when nothing more specific
  // is there.
  if (r.error14 && ERRNO == 0) set_error(14);
}

void zip_sfx(Level& lv) {
  const std::string archive = GETREQPARAM(lv);
  if (ERRNO != 0) return;
  const std::string stub = GETREQPARAM(lv);
  if (ERRNO != 0) return;
  const std::string output = GETREQPARAM(lv);
  if (ERRNO != 0) return;
  OK = ZIPMAKESFX(archive, stub, output);
  if (!OK) set_error(14);
}

void zip_extract_all(Level& lv, const std::string& archive) {
  // A missing archive is reported through OK and GZIPERROR alone, leaving ERRNO untouched, and is
  // found before the folder and password are read.
  if (!zip_file_exists(archive)) {
    OK = false;
    GZIPERROR.assign("Archive introuvable: ").append(archive);
    return;
  }
  const std::string folder = GETPARAMDEF(lv, "");
  const std::string password = GETPARAM(lv);
  OK = zip_extract(archive, folder, password);
}

void zip_extract_one(Level& lv, const std::string& archive) {
  if (!zip_file_exists(archive)) {
    OK = false;
    GZIPERROR.assign("Archive introuvable: ").append(archive);
    return;
  }
  const std::string entry = GETREQPARAM(lv);
  if (ERRNO != 0) return;
  const std::string folder = GETPARAMDEF(lv, "");
  const std::string password = GETPARAM(lv);
  OK = zip_extract_file(archive, entry, folder, password);
}

// Clears the outcome of the previous command, then dispatches. ADD, CLOSE and SFX come before the
// archive is read because they read all their own parameters; the two extractions share that read.
// An unknown keyword therefore gets error 14 only once an archive parameter has been read without
// error.
void cmd_zip(Level& lv) {
  OK = true;
  GZIPERROR.clear();
  const std::string kw = GETREQPARAMUC(lv);
  if (ERRNO != 0) return;
  if (kw == "ADD") return zip_add(lv);
  if (kw == "CLOSE") return zip_close(lv);
  if (kw == "SFX") return zip_sfx(lv);
  const std::string archive = GETREQPARAM(lv);
  if (ERRNO != 0) return;
  if (kw == "EXTRACT") return zip_extract_all(lv, archive);
  if (kw == "EXTRACTFILE") return zip_extract_one(lv, archive);
  set_error(14);
}

// Runs on every way out of fn_zip, so arguments the keyword had no use for are still consumed.
void skip_args(Level& lv) {
  // GETARG never steps over a "," that ends the line, so that one ends the loop too.
  while (lv.pos + 1 < lv.text.size() && lv.text[lv.pos] == ',') GETARG(lv);
}

void fn_zip(Level& lv, std::string& result) {
  const std::string kw = GETARGUC(lv);
  // Answered before OK is reset, so asking for the message changes neither OK nor the stored text.
  if (kw == "ERROR") {
    result = GZIPERROR;
    skip_args(lv);
    return;
  }
  OK = true;
  const std::string archive = GETARG(lv);
  std::vector<std::string> names;
  if (!zip_archive_names(archive, names)) {
    OK = false;
    skip_args(lv);
    return;
  }
  if (kw == "COUNT") {
    result = STRVAL(static_cast<int64_t>(names.size()));
  } else if (kw == "LIST") {
    // Joined by position, so an entry without a name still counts (APPENDITEM would drop it
    // when it comes first).
    for (size_t i = 0; i < names.size(); ++i) {
      if (i) result += FIELDSEP;
      result += names[i];
    }
  } else if (kw == "EXISTS") {
    // The match is exact, so "A.TXT" does not find "a.txt".
    const std::string name = GETARG(lv);
    bool found = false;
    for (const std::string& n : names) found = found || n == name;
    result = found ? "1" : "0";
  } else {
    set_error(14);
  }
  skip_args(lv);
}

void zip_start_run() { zip_reset_slots(); }

constexpr CommandEntry kCommands[] = {{'m', cmd_zip}};
constexpr FunctionEntry kFunctions[] = {{187, fn_zip}};
// The same reset is hooked to both steps, so slots are cleared at each of them.
constexpr RunHookEntry kHooks[] = {{RunStep::kStartSlots, zip_start_run},
                                   {RunStep::kEndDocuments, zip_start_run}};

}  // namespace

const HandlerGroup& zip_group() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const HandlerGroup g{"zip", kCommands, kFunctions, kHooks};
  return g;
}

}  // namespace zrn
