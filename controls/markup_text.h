// The tag markup of the EXTTEXT element, apart from any control: the block tags turned into
// characters, the formatting-tag search and the field rule. Tags are ASCII, so every search
// folds ASCII letters only and positions stay those of the original text.
#pragma once

#include <string>
#include <string_view>

namespace zrn {

// The label text: <TAB>, <BR>, <P>, </P>, <H1>, <H2>, </H1>, </H2> replaced, LF removed,
// leading CRs removed, and every empty line made a line of one blank.
std::string markup_label_text(std::string_view caption);
// 1-based position of the first formatting tag in the text, 0 when there is none.
size_t find_first_format_tag(std::string_view text);
// Field n (1-based) of the text by the delimiter, as the markup splits lines and link values.
std::string markup_field(std::string_view text, int n, char delimiter);
// Whether the text begins with the tag, ASCII letters compared ignoring case.
bool starts_with_tag(std::string_view text, std::string_view tag);

// The formatting tags in the order they are applied.
enum class FormatTag { kBold, kBoldEnd, kItalic, kItalicEnd, kUnderline, kUnderlineEnd, kSize1,
                       kSize2, kSizeEnd, kLink, kLinkEnd, kColour, kColourEnd };
constexpr std::string_view kFormatTags[] = {"<B>",  "</B>", "<I>",  "</I>", "<U>",
                                            "</U>", "<S1>", "<S2>", "</S>", "<A",
                                            "</A>", "<COLOR=", "</COLOR>"};

}  // namespace zrn
