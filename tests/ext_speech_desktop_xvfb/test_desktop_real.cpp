// Applications, activation and the pill on a real X server without a window manager. X windows
// made here stand for other programs: each announces a process id (_NET_WM_PID), a WM_CLASS and a
// title. The pill runs in a packed script, as a user runs it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <thread>
#include <vector>

#include "tests/ext_speech/voice_calls.h"
#include "ext-speech/voice_entry.h"
#include "tests/scripts/harness/script_harness.h"

// Last: their macros (None, Bool, Status) clash with the test framework.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include "tests/ext_speech_xvfb/x_connection.h"

namespace zrn::voice {
namespace {

std::string ref(pid_t pid) { return "%" + std::to_string(pid); }

// A process that only waits: it stands for an application without windows of its own. It dies
// with the test and holds none of its output, so a test that ends abnormally fails at once
// instead of leaving the runner waiting for the sleep to end.
class Sleeper {
 public:
  Sleeper() {
    const pid_t parent = ::getpid();
    m_pid = ::fork();
    if (m_pid == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (::getppid() != parent) ::_exit(1);  // the test ended before the request took hold
      const int null = ::open("/dev/null", O_RDWR);
      for (int fd : {0, 1, 2}) ::dup2(null, fd);
      ::execlp("sleep", "sleep", "60", static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~Sleeper() {
    if (m_pid > 0) {
      ::kill(m_pid, SIGKILL);
      ::waitpid(m_pid, nullptr, 0);
    }
  }
  pid_t pid() const { return m_pid; }

 private:
  pid_t m_pid = -1;
};

class XProbe {
 public:
  XProbe() : m_display(XOpenDisplay(nullptr)) {}
  ~XProbe() {
    if (m_display != nullptr) XCloseDisplay(m_display);
  }
  Display* display() const { return m_display; }

  // A mapped top-level window of the given process, class and title.
  Window window(pid_t pid, const char* instance, const char* title, bool map = true) {
    Display* d = m_display;
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 10, 10, 120, 80, 0, 0, 0);
    unsigned long value = static_cast<unsigned long>(pid);
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&value), 1);
    std::string class_name = instance;
    class_name[0] = static_cast<char>(class_name[0] - 'a' + 'A');
    XClassHint hint{const_cast<char*>(instance), class_name.data()};
    XSetClassHint(d, w, &hint);
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False),
                    XInternAtom(d, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title), static_cast<int>(strlen(title)));
    if (map) {
      XSelectInput(d, w, StructureNotifyMask);
      XMapWindow(d, w);
      XEvent e;
      do {
        XNextEvent(d, &e);
      } while (e.type != MapNotify || e.xmap.window != w);
    }
    XSync(d, False);
    return w;
  }

  Window focus() const {
    Window w = 0;
    int revert = 0;
    XGetInputFocus(m_display, &w, &revert);
    return w;
  }

 private:
  Display* m_display;
};

class DesktopReal : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Before the extension opens its connections: errors on the test's own connections go on to
    // the handler the extension found in place.
    XSetErrorHandler(zrn::test::tolerate_vanished_windows);
    int32_t mp = 0, bs = 0;
    voice_init([](const char*) {}, &mp, &bs);
  }
};

