// The checks behind each libFuzzer target, kept apart from the targets so that the ordinary
// regression test replays the kept inputs through exactly the same code. Each body returns an
// empty text when the input was handled soundly, else a short description of what went wrong
// (the fuzz target then aborts, the regression test fails with it).
#pragma once

#include <string>
#include <string_view>

namespace zrn::fuzz {

// XML reader: first line a path query, the rest the document bytes. The document must load
// (or refuse with an error), answer the query, and read back its own saved text unchanged.
std::string check_xml(std::string_view bytes);
// INI reader: the bytes are the file; every section and key found must read back, and a written
// entry must read back as written.
std::string check_ini(std::string_view bytes);
// String-list loading in every encoding, saving and reloading, sorting with the list's order.
std::string check_string_list(std::string_view bytes);
// The container's resource index scan: every entry found must lie inside the file.
std::string check_resources(std::string_view bytes);
// Text forms of byte strings (hex, Base64, Base64url) must decode what they encode; the
// signature-file parsers and the image normaliser must take any bytes.
std::string check_crypto_texts(std::string_view bytes);
// One compiled line through the interpreter (a fake script of that line), with the commands and
// @functions that touch nothing outside the process.
std::string check_line(std::string_view bytes);

}  // namespace zrn::fuzz
