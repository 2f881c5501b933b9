// The machine fingerprint text and digest.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "crypto/fingerprint.h"
#include "crypto/sha2.h"
#include "crypto/encoding.h"

namespace zrn {
namespace {

namespace fs = std::filesystem;

// The id is trimmed of blanks and line breaks; a missing, empty or unreadable first file
// falls back to the second; with no id the text is the 14-character frame.
TEST(Fingerprint, Text) {
  const fs::path dir = fs::temp_directory_path() / ("zrn_fp_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "unreadable");
  const std::string a = (dir / "a").string(), b = (dir / "b").string(),
                    empty = (dir / "empty").string(), none = (dir / "none").string(),
                    unreadable = (dir / "unreadable").string();
  std::ofstream(a) << "  0123abcd\n\r ";
  std::ofstream(b) << "feed\n";
  std::ofstream(empty) << "\n";
  const std::string tag(MACHINETAG);
  EXPECT_EQ(MACHINETAG.size(), 11u);
  EXPECT_EQ(machine_id_text({a, b}), tag + "U=0123abcd|");
  EXPECT_EQ(machine_id_text({none, b}), tag + "U=feed|");
  EXPECT_EQ(machine_id_text({empty, b}), tag + "U=feed|");
  EXPECT_EQ(machine_id_text({unreadable, b}), tag + "U=feed|");
  EXPECT_EQ(machine_id_text({none}), tag + "U=|");
  EXPECT_EQ(machine_id_text({none}).size(), 14u);
  fs::remove_all(dir);
}

// The fingerprint is the first half of SHA-512 of the text, stable across calls.
TEST(Fingerprint, Digest) {
  const TFingerprint f = MACHINEFINGERPRINT();
  EXPECT_EQ(FINGERPRINTHEX(f), FINGERPRINTHEX(MACHINEFINGERPRINT()));
  EXPECT_EQ(FINGERPRINTHEX(f), ZRNSHA512HEX(MACHINEIDTEXT()).substr(0, 64));
  EXPECT_EQ(FINGERPRINTHEX(f).size(), 64u);
}

}  // namespace
}  // namespace zrn