// WINDOW finds the first mapped window whose class or title holds the trimmed name, in any letter
// case, and answers its process; ACTIVATE gives that window the focus, and FRONT then names its
// process, unless it is this process. Unknown processes and windows not on screen fail.
TEST_F(DesktopReal, WindowActivateFront) {
  XProbe x;
  ASSERT_NE(x.display(), nullptr) << "needs the test X server";
  Sleeper other, hidden;
  const Window probe = x.window(other.pid(), "zrnprobe", "Probe Window \xc3\x89t\xc3\xa9");
  const Window own = x.window(::getpid(), "zrnself", "Own Window");
  x.window(hidden.pid(), "zrnhidden", "Hidden Window", false);

  struct Row {
    const char* name;
    std::string expected;
  };
  const Row rows[] = {
      {"zrnprobe", ref(other.pid())},   {"  ZRNPROBE ", ref(other.pid())},
      {"PROBE WIN", ref(other.pid())},  {"\xc3\xa9T\xc3\x89", ref(other.pid())},
      {"Zrnprobe", ref(other.pid())},   {"own window", ref(::getpid())},
      {"window", ref(other.pid())},     {"zrnhidden", ""},
      {"sleep", ""},                    {"", ""},
      {"no such program", ""},
  };
  for (const Row& r : rows) EXPECT_EQ(function({"VOICE", "WINDOW", r.name}), r.expected) << r.name;

  EXPECT_EQ(command({"VOICE", "ACTIVATE", ref(other.pid())}), 0);
  EXPECT_EQ(x.focus(), probe);
  EXPECT_EQ(function({"VOICE", "FRONT"}), ref(other.pid()));
  EXPECT_EQ(command({"VOICE", "ACTIVATE", "pid " + std::to_string(::getpid())}), 0);
  EXPECT_EQ(x.focus(), own);
  EXPECT_EQ(function({"VOICE", "FRONT"}), "");  // this process itself

  for (const std::string& reference :
       {ref(hidden.pid()), std::string("%99999999"), std::string("%12x"), std::string("")}) {
    EXPECT_EQ(command({"VOICE", "ACTIVATE", reference}), -1) << reference;
    EXPECT_EQ(function({"VOICE", "ERROR"}), "Cannot activate this program") << reference;
  }
  EXPECT_EQ(x.focus(), own);
}

void set_windows(Display* d, Window on, const char* name, const std::vector<Window>& windows) {
  std::vector<unsigned long> values(windows.begin(), windows.end());
  XChangeProperty(d, on, XInternAtom(d, name, False), XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(values.data()), static_cast<int>(values.size()));
  XSync(d, False);
}

std::vector<unsigned long> property_of(Display* d, Window w, const char* name, Atom type) {
  std::vector<unsigned long> items;
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 64, False, type, &actual, &format,
                         &count, &after, &data) == Success &&
      actual == type && data != nullptr) {
    const auto* values = reinterpret_cast<unsigned long*>(data);
    items.assign(values, values + count);
  }
  if (data != nullptr) XFree(data);
  return items;
}

// A window manager as the desktop sees one: its check window names itself on the root and on
// itself, the root carries the client list and the active window, and requests arrive as client
// messages to the root. The test plays the manager's part; the root's properties go at the end,
// so later tests see a display without a manager again.
class AnnouncedManager {
 public:
  explicit AnnouncedManager(Display* d) : m_d(d), m_root(DefaultRootWindow(d)) {
    m_check = XCreateSimpleWindow(d, m_root, -10, -10, 1, 1, 0, 0, 0);
    set_windows(d, m_check, "_NET_SUPPORTING_WM_CHECK", {m_check});
    set_windows(d, m_root, "_NET_SUPPORTING_WM_CHECK", {m_check});
    XSelectInput(d, m_root, SubstructureNotifyMask);
    XSync(d, False);
  }
  ~AnnouncedManager() {
    for (const char* name : {"_NET_SUPPORTING_WM_CHECK", "_NET_CLIENT_LIST", "_NET_ACTIVE_WINDOW"}) {
      XDeleteProperty(m_d, m_root, XInternAtom(m_d, name, False));
    }
    XSelectInput(m_d, m_root, NoEventMask);
    XDestroyWindow(m_d, m_check);
    XSync(m_d, False);
  }
  void clients(const std::vector<Window>& windows) {
    set_windows(m_d, m_root, "_NET_CLIENT_LIST", windows);
  }
  void active(Window w) { set_windows(m_d, m_root, "_NET_ACTIVE_WINDOW", {w}); }

