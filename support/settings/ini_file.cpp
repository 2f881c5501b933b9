// Lines are kept as read; a line is a section header when, trimmed, it starts with "[" and ends
// with "]", a comment when it starts with ";" or "#", else an entry (key before the first "=").
#include "support/settings/ini_file.h"

#include <optional>

#include "support/ascii.h"
#include "support/safe_file.h"

namespace zrn {

namespace {

// Holds an INI file as a list of lines and edits it in place, so what a change does not touch
// keeps its text. The constructor splits the file, find_section narrows a lookup to a range of
// lines and find_key searches that range; the readers and writers build on these two. Each change
// alters the list first and then calls save(), which writes the whole file again. Blanks and tabs
// around names do not count in a match.
std::string_view trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

// On success name is a view into the caller's line, so it lasts only as long as that text; on
// failure it is left alone. "[ Main ]" gives "Main". The size test keeps front() and back() off an
// empty line.
bool is_header(std::string_view line, std::string_view& name) {
  line = trim(line);
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return false;
  name = trim(line.substr(1, line.size() - 2));
  return true;
}

bool is_comment_or_blank(std::string_view line) {
  line = trim(line);
  return line.empty() || line.front() == ';' || line.front() == '#';
}

}  // namespace

IniFile::IniFile(std::string os_path) : m_path(std::move(os_path)) {
  std::optional<std::string> bytes = read_whole_file(m_path);
  if (!bytes) return;
  const std::string& t = *bytes;
  std::size_t start = 0;
  if (t.compare(0, 3, "\xEF\xBB\xBF") == 0) {  // a UTF-8 mark is kept, but is no part of the first line
    m_bom = true;
    start = 3;
  }
  // CR, LF and CRLF each end a line, and the stored lines carry no break. A single CRLF sets
  // m_crlf, and save() then ends every line that way.
  for (std::size_t i = start; i < t.size(); ++i) {
    if (t[i] != '\r' && t[i] != '\n') continue;
    m_lines.emplace_back(t, start, i - start);
    if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') {
      m_crlf = true;
      ++i;
    }
    start = i + 1;
  }
  // Text after the last break is a line of its own; a file that ends in a break gets no extra
  // empty line here.
  if (start < t.size()) m_lines.emplace_back(t, start, std::string::npos);
}

// Finds the first section of that name; a later one with the same name is not looked at. The range
// runs to the next header or the end of the file: for "[A]", "x=1", "[B]" section A is {0, 2}.
bool IniFile::find_section(std::string_view section, Range& range) const {
  std::string_view name;
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    if (!is_header(m_lines[i], name) || !ascii_iequal(name, trim(section))) continue;
    std::size_t end = i + 1;
    while (end < m_lines.size() && !is_header(m_lines[end], name)) ++end;
    range = {i, end};
    return true;
  }
  return false;
}

// The first matching key wins. Lines without "=" are passed over, so callers may rely on the
// returned line having one.
std::size_t IniFile::find_key(const Range& range, std::string_view key) const {
  for (std::size_t i = range.header + 1; i < range.end; ++i) {
    std::string_view line = m_lines[i];
    if (is_comment_or_blank(line)) continue;
    std::size_t eq = line.find('=');
    if (eq != std::string_view::npos && ascii_iequal(trim(line.substr(0, eq)), trim(key))) return i;
  }
  return std::string::npos;
}

// value is written only on success, which lets the overload below choose its default. The split is
// at the first "=", so "a = b=c" yields "b=c".
bool IniFile::read_string(std::string_view section, std::string_view key, std::string& value) const {
  Range r{};
  if (!find_section(section, r)) return false;
  std::size_t i = find_key(r, key);
  if (i == std::string::npos) return false;
  std::string_view line = m_lines[i];
  value = std::string(trim(line.substr(line.find('=') + 1)));
  return true;
}

std::string IniFile::read_string(std::string_view section, std::string_view key, const std::string& def) const {
  std::string value;
  return read_string(section, key, value) ? value : def;
}

