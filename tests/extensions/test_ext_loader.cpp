// Check and load of an extension library from one descriptor (this program's PLGPUB is the
// extension test key).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "crypto/plugin_keys.h"
#include "engine/ext/ext_interface.h"
#include "engine/ext/ext_loader.h"
#include "platform/os/dynlib.h"
#include "platform/os/syscalls.h"
#include "tests/scripts/harness/script_harness.h"

namespace zrn {
namespace {

const std::string kExtDir = ZRN_TEST_EXTENSION_DIR;

std::string g_swap_from;
std::string g_swap_to;
int (*g_real_open)(const char*, int, mode_t) = nullptr;

// Opening the signature file means the library's bytes have been read: swap another library
// in under its name at that moment.
int open_and_swap(const char* path, int flags, mode_t mode) {
  const std::string p = path;
  if (!g_swap_from.empty() && p.size() > 4 && p.compare(p.size() - 4, 4, ".sig") == 0) {
    std::rename(g_swap_from.c_str(), g_swap_to.c_str());
    g_swap_from.clear();
  }
  return g_real_open(path, flags, mode);
}

// A library replaced under its name after its bytes were checked is not the one loaded.
TEST(ExtLoader, FileSwappedAfterCheckIsNeverLoaded) {
  test::TempDir dir;
  const std::string lib = dir.path() + "/zrn64exttest.so";
  test::write_file(lib, test::read_file(kExtDir + "/zrn64exttest.so"));
  test::write_file(lib + ".sig", test::read_file(kExtDir + "/zrn64exttest.so.sig"));
  g_swap_from = dir.path() + "/swap.so";
  g_swap_to = lib;
  test::write_file(g_swap_from, test::read_file(kExtDir + "/zrn64extnoinit.so"));

  os::SyscallOverride restore;
  g_real_open = os::sys().open;
  os::sys().open = open_and_swap;
  ExtLibraryLoad load;
  ASSERT_TRUE(load.load(lib, PLGPUB));
  EXPECT_TRUE(g_swap_from.empty()) << "the swap did not happen";
  EXPECT_NE(load.symbol(kExtInitName), nullptr);

  // What now lies under the name is the other library, which has no Init.
  void* other = os::dynlib_open(lib);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(os::dynlib_symbol(other, kExtInitName), nullptr);
  os::dynlib_close(other);
}

// Every failure answers false: no file, a library that does not verify, a folder in its place.
TEST(ExtLoader, FailuresAnswerFalse) {
  test::TempDir dir;
  const std::string lib = dir.path() + "/zrn64exttest.so";
  ExtLibraryLoad missing;
  EXPECT_FALSE(missing.load(lib, PLGPUB));
  test::write_file(lib, test::read_file(kExtDir + "/zrn64exttest.so"));
  test::write_file(lib + ".sig", test::read_file(kExtDir + "/zrn64extnoinit.so.sig"));
  ExtLibraryLoad wrong_signature;
  EXPECT_FALSE(wrong_signature.load(lib, PLGPUB));
  ExtLibraryLoad folder;
  EXPECT_FALSE(folder.load(dir.path(), PLGPUB));
}

}  // namespace
}  // namespace zrn
