// Inputs the fuzzers once found faulty, kept as named files under tests/fixtures/fuzz/<reader>/
// and replayed through the same checks the fuzz targets make.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/fuzz/fuzz_bodies.h"

namespace zrn::fuzz {
namespace {

using Check = std::string (*)(std::string_view);

void replay(const char* reader, Check check) {
  const std::filesystem::path folder = std::filesystem::path(ZRN_FUZZ_FIXTURES) / reader;
  if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "no kept inputs for " << reader;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(check(bytes), "") << entry.path().filename().string();
  }
}

// Every kept input of a reader is handled soundly by it.
TEST(FuzzRegressions, Xml) { replay("xml", check_xml); }
TEST(FuzzRegressions, Ini) { replay("ini", check_ini); }
TEST(FuzzRegressions, StringList) { replay("string_list", check_string_list); }
TEST(FuzzRegressions, Resources) { replay("resources", check_resources); }
TEST(FuzzRegressions, Line) { replay("line", check_line); }
TEST(FuzzRegressions, CryptoTexts) { replay("crypto_texts", check_crypto_texts); }

}  // namespace
}  // namespace zrn::fuzz
