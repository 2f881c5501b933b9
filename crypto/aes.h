// AES-256 (FIPS-197) with CBC, the little-endian-counter CTR mode and PKCS#7 padding.
// Keys, blocks and data are byte strings; the rounds run on AES-NI when the processor has it and
// on a constant-time portable path otherwise, with identical results.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zrn {

// Called by the CTR transform with the number of bytes done at every multiple of 256 KiB.
extern std::function<void(std::int64_t)> ZRNCTRPROGRESS;

// 32-byte key -> 240-byte expanded key (15 round keys). A shorter key is read as if zero-filled.
std::string AESEXPANDKEY(std::string_view key);
// One 16-byte block in place with a 240-byte expanded key.
void AESENCRYPTBLOCK(unsigned char* block, std::string_view expanded_key);
void AESDECRYPTBLOCK(unsigned char* block, std::string_view expanded_key);

// CBC over the whole 16-byte blocks of data; a shorter tail is dropped.
std::string AESCBC(bool encrypt, std::string_view key, std::string_view iv, std::string_view data);
// data XOR key stream; the counter block starts at zero and is incremented (byte 0 first)
// before each block. Encryption and decryption are the same call.
std::string AESCTRCRYPT(std::string_view key, std::string_view data);
// AESCTRCRYPT after checking that the key is 32 bytes (raises ZrnError otherwise).
std::string ZRNAESCTR(std::string_view key, std::string_view data);

std::string PKCS7PAD(std::string_view data, int block_size);
// Empty result for any malformed padding.
std::string PKCS7UNPAD(std::string_view data, int block_size);

namespace aes_detail {
// Test hook: true runs every AES operation on the portable path even where AES-NI exists.
void force_portable(bool on);
bool hardware_available();
}  // namespace aes_detail

}  // namespace zrn
