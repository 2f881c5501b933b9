// RUN, SHELL, PLAY and the system commands (KILLTASK, EXITWIN, TASKBAR, DRIVE, @DRIVE,
// @VOLINFO) as scripts use them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/scripts/harness/script_harness.h"

namespace zrn::test {
namespace {

namespace fs = std::filesystem;

// PIPE collects standard output and standard error in one text that @PIPE hands out once;
// quotes group words; a bare name is found along PATH; WAIT gives the exit code; a program
// that cannot start gives OK false and exit code 2; RUNH, RUNM and RUNZ are RUN; a huge or
// negative limit waits for the end.
TEST(ProgramScripts, RunPipeWaitAndExitCodes) {
  const ScriptRun r = run_script(R"(
RUN sh -c 'echo out; echo err >&2',PIPE
WRITELINE CONSOLE,[@PIPE()][@PIPE()]
RUN echo 'a  b' c,PIPE
WRITELINE CONSOLE,[@PIPE()]
RUN sh -c 'exit 7',WAIT
%Z = @OK()
WRITELINE CONSOLE,[%Z][@RETCODE()]
RUNH sh -c 'exit 3',wait
WRITELINE CONSOLE,[@RETCODE()]
RUNM sh -c 'exit 4',WAIT
WRITELINE CONSOLE,[@RETCODE()]
RUNZ sh -c 'exit 5',WAIT
WRITELINE CONSOLE,[@RETCODE()]
RUN sh -c 'exit 8',WAIT 999999999999999999
WRITELINE CONSOLE,[@RETCODE()]
RUN sh -c 'exit 9',WAIT -1
WRITELINE CONSOLE,[@RETCODE()]
RUN no-such-program-here,WAIT
%Z = @OK()
WRITELINE CONSOLE,[%Z][@RETCODE()]
RUN sh -c 'exit 10'
%Z = @OK()
WRITELINE CONSOLE,[%Z][@RETCODE()]
)");
  ASSERT_TRUE(r.packed) << r.pack_output;
  EXPECT_EQ(r.out,
            "[out\nerr\n][]\r\n[a  b c\n]\r\n[1][7]\r\n[3]\r\n[4]\r\n[5]\r\n[8]\r\n[9]\r\n[][2]\r\n"
            "[1][2]\r\n");
  EXPECT_EQ(r.err.find("error"), std::string::npos) << r.err;
}

// A bare program name is searched along PATH as written, even when the current folder holds a
// file whose name differs from it only in letter case.
TEST(ProgramScripts, BareNameIgnoresCurrentFolder) {
  TempDir work;
  write_file(work.path() + "/ECHO", "not a program");
  RunOptions options;
  options.cwd = work.path();
  const ScriptRun r = run_script("RUN echo hi,PIPE\nWRITELINE CONSOLE,[@PIPE()]\n", options);
  EXPECT_EQ(r.out, "[hi\n]\r\n") << r.err;
}

// Regression: a child ended by its time limit reported exit code 0. It is ended at about the
// limit (not left to finish its sleep) and reports 128 + SIGTERM.
TEST(ProgramScripts, TimeLimitEndsChildWithSignalCode) {
  const auto start = std::chrono::steady_clock::now();
  const ScriptRun r = run_script("RUN sleep 20,WAIT 1\n%Z = @OK()\nWRITELINE CONSOLE,[%Z][@RETCODE()]\n");
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
  EXPECT_EQ(r.out, "[1][143]\r\n") << r.err;
  EXPECT_LT(seconds.count(), 15);
}

// Regression: children started without WAIT stayed as zombies. After one has ended, the
// runtime has no child left in the zombie state.
TEST(ProgramScripts, ChildrenWithoutWaitAreReaped) {
  const ScriptRun r = run_script(R"(
RUN true
RUN sleep 0.5,WAIT
RUN sh -c 'ps -o stat= --ppid $PPID | grep -c Z',PIPE
WRITELINE CONSOLE,[@PIPE()]
)");
  EXPECT_EQ(r.out, "[0\n]\r\n") << r.err;
}

// SHELL starts a program with its parameter text split into arguments and, with WAIT, gives
// its exit code; a missing file is error 2.
TEST(ProgramScripts, Shell) {
  const ScriptRun r = run_script(R"(
SHELL open,sh,-c 'exit 6',,WAIT
%Z = @OK()
WRITELINE CONSOLE,[%Z][@RETCODE()]
SHELL open
)");
  EXPECT_EQ(r.out, "[1][6]\r\n");
  EXPECT_NE(r.err.find("error   2"), std::string::npos) << r.err;
}

// PLAY picks the player by the file's header: WAVE data to aplay, anything else to ffplay with
// its fixed options; the file goes as an absolute path, so a name beginning with "-" is never
// an option. Without aplay a WAVE file goes to ffplay. No player, a missing file or the STOP,
// VOLUME and SPEED forms set no error and leave OK as it was.
TEST(ProgramScripts, PlayChoosesPlayerByHeader) {
  TempDir work;
  const std::string bin = work.path() + "/bin";
  fs::create_directories(bin);
  for (const char* name : {"aplay", "ffplay"}) {
    const std::string path = bin + "/" + name;
    write_file(path, std::string("#!/bin/sh\necho ") + name + " \"$@\" >> " + work.path() +
                         "/played.txt\n");
    ::chmod(path.c_str(), 0755);
  }
  write_file(work.path() + "/-tone.wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16));
  write_file(work.path() + "/song.mp3", "ID3 not a wave");
  RunOptions options;
  options.cwd = work.path();
  options.env = {{"PATH", bin + ":/usr/bin:/bin"}};
  const ScriptRun r = run_script(R"(
PLAY -tone.wav,WAIT
PLAY song.mp3,wait,3
PLAY missing.wav,WAIT
PLAY STOP
PLAY VOLUME,1,2
%Z = @OK()
WRITELINE CONSOLE,[%Z]
)", options);
  EXPECT_EQ(r.out, "[1]\r\n") << r.err;
  EXPECT_EQ(read_file(work.path() + "/played.txt"),
            "aplay " + work.path() + "/-tone.wav\n"
            "ffplay -nodisp -autoexit -loglevel quiet " + work.path() + "/song.mp3\n");

  fs::remove(bin + "/aplay");
  fs::remove(work.path() + "/played.txt");
  const ScriptRun r2 = run_script("PLAY -tone.wav,WAIT\n", options);
  EXPECT_EQ(read_file(work.path() + "/played.txt"),
            "ffplay -nodisp -autoexit -loglevel quiet " + work.path() + "/-tone.wav\n");

  fs::remove(bin + "/ffplay");
  RunOptions none = options;
  none.env = {{"PATH", bin}};
  const ScriptRun r3 = run_script("PLAY song.mp3,WAIT\n%Z = @OK()\nWRITELINE CONSOLE,[%Z]\nPLAY\n", none);
  EXPECT_EQ(r3.out, "[1]\r\n");
  EXPECT_NE(r3.err.find("error   2"), std::string::npos) << r3.err;
}

// Commands without a counterpart here check their parameters like working ones, then fail:
// KILLTASK and EXITWIN give OK false; DRIVE gives OK false and a reason that @DRIVE(ERROR)
// shows until the next DRIVE; TASKBAR accepts HIDE and SHOW only.
TEST(ProgramScripts, SystemCommandsWithoutCounterpart) {
  const ScriptRun r = run_script(R"(
KILLTASK 12345
%Z = @OK()
WRITELINE CONSOLE,[%Z]
KILLTASK someprogram
%Z = @OK()
WRITELINE CONSOLE,[%Z]
EXITWIN
%Z = @OK()
WRITELINE CONSOLE,[%Z]
TASKBAR hide
TASKBAR SHOW
DRIVE MOUNT,Z,\\server\share,user,secret
%Z = @OK()
WRITELINE CONSOLE,[%Z][@DRIVE(ERROR)][@DRIVE(OTHER)]
DRIVE UNMOUNT,Z
%Z = @OK()
WRITELINE CONSOLE,[%Z][@DRIVE(error)]
%D = @NEW(DRIVE,x)
%Z = @OK()
WRITELINE CONSOLE,[%D][%Z][@DRIVE(ERROR)]
)");
  EXPECT_EQ(r.out,
            "[]\r\n[]\r\n[]\r\n"
            "[][DRIVE MOUNT = Windows uniquement (en multi-OS, utiliser %D = @new(drive,...))][]\r\n"
            "[][DRIVE : backend Linux (umount/gio) a venir]\r\n"
            "[][][DRIVE : backend Linux (mount.cifs/gio) a venir]\r\n");
  EXPECT_EQ(r.err.find("error"), std::string::npos) << r.err;

  struct Case {
    const char* label;
    const char* source;
    const char* error;
  };
  const Case cases[] = {
      {"taskbar.shown", "TASKBAR SHOWN\n", "error  14"},
      {"drive.verb", "DRIVE EJECT,Z\n", "error  14"},
      {"drive.no_share", "DRIVE MOUNT,Z\n", "error   2"},
      {"drive.no_drive", "DRIVE CLOSE\n", "error   2"},
      {"killtask.none", "KILLTASK\n", "error   2"},
      {"run.none", "RUN\n", "error   2"},
  };
  for (const Case& c : cases) {
    const ScriptRun e = run_script(c.source);
    EXPECT_NE(e.err.find(c.error), std::string::npos) << c.label << ": " << e.err;
  }
  // A missing parameter leaves no reason behind.
  const ScriptRun m = run_script(
      "OPTION ERRORTRAP,T\nDRIVE MOUNT,Z,s\nDRIVE MOUNT,Z\n:T\nWRITELINE CONSOLE,[@DRIVE(ERROR)]\n");
  EXPECT_EQ(m.out, "[]\r\n") << m.err;
}

// @VOLINFO: letters pick the items joined by the field separator; drive letters name "/";
// no letters ask for the name, which is empty; a path that cannot be queried gives OK false
// and no items.
TEST(ProgramScripts, VolumeInfo) {
  const ScriptRun r = run_script(R"(
WRITELINE CONSOLE,[@VOLINFO(,FS)]
WRITELINE CONSOLE,[@VOLINFO(C,SZY)][@VOLINFO(C:\,SZY)][@VOLINFO(/,SZY)]
WRITELINE CONSOLE,[@VOLINFO()][@OK()]
WRITELINE CONSOLE,[@VOLINFO(/no/such/place,FSTQ)][@OK()]
)");
  ASSERT_TRUE(r.packed) << r.pack_output;
  const std::string first = r.out.substr(0, r.out.find("\r\n"));
  const size_t bar = first.find('|');
  ASSERT_NE(bar, std::string::npos) << r.out << r.err;
  EXPECT_GT(std::stoll(first.substr(1, bar - 1)), -1);
  EXPECT_GT(std::stoll(first.substr(bar + 1)), 0);
  const std::string rest = r.out.substr(r.out.find("\r\n") + 2);
  const std::string roots = rest.substr(0, rest.find("\r\n"));
  const std::string one = roots.substr(0, roots.find(']') + 1);
  EXPECT_EQ(roots, one + one + one);
  EXPECT_GT(one.size(), 6u);
  EXPECT_EQ(rest.substr(roots.size() + 2), "[][1]\r\n[][]\r\n") << r.err;
}

}  // namespace
}  // namespace zrn::test
