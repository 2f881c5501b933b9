// WRITE, WRITELINE, SEEKFILE, CLOSEFILE, @READ, @READLINE, @FILEPOS and the FILE row of @NEW: the
// script's file slots, the console and the copying of container resources into files.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "commands/fileio/disk_files.h"
#include "commands/fileio/file_handles.h"
#include "commands/lists/list_hooks.h"
#include "engine/api.h"
#include "engine/lists/string_lists.h"
#include "engine/startup/ovl_res.h"
#include "support/os_path.h"
#include "support/safe_file.h"

namespace zrn {

std::array<TDiskFile, kDiskFileSlots> DISKFILE{};
uint64_t STDOUT = 0;
uint64_t STDIN = 0;

void close_all_disk_files() {
  for (TDiskFile& f : DISKFILE) {
    if (f.Handle != 0) CLOSEHANDLE(f.Handle);
    f = TDiskFile{};
  }
}

namespace {

// The slot a script names by number; nullptr (error 43 for the caller) when the number is not
// 1 to 8 or the slot is free.
TDiskFile* resolve_slot(std::string_view text) {
  const int32_t n = TEXTTOINTDEF(text, 0);
  if (n < 1 || n > kDiskFileSlots) return nullptr;
  TDiskFile& f = DISKFILE[static_cast<size_t>(n - 1)];
  return f.Handle == 0 ? nullptr : &f;
}

uint64_t console_out() {
  if (STDOUT == 0) STDOUT = GETSTDHANDLE(-11);
  return STDOUT;
}

uint64_t console_in() {
  if (STDIN == 0) STDIN = GETSTDHANDLE(-10);
  return STDIN;
}

// All of `bytes`, in pieces the 32-bit count of WRITEFILE can carry.
bool write_all(uint64_t handle, std::string_view bytes) {
  constexpr size_t kPiece = size_t{1} << 30;
  size_t done = 0;
  do {
    const size_t n = std::min(kPiece, bytes.size() - done);
    uint32_t written = 0;
    if (!WRITEFILE(handle, bytes.data() + done, static_cast<uint32_t>(n), written)) return false;
    done += n;
  } while (done < bytes.size());
  return true;
}

// ---- WRITE and WRITELINE ------------------------------------------------------------------

// The items of a BINARY (decimal, FIELDSEP between) or HEX (blank between) text, one byte each
// (the value's low 8 bits). False when an item is not a number; an empty item counts as one,
// except after a final separator, so @READ's BINARY and HEX output is taken back as it stands.
bool items_to_bytes(std::string_view text, char separator, bool hex, std::string& out) {
  size_t at = 0;
  do {
    const size_t sep = text.find(separator, at);
    const std::string_view item =
        sep == std::string_view::npos ? text.substr(at) : text.substr(at, sep - at);
    at = sep == std::string_view::npos ? text.size() : sep + 1;
    int32_t value = 0;
    try {
      if (hex) {
        std::string dollar(1, '$');
        dollar.append(item);
        value = TEXTTOINT(dollar);
      } else {
        value = TEXTTOINT(item);
      }
    } catch (const ConversionError&) {
      return false;
    }
    out.push_back(static_cast<char>(value & 0xFF));
  } while (at < text.size());
  return true;
}

// WRITE RESOURCE, type, name, target: a resource of the container copied into a file.
void write_resource(Level& lv, const std::string& type) {
  const std::string name = GETPARAM(lv);
  const std::string target = GETPARAM(lv);
  if (ERRNO != 0 || type.empty() || name.empty()) return;
  const std::optional<std::string> data = OVLRESOPEN(type, name);
  if (!data) {
    set_error(37);
    return;
  }
  try {
    write_file_atomically(OSPATH(target), *data, target);
  } catch (const std::exception&) {
    OK = false;
  }
}

void write_to(Level& lv, bool line) {
  // Success is preset before the parameters are read, so @OK() in the text shows true and a
  // console @READ in it is not starved by the command before having failed.
  OK = true;
  const std::string file = GETPARAMUC(lv);
  std::string text = GETPARAM(lv);
  if (ERRNO != 0) return;
  if (file == "RESOURCE") {
    write_resource(lv, text);
    return;
  }
  uint64_t handle = 0;
  if (file == "CONSOLE") {
    handle = console_out();
  } else if (const TDiskFile* f = resolve_slot(file)) {
    handle = f->Handle;
  } else {
    set_error(43);
    return;
  }
  if (line) {
    text += "\r\n";
  } else {
    const std::string mode = GETPARAMUC(lv);
    if (ERRNO != 0) return;
    if (!mode.empty()) {
      const int pos = keyword_pos("BINARYHEX", mode);
      if (pos == 0) {
        set_error(14);
        return;
      }
      std::string bytes;
      if (!items_to_bytes(text, pos == 1 ? FIELDSEP : ' ', pos != 1, bytes)) {
        set_error(25);
        return;
      }
      text = std::move(bytes);
    }
  }
  OK = write_all(handle, text);
}

void cmd_write(Level& lv) { write_to(lv, false); }
void cmd_writeline(Level& lv) { write_to(lv, true); }

// ---- SEEKFILE and CLOSEFILE ---------------------------------------------------------------

TDiskFile* required_slot(Level& lv) {
  const std::string file = GETREQPARAM(lv);
  if (ERRNO != 0) return nullptr;
  TDiskFile* f = resolve_slot(file);
  if (f == nullptr) set_error(43);
  return f;
}

void cmd_closefile(Level& lv) {
  TDiskFile* f = required_slot(lv);
  if (f == nullptr) return;
  CLOSEHANDLE(f->Handle);
  OK = true;
  f->Handle = 0;
}

// A position from the start: a non-negative number of the language's grammar, else -1.
int64_t seek_offset(std::string_view text) {
  try {
    return TEXTTOINT64(text);
  } catch (const ConversionError&) {
    return -1;
  }
}

void cmd_seekfile(Level& lv) {
  TDiskFile* f = required_slot(lv);
  if (f == nullptr) return;
  const std::string where = GETREQPARAMUC(lv);
  if (ERRNO != 0) return;
  int64_t at;
  switch (keyword_pos("STARTEND", where)) {
    case 1: at = SETFILEPOINTER(f->Handle, 0, FILE_BEGIN); break;
    case 6: at = SETFILEPOINTER(f->Handle, 0, FILE_END); break;
    default: {
      const int64_t offset = seek_offset(where);
      if (offset < 0) {
        set_error(14);
        return;
      }
      at = SETFILEPOINTER(f->Handle, offset, FILE_BEGIN);
    }
  }
  OK = at >= 0;
}

// ---- @READ and @READLINE ------------------------------------------------------------------

// One line. CRs are dropped wherever they stand; no byte or the end mark 26 is the end of the
// file. The position must end right behind the line's LF (@FILEPOS, SEEKFILE and @READ go on
// from there): a regular file is read in blocks and the position set back over what the line
// did not use; anything else (console, pipe) cannot be set back and is read a byte per read.
constexpr uint32_t kLineBlock = 65536;

void append_without_cr(std::string& out, const char* p, size_t n) {
  const char* end = p + n;
  while (p < end) {
    const char* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(end - p)));
    const char* stop = cr ? cr : end;
    out.append(p, static_cast<size_t>(stop - p));
    p = cr ? cr + 1 : end;
  }
}

