// REGISTRY as a script meets a registry locked by a process that hangs: the command gives up
// after the bounded wait with OK false and a text naming the file, and the run goes on.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "support/file_lock.h"
#include "support/registry/registry_store.h"
#include "tests/common/test_files.h"
#include "tests/engine/engine_test_util.h"

namespace zrn::test {
namespace {

TEST(RegistryLock, WriteGivesUpWithOkFalse) {
  TempDir dir("zrn_reglock_");
  ::setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
  const RunResult made = run("REGISTRY WRITE,HCU,Software\\ZrnLock,a,1\n");
  ASSERT_EQ(made.errno_value, 0);
  const int saved = FileLock::wait_ms();
  FileLock::set_wait_ms(100);
  FileLock holder;
  std::string reason;
  ASSERT_TRUE(holder.acquire(registry_file_path() + ".lock", reason));
  testing::internal::CaptureStderr();
  const RunResult r = run("REGISTRY WRITE,HCU,Software\\ZrnLock,b,2\n%O = @OK()\nWRITELINE CONSOLE,[%O]\n");
  const std::string err = testing::internal::GetCapturedStderr();
  holder.release();
  FileLock::set_wait_ms(saved);
  EXPECT_EQ(r.errno_value, 0);
  EXPECT_EQ(r.out, "[]\r\n");
  EXPECT_NE(err.find("Unable to lock the registry file \"" + registry_file_path() + "\": locked by another process"),
            std::string::npos)
      << err;
  const RunResult after = run("WRITELINE CONSOLE,[@REGREAD(HCU,Software\\ZrnLock,a)][@REGREAD(HCU,Software\\ZrnLock,b)]\n");
  EXPECT_EQ(after.out, "[1][]\r\n");
}

}  // namespace
}  // namespace zrn::test
