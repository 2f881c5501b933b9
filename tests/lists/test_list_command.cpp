// The LIST command, the list functions and @NEW as scripts use them, run in-process.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <fstream>

#include "commands/lists/list_hooks.h"
#include "platform/os/syscalls.h"
#include "support/registry/registry_store.h"
#include "support/xml/xml_doc.h"
#include "tests/engine/engine_test_util.h"

namespace zrn::test {
namespace {

namespace fs = std::filesystem;

// A fresh folder below the system's temporary folder, removed afterwards.
class Fixture : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("zrnlists" + std::to_string(::getpid()) + "_" +
                                       testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string put(const std::string& name, const std::string& bytes) {
    const fs::path p = dir / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  std::string get(const std::string& name) {
    std::ifstream in(dir / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path dir;
};

struct Row {
  const char* label;
  std::string source;
  std::string out;
  int32_t error = 0;
};

void run_rows(const std::vector<Row>& rows) {
  for (const Row& r : rows) {
    const RunResult res = run(r.source);
    EXPECT_EQ(res.errno_value, r.error) << r.label;
    EXPECT_EQ(res.out, r.out) << r.label;
  }
}

// Errors of the command: missing or unresolvable references, empty slots, occupied slots,
// words that select nothing, positions outside the list.
TEST(ListCommand, Errors) {
  run_rows({
      {"create.twice", "LIST CREATE,1\nLIST CREATE,1\n", "", 4},
      {"add.empty_slot", "LIST ADD,2,x\n", "", 4},
      {"word.selects_nothing", "LIST C,1\nLIST LIST,1\n", "", 4},
      {"word.inside_other", "LIST CREATE,1\nLIST EATE,1\n", "", 4},
      {"word.missing", "LIST\n", "", 4},
      {"reference.missing", "LIST CREATE\n", "", 4},
      {"reference.beyond_slots", "LIST CREATE,33\n", "", 4},
      {"seek.outside", "LIST CREATE,1\nLIST ADD,1,a\nLIST SEEK,1,5\n", "", 19},
      {"seek.empty_list", "LIST CREATE,1\nLIST SEEK,1,x\n", "", 19},
      {"delete.no_current", "LIST CREATE,1\nLIST DELETE,1\n", "", 19},
      {"loadfile.required", "LIST CREATE,1\nLIST LOADFILE,1\n", "", 2},
      {"modules.required", "LIST CREATE,1\nLIST MODULES,1\n", "", 2},
      {"resource.missing", "LIST CREATE,1\nLIST LOADFILE,1,#nothing.txt\n", "", 37},
      {"select.empty_xml_slot", "LIST CREATE,1\nLIST SELECT,1,2,/a,x\n", "", 43},
      {"select.no_such_slot_number", "LIST CREATE,1\nLIST SELECT,1,5,/a/b,x\nWRITELINE CONSOLE,ok\n",
       "ok\r\n"},
      {"function.beyond_slots", "%A = @COUNT(33)\n", "", 4},
      {"function.empty_slot", "%A = @COUNT(3)\n", "", 4},
      {"function.items_internal", "LIST CREATE,1\n%A = @ITEMS(1)\n", "", 4},
  });
}

// Faults that must not reach a missing list or an index past the end: an empty source slot is
// error 4, an insert position the list does not have is a named exception (error 33).
TEST(ListCommand, FaultsAreErrors) {
  run_rows({
      {"assign.empty_source_slot", "LIST CREATE,1\nLIST ASSIGN,1,2\n", "", 4},
      {"append.empty_source_slot", "LIST CREATE,1\nLIST APPEND,1,9\n", "", 4},
      {"create.element_reference", "LIST CREATE,Names\n", "", 4},
  });
  const RunResult r = run(
      "LIST CREATE,1\nLIST ADD,1,a\n%A = @ITEM(1,5)\nLIST INSERT,1,x\n");
  EXPECT_EQ(r.errno_value, 33);
  EXPECT_EQ(r.errstr, "EStringListError");
}

// Sub-commands that change the items and the current item, each row printing what it left.
TEST(ListCommand, ChangingItems) {
  const std::string abc = "LIST CREATE,1\nLIST ADD,1,a\nLIST ADD,1,b\nLIST ADD,1,c\n";
  run_rows({
      {"sorted.ignores_duplicates",
       "LIST CREATE,1,SORTED\nLIST ADD,1,b\nLIST ADD,1,a\nLIST ADD,1,a\n"
       "WRITELINE CONSOLE,[@TEXT(1)]\n",
       "[a\r\nb\r\n]\r\n"},
      {"seek.not_a_number", abc + "LIST SEEK,1,2\nLIST SEEK,1,x\nWRITELINE CONSOLE,@INDEX(1)\n",
       "0\r\n"},
      {"insert.before_current", abc + "LIST SEEK,1,1\nLIST INSERT,1,x\nWRITELINE CONSOLE,[@TEXT(1)]\n",
       "[a\r\nx\r\nb\r\nc\r\n]\r\n"},
      {"put.replaces_current", abc + "LIST SEEK,1,2\nLIST PUT,1,z\nWRITELINE CONSOLE,[@TEXT(1)]\n",
       "[a\r\nb\r\nz\r\n]\r\n"},
      {"put.sorted_stays_sorted",
       "LIST CREATE,1,SORTED\nLIST ADD,1,b\nLIST ADD,1,c\nLIST SEEK,1,0\nLIST PUT,1,d\n"
       "WRITELINE CONSOLE,[@TEXT(1)]\n",
       "[c\r\nd\r\n]\r\n"},
      {"put.without_current_appends", abc + "%A = @ITEM(1,9)\nLIST PUT,1,z\nWRITELINE CONSOLE,@COUNT(1)\n",
       "4\r\n"},
      {"delete.last_makes_previous_current",
       abc + "LIST SEEK,1,2\nLIST DELETE,1\nWRITELINE CONSOLE,@INDEX(1)@ITEM(1)\n", "1b\r\n"},
      {"assign.copies_list",
       abc + "LIST CREATE,2\nLIST ASSIGN,2,1\nWRITELINE CONSOLE,[@TEXT(2)]@INDEX(2)\n",
       "[a\r\nb\r\nc\r\n]0\r\n"},
      {"assign.literal", abc + "LIST ASSIGN,1,33\nWRITELINE CONSOLE,[@TEXT(1)]\n", "[33\r\n]\r\n"},
      {"append.behind", abc + "LIST CREATE,2\nLIST ADD,2,z\nLIST APPEND,2,1\nWRITELINE CONSOLE,[@TEXT(2)]\n",
       "[z\r\na\r\nb\r\nc\r\n]\r\n"},
      {"clear.and_close", abc + "LIST CLEAR,1\nWRITELINE CONSOLE,@COUNT(1)\nLIST CLOSE,1\nLIST CREATE,1\n",
       "0\r\n"},
      {"tasklist.empty", abc + "LIST TASKLIST,1\nLIST WINLIST,1,X\nLIST MODULES,1,1\nWRITELINE CONSOLE,@COUNT(1)\n",
       "0\r\n"},
      {"paste.no_clipboard_keeps_list", abc + "LIST PASTE,1\n%Z = @OK()\nWRITELINE CONSOLE,%Z@COUNT(1)\n",
       "3\r\n"},
  });
}

// The accent-folding order: blanks and punctuation first, accents and case folded, digits
// compared as characters; REVERSE turns the items round.
TEST(ListCommand, SortAndReverse) {
  const std::string items =
      "LIST ADD,1,f\nLIST ADD,1,\xC3\xA9\nLIST ADD,1,e\nLIST ADD,1,a9\nLIST ADD,1,a10\n"
      "LIST ADD,1,\xC3\x89""clair\nLIST ADD,1,-x\n";
  const std::string sorted = "-x|a10|a9|e|\xC3\xA9|\xC3\x89""clair|f";
  const std::string print =
      "%S =\nREPEAT\n  %S = %S@NEXT(1)|\nUNTIL @NOT(@OK())\nWRITELINE CONSOLE,%S\n";
  run_rows({
      {"sort", "LIST CREATE,1\n" + items + "LIST SORT,1\nLIST SEEK,1,0\n" + print,
       sorted + "||\r\n"},
      {"sorted_list", "LIST CREATE,1,SORTED\n" + items + print, sorted + "||\r\n"},
      {"reverse", "LIST CREATE,1\n" + items + "LIST SORT,1\nLIST REVERSE,1\nLIST SEEK,1,0\n" + print,
       "f|\xC3\x89""clair|\xC3\xA9|e|a9|a10|-x||\r\n"},
  });
}

// The list functions: reading with and without an index, moving on, searching from the current
// item with the EXACT and EQUAL rules.
TEST(ListFunctions, ReadAndMatch) {
  const std::string two = "LIST CREATE,1\nLIST ADD,1,abc\nLIST ADD,1,xyz\n";
  run_rows({
      {"item.empty_list", "LIST CREATE,1\nWRITELINE CONSOLE,[@ITEM(1)]@OK()\n", "[]\r\n"},
      {"item.index", two + "LIST ADD,1,q\nWRITELINE CONSOLE,@ITEM(1,2)@INDEX(1)\n", "q2\r\n"},
      {"item.past_end", two + "WRITELINE CONSOLE,[@ITEM(1,7)]@OK()\n", "[]\r\n"},
      {"next.walks", two + "WRITELINE CONSOLE,@NEXT(1)@OK()|@NEXT(1)@OK()|@NEXT(1)@OK()\n",
       "abc1|xyz1|\r\n"},
      {"selected", two + "WRITELINE CONSOLE,@SELECTED(1)@COUNT(1)\n", "12\r\n"},
      {"match.from_current", two + "WRITELINE CONSOLE,[@MATCH(1,b)]@INDEX(1)\n", "[1]0\r\n"},
      {"match.not_before_current", two + "LIST SEEK,1,1\nWRITELINE CONSOLE,[@MATCH(1,b)]@INDEX(1)\n",
       "[]1\r\n"},
      {"match.moves_current", two + "WRITELINE CONSOLE,[@MATCH(1,Y)]@INDEX(1)\n", "[1]1\r\n"},
      {"match.equal", two + "WRITELINE CONSOLE,[@MATCH(1,ABC,EQUAL)]\n", "[1]\r\n"},
      {"match.exact_equal", two + "WRITELINE CONSOLE,[@MATCH(1,ABC,EXACT,EQUAL)]\n", "[]\r\n"},
      {"args.unread_are_consumed", two + "WRITELINE CONSOLE,[@ITEM(1,7,2)][@COUNT(1,zz)][@NEW(LIST,SORTED,x)]\n",
       "[][2][2]\r\n"},
      {"match.exact", two + "WRITELINE CONSOLE,[@MATCH(1,Y,EXACT)][@MATCH(1,y,EXACT)]\n",
       "[][1]\r\n"},
  });
}

// @NEW takes the lowest free slot of its kind; the kind word is read by its first position.
TEST(NewFunction, Kinds) {
  run_rows({
      {"list.numbers", "WRITELINE CONSOLE,@NEW(LIST)@NEW(LIST)\nLIST CLOSE,1\nWRITELINE CONSOLE,@NEW(L)\n",
       "12\r\n1\r\n"},
      {"list.sorted", "%L = @NEW(LISTX,sorted)\nLIST ADD,%L,b\nLIST ADD,%L,a\nWRITELINE CONSOLE,@ITEM(%L,0)\n",
       "a\r\n"},
      {"list.full",
       "REPEAT\n  %A = @NEW(LIST)\nUNTIL @EQUAL(%A,32)\nWRITELINE CONSOLE,full\n%A = @NEW(LIST)\n",
       "full\r\n", 45},
      {"kind.doc", "%A = @NEW(DOC)\n", "", 14},
      {"kind.d", "%A = @NEW(D)\n", "", 14},
      {"kind.unknown", "%A = @NEW(QUEUE)\n", "", 14},
      {"json", "WRITELINE CONSOLE,@NEW(JSON)@NEW(JSON)\n", "12\r\n"},
      {"zip.name_required", "%A = @NEW(ZIP)\n", "", 2},
      {"zip", "WRITELINE CONSOLE,@NEW(ZIP,a.zip,pw)@NEW(ZIP,b.zip)\n", "12\r\n"},
      {"drive", "WRITELINE CONSOLE,[@NEW(DRIVE,x)]@OK()\n", "[]\r\n"},
      {"drive.name_required", "%A = @NEW(DRIVE)\n", "", 2},
  });
}

// LOADFILE: the part after "|" is a byte offset; text in ISO 8859-1 or UTF-16 arrives as UTF-8;
// a missing file only clears OK. SAVEFILE writes CR LF lines, with UNICODE as UTF-16LE + mark.
TEST_F(Fixture, LoadAndSaveFiles) {
  const std::string plain = put("plain.txt", "0123456789one\r\ntwo\n");
  const std::string latin = put("latin.txt", "caf\xE9\n");
  const std::string wide = put("wide.txt", std::string("\xFF\xFEh\0i\0\n\0", 8));
  const RunResult r = run(
      "LIST CREATE,1\n"
      "LIST LOADFILE,1," + plain + "|10\n"
      "WRITELINE CONSOLE,[@TEXT(1)]\n"
      "LIST LOADFILE,1," + latin + "\n"
      "WRITELINE CONSOLE,[@ITEM(1)]\n"
      "LIST LOADFILE,1," + wide + "\n"
      "WRITELINE CONSOLE,[@ITEM(1)]@COUNT(1)\n"
      "LIST LOADFILE,1," + (dir / "missing.txt").string() + "\n"
      "%Z = @OK()\n"
      "WRITELINE CONSOLE,[%Z]@COUNT(1)\n"
      "LIST ADD,1,\xC3\xA9\n"
      "LIST SAVEFILE,1," + (dir / "out8.txt").string() + "\n"
      "LIST SAVEFILE,1," + (dir / "out16.txt").string() + ",unicode\n");
  EXPECT_EQ(r.errno_value, 0);
  EXPECT_EQ(r.out, "[one\r\ntwo\r\n]\r\n[caf\xC3\xA9]\r\n[hi]1\r\n[]1\r\n");
  EXPECT_EQ(get("out8.txt"), "hi\r\n\xC3\xA9\r\n");
  EXPECT_EQ(get("out16.txt"), std::string("\xFF\xFEh\0i\0\r\0\n\0\xE9\0\r\0\n\0", 16));
}

// FILELIST adds what the search finds behind the items, with the folder prefix; "*" walks
// folders only and recursively, and a link back up the tree is listed but never entered again.
TEST_F(Fixture, FileList) {
  put("top/a.txt", "1");
  put("top/b.txt", "22");
  put("top/c.dat", "");
  put("top/sub/deep/d.txt", "");
  fs::create_directory_symlink("../..", dir / "top/sub/deep/up");
  const std::string top = (dir / "top").string();
  const RunResult r = run(
      "LIST CREATE,1\n"
      "LIST ADD,1,first\n"
      "LIST FILELIST,1," + top + "\\*.txt\n"
      "WRITELINE CONSOLE,@INDEX(1)@ITEM(1)\n"
      "LIST SORT,1\n"
      "WRITELINE CONSOLE,[@TEXT(1)]\n"
      "LIST CLEAR,1\n"
      "LIST FILELIST,1," + top + ",*\n"
      "LIST SORT,1\n"
      "WRITELINE CONSOLE,[@TEXT(1)]\n"
      "LIST CLEAR,1\n"
      "LIST FILELIST,1," + top + "\\b.txt,z\n"
      "WRITELINE CONSOLE,[@TEXT(1)]\n");
  EXPECT_EQ(r.errno_value, 0);
  EXPECT_EQ(r.out, "0first\r\n[" + top + "\\a.txt\r\n" + top + "\\b.txt\r\nfirst\r\n]\r\n"
                   "[" + top + "\\sub\r\n" + top + "\\sub\\deep\r\n" + top + "\\sub\\deep\\up\r\n]\r\n"
                   "[2\r\n]\r\n");
}

// A name holding CR or LF never becomes list items (it would read back as two names, one of
// them pointing outside the folder): FILELIST leaves it out, also as a folder to walk.
TEST_F(Fixture, FileListLeavesOutNamesWithLineBreaks) {
  put("top/plain.txt", "1");
  put("top/x\r\n" + dir.string() + "\\victim.txt", "2");
  put("top/sub\nfolder/inner.txt", "3");
  put("victim.txt", "precious");
  const std::string top = (dir / "top").string();
  const RunResult r = run(
      "LIST CREATE,1\n"
      "LIST FILELIST,1," + top + "\\*.*\n"
      "WRITELINE CONSOLE,[@TEXT(1)]\n"
      "LIST CLEAR,1\n"
      "LIST FILELIST,1," + top + ",*\n"
      "WRITELINE CONSOLE,[@TEXT(1)]\n");
  EXPECT_EQ(r.errno_value, 0);
  EXPECT_EQ(r.out, "[" + top + "\\plain.txt\r\n]\r\n[]\r\n");
}

// LOADFILE of a FIFO or a device answers at once with OK false, the list unchanged; a
// SAVEFILE that fails (full disk) keeps the old file whole.
TEST_F(Fixture, LoadRefusesSpecialFilesAndSaveKeepsOldFile) {
  const std::string fifo = (dir / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& source : {fifo, std::string("/dev/zero")}) {
    const RunResult r = run("LIST CREATE,1\nLIST ADD,1,kept\nLIST LOADFILE,1," + source +
                            "\n%O = @OK()\nWRITELINE CONSOLE,[%O][@TEXT(1)]\n");
    EXPECT_EQ(r.out, "[][kept\r\n]\r\n") << source;
  }
  const std::string saved = put("saved.txt", "old list\r\n");
  os::SyscallOverride restore;
  os::sys().write = [](int fd, const void* buf, size_t n) -> ssize_t {
    if (fd > 2) {
      errno = ENOSPC;
      return -1;
    }
    return ::write(fd, buf, n);
  };
  const RunResult r = run("LIST CREATE,1\nLIST ADD,1,new\nLIST SAVEFILE,1," + saved +
                          "\n%O = @OK()\nWRITELINE CONSOLE,[%O]\n");
  EXPECT_EQ(r.out, "[]\r\n");
  EXPECT_EQ(get("saved.txt"), "old list\r\n");
  std::size_t files = 0;
  for (const auto& e : fs::directory_iterator(dir)) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1u) << "no temporary left";
}

// A failed download leaves the list as it was and clears OK.
TEST(ListCommand, FailedDownloadKeepsList) {
  const RunResult r = run(
      "LIST CREATE,1\nLIST ADD,1,a\nLIST ADD,1,b\nLIST SEEK,1,1\n"
      "LIST LOADFILE,1,http://127.0.0.1:1/list.txt\n"
      "%Z = @OK()\n"
      "WRITELINE CONSOLE,[%Z][@TEXT(1)]@INDEX(1)\n");
  EXPECT_EQ(r.errno_value, 0);
  EXPECT_EQ(r.out, "[][a\r\nb\r\n]1\r\n");
}

// DROPFILE takes the dropped names (cut at NUL) and empties the dropped-file list.
TEST(ListCommand, DropFile) {
  GDROPPEDFILES = {std::string("/x/a.txt\0junk", 13), "/x/b.txt"};
  const RunResult r = run("LIST CREATE,1\nLIST DROPFILE,1\nWRITELINE CONSOLE,[@TEXT(1)]@INDEX(1)\n");
  EXPECT_EQ(r.out, "[/x/a.txt\r\n/x/b.txt\r\n]0\r\n");
  EXPECT_TRUE(GDROPPEDFILES.empty());
}

// LOADTEXT takes the quoted lines that follow as they stand (nothing is evaluated, the closing
// quote stays) and goes on with the first other line; data running into the script's end is the
// script list's index error.
TEST(ListCommand, LoadTextBlock) {
  const RunResult r = run(
      "%A = 5\n"
      "LIST CREATE,1\n"
      "LIST LOADTEXT,1\n"
      "\"one %A\n"
      "\"@UPPER(two)\"\n"
      "\"\n"
      "WRITELINE CONSOLE,[@TEXT(1)]\n");
  EXPECT_EQ(r.errno_value, 0);
  EXPECT_EQ(r.out, "[one %A\r\n@UPPER(two)\"\r\n\r\n]\r\n");
  const RunResult end = run("LIST CREATE,1\nLIST LOADTEXT,1\n\"last");
  EXPECT_EQ(end.errno_value, 33);
}

// REGKEYS and REGVALS replace the items by the names below a key; a missing key clears OK and
// an unknown root does nothing.
TEST_F(Fixture, RegistryNames) {
  ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  {
    TZRNRegistry reg(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey("Software\\ZrnListTest\\k1", true));
    reg.CloseKey();
    ASSERT_TRUE(reg.OpenKey("Software\\ZrnListTest", true));
    reg.WriteString("v1", "x");
    reg.CloseKey();
  }
  const RunResult r = run(
      "LIST CREATE,1\n"
      "LIST REGKEYS,1,HCU,Software\\ZrnListTest\n"
      "WRITELINE CONSOLE,[@TEXT(1)]\n"
      "LIST REGVALS,1,CURUSER,Software\\ZrnListTest\n"
      "WRITELINE CONSOLE,[@TEXT(1)]\n"
      "LIST REGVALS,1,CURUSER,Software\\Nothing\n"
      "%Z = @OK()\n"
      "WRITELINE CONSOLE,[@TEXT(1)]%Z\n"
      "LIST REGVALS,1,NOROOT,Software\n"
      "%Z = @OK()\n"
      "WRITELINE CONSOLE,[@TEXT(1)]%Z\n");
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(r.errno_value, 0);
  EXPECT_EQ(r.out, "[k1\r\n]\r\n[v1\r\n]\r\n[v1\r\n]\r\n[v1\r\n]1\r\n");
}

// A document for SELECT, served to the list commands in place of the XML document slots (the
// test's hook runs after every group's own at run start).
TXMLDoc g_select_doc;
bool select_lookup(int32_t d, TXMLNode*& document, TXMLNode*& current) {
  if (d != 2) return false;
  document = &g_select_doc;
  current = nullptr;
  return true;
}
void install_select_lookup() { set_xml_slot_lookup(select_lookup); }
constexpr RunHookEntry kSelectHooks[] = {{RunStep::kStartDefaults, install_select_lookup}};

// SELECT adds one line per node the path finds: attributes ("@" names) and child values joined
// by the field separator, a missing one leaving its field empty; without a current node a
// relative path clears OK.
TEST(ListCommand, SelectFromXml) {
  g_select_doc.PARSEXML("<items><item id=\"1\"><name>a</name></item><item id=\"2\"/></items>");
  register_builtin_handlers();
  install_group(HandlerGroup{"select test", {}, {}, kSelectHooks});
  SCRIPT = compile(
      "LIST CREATE,1\n"
      "LIST ADD,1,keep\n"
      "LIST SELECT,1,2,/items/item,\"@id\",name\n"
      "WRITELINE CONSOLE,[@TEXT(1)]@INDEX(1)\n"
      "LIST SELECT,1,2,items/item,\"@id\"\n"
      "%Z = @OK()\n"
      "WRITELINE CONSOLE,%Z\n");
  testing::internal::CaptureStdout();
  STARTRUN({});
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(ERRNO, 0);
  ENDRUN();
  set_xml_slot_lookup(nullptr);
  EXPECT_EQ(out, "[keep\r\n1|a\r\n2|\r\n]0\r\n\r\n");
}

}  // namespace
}  // namespace zrn::test