void line_ended_by_file(TDiskFile* slot) {
  if (slot != nullptr) slot->AtEnd = true;
  OK = false;
}

std::string read_line_bytewise(uint64_t handle, TDiskFile* slot) {
  std::string bytes;
  for (;;) {
    char c = 0;
    uint32_t got = 0;
    OK = READFILE(handle, &c, 1, got);
    if (got == 0 || c == 26) {
      line_ended_by_file(slot);
      break;
    }
    if (c == '\n') break;
    if (c != '\r') bytes.push_back(c);
  }
  return bytes;
}

std::string read_line_blockwise(uint64_t handle, TDiskFile* slot) {
  std::string bytes;
  std::string block(kLineBlock, '\0');
  for (;;) {
    uint32_t got = 0;
    OK = READFILE(handle, block.data(), kLineBlock, got);
    if (got == 0) {
      line_ended_by_file(slot);
      break;
    }
    const char* p = block.data();
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', got));
    const size_t scan = lf ? static_cast<size_t>(lf - p) : got;
    const char* eof = static_cast<const char*>(std::memchr(p, 26, scan));
    const char* stop = eof ? eof : lf;
    if (stop == nullptr) {
      append_without_cr(bytes, p, got);
      continue;
    }
    append_without_cr(bytes, p, static_cast<size_t>(stop - p));
    const int64_t unused = static_cast<int64_t>(got) - static_cast<int64_t>(stop - p) - 1;
    if (unused > 0) SETFILEPOINTER(handle, -unused, FILE_CURRENT);
    if (eof) line_ended_by_file(slot);
    break;
  }
  return bytes;
}

