// The test extension. It appends every block it receives to the file named by ZRNEXTTEST_LOG
// (one line per call: tag, kind, the block's bytes in hex), answers with chosen statuses and
// texts, and posts events from a thread of its own.
//
// KeyString (EXTERNAL's second parameter): ";"-separated fields, the first being the name list
// to return (the default list when the key is absent), then any of "mp=N", "bs=N", "tag=T",
// "null" (return no list at all), "throw" (raise inside Init).
//
// DIALOG element messages (blocks beginning with "DIALOG") are read by their own layout and
// logged as kind "D"; their status comes from ZRNEXTTEST_DLG_<MESSAGE> ("throw" raises). Queries
// DLGTEXT, DLGPOS and GETTIP answer ZRNEXTTEST_ANS_<QUERY> with status ZRNEXTTEST_STAT_<QUERY>.
//
// A command block is read as the called name (block form 2) and max(mp, 1) parameters, or as
// many as the last XMAX set; a function block up to its first empty text.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/ext/ext_interface.h"

namespace {

// Unused by the variant built without Init.
[[maybe_unused]] constexpr const char* kDefaultList =
    "XCMD|XFN|XSTATUS|XTHROW|XMAX|XPOST|XPOSTMANY|XGO|XRUNNING|XNULL|XSTAT";

ExtPostEventProc g_post = nullptr;  // plain pointer: read by the worker during process exit
int g_form = 1;
int g_max = 1;
int32_t g_next_status = 0;
std::string g_tag = "-";
std::string g_result;
std::string g_list;
std::atomic<bool> g_running{false};
std::atomic<bool> g_gate_open{false};

std::string hex(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

void log_line(const std::string& kind, const std::string& data) {
  const char* path = std::getenv("ZRNEXTTEST_LOG");
  if (path == nullptr || *path == '\0') return;
  if (FILE* f = std::fopen(path, "ab")) {
    const std::string line = g_tag + " " + kind + " " + data + "\n";
    std::fwrite(line.data(), 1, line.size(), f);
    std::fclose(f);
  }
}

int to_int(const std::string& s) { return std::atoi(s.c_str()); }

bool same_word(const std::string& a, const char* b) {
  std::string u;
  for (char c : a) u += (c >= 'a' && c <= 'z') ? char(c - 32) : c;
  return u == b;
}

// Reads `count` texts (and checks the terminator), returning the raw bytes read.
std::vector<std::string> read_texts(const char* block, int count, std::string& raw) {
  std::vector<std::string> texts;
  const char* p = block;
  for (int i = 0; i < count; ++i) {
    std::string t(p);
    raw += t;
    raw += '\0';
    p += t.size() + 1;
    texts.push_back(std::move(t));
  }
  raw += *p == '\0' ? std::string(1, '\0') : std::string("<no terminator>");
  return texts;
}

// Texts up to the first empty one (function blocks in the tests have no empty arguments).
[[maybe_unused]] std::vector<std::string> read_until_empty(const char* block, std::string& raw) {
  std::vector<std::string> texts;
  const char* p = block;
  while (*p != '\0') {
    std::string t(p);
    raw += t;
    raw += '\0';
    p += t.size() + 1;
    texts.push_back(std::move(t));
  }
  raw += '\0';
  return texts;
}

void post_many(int count, std::string prefix, int gate) {
  g_running = true;
  std::thread([count, prefix, gate] {
    for (int i = 1; i <= count; ++i) {
      if (i == gate + 1) {
        while (!g_gate_open.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      const std::string text = prefix + std::to_string(i);
      g_post(text.c_str());
    }
    g_running = false;
  }).detach();
}

int32_t command(const std::vector<std::string>& t) {
  if (g_form != 2 || t.empty()) return 0;
  auto arg = [&t](size_t i) { return i < t.size() ? t[i] : std::string(); };
  const std::string& name = t[0];
  if (same_word(name, "XSTATUS")) return to_int(arg(1));
  if (same_word(name, "XTHROW")) throw std::runtime_error("test extension command failure");
  if (same_word(name, "XMAX")) g_max = to_int(arg(1));
  if (same_word(name, "XPOST")) g_post(arg(1).c_str());
  if (same_word(name, "XPOSTMANY")) post_many(to_int(arg(1)), arg(2), to_int(arg(3)));
  if (same_word(name, "XGO")) g_gate_open = true;
  return 0;
}

[[maybe_unused]] const char* function(const std::vector<std::string>& t) {
  if (g_form != 2 || t.empty()) {
    g_result = "one";
    return g_result.c_str();
  }
  const std::string& name = t[0];
  if (same_word(name, "XRUNNING")) {
    g_result = g_running.load() ? "1" : "0";
  } else if (same_word(name, "XNULL")) {
    return nullptr;
  } else if (same_word(name, "XTHROW")) {
    throw std::runtime_error("test extension function failure");
  } else if (same_word(name, "XSTAT")) {
    g_result = t.size() > 1 ? t[1] : "";
    g_next_status = t.size() > 2 ? to_int(t[2]) : 0;
  } else {
    g_result = "R:";
    for (size_t i = 1; i < t.size(); ++i) g_result += (i > 1 ? "," : "") + t[i];
  }
  return g_result.c_str();
}

std::string env_or(const std::string& name, const char* fallback) {
  const char* v = std::getenv(name.c_str());
  return v != nullptr ? v : fallback;
}

// Items of a DIALOG message: a fixed count per message, ADD up to four empty items in a row.
int32_t dialog_message(const char* block) {
  std::string raw;
  const char* p = block;
  std::vector<std::string> texts;
  auto next = [&] {
    std::string t(p);
    raw += t;
    raw += '\0';
    p += t.size() + 1;
    texts.push_back(t);
  };
  next();
  next();
  const std::string message = texts[1];
  struct Layout { const char* name; int items; };
  static constexpr Layout kLayouts[] = {{"SETPARENT", 5}, {"SETPOS", 7}, {"SET", 4}, {"CLEAR", 3},
                                        {"REMOVE", 3}};
  int items = 3;  // the verbs: DIALOG, verb, name
  for (const Layout& l : kLayouts)
    if (message == l.name) items = l.items;
  if (message == "ADD") {
    int empties = 0;
    while (empties < 4) {
      next();
      empties = texts.back().empty() ? empties + 1 : 0;
    }
  } else {
    while (static_cast<int>(texts.size()) < items) next();
    raw += '\0';  // the block's end
  }
  log_line("D", hex(raw));
  const std::string status = env_or("ZRNEXTTEST_DLG_" + message, "0");
  if (status == "throw") throw std::runtime_error("test extension element failure");
  return to_int(status);
}

[[maybe_unused]] bool is_query(const std::string& name) { return name == "DLGTEXT" || name == "DLGPOS" || name == "GETTIP"; }

}  // namespace

extern "C" {

// Variants built from this file leave entry points out: EXTTEST_NO_INIT, EXTTEST_NO_FUNCTIONS.
#ifndef EXTTEST_NO_INIT
__attribute__((visibility("default"))) const char* Init(uintptr_t app_handle,
                                                        ExtPostEventProc post,
                                                        const char* key_string, int32_t* mp,
                                                        int32_t* bs) {
  g_post = post;
  std::string key = key_string != nullptr ? key_string : "";
  std::vector<std::string> fields;
  size_t pos = 0;
  while (true) {
    const size_t semi = key.find(';', pos);
    fields.push_back(key.substr(pos, semi == std::string::npos ? std::string::npos : semi - pos));
    if (semi == std::string::npos) break;
    pos = semi + 1;
  }
  g_list = key_string != nullptr ? fields[0] : kDefaultList;
  int32_t want_mp = 3;
  int32_t want_bs = 0;
  bool give_null = false;
  bool raise = false;
  for (size_t i = 1; i < fields.size(); ++i) {
    const std::string& f = fields[i];
    if (f.rfind("mp=", 0) == 0) want_mp = to_int(f.substr(3));
    else if (f.rfind("bs=", 0) == 0) want_bs = to_int(f.substr(3));
    else if (f.rfind("tag=", 0) == 0) g_tag = f.substr(4);
    else if (f == "null") give_null = true;
    else if (f == "throw") raise = true;
  }
  log_line("I", std::string("key=") + (key_string != nullptr ? hex(key) : "(null)") +
                    " handle=" + std::to_string(app_handle) + " post=" + (post ? "1" : "0"));
  if (raise) throw std::runtime_error("test extension init failure");
  *mp = want_mp;
  *bs = want_bs;
  g_max = want_mp > 1 ? want_mp : 1;
  g_form = g_list.find('|') != std::string::npos ? 2 : 1;
  return give_null ? nullptr : g_list.c_str();
}
#endif

__attribute__((visibility("default"))) int32_t CommandProc(const char* block) {
  if (std::string(block) == "DIALOG") return dialog_message(block);
  std::string raw;
  const std::vector<std::string> texts = read_texts(block, (g_form == 2 ? 1 : 0) + g_max, raw);
  log_line("C", hex(raw));
  return command(texts);
}

#ifndef EXTTEST_NO_FUNCTIONS
__attribute__((visibility("default"))) const char* FuncProc(const char* block) {
  std::string raw;
  const std::vector<std::string> texts = read_until_empty(block, raw);
  log_line("F", hex(raw));
  if (!texts.empty() && is_query(texts[0])) {
    g_result = env_or("ZRNEXTTEST_ANS_" + texts[0], "");
    if (g_result == "throw") throw std::runtime_error("test extension query failure");
    g_next_status = to_int(env_or("ZRNEXTTEST_STAT_" + texts[0], "0"));
    return g_result.c_str();
  }
  return function(texts);
}

__attribute__((visibility("default"))) int32_t StatProc(void) {
  const int32_t s = g_next_status;
  g_next_status = 0;
  return s;
}
#endif

}  // extern "C"
