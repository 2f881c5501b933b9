// The run-time texts and error messages in English and French, chosen by LANGID (12 = French),
// and the fixed names of drive kinds and registry value kinds.
#pragma once

#include <cstdint>
#include <string>

namespace zrn {

// Windows primary language identifier of the user; set at the start of every run.
extern int32_t LANGID;

constexpr int32_t kLangFrench = 12;
constexpr int kRunTimeTextCount = 10;
constexpr int kErrorTextCount = 46;

// Run-time text n (1-10) in the user's language; empty outside 1-10. Text 2 holds a CR between
// its two halves and two "%3d" fields.
const std::string& RTSTRING(int n);
// Error message n (1-46) with every "%s" replaced by `errstr`; empty outside 1-46.
std::string ERRTEXT(int32_t n, const std::string& errstr);
// Entry n (1-12): "Removable" ... "RAM" (drive kinds 1-5), "String" ... "LargeInt" (registry
// value kinds, entries 6-12); empty outside 1-12.
const std::string& RTSTRINGS(int n);

}  // namespace zrn
