// The element model behind the DIALOG interpreter, linked in: style words, the view host
// interface (views made, placed, shown, focused and dropped), change events and the debug log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ext-audio-elements/core/fx_args.h"
#include "ext-audio-elements/core/fx_dialog.h"
#include "ext-audio-elements/core/fx_log.h"
#include "ext-audio-elements/core/fx_queries.h"
#include "ext-audio-elements/core/fx_state.h"

namespace zrn::fx {
namespace {

// Runs one DIALOG block (the items after "DIALOG") as CommandProc does; the status.
int32_t dialog(std::initializer_list<std::string> items) {
  std::string b;
  for (const std::string& item : items) {
    b += item;
    // Each item ends in its own NUL, so an empty item is still a field: {"3D", "", "LAMP"} gives
    // three, not two.
    b += '\0';
  }
  // The reader gets no end pointer here, so the extra NULs make arguments left off the end read as
  // empty items instead of memory past the block.
  b.append(5, '\0');
  // Cleared first, so that a status left by the previous command is not returned as this one's.
  FxStatus = 0;
  FxArgReader args(b.data());
  FxDialogCommand(args);
  return FxStatus;
}

// Names are passed in upper case, the form in which change events show them. The reference is good
// until the element is removed or replaced by another ADD of its name.
TVu& element(const std::string& name) { return *FxElements.at(FxFindByName(name)); }

// The model lives in globals that outlast a test, so the tear-down empties the list and puts host,
// parent, design mode, event procedure and debug variable back for the next one.
class FxModel : public ::testing::Test {
 protected:
  void TearDown() override {
    while (!FxElements.empty()) FxRemoveElement(0);
    FxSetViewHost(nullptr);
    FxParentView = 0;
    FxDesignMode = false;
    FxEventProc = nullptr;
    ::unsetenv("ZRNFX_DEBUG");
  }
};

// Style words of ADD: each row adds a LED with the words and checks the record.
TEST_F(FxModel, StyleWords) {
  struct Row {
    const char* label;
    std::vector<std::string> words;
    std::function<bool(const TVu&)> holds;
  };
  // BACK with five or seven digits still sets HasBack but keeps the default colour; with six, the
  // first pair goes to the low byte, so A0b0C0 becomes 0xC0B0A0. CHAN is cut to four characters,
  // not bytes: five two-byte letters leave four, which is eight bytes. After AUTO, CPU is taken as
  // the source while 3D remains a style word.
  const std::vector<Row> rows = {
      {"auto_then_style", {"AUTO", "3D"},
       [](const TVu& e) { return e.Auto && e.AutoSource.empty() && e.Bevel3D; }},
      {"auto_source", {"auto", "cpu", "3d"},
       [](const TVu& e) { return e.Auto && e.AutoSource == "CPU" && e.Bevel3D; }},
      {"back_five_digits", {"BACK=12345"},
       [](const TVu& e) { return e.HasBack && e.BackColor == kFxDefaultBack; }},
      {"back_colour", {"back=A0b0C0"},
       [](const TVu& e) { return e.HasBack && e.BackColor == (0xA0u | 0xB0u << 8 | 0xC0u << 16); }},
      {"back_seven_digits", {"BACK=1234567"},
       [](const TVu& e) { return e.HasBack && e.BackColor == kFxDefaultBack; }},
      {"channel_cut", {"CHAN=gauche"}, [](const TVu& e) { return e.Channel == "GAUC"; }},
      {"channel_utf8", {"CHAN=\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"},
       [](const TVu& e) { return e.Channel == "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"; }},
      {"last_skin_wins", {"GOLD", "FLAT", "RED"}, [](const TVu& e) { return e.Skin == "RED"; }},
      {"modern_is_flat", {"MODERN"}, [](const TVu& e) { return e.Skin == "FLAT"; }},
      {"silver", {"GOLD", "SILVER"}, [](const TVu& e) { return e.Skin.empty() && e.Silver; }},
      {"hifi_clears", {"BLUE", "HYPER"}, [](const TVu& e) { return e.Skin.empty(); }},
      {"lamp_is_classic", {"LAMP"}, [](const TVu& e) { return e.Lamp && e.Classic; }},
      {"media_keeps_case", {"MEDIA", "/tmp/Song.wav", "FLUO"},
       [](const TVu& e) { return e.MediaPath == "/tmp/Song.wav" && e.Fluo; }},
      {"key_words", {"STOPEJECT", "ROUND"},
       [](const TVu& e) { return e.KeySymbol == "STOPEJECT" && e.Round; }},
      {"cassette_words", {"REEL", "EMPTY", "DRAG", "SCALE"},
       [](const TVu& e) { return e.Reel && !e.Loaded && e.Drag && e.Scale; }},
      {"unknown_ignored", {"SPARKLY", "SMOOTH", "VERT"},
       [](const TVu& e) { return e.Skin.empty() && !e.Horizontal; }},
      {"stops_at_empty", {"3D", "", "LAMP"}, [](const TVu& e) { return e.Bevel3D && !e.Lamp; }},
  };
  for (const Row& row : rows) {
    // The style words must follow the tip, so value and tip are both filled in. Every row adds E
    // again, which replaces the old record, and no style carries over to the next row.
    std::vector<std::string> items = {"ADD", "LED", "E", "0", "0", "40", "40", "50", "tip"};
    items.insert(items.end(), row.words.begin(), row.words.end());
    std::string b;
    for (const std::string& item : items) {
      b += item;
      b += '\0';
    }
    b.append(5, '\0');
    FxArgReader args(b.data());
    FxStatus = 0;
    FxDialogCommand(args);
    // Stops at a refused ADD, since element("E") would then look at the previous row's record or
    // find none.
    ASSERT_EQ(FxStatus, 0) << row.label;
    EXPECT_TRUE(row.holds(element("E"))) << row.label;
  }
  // Defaults per type.
  dialog({"ADD", "SLIDER", "S", "0", "0", "100", "20"});
  // Same 100 by 20 size as the slider, so the differing Horizontal default comes from the type and
  // not from the shape.
  dialog({"ADD", "VUMETER", "V", "0", "0", "100", "20"});
  EXPECT_TRUE(element("S").Horizontal);
  EXPECT_FALSE(element("V").Horizontal);
  EXPECT_TRUE(element("V").Loaded);
  EXPECT_EQ(element("V").BackColor, kFxDefaultBack);
}

// A block whose end is known is never read past it: its end reads as empty items.
TEST_F(FxModel, ArgReaderStopsAtKnownEnd) {
  // The length is given because the literal holds a NUL. "C" has no terminator within the four
  // bytes, so only the end pointer closes it.
  const std::string b("AB\0C", 4);
  FxArgReader args(b.data(), b.data() + b.size());
  EXPECT_EQ(args.next(), "AB");
  EXPECT_EQ(args.next(), "C");
  EXPECT_EQ(args.next(), "");
  EXPECT_EQ(args.next(), "");
}

// Host and views write to one list, which lets a test check the order of calls across both.
struct FakeLog {
  std::vector<std::string> calls;
};

class FakeView : public FxView {
 public:
  // The log must outlive the view, because the destructor writes to it too; a test removes
  // elements with views while its host is still in scope.
  FakeView(FakeLog& log, uint64_t handle) : m_log(log), m_handle(handle) {}
  ~FakeView() override { m_log.calls.push_back("gone"); }
  void place(const TVu& e) override {
    // Left is written before Top, while ADD and SETPOS take top first: ADD with 1, 2 is logged as
    // "place 2,1".
    m_log.calls.push_back("place " + std::to_string(e.Left) + "," + std::to_string(e.Top) + "," +
                          std::to_string(e.Width) + "," + std::to_string(e.Height));
  }
  void set_visible(bool visible) override { m_log.calls.push_back(visible ? "show" : "hide"); }
  void focus() override { m_log.calls.push_back("focus"); }
  void invalidate() override { m_log.calls.push_back("paint"); }
  uint64_t handle() const override { return m_handle; }

