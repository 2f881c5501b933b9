// EXTERNAL and the calls into extensions. Once Init has run, the library may have threads of its
// own: it is never unmapped again (engine/ext/ext_loader.h).
#include "engine/ext/ext_host.h"

#include <utility>

#include "crypto/plugin_keys.h"
#include "engine/api.h"
#include "engine/ext/ext_libs.h"
#include "engine/ext/ext_loader.h"
#include "platform/os/dynlib.h"
#include "support/programs.h"

namespace zrn {

namespace {
// Set by the first successful EXTERNAL and not reset by start_run or end_run, so it stays true
// through later runs.
bool g_extension_ever_loaded = false;
}  // namespace

bool extension_ever_loaded() { return g_extension_ever_loaded; }

std::vector<TExtCommand> EXTCOMMANDS;
int32_t EXTMAXPAR = 0;
int32_t EXTBUFSIZE = 0;

namespace {

constexpr int32_t kErrNotAvailable = 28;  // "External library not available"
constexpr int32_t kErrInExtension = 27;   // "Error in external command or function"

// At least one text goes into a command's block, even when no loaded extension asked for
// parameters.
int32_t block_count() { return EXTMAXPAR > 1 ? EXTMAXPAR : 1; }

// The result points into EXTCOMMANDS and is good only until that vector grows or is cleared;
// callers that evaluate script text in between must ask again.
const TExtCommand* extension(int32_t number) {
  if (number < 0 || static_cast<size_t>(number) >= EXTCOMMANDS.size()) return nullptr;
  return &EXTCOMMANDS[static_cast<size_t>(number)];
}

// Texts an extension returns stay its own: copied at once; a null text counts as empty.
std::string copy_text(const char* text) {
  return text != nullptr ? std::string(text) : std::string();
}

// ---- the name list Init returns ----------------------------------------------------------

struct MessageHook {
  int32_t number = 0;
  std::string event;
  bool handled = false;
};

struct NameList {
  std::vector<MessageHook> hooks;
  std::vector<std::string> names;
  int32_t block_form = 1;
};

// Reads the whole list before anything is registered: a message number that does not convert
// raises here, while nothing yet points at the extension.
NameList parse_name_list(const std::string& list) {
  // A "|" anywhere selects form 2, even in "FOO|" with its single name. "*1025.CLICK!|FOO" gives
  // hook 1025 with event CLICK, handled, plus the name FOO in form 2; "FOO" alone gives form 1.
  NameList out;
  out.block_form = list.find('|') != std::string::npos ? 2 : 1;
  size_t pos = 0;
  while (pos <= list.size()) {
    size_t bar = list.find('|', pos);
    if (bar == std::string::npos) bar = list.size();
    const std::string item = list.substr(pos, bar - pos);
    pos = bar + 1;
    if (item.empty()) continue;
    if (item[0] != '*') {
      out.names.push_back(item);
      continue;
    }
    // "*" number "." event, "!" anywhere in the event part marking the message handled.
    const std::string_view rest = std::string_view(item).substr(1);
    // Without a dot the whole rest is the number and the event name stays empty.
    const size_t dot = rest.find('.');
    MessageHook h;
    h.number = TEXTTOINT(rest.substr(0, dot));
    if (dot != std::string_view::npos) {
      for (char c : rest.substr(dot + 1)) {
        if (c == '!') h.handled = true; else h.event.push_back(c);
      }
    }
    out.hooks.push_back(std::move(h));
  }
  return out;
}

// Takes the first slot whose number is 0 and has the dialog code hook it; when no slot is free,
// the hook is not registered.
void register_hook(const MessageHook& h) {
  for (size_t i = 0; i < MSGID.size(); ++i) {
    if (MSGID[i] != 0) continue;
    MSGID[i] = h.number;
    MSGEVENT[i] = h.event;
    MSGHANDLED[i] = h.handled;
    dialog_services().ZRNMSGHOOKENSURE();
    return;
  }
}

// ---- EXTERNAL -----------------------------------------------------------------------------

void cmd_external(Level& lv) {
  // Set in advance, so each early return below reports error 28; only an already loaded library or
  // a completed registration sets 0.
  ERRNO = kErrNotAvailable;
  const std::string name = GETPARAM(lv);
  // A repeated EXTERNAL succeeds without running Init again, and its key parameter is not read.
  if (EXTISLOADED(name)) {
    ERRNO = 0;
    return;
  }
  std::string path = EXTRESOLVEPATH(name);
  if (!EXTFILEFOUND(path)) return;
  ExtLibraryLoad attempt;
  if (!attempt.load(path, PLGPUB)) return;
  const auto init = reinterpret_cast<ExtInitProc>(attempt.symbol(kExtInitName));
  if (init == nullptr) return;

  TExtCommand rec;
  rec.Name = ext_record_name(name);
  // Any of these three may be missing here; the calling functions test for null before they use
  // one.
  rec.CommandProc = reinterpret_cast<ExtCommandProc>(attempt.symbol(kExtCommandProcName));
  rec.FuncProc = reinterpret_cast<ExtFuncProc>(attempt.symbol(kExtFuncProcName));
  rec.StatProc = reinterpret_cast<ExtStatProc>(attempt.symbol(kExtStatProcName));
  const std::string key = GETPARAM(lv);
  int32_t mp = 0;
  int32_t bs = 0;
  // Comes before the Init call so that it also holds when Init throws or returns an empty list.
  attempt.keep_mapped();
  // An exception from Init (or from a bad message number below) reaches the interpreter as
  // error 33 with nothing registered.
  const std::string list = copy_text(
      init(static_cast<uintptr_t>(APPHANDLE()), &POSTEXTEVENT, key.empty() ? nullptr : key.c_str(),
           &mp, &bs));
  if (list.empty()) return;
  const NameList parsed = parse_name_list(list);

  ERRNO = 0;
  // The index this record gets from the push_back below. The labels are registered with it first,
  // so nothing in between may add another record.
  const int32_t number = static_cast<int32_t>(EXTCOMMANDS.size());
  for (const MessageHook& h : parsed.hooks) register_hook(h);
  for (const std::string& n : parsed.names) add_extension_label(n, number);
  rec.BlockForm = parsed.block_form;
  // The record takes the handle over from the load attempt; free_extensions closes it.
  rec.LibHandle = attempt.release();
  // The maximum over all loaded extensions, so each one's command block is filled to the largest
  // count: after libraries asking for 3 and 5, both get 5 texts.
  if (mp > EXTMAXPAR) EXTMAXPAR = mp;
  if (bs > EXTBUFSIZE) EXTBUFSIZE = bs;
  EXTCOMMANDS.push_back(std::move(rec));
  g_extension_ever_loaded = true;
}

// The name of the @function call whose "(" is at lv.pos.
std::string called_function_name(const Level& lv) {
  // Walks back from the "(" to the nearest "@": for "@ABC(1)" with pos at the "(", the result is
  // "ABC".
  size_t at = lv.pos < lv.text.size() ? lv.pos : lv.text.size();
  size_t start = at;
  while (start > 0 && lv.text[start - 1] != '@') --start;
  return lv.text.substr(start, at - start);
}

// Empties the records without closing their handles, which is the work of end_run, and points the
// interpreter's extension calls at the two functions below.
void start_run() {
  EXTCOMMANDS.clear();
  EXTMAXPAR = 0;
  EXTBUFSIZE = 0;
  EXTLIBS.clear();
  set_extension_calls(&CALLEXTCOMMAND, &CALLEXTFUNCTION);
}

void end_run() {
  free_ext_libs();
  free_extensions();
}

}  // namespace

// ---- blocks -------------------------------------------------------------------------------

void ExtBlock::add(std::string_view text) {
  // Each text ends in its own NUL, so an empty text still takes a place. Add all texts before
  // data() or bytes() is first called, because that call closes the block.
  m_bytes.append(text);
  m_bytes.push_back('\0');
}

const char* ExtBlock::data() { return bytes().data(); }

const std::string& ExtBlock::bytes() {
  // The closing NUL goes in once, however often the block is read: the texts "A" and "B" give A,
  // NUL, B, NUL, NUL.
  if (!m_finished) {
    m_bytes.push_back('\0');
    m_finished = true;
  }
  return m_bytes;
}

bool EXTISLOADED(std::string_view name) {
  // The name passes through the same function that made the record's Name at load, so spellings it
  // reduces to one name count as one library.
  const std::string n = ext_record_name(name);
  for (const TExtCommand& e : EXTCOMMANDS) {
    if (upper_ascii(e.Name) == n) return true;
  }
  return false;
}

// A negative status clears OK and leaves ERRNO alone; 0 sets OK only; a positive one sets OK and
// also becomes ERRNO, so 5 gives OK true and ERRNO 5.
void apply_ext_status(int32_t status) {
  OK = status >= 0;
  if (status > 0) ERRNO = status;
}

// ---- calls from the interpreter -------------------------------------------------------------

void CALLEXTCOMMAND(Level& lv, int32_t number) {
  const TExtCommand* ext = extension(number);
  if (ext == nullptr) {
    ERRNO = kErrInExtension;
    return;
  }
  ExtBlock block;
  // In form 2 the command word comes first, since one CommandProc serves several names; a line
  // without a space is taken whole.
  if (ext->BlockForm == 2) block.add(std::string_view(lv.text).substr(0, lv.text.find(' ')));
  // Always reads block_count() parameters, however few the line has, so the extension finds a
  // fixed number of texts.
  for (int32_t i = 0; i < block_count(); ++i) block.add(GETPARAM(lv));
  // Reading the parameters may have run @functions of extensions: look the record up again.
  ext = extension(number);
  if (ext == nullptr || ext->CommandProc == nullptr) {
    ERRNO = kErrInExtension;
    return;
  }
  try {
    apply_ext_status(ext->CommandProc(block.data()));
  } catch (...) {
    ERRNO = kErrInExtension;
  }
}

void CALLEXTFUNCTION(Level& lv, int32_t number, std::string& result) {
  const TExtCommand* ext = extension(number);
  if (ext == nullptr) {
    ERRNO = kErrInExtension;
    return;
  }
  ExtBlock block;
  if (ext->BlockForm == 2) block.add(called_function_name(lv));
  for (int32_t i = 0; i < block_count(); ++i) {
    block.add(GETARG(lv));
    // Unlike a command, a function call stops at its ")" and passes fewer texts when fewer
    // arguments were written.
    if (lv.pos >= lv.text.size() || lv.text[lv.pos] == ')') break;
  }
  ext = extension(number);
  if (ext == nullptr || ext->FuncProc == nullptr || ext->StatProc == nullptr) {
    ERRNO = kErrInExtension;
    return;
  }
  try {
    // The text is copied before StatProc runs, as that call enters the extension again and could
    // reuse its buffer. If either call throws, the result is emptied.
    result = copy_text(ext->FuncProc(block.data()));
    apply_ext_status(ext->StatProc());
  } catch (...) {
    result.clear();
    ERRNO = kErrInExtension;
  }
}

// ---- element messages -----------------------------------------------------------------------

int32_t ext_for_element_type(std::string_view type) {
  const int32_t line = FINDLABEL("~" + std::string(type));
  // An extension's label is negative, the complement of its number: -3 means extension 2. Zero or
  // above is a label of another kind.
  if (line == kNoLabel || line >= 0) return -1;
  return extension(~line) != nullptr ? ~line : -1;
}

namespace {

// Sends exactly the given texts, with no command word and no filling up to block_count(). ERRNO
// and OK are not set here; on false, status keeps its old value.
template <typename Texts>
bool send_message_block(int32_t number, const Texts& texts, int32_t& status) {
  const TExtCommand* ext = extension(number);
  if (ext == nullptr || ext->CommandProc == nullptr) return false;
  ExtBlock block;
  for (std::string_view t : texts) block.add(t);
  try {
    status = ext->CommandProc(block.data());
  } catch (...) {
    return false;
  }
  return true;
}

}  // namespace

bool ext_send_message(int32_t number, std::initializer_list<std::string_view> texts,
                      int32_t& status) {
  return send_message_block(number, texts, status);
}

bool ext_send_message(int32_t number, const std::vector<std::string>& texts, int32_t& status) {
  return send_message_block(number, texts, status);
}

bool ext_send_query(int32_t number, std::initializer_list<std::string_view> texts,
                    std::string& answer, int32_t* status) {
  const TExtCommand* ext = extension(number);
  // StatProc is needed, and called, only when the caller wants a status. A false from this test
  // leaves the answer untouched, while an exception below empties it.
  if (ext == nullptr || ext->FuncProc == nullptr || (status != nullptr && ext->StatProc == nullptr))
    return false;
  ExtBlock block;
  for (std::string_view t : texts) block.add(t);
  try {
    answer = copy_text(ext->FuncProc(block.data()));
    if (status != nullptr) *status = ext->StatProc();
  } catch (...) {
    answer.clear();
    return false;
  }
  return true;
}

// Once the list is empty every extension number is out of range, so a later message or query
// returns false instead of calling into a closed library.
void free_extensions() {
  for (TExtCommand& e : EXTCOMMANDS) os::dynlib_close(e.LibHandle);
  EXTCOMMANDS.clear();
}

namespace {

constexpr CommandEntry kCommands[] = {{'>', cmd_external}};
constexpr RunHookEntry kHooks[] = {{RunStep::kStartDefaults, start_run},
                                   {RunStep::kEndLibraries, end_run}};

}  // namespace

const HandlerGroup& extensions_group() {
  static const HandlerGroup g{"extensions", kCommands, {}, kHooks};
  return g;
}

}  // namespace zrn
