// The script's settings file: a plain INI file named by ININAME, or, while one is open in XML
// mode, the XML tree XMLINI (sections are the document's children, keys their children).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "support/xml/xml_doc.h"

namespace zrn {

extern std::string ININAME;
extern std::unique_ptr<TXMLDoc> XMLINI;

// A section or key name as an XML element name: MAKEVALIDTAGNAME, then every character that
// cannot stand in an XML name becomes "_" (and a name that cannot start one gets "_" in front).
std::string settings_tag_name(std::string_view name);
// The child named so: by its valid XML name, or by the older form (blanks and markup characters
// only replaced) that files written before may hold.
TXMLNode* settings_find(const TXMLNode& parent, std::string_view name);

// Run start: no settings file, no tree. Run end: a changed tree is saved to ININAME, then freed.
void settings_run_start();
void settings_run_end();

namespace RTUTILS {

std::string GETSTRINGFROMINIFILE(std::string_view section, std::string_view key, const std::string& def,
                                 int32_t max_length);
// False for a change of the XML tree that failed, and for names or values that would break
// the INI file's structure (line breaks; "=" in a key; "]" in a section name).
bool WRITESTRINGTOINIFILE(std::string_view section, std::string_view key, std::string_view value, bool erase);

}  // namespace RTUTILS

}  // namespace zrn