bool IniFile::is_safe_entry(std::string_view section, std::string_view key, std::string_view value) {
  auto has_break = [](std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; };
  if (has_break(section) || has_break(key) || has_break(value)) return false;
  // Lines are split at their first "=", so key "a=b" with value "c" would come back as key "a"
  // with value "b=c". A value may hold "=" freely.
  if (key.find('=') != std::string_view::npos) return false;
  if (section.find(']') != std::string_view::npos) return false;
  return true;
}

bool IniFile::write_string(std::string_view section, std::string_view key, std::string_view value) {
  if (!is_safe_entry(section, key, value)) return false;
  std::string entry = std::string(trim(key)) + "=" + std::string(value);
  // An entry that would read as a comment (key starting with ";" or "#") or as a section header
  // (key starting with "[", value ending with "]") could never be read back.
  auto readable = [](std::string_view line) {
    std::string_view name;
    return !is_comment_or_blank(line) && !is_header(line, name);
  };
  Range r{};
  if (find_section(section, r)) {
    std::size_t i = find_key(r, key);
    if (i != std::string::npos) {
      std::string_view line = m_lines[i];
      // The text left of "=" stays as the file has it: writing "2" over "Size = 1" gives "Size
      // =2".
      std::string updated = std::string(line.substr(0, line.find('='))) + "=" + std::string(value);
      if (!readable(updated)) return false;
      m_lines[i] = std::move(updated);
    } else if (!readable(entry)) {
      return false;
    } else {
      // A new entry goes before the blank lines that close the section, so the gap to the next
      // header survives. With the header at 0, one entry, one blank line and end 3, it lands at 2.
      // Stopping at header + 1 keeps it below the header.
      std::size_t at = r.end;
      while (at > r.header + 1 && trim(m_lines[at - 1]).empty()) --at;
      m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), entry);
    }
  } else {
    if (!readable(entry)) return false;
    // One blank line sets a new section apart, unless the file is empty or already ends in a blank
    // line.
    if (!m_lines.empty() && !trim(m_lines.back()).empty()) m_lines.emplace_back();
    m_lines.push_back("[" + std::string(trim(section)) + "]");
    m_lines.push_back(entry);
  }
  save();
  return true;
}

void IniFile::delete_key(std::string_view section, std::string_view key) {
  Range r{};
  if (!find_section(section, r)) return;
  std::size_t i = find_key(r, key);
  if (i == std::string::npos) return;
  m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(i));
  save();
}

void IniFile::erase_section(std::string_view section) {
  Range r{};
  if (!find_section(section, r)) return;
  // Comments and blank lines up to the next header go with the section.
  m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(r.header),
                m_lines.begin() + static_cast<std::ptrdiff_t>(r.end));
  save();
}

// Names come in file order, and a section that appears twice is listed twice.
std::vector<std::string> IniFile::section_names() const {
  std::vector<std::string> out;
  std::string_view name;
  for (const std::string& line : m_lines) {
    if (is_header(line, name)) out.emplace_back(name);
  }
  return out;
}

// Entries are split and joined again to drop the blanks around "=", so "a = 1" is returned as
// "a=1".
std::vector<std::string> IniFile::section_values(std::string_view section) const {
  std::vector<std::string> out;
  Range r{};
  if (!find_section(section, r)) return out;
  for (std::size_t i = r.header + 1; i < r.end; ++i) {
    std::string_view line = m_lines[i];
    if (is_comment_or_blank(line)) continue;
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) out.emplace_back(trim(line));
    else out.push_back(std::string(trim(line.substr(0, eq))) + "=" + std::string(trim(line.substr(eq + 1))));
  }
  return out;
}

// Every line gets a break, the last one too, even if the file was read without it.
void IniFile::save() const {
  const char* eol = m_crlf ? "\r\n" : "\n";
  std::string text = m_bom ? "\xEF\xBB\xBF" : "";
  for (const std::string& line : m_lines) {
    text += line;
    text += eol;
  }
  write_file_atomically(m_path, text, m_path);
}

}  // namespace zrn