std::string read_line(uint64_t handle, TDiskFile* slot) {
  const bool seekable = bytes_left(handle) >= 0;
  return GUESSTOUTF8(seekable ? read_line_blockwise(handle, slot) : read_line_bytewise(handle, slot));
}

constexpr char kHexDigits[] = "0123456789ABCDEF";

std::string convert_block(const std::string& bytes, int mode) {
  std::string out;
  switch (mode) {
    case 1: {  // TEXT
      std::string text = bytes;
      for (char& c : text)
        if (static_cast<unsigned char>(c) < 32) c = '.';
      return GUESSTOUTF8(text);
    }
    case 5:  // BINARY
      out.reserve(bytes.size() * 4);
      for (const char c : bytes) {
        out += std::to_string(static_cast<unsigned char>(c));
        out += FIELDSEP;
      }
      return out;
    case 11:  // HEX
      out.reserve(bytes.size() * 3);
      for (const char c : bytes) {
        if (!out.empty()) out += ' ';
        const auto b = static_cast<unsigned char>(c);
        out += kHexDigits[b >> 4];
        out += kHexDigits[b & 15];
      }
      return out;
    default:
      return bytes;
  }
}

// A non-regular source (pipe, terminal, device) gives at most this much per read.
constexpr int64_t kStreamPiece = 65536;

std::string read_block(uint64_t handle, TDiskFile* slot, std::string_view count_text,
                       std::string_view mode_text) {
  int32_t count = TEXTTOINTDEF(count_text, 0);
  if (count < 0) {
    count = 0;
    OK = false;
  }
  const int mode = keyword_pos("TEXTBINARYHEX", mode_text);
  if (count == 0) {
    set_error(13);
    return {};
  }
  // Never more room than the file still holds: a huge count on a small file must not allocate
  // the count. At the end one byte of room lets the read itself report the end.
  const int64_t left = bytes_left(handle);
  const int64_t room = std::min<int64_t>(count, left >= 0 ? std::max<int64_t>(left, 1) : kStreamPiece);
  std::string bytes(static_cast<size_t>(room), '\0');
  uint32_t got = 0;
  OK = READFILE(handle, bytes.data(), static_cast<uint32_t>(room), got);
  bytes.resize(got);
  if (OK && got == 0) {
    if (slot != nullptr) slot->AtEnd = true;
    OK = false;
  }
  return got == 0 ? std::string() : convert_block(bytes, mode);
}

void read_from(Level& lv, std::string& result, bool line) {
  const std::string file = GETARGUC(lv);
  std::string count_text, mode_text;
  if (!line) {
    count_text = GETARG(lv);
    mode_text = GETARGUC(lv);
  }
  if (ERRNO != 0) return;
  TDiskFile* slot = nullptr;
  uint64_t handle = 0;
  if (file == "CONSOLE") {
    handle = console_in();
  } else {
    slot = resolve_slot(file);
    if (slot == nullptr) {
      set_error(43);
      return;
    }
    handle = slot->Handle;
    OK = !slot->AtEnd;
  }
  // A slot at its end, or the console after a failed operation, reads nothing.
  if (!OK) return;
  result = line ? read_line(handle, slot) : read_block(handle, slot, count_text, mode_text);
  if (slot != nullptr && slot->AtEnd) OK = false;
}