 private:
  FakeLog& m_log;
  uint64_t m_handle;
};

class FakeHost : public FxViewHost {
 public:
  // Elements left for the fixture's tear-down must not reach a host that is gone.
  ~FakeHost() override {
    // Clears the pointer only if it is still this host, so another host set meanwhile stays in
    // place.
    if (FxCurrentViewHost() == this) FxSetViewHost(nullptr);
  }
  std::unique_ptr<FxView> create_view(TVu& e) override {
    // Refusing a parent does not fail the ADD: the element is listed with a null View.
    if (e.Parent != kKnownParent) return nullptr;
    return std::make_unique<FakeView>(log, kViewHandle);
  }
  std::string parent_class(uint64_t parent) override {
    return parent == kKnownParent ? "TestDialog" : "";
  }
  std::string content_class(uint64_t) override { return "TestContent"; }
  void plate_changed(const TVu&) override { log.calls.push_back("plate"); }
  void element_removed(const TVu&) override { log.calls.push_back("removed"); }

  // Also wider than 32 bits, so a parent cut short on its way through SETPARENT would not match.
  static constexpr uint64_t kKnownParent = 0x7f0012345678ull;
  static constexpr uint64_t kViewHandle = 0x7f00aabbccddull;  // above 32 bits
  FakeLog log;
};

// Elements get views only through a host and a parent it knows; the verbs reach the view, and
// DLGPOS answers its handle whole.
TEST_F(FxModel, ViewsThroughTheHost) {
  FakeHost host;
  dialog({"SETPARENT", std::to_string(FakeHost::kKnownParent), "55", ""});
  // The parent is one the host accepts, but the host is not set yet, so this element stays without
  // a view.
  dialog({"ADD", "KNOB", "NOHOST", "1", "2", "30", "40"});
  EXPECT_EQ(element("NOHOST").View, nullptr);

  FxSetViewHost(&host);
  dialog({"ADD", "KNOB", "K", "1", "2", "30", "40", "10"});
  ASSERT_NE(element("K").View, nullptr);
  EXPECT_EQ(element("K").DialogHandle, 55);
  dialog({"SHOW", "K"});
  dialog({"HIDE", "k"});
  dialog({"FOCUS", "K"});
  dialog({"SET", "K", "20"});
  dialog({"CLEAR", "K"});
  dialog({"SETPOS", "K", "7", "8", "50", "60"});
  // A width of 0 is ignored, so the log below holds no second place line for it.
  dialog({"SETPOS", "K", "7", "8", "0", "60"});
  dialog({"DISABLE", "K"});
  EXPECT_TRUE(element("K").Disabled);
  EXPECT_EQ(host.log.calls,
            (std::vector<std::string>{"place 2,1,30,40", "paint", "show", "hide", "focus", "paint",
                                      "paint", "place 8,7,50,60", "paint"}));
  const std::string b = std::string("DLGPOS") + '\0' + "K" + '\0' + '\0';
  FxArgReader q(b.data());
  FxQuery(q);
  // The answer gives top before left, as SETPOS took them, then the view's handle in decimal.
  EXPECT_EQ(FxResult, "7|8|50|60|" + std::to_string(FakeHost::kViewHandle));
  host.log.calls.clear();
  dialog({"REMOVE", "K"});
  // The view is destroyed before the host hears of the removal.
  EXPECT_EQ(host.log.calls, (std::vector<std::string>{"gone", "removed"}));

  dialog({"SETPARENT", "999", "1", ""});
  dialog({"ADD", "LED", "UNKNOWNPARENT", "0", "0", "20", "20"});
  EXPECT_EQ(element("UNKNOWNPARENT").View, nullptr);
  dialog({"SETPARENT", std::to_string(FakeHost::kKnownParent), "1", "design"});
  EXPECT_TRUE(FxDesignMode);
}

// The event procedure is a plain function pointer that can't capture, so the posts are gathered in
// a global that the test clears first.
std::vector<std::string> g_posted;
void record_post(const char* text) { g_posted.emplace_back(text); }

// Change events: name + "CHANGE|" + dialog handle, at most 255 characters; none without a
// post procedure.
TEST_F(FxModel, ChangeEvents) {
  g_posted.clear();
  // The handle is -2 to the power 62, so one held in 32 bits would show in the posted text.
  dialog({"SETPARENT", "0", "-4611686018427387904", ""});
  dialog({"ADD", "SWITCH", "Sw1", "0", "0", "40", "20"});
  FxPostChange(element("SW1"));
  // The change is dropped, not kept for later: the count after the next two posts is 2.
  EXPECT_TRUE(g_posted.empty());
  FxEventProc = record_post;
  FxPostChange(element("SW1"));
  // The name alone passes the limit, so the cut leaves 255 letters and nothing of "CHANGE|" or the
  // handle.
  const std::string long_name(300, 'N');
  dialog({"ADD", "SWITCH", long_name, "0", "0", "40", "20"});
  FxPostChange(element(long_name));
  ASSERT_EQ(g_posted.size(), 2u);
  EXPECT_EQ(g_posted[0], "SW1CHANGE|-4611686018427387904");
  EXPECT_EQ(g_posted[1], std::string(255, 'N'));
  // Values set by the script post nothing.
  dialog({"SET", "SW1", "100"});
  EXPECT_EQ(g_posted.size(), 2u);
}

// The debug log: with ZRNFX_DEBUG set (read on every DIALOG command), SETPARENT with a known
// parent writes its line; at most 81 lines in all.
TEST_F(FxModel, DebugLog) {
  FakeHost host;
  FxSetViewHost(&host);
  const std::string parent = std::to_string(FakeHost::kKnownParent);
  testing::internal::CaptureStderr();
  // Nothing is written while the variable is unset, nor in the next call, where it is set but
  // empty.
  dialog({"SETPARENT", parent, "1", ""});
  ::setenv("ZRNFX_DEBUG", "", 1);
  dialog({"SETPARENT", parent, "1", ""});
  ::setenv("ZRNFX_DEBUG", "1", 1);
  // Logging is on here, but parent 0 gives no line, so the one line expected comes from the call
  // after it.
  dialog({"SETPARENT", "0", "1", ""});
  dialog({"SETPARENT", parent, "1", ""});
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "zrnfx: SETPARENT TestDialog -> contenu TestContent\n");
  testing::internal::CaptureStderr();
  for (int i = 0; i < 100; ++i) dialog({"SETPARENT", parent, "1", ""});
  const std::string more = testing::internal::GetCapturedStderr();
  // The line from the first capture counts too: with a cap of 81, these 100 commands add 80 lines
  // and the last 20 write nothing. This needs the count to be zero when the test starts.
  EXPECT_EQ(std::count(more.begin(), more.end(), '\n'), kFxLogLineCap - 1);
  EXPECT_EQ(FxDebugLinesWritten(), kFxLogLineCap);
}

}  // namespace
}  // namespace zrn::fx
