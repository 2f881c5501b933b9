// Files that are not what a reader expects, as a packed script meets them: a FIFO or a device
// named to any whole-file reader answers at once with the reader's own failure, never a hang
// or a read without end; a save onto one is refused with the file and the reason.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <string>

#include "tests/scripts/harness/script_harness.h"

namespace zrn::test {
namespace {

struct Row {
  const char* label;
  std::string script;  // "P" stands for the special file
  std::string out;
  std::string err_part;  // empty: nothing on stderr
};

std::string with_path(std::string text, const std::string& path) {
  for (std::size_t at = text.find("<P>"); at != std::string::npos; at = text.find("<P>", at + path.size())) {
    text.replace(at, 3, path);
  }
  return text;
}

TEST(FileSafetyScript, SpecialFilesNeverHangAReader) {
  TempDir data;
  const std::string fifo = data.path() + "/pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string ok_line = "%O = @OK()\nWRITELINE CONSOLE,[%O]\n";
  const Row rows[] = {
      {"list", "LIST CREATE,1\nLIST LOADFILE,1,<P>\n" + ok_line, "[]\r\n", ""},
      {"xmldoc", "%A = @NEW(XMLDOC)\nXMLDOC LOADFILE,%A,<P>\n" + ok_line, "[]\r\n", ""},
      {"ini.read", "INIFILE OPEN,<P>\nWRITELINE CONSOLE,[@INIREAD(S,k,dflt)]\n", "[dflt]\r\n", ""},
      {"ini.xml", "INIFILE OPEN,<P>,XML\n" + ok_line, "[]\r\n", ""},
      {"zip.count", "%C = @ZIP(COUNT,<P>)\n" + ok_line, "[]\r\n", ""},
      {"zip.extract", "ZIP EXTRACT,<P>," + data.path() + "/out\n" + ok_line, "[]\r\n", ""},
      // An existing file that cannot be read is error 33 for these, now with the reason.
      {"json", "%J = @NEW(JSON)\nJSON LOADFILE,%J,<P>\n" + ok_line, "", "Not a regular file"},
      {"ini.write", "INIFILE OPEN,<P>\nINIFILE WRITE,S,k,v\n" + ok_line, "", "Unable to create file"},
  };
  RunOptions options;
  options.timeout = std::chrono::milliseconds(10000);
  for (const std::string& special : {fifo, std::string("/dev/zero")}) {
    for (const Row& r : rows) {
      const ScriptRun run = run_script(with_path(r.script, special), options);
      ASSERT_TRUE(run.packed) << run.pack_output;
      EXPECT_FALSE(run.timed_out) << r.label << " " << special;
      EXPECT_EQ(run.out, r.out) << r.label << " " << special;
      if (r.err_part.empty()) {
        EXPECT_EQ(run.err, "") << r.label << " " << special;
      } else {
        EXPECT_NE(run.err.find("Run time error  33"), std::string::npos) << r.label << run.err;
        EXPECT_NE(run.err.find(r.err_part), std::string::npos) << r.label << run.err;
      }
    }
  }
  struct stat st {};
  ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO was never replaced by a plain file";
}

}  // namespace
}  // namespace zrn::test
