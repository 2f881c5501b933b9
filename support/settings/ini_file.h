// The runtime's INI engine: sections and keys matched ignoring ASCII case, the file's order,
// comments, blank lines and line-break style kept, and every change written through at once by
// replacing the file atomically.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zrn {

class IniFile {
 public:
  // Reads the file at this OS path; a missing or unreadable file reads as empty.
  explicit IniFile(std::string os_path);

  bool read_string(std::string_view section, std::string_view key, std::string& value) const;
  std::string read_string(std::string_view section, std::string_view key, const std::string& def) const;
  // The writers save at once and raise EFCreateError when the file cannot be written. A name
  // or value that would break the file's line structure is refused (false, nothing written).
  bool write_string(std::string_view section, std::string_view key, std::string_view value);
  void delete_key(std::string_view section, std::string_view key);
  void erase_section(std::string_view section);

  std::vector<std::string> section_names() const;
  // The section's entries as "key=value" (a line without "=" as it stands), comments skipped.
  std::vector<std::string> section_values(std::string_view section) const;

  static bool is_safe_entry(std::string_view section, std::string_view key, std::string_view value);

 private:
  struct Range {
    std::size_t header;  // index of the "[name]" line
    std::size_t end;     // one past the section's last line
  };
  bool find_section(std::string_view section, Range& range) const;
  std::size_t find_key(const Range& range, std::string_view key) const;
  void save() const;

  std::string m_path;
  std::vector<std::string> m_lines;
  bool m_crlf = false;
  bool m_bom = false;
};

}  // namespace zrn
