// What the language adds to the emulated registry: root names as scripts spell them, the
// script's default key, the kinds the emulation lacks (expandable strings and 64-bit integers
// as tagged multi-strings), multi-string text, key copy and move, saved window positions and
// the executable-kind test.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "support/registry/registry_store.h"

namespace zrn {

// The script's default key ("Software\Kardwel\ZRN\UserScripts\" + program name), kept with the
// run options that OPTION REGKEY changes (support/run_options.h).
extern std::string DEFAULTREGKEY;
extern std::string USERKEYPREFIX;

// Run start: no root name converted yet.
void registry_run_start();

uint32_t REGKEYVAL(std::string_view root_name);
std::string FULLKEYNAME(std::string_view key);

// True when the key name is a root: nothing left once "\" and "/" are removed and blanks trimmed.
bool is_root_key_name(std::string_view key);

// Value kinds as scripts see them (6 string ... 12 64-bit integer).
int LINREGKIND(TZRNRegistry& reg, std::string_view name);
std::u16string LINREGRAWTEXT(TZRNRegistry& reg, std::string_view name);
std::string LINREGREADTAGGED(TZRNRegistry& reg, std::string_view name);
std::string LINREGREADMULTI(TZRNRegistry& reg, std::string_view name);
void LINREGWRITETAGGED(TZRNRegistry& reg, std::string_view name, char16_t tag, std::string_view text);
void LINREGWRITEEXPAND(TZRNRegistry& reg, std::string_view name, std::string_view text);
void LINREGWRITEINT64(TZRNRegistry& reg, std::string_view name, int64_t value);
void LINREGWRITEMULTI(TZRNRegistry& reg, std::string_view name, std::string_view text);

enum class MoveResult { kDone, kNothing, kRefused };
// Copies source to target below the same root (and deletes the source when asked). An existing
// target or a missing source changes nothing; a root source, or a target that is the source
// itself or lies inside it, is refused.
MoveResult LINREGMOVEKEY(TZRNRegistry& reg, std::string_view source, std::string_view target, bool delete_source);
void LINREGCOPYKEY(TZRNRegistry& reg, std::string_view source, std::string_view target);

namespace RTUTILS {
std::string GETSTRINGFROMREGISTRY(std::string_view subkey, std::string_view name, const std::string& def);
void WRITESTRINGTOREGISTRY(std::string_view subkey, std::string_view name, std::string_view value);
}  // namespace RTUTILS

// A saved window position: five 32-bit little-endian fields, 20 bytes.
struct TFormPos {
  int32_t WindowState = 0;  // 0 normal, 1 minimized, 2 maximized
  int32_t Top = 0;
  int32_t Left = 0;
  int32_t Width = 0;
  int32_t Height = 0;
};
// The stored position under DEFAULTREGKEY (missing bytes read as zeros); false when absent.
bool read_form_pos(std::string_view name, TFormPos& pos);
void write_form_pos(std::string_view name, const TFormPos& pos);

// What the dialog code hands over of a form: its state (0 normal, 1 minimized, 2 maximized) and
// its normal bounds.
struct FormGeometry {
  int32_t state = 0;
  int32_t top = 0;
  int32_t left = 0;
  int32_t width = 0;
  int32_t height = 0;
};
// Applies a stored position: top always; left only when on screen; for a sizable form a width
// above 40 and the height; maximized only when stored so. False (form unchanged) when none.
bool GETFORMPOSFROMREGISTRY(std::string_view name, FormGeometry& form, bool sizable, int32_t screen_width);
// Stores the state; bounds only while the form is normal (a maximized form keeps the normal
// position it had), width and height only for a sizable form.
void WRITEFORMPOSTOREGISTRY(std::string_view name, const FormGeometry& form, bool sizable);

// kind "!!", "NE" or "PE"; the seven version texts are always empty on this platform.
void GETVERSIONINFO(const std::string& file_name, std::string& kind, std::string versions[7]);

}  // namespace zrn
