// Where the list commands meet other groups' slot tables and the desktop. Each hook has a
// neutral default and is replaced by the group that owns the state: the XML document group
// installs xml_slot_lookup, the file, XML and drive groups their @NEW rows. A group installs its
// hooks from a RunStep::kStartDefaults hook of its HandlerGroup (runs before the script).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/interp/level.h"

namespace zrn {

class TXMLNode;

// XML document slot d (1..4): false when it is empty; else the document's root node and its
// current node (nullptr when it has none). Default: every slot empty.
using XmlSlotLookup = bool (*)(int32_t d, TXMLNode*& document, TXMLNode*& current);
void set_xml_slot_lookup(XmlSlotLookup lookup);
XmlSlotLookup xml_slot_lookup();

// @NEW: one row per kind word of "LISTXMLDOCFILEJSONZIPDRIVE". A row's handler reads the
// arguments after the kind word and leaves the new slot's number (or nothing) in result, setting
// ERRNO and OK as its owner's rules say.
enum class NewKind : uint8_t { kList, kXmlDoc, kFile, kJson, kZip, kDrive, kCount };
void set_new_kind_handler(NewKind kind, FunctionHandler handler);
FunctionHandler new_kind_handler(NewKind kind);

// Desktop services of LIST COPY, PASTE and FONTLIST (the toolkit's clipboard and font list).
bool clipboard_set_text(const std::string& text);
// The clipboard's text; false when it holds none (or there is no clipboard).
bool clipboard_get_text(std::string& text);
std::vector<std::string> installed_font_names();

}  // namespace zrn
