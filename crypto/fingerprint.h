// A stable identifier of the computer: SHA-512 over a fixed tag and the system's machine id.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zrn {

using TFingerprint = std::array<uint8_t, 32>;

// Fixed in every copy of the runtime, so one machine keeps one fingerprint.
inline constexpr std::string_view MACHINETAG = "ZRNMACHTAG1";

// MACHINETAG + "U=" + machine id (trimmed) + "|"; the id is empty when it cannot be read.
std::string MACHINEIDTEXT();
// The same text from the first of id_files that gives a non-empty id.
std::string machine_id_text(const std::vector<std::string>& id_files);
// The first 32 bytes of SHA-512 of MACHINEIDTEXT().
TFingerprint MACHINEFINGERPRINT();
std::string FINGERPRINTHEX(const TFingerprint& fingerprint);

}  // namespace zrn
