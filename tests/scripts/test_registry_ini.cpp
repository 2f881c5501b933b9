// REGISTRY, @REGREAD, @REGTYPE, @REGEXISTS, INIFILE and @INIREAD as scripts use them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/scripts/harness/script_harness.h"

namespace zrn::test {
namespace {

// Typed values written by one run are read, with their kinds, by the next run.
TEST(RegistryIniScripts, TypedValuesLastAcrossRuns) {
  TempDir config;
  RunOptions options;
  options.env = {{"XDG_CONFIG_HOME", config.path()}};
  const ScriptRun w = run_script(R"(
REGISTRY WRITE,CUR,Software\T,s,hello
REGISTRY WRITE,CUR,Software\T,i,-7,INTEGER
REGISTRY WRITE,CUR,Software\T,b,1|2|255,BINARY
REGISTRY WRITE,CUR,Software\T,q,-5,QWORD
REGISTRY WRITE,CUR,Software\T,x,$HOME/x,EXPAND
REGISTRY WRITE,DEFAULT,Sub,d,mine
)", options);
  ASSERT_TRUE(w.packed) << w.pack_output;
  EXPECT_EQ(w.err, "");
  const ScriptRun r = run_script(R"(
WRITELINE CONSOLE,@REGREAD(CUR,Software\T,s)/@REGTYPE(CUR,Software\T,s)
WRITELINE CONSOLE,@REGREAD(CUR,Software\T,i)/@REGTYPE(CUR,Software\T,i)
WRITELINE CONSOLE,@REGREAD(CUR,Software\T,b)/@REGTYPE(CUR,Software\T,b)
WRITELINE CONSOLE,@REGREAD(CUR,Software\T,q)/@REGTYPE(CUR,Software\T,q)
WRITELINE CONSOLE,@REGREAD(CUR,Software\T,x)/@REGTYPE(CUR,Software\T,x)
WRITELINE CONSOLE,@REGREAD(CUR,Software\T,missing,dflt)/@OK()
WRITELINE CONSOLE,@REGREAD(CUR,Software\None,missing,dflt)/@OK()
WRITELINE CONSOLE,[@REGEXISTS(CUR,Software\T)][@REGEXISTS(CUR,Software\T,nope)][@REGEXISTS(DEF,Sub,d)]
)", options);
  EXPECT_EQ(r.out,
            "hello/String\r\n-7/Integer\r\n1|2|255/Binary\r\n-5/LargeInt\r\n$HOME/x/ExpandString\r\n"
            "dflt/\r\ndflt/\r\n[1][][1]\r\n");
  EXPECT_EQ(r.err, "");
}

// Error cases: an unknown kind word or a non-number for an integer kind is error 14 (the key
// is created all the same); a binary value beyond the buffer is error 29; an unknown root in a
// function is error 13.
TEST(RegistryIniScripts, Errors) {
  std::string big = "1";
  for (int i = 0; i < 300; ++i) big += "|1";
  struct Case {
    const char* label;
    std::string source;
    const char* error;
  };
  const Case cases[] = {
      {"kind.ring", "REGISTRY WRITE,CUR,K,v,1,RING\n", "error  14"},
      {"kind.s_is_string", "REGISTRY WRITE,CUR,K,v,1,S\nWRITELINE CONSOLE,@REGTYPE(CUR,K,v)\n", nullptr},
      {"integer.text", "REGISTRY WRITE,CUR,K,v,abc,INTEGER\n", "error  14"},
      {"root.unknown", "REGISTRY WRITE,HKCU,K,v,1\n", "error  14"},
      {"rename.missing", "REGISTRY RENAME,CUR,K,a\n", "error   2"},
      {"binary.too_big", "REGISTRY WRITE,CUR,K,b," + big + ",BINARY\n%A = @REGREAD(CUR,K,b)\n", "error  29"},
      {"regbuf.zero", "REGISTRY WRITE,CUR,K,b,1,BINARY\nOPTION REGBUF,0\n%A = @REGREAD(CUR,K,b)\n", "error  29"},
      {"function.root", "%A = @REGREAD(HKCU,K,v)\n", "error  13"},
  };
  for (const Case& c : cases) {
    const ScriptRun r = run_script(c.source);
    ASSERT_TRUE(r.packed) << c.label << r.pack_output;
    if (c.error) {
      EXPECT_NE(r.err.find(c.error), std::string::npos) << c.label << ": " << r.err;
    } else {
      EXPECT_EQ(r.out, "String\r\n") << c.label << r.err;
    }
  }
}

// Regression: MOVE or COPY of a key onto itself or into its own subtree lost everything or
// never ended; it is refused with OK false and the key stays whole. A root is never deleted.
TEST(RegistryIniScripts, MoveIntoItselfIsRefused) {
  const ScriptRun r = run_script(R"(
REGISTRY WRITE,CUR,A\B,v,kept
REGISTRY MOVE,CUR,A,A\B\C
%Z = @OK()
WRITELINE CONSOLE,move=%Z
REGISTRY COPY,CUR,A,a
%Z = @OK()
WRITELINE CONSOLE,copy=%Z
REGISTRY DELETE,CUR,/
%Z = @OK()
WRITELINE CONSOLE,root=%Z
REGISTRY MOVE,CUR,A,Z
WRITELINE CONSOLE,@REGREAD(CUR,A\B,v,gone)/@REGREAD(CUR,Z\B,v)
)");
  EXPECT_EQ(r.out, "move=\r\ncopy=\r\nroot=\r\ngone/kept\r\n");
  EXPECT_EQ(r.err, "");
}

// INI files keep their comments and order; listing gives section names or key=value lines.
// XML mode starts an empty tree for a missing file and writes it only when something changed.
TEST(RegistryIniScripts, IniAndXmlSettings) {
  TempDir work;
  write_file(work.path() + "/s.ini", "; keep me\n[Main]\na=1\n# and me\n");
  RunOptions options;
  options.cwd = work.path();
  const ScriptRun r = run_script(R"(
INIFILE OPEN,s.ini
INIFILE WRITE,Main,b,2
INIFILE WRITE,New,k,v
WRITELINE CONSOLE,@INIREAD(main,A)/@INIREAD(Main,zz,dflt)
WRITELINE CONSOLE,@INIREAD()
WRITELINE CONSOLE,@INIREAD(Main)
INIFILE OPEN,x.xml,XML
INIFILE CLOSE
INIFILE OPEN,y.xml,XML
INIFILE WRITE,My Section,A&B,v1
INIFILE CLOSE
INIFILE OPEN,y.xml,XML
WRITELINE CONSOLE,@INIREAD(my section,a&b)
)", options);
  ASSERT_TRUE(r.packed) << r.pack_output;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "1/dflt\r\nMain\rNew\r\na=1\rb=2\r\nv1\r\n");
  EXPECT_EQ(read_file(work.path() + "/s.ini"), "; keep me\n[Main]\na=1\n# and me\nb=2\n\n[New]\nk=v\n");
  EXPECT_FALSE(std::ifstream(work.path() + "/x.xml").good()) << "an unchanged tree writes nothing";
  EXPECT_EQ(read_file(work.path() + "/y.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<My_Section>\r\n  <A_B>v1</A_B>\r\n</My_Section>\r\n")
      << "saved at CLOSE and not again at run end";
}

}  // namespace
}  // namespace zrn::test