void fn_read(Level& lv, std::string& result) { read_from(lv, result, false); }
void fn_readline(Level& lv, std::string& result) { read_from(lv, result, true); }

// ---- @FILEPOS -----------------------------------------------------------------------------

void fn_filepos(Level& lv, std::string& result) {
  const std::string file = GETARG(lv);
  const std::string option = GETARGUC(lv);
  if (ERRNO != 0) return;
  const TDiskFile* f = resolve_slot(file);
  if (f == nullptr) {
    set_error(43);
    return;
  }
  if (option == "EOF") {
    if (f->AtEnd) result.push_back('1');  // result is empty on entry
    return;
  }
  const int64_t at = SETFILEPOINTER(f->Handle, 0, FILE_CURRENT);
  // A descriptor without a position (a pipe) keeps the all-ones answer scripts know.
  result = at < 0 ? std::string("4294967295") : std::to_string(at);
}

// ---- @NEW(FILE, name, mode) ---------------------------------------------------------------

struct OpenMode {
  int pos;  // 1-based start in "READWRITECREATEAPPEND"
  uint32_t access;
  uint32_t share;
  uint32_t disposition;
  bool to_end;
};
constexpr OpenMode kOpenModes[] = {
    {1, GENERIC_READ, 1, OPEN_EXISTING, false},
    {5, GENERIC_READ | GENERIC_WRITE, 0, OPEN_ALWAYS, false},
    {10, GENERIC_WRITE, 0, CREATE_ALWAYS, false},
    {16, GENERIC_WRITE, 0, OPEN_ALWAYS, true},
};
constexpr uint32_t kNormalAttributes = 128;

void new_file(Level& lv, std::string& result) {
  const std::string name = GETARG(lv);
  if (ERRNO != 0 || name.empty()) return;
  TDiskFile* slot = nullptr;
  int32_t number = 0;
  for (int32_t i = 0; i < kDiskFileSlots && slot == nullptr; ++i) {
    if (DISKFILE[static_cast<size_t>(i)].Handle == 0) {
      slot = &DISKFILE[static_cast<size_t>(i)];
      number = i + 1;
    }
  }
  if (slot == nullptr) {
    set_error(44);
    return;
  }
  const std::string mode = GETARGUC(lv);
  if (ERRNO != 0) return;
  const int pos = keyword_pos("READWRITECREATEAPPEND", mode);
  const OpenMode* m = std::find_if(std::begin(kOpenModes), std::end(kOpenModes),
                                   [pos](const OpenMode& r) { return r.pos == pos; });
  if (m == std::end(kOpenModes)) {
    set_error(14);
    return;
  }
  const uint64_t handle =
      CREATEFILE(name, m->access, m->share, nullptr, m->disposition, kNormalAttributes, 0);
  bool opened = handle != kInvalidHandle;
  if (opened && m->to_end) opened = SETFILEPOINTER(handle, 0, FILE_END) >= 0;
  OK = opened;
  if (!opened) {
    if (handle != kInvalidHandle) CLOSEHANDLE(handle);
    return;
  }
  slot->Handle = handle;
  slot->AtEnd = false;
  result = std::to_string(number);
}

void start_files() {
  ensure_standard_descriptors();
  set_new_kind_handler(NewKind::kFile, new_file);
}

constexpr CommandEntry kCommands[] = {
    {'h', cmd_write}, {'i', cmd_writeline}, {'Y', cmd_seekfile}, {'3', cmd_closefile}};
constexpr FunctionEntry kFunctions[] = {{90, fn_filepos}, {141, fn_read}, {142, fn_readline}};
constexpr RunHookEntry kHooks[] = {{RunStep::kStartDefaults, start_files},
                                   {RunStep::kStartSlots, close_all_disk_files},
                                   {RunStep::kEndFiles, close_all_disk_files}};

}  // namespace

const HandlerGroup& fileio_group() {
  static const HandlerGroup g{"fileio", kCommands, kFunctions, kHooks};
  return g;
}

}  // namespace zrn
