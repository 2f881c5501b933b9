/*
 * Turns block tags into characters, finds formatting tags and cuts delimited fields, all on plain
 * strings with no shared state. The tag searches end in starts_with_tag, which folds the text but
 * not the tag, so tags must be passed in upper case.
 */
#include "controls/markup_text.h"

#include "support/ascii.h"

namespace zrn {
namespace {

size_t find_tag(std::string_view text, std::string_view tag, size_t from = 0) {
  if (tag.size() > text.size()) return std::string_view::npos;
  for (size_t i = from; i + tag.size() <= text.size(); ++i)
    if (starts_with_tag(text.substr(i), tag)) return i;
  return std::string_view::npos;
}

void replace_all(std::string& text, std::string_view tag, std::string_view with) {
  // The search resumes behind the inserted text, so a replacement is not scanned again for the
  // same tag.
  for (size_t at = find_tag(text, tag); at != std::string::npos; at = find_tag(text, tag, at + with.size()))
    text.replace(at, tag.size(), with);
}

}  // namespace

bool starts_with_tag(std::string_view text, std::string_view tag) {
  if (text.size() < tag.size()) return false;
  for (size_t i = 0; i < tag.size(); ++i)
    if (ascii_upper(text[i]) != tag[i]) return false;
  return true;
}

std::string markup_label_text(std::string_view caption) {
  std::string text(caption);
  static constexpr std::pair<std::string_view, std::string_view> kBlocks[] = {
      {"<TAB>", "\t"},        {"<BR>", "\r"},         {"<P>", "\r"},
      {"</P>", "\r"},         {"<H1>", "\r<S1>"},     {"<H2>", "\r<S2>"},
      {"</H1>", "</S>\r"},    {"</H2>", "</S>\r"},    {"\n", ""}};
  for (const auto& [tag, with] : kBlocks) replace_all(text, tag, with);
  const size_t first = text.find_first_not_of('\r');
  text.erase(0, first == std::string::npos ? text.size() : first);
  // The search restarts at the same place because the second CR of a pair may begin another: CR CR
  // CR becomes CR blank CR CR, then CR blank CR blank CR.
  for (size_t at = text.find("\r\r"); at != std::string::npos; at = text.find("\r\r", at))
    text.replace(at, 2, "\r \r");
  return text;
}

size_t find_first_format_tag(std::string_view text) {
  size_t best = std::string_view::npos;
  for (std::string_view tag : kFormatTags) best = std::min(best, find_tag(text, tag));
  return best == std::string_view::npos ? 0 : best + 1;
}

std::string markup_field(std::string_view text, int n, char delimiter) {
  size_t a = 0, b = text.size();
  while (a < b && static_cast<unsigned char>(text[a]) <= 32) ++a;
  while (b > a && static_cast<unsigned char>(text[b - 1]) <= 32) --b;
  // The trimmed bounds only decide whether the text is blank; the field itself keeps its blanks,
  // so field 2 of "x; y" by a semicolon is " y".
  if (a == b) return {};
  for (int k = 1; k < n; ++k) {
    const size_t at = text.find(delimiter);
    if (at == std::string_view::npos) return {};
    text.remove_prefix(at + 1);
  }
  return std::string(text.substr(0, text.find(delimiter)));
}

}  // namespace zrn
