// Packed dialog applications on a real X server, driven as a user would: xdotool finds the
// window, focuses it, clicks and types; the script reports the events its WAIT EVENT received.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/dialogs_xvfb/packed_driver.h"

namespace zrn::test {
namespace {

// A click on a BUTTON reaches WAIT EVENT as its event; typing into an EDIT queues its CHANGE
// (once: the second character finds the same name newest) and the text arrives whole.
TEST_F(RealInput, ClickAndTyping) {
  const ScriptRun r = run_driven(
      "DIALOG CREATE,XClick,0,0,300,120\n"
      "DIALOG ADD,BUTTON,OK,10,10,80,24,Ok\n"
      "DIALOG ADD,EDIT,E1,50,10,200,24,,,CHANGE\n"
      "DIALOG SHOW\n"
      "WAIT EVENT,20\n"
      "WRITELINE CONSOLE,[@EVENT()]\n"
      "WAIT 2\n"
      "WRITELINE CONSOLE,[@EVENT()][@EVENT()][@DLGTEXT(E1)]\n",
      {}, [] {
        const std::string w = find_window("XClick");
        ASSERT_FALSE(w.empty());
        click_in(w, 50, 22);
        click_in(w, 100, 62);
        xdotool({"type", "--delay", "50", "hi"});
      });
  ASSERT_TRUE(r.packed) << r.pack_output;
  EXPECT_EQ(r.out, "[OKBUTTON]\r\n[E1CHANGE][][hi]\r\n") << r.err;
}

// The pointer picks the third button of a RADIO: its CLICK arrives and the item is selected. The
// group is tall, so each button's row is about 42 pixels high and its middle lies well inside.
TEST_F(RealInput, RadioPickedByPointer) {
  const ScriptRun r = run_driven(
      "DIALOG CREATE,XRadio,0,0,200,200\n"
      "DIALOG ADD,RADIO,R1,10,10,150,150,Size,Small|Medium|Large,small,,CLICK\n"
      "DIALOG SHOW\n"
      "WAIT EVENT,20\n"
      "WRITELINE CONSOLE,[@EVENT()][@DLGTEXT(R1)]\n",
      {}, [] {
        const std::string w = find_window("XRadio");
        ASSERT_FALSE(w.empty());
        click_in(w, 25, 135);
      });
  ASSERT_TRUE(r.packed) << r.pack_output;
  EXPECT_EQ(r.out, "[R1CLICK][Large]\r\n") << r.err;
}

// A click on a button of a dialog shown with SHOWMODAL ends the modal state: the button's event,
// then CLOSE; the dialog is hidden and stays in the list.
TEST_F(RealInput, ShowModalEndedByClick) {
  const ScriptRun r = run_driven(
      "DIALOG CREATE,XMain,0,0,200,100\n"
      "DIALOG CREATE,XModal,40,40,200,100\n"
      "DIALOG ADD,BUTTON,OK,10,10,80,24\n"
      "DIALOG SHOWMODAL\n"
      "WRITELINE CONSOLE,[@EVENT(D)][@EVENT(D)][@DLGTEXT()]\n",
      {{"ZRNRUN_NONINTERACTIVE", ""}}, [] {
        const std::string w = find_window("XModal");
        ASSERT_FALSE(w.empty());
        click_in(w, 50, 22);
      });
  ASSERT_TRUE(r.packed) << r.pack_output;
  EXPECT_EQ(r.out, "[OKBUTTON|1][CLOSE|1][XModal]\r\n") << r.err;
}

// Real keys on a dialog with DEFAULT, Cancel and Help buttons: Enter in a plain EDIT presses the
// default button; releasing Esc and F1 anywhere queue CANCELBUTTON and HELPBUTTON.
TEST_F(RealInput, EnterEscapeAndF1Routing) {
  const ScriptRun r = run_driven(
      "DIALOG CREATE,XKeys,0,0,320,120\n"
      "DIALOG ADD,BUTTON,Go,10,10,64,24,Go,,DEFAULT\n"
      "DIALOG ADD,BUTTON,Cancel,10,80,64,24\n"
      "DIALOG ADD,BUTTON,Help,10,150,64,24\n"
      "DIALOG ADD,EDIT,E2,80,10,200,24\n"
      "DIALOG SHOW\n"
      "WAIT EVENT,20\nWRITELINE CONSOLE,[@EVENT()]\n"
      "WAIT EVENT,20\nWRITELINE CONSOLE,[@EVENT()]\n"
      "WAIT EVENT,20\nWRITELINE CONSOLE,[@EVENT()]\n",
      {}, [] {
        const std::string w = find_window("XKeys");
        ASSERT_FALSE(w.empty());
        click_in(w, 100, 92);
        xdotool({"key", "Return"});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        xdotool({"key", "Escape"});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        xdotool({"key", "F1"});
      });
  ASSERT_TRUE(r.packed) << r.pack_output;
  EXPECT_EQ(r.out, "[GOBUTTON]\r\n[CANCELBUTTON]\r\n[HELPBUTTON]\r\n") << r.err;
}

// Enter typed into an EDIT made with ENTER is the edit's: E1ENTER, and the DEFAULT button stays
// unpressed.
TEST_F(RealInput, EnterInEditWithEnterOption) {
  const ScriptRun r = run_driven(
      "DIALOG CREATE,XEnter,0,0,300,120\n"
      "DIALOG ADD,EDIT,E1,10,10,200,24,,,ENTER\n"
      "DIALOG ADD,BUTTON,Go,50,10,80,24,Go,,DEFAULT\n"
      "DIALOG SHOW\n"
      "WAIT EVENT,20\n"
      "WAIT 0.5\n"
      "WRITELINE CONSOLE,[@EVENT()][@EVENT()]\n",
      {}, [] {
        const std::string w = find_window("XEnter");
        ASSERT_FALSE(w.empty());
        click_in(w, 50, 22);
        xdotool({"key", "Return"});
      });
  ASSERT_TRUE(r.packed) << r.pack_output;
  EXPECT_EQ(r.out, "[E1ENTER][]\r\n") << r.err;
}

}  // namespace
}  // namespace zrn::test