  // The next client message of that type sent to the root within ten seconds.
  bool request(const char* type, XClientMessageEvent& out) {
    const Atom wanted = XInternAtom(m_d, type, False);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      while (XPending(m_d) > 0) {
        XEvent e;
        XNextEvent(m_d, &e);
        if (e.type == ClientMessage && e.xclient.message_type == wanted) {
          out = e.xclient;
          return true;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

 private:
  Display* m_d;
  Window m_root;
  Window m_check;
};

// With a window manager, the applications are its clients in its list's order (windows it does
// not manage are not applications), ACTIVATE asks the manager on the user's behalf, and FRONT is
// the manager's active window.
TEST_F(DesktopReal, WithAWindowManager) {
  XProbe x;
  ASSERT_NE(x.display(), nullptr) << "needs the test X server";
  Sleeper first, second, unmanaged;
  const Window a = x.window(first.pid(), "zrnfirst", "First");
  const Window b = x.window(second.pid(), "zrnsecond", "Second");
  x.window(unmanaged.pid(), "zrnthird", "Third");
  AnnouncedManager manager(x.display());
  manager.clients({b, a});
  EXPECT_EQ(function({"VOICE", "WINDOW", "zrn"}), ref(second.pid()));
  EXPECT_EQ(function({"VOICE", "WINDOW", "first"}), ref(first.pid()));
  EXPECT_EQ(function({"VOICE", "WINDOW", "zrnthird"}), "");

  EXPECT_EQ(command({"VOICE", "ACTIVATE", ref(first.pid())}), 0);
  XClientMessageEvent message{};
  ASSERT_TRUE(manager.request("_NET_ACTIVE_WINDOW", message));
  EXPECT_EQ(message.window, a);
  EXPECT_EQ(message.data.l[0], 2);  // on the user's behalf
  EXPECT_EQ(command({"VOICE", "ACTIVATE", ref(unmanaged.pid())}), -1);

  manager.active(a);
  EXPECT_EQ(function({"VOICE", "FRONT"}), ref(first.pid()));
  manager.active(0);
  EXPECT_EQ(function({"VOICE", "FRONT"}), "");
}

struct SeenPill {
  bool mapped = false;
  bool focus_kept = true;
  bool refuses_focus = false;
  XWindowAttributes where{};
  std::vector<unsigned long> states;
  std::vector<unsigned long> desktop;
};

Window titled(Display* d, const std::string& title) {
  Window root_back = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  Window found = 0;
  if (XQueryTree(d, DefaultRootWindow(d), &root_back, &parent, &children, &count) == 0) return 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    XTextProperty name{};
    if (XGetWMName(d, children[i], &name) != 0 && name.value != nullptr) {
      if (title == reinterpret_cast<char*>(name.value)) found = children[i];
      XFree(name.value);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

void click_at(Display* d, int x, int y) {
  XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  XSync(d, False);
}

// Runs the pill script while `user` holds the focus, watching the display meanwhile: where the
// pill maps, whether it refuses the focus, what it tells a window manager, and whether the focus
// ever leaves `user`, also when the pill is clicked.
SeenPill watch_pill_script(XProbe& x, Window user, const std::string& shots, test::ScriptRun& run) {
  XSetInputFocus(x.display(), user, RevertToParent, CurrentTime);
  XSync(x.display(), False);
  test::RunOptions o;
  o.cwd = ZRN_TEST_BIN_DIR;
  o.env = {{"DISPLAY", std::getenv("DISPLAY")}, {"QT_QPA_PLATFORM", "xcb"},
           {"SONVEX_SHOT", shots}};
  std::atomic<bool> done{false};
  std::thread script([&] {
    run = test::run_script(
        "EXTERNAL zrnspeech70\n"
        "DIALOG CREATE,Pill,200,200,300,200\n"
        "DIALOG ADD,TEXT,T1,10,10,100,20,Listening\n"
        "VOICE PILL,Pill,100,20,200,40\n"
        "WRITELINE CONSOLE,@OK()\n"
        "DIALOG SHOW\n"
        "WAIT 2.5\n"
        "WRITELINE CONSOLE,@VOICE(WINRECT)\n"
        "VOICE PILL,Elsewhere,50,60,240,50\n"
        "WRITELINE CONSOLE,@VOICE(WINRECT)\n"
        "WAIT 0.5\n",
        o);
    done = true;
  });
  SeenPill seen;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done && std::chrono::steady_clock::now() < end) {
    if (x.focus() != user) seen.focus_kept = false;
    const Window pill = titled(x.display(), "Pill");
    XWindowAttributes a{};
    if (!seen.mapped && pill != 0 && XGetWindowAttributes(x.display(), pill, &a) != 0 &&
        a.map_state == IsViewable) {
      seen.mapped = true;
      seen.where = a;
      if (XWMHints* hints = XGetWMHints(x.display(), pill)) {
        seen.refuses_focus = (hints->flags & InputHint) != 0 && hints->input == False;
        XFree(hints);
      }
      seen.states = property_of(x.display(), pill, "_NET_WM_STATE", XA_ATOM);
      seen.desktop = property_of(x.display(), pill, "_NET_WM_DESKTOP", XA_CARDINAL);
      click_at(x.display(), a.x + a.width / 2, a.y + a.height / 2);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  script.join();
  return seen;
}

bool has_png(const std::string& folder) {
  bool found = false;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) found = true;
    }
    ::closedir(d);
  }
  return found;
}

// A script turns its dialog into the pill and shows it while another window has the focus: the
// pill appears where asked, refuses the focus, never takes it (not even when clicked), moves and
// resizes on a second PILL, and saves its snapshots once a second.
TEST_F(DesktopReal, PackedScriptPill) {
  XProbe x;
  ASSERT_NE(x.display(), nullptr) << "needs the test X server";
  Sleeper other;
  const Window user = x.window(other.pid(), "zrnuser", "User Application");
  test::TempDir shots;
  test::ScriptRun run;
  const SeenPill seen = watch_pill_script(x, user, shots.path(), run);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "1\r\n100|20|300|60\r\n50|60|290|110\r\n");
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(seen.mapped);
  EXPECT_TRUE(seen.focus_kept);
  EXPECT_TRUE(seen.refuses_focus);
  EXPECT_EQ(seen.where.x, 100);
  EXPECT_EQ(seen.where.y, 20);
  EXPECT_EQ(seen.where.width, 200);
  EXPECT_EQ(seen.where.height, 40);
  EXPECT_EQ(x.focus(), user);
  EXPECT_TRUE(has_png(shots.path()));
  // No window manager: nothing is asked of one.
  EXPECT_TRUE(seen.desktop.empty());
}

// With a window manager the pill asks to be on every desktop, above the others and out of the
// taskbar and the pager.
TEST_F(DesktopReal, PillStatesForAWindowManager) {
  XProbe x;
  ASSERT_NE(x.display(), nullptr) << "needs the test X server";
  Sleeper other;
  const Window user = x.window(other.pid(), "zrnuser", "User Application");
  AnnouncedManager manager(x.display());
  test::TempDir shots;
  test::ScriptRun run;
  const SeenPill seen = watch_pill_script(x, user, shots.path(), run);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, "");
  ASSERT_TRUE(seen.mapped);
  for (const char* state : {"_NET_WM_STATE_STICKY", "_NET_WM_STATE_ABOVE",
                            "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
    const unsigned long a = XInternAtom(x.display(), state, False);
    EXPECT_NE(std::find(seen.states.begin(), seen.states.end(), a), seen.states.end()) << state;
  }
  ASSERT_EQ(seen.desktop.size(), 1u);
  EXPECT_EQ(static_cast<uint32_t>(seen.desktop[0]), 0xFFFFFFFFu);  // every desktop
}

// A program that does not exist is reported, with no X involved.
TEST_F(DesktopReal, LaunchOfAMissingProgram) {
  EXPECT_EQ(command({"VOICE", "LAUNCH", "zrn-missing-program"}), -1);
  EXPECT_EQ(function({"VOICE", "ERROR"}), "Program not found");
}

}  // namespace
}  // namespace zrn::voice
