// Input box and folder chooser: their stderr line, the non-interactive answers, and the real
// dialogs driven through their widgets.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "support/gui/folder_dialog.h"
#include "support/gui/input_box.h"

namespace fs = std::filesystem;

namespace {

// Captures what the code under test writes to standard error.
class StderrCapture {
 public:
  StderrCapture() {
    std::fflush(stderr);
    m_saved = ::dup(2);
    m_file = std::tmpfile();
    ::dup2(::fileno(m_file), 2);
  }
  std::string finish() {
    std::fflush(stderr);
    ::dup2(m_saved, 2);
    ::close(m_saved);
    std::string text;
    std::rewind(m_file);
    for (int c; (c = std::fgetc(m_file)) != EOF;) text += static_cast<char>(c);
    std::fclose(m_file);
    return text;
  }

 private:
  int m_saved = -1;
  FILE* m_file = nullptr;
};

// Runs action on the modal dialog once it is shown.
void when_shown(std::function<void(QWidget*)> action) {
  QTimer::singleShot(0, [action] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    action(modal);
  });
}

class DialogsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    s_app = new QApplication(argc, argv);
  }
  static void TearDownTestSuite() {
    delete s_app;
    s_app = nullptr;
  }
  void SetUp() override { ::unsetenv("ZRNRUN_NONINTERACTIVE"); }
  void TearDown() override { ::setenv("ZRNRUN_NONINTERACTIVE", "1", 1); }

  static inline QApplication* s_app = nullptr;
};

}  // namespace

// Without interaction nothing is shown: the input box answers a confirmed empty input, the
// folder chooser a cancellation; both still write their line to standard error.
TEST_F(DialogsTest, NonInteractiveAnswers) {
  ::setenv("ZRNRUN_NONINTERACTIVE", "1", 1);
  StderrCapture capture;
  std::string value = "initial";
  EXPECT_TRUE(zrn::INPUTBOX("Login", "Name?", value, false));
  EXPECT_EQ(value, "");
  std::string untitled = "x";
  EXPECT_TRUE(zrn::INPUTBOX("", "Only prompt", untitled, true));
  std::string folder = "/tmp";
  EXPECT_FALSE(zrn::SELECTFOLDERDLG("Pick", folder));
  EXPECT_EQ(folder, "/tmp");
  EXPECT_EQ(capture.finish(), "Login: Name?\nOnly prompt\nPick: /tmp\n");
}

// Confirming the input box replaces the value (masked input for passwords); cancelling keeps it.
TEST_F(DialogsTest, InputBox) {
  StderrCapture capture;
  std::string value = "start";
  when_shown([](QWidget* modal) {
    auto* dialog = qobject_cast<QInputDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->textValue(), "start");
    EXPECT_EQ(dialog->textEchoMode(), QLineEdit::Password);
    dialog->setTextValue(QString::fromUtf8("typed é"));
    dialog->accept();
  });
  EXPECT_TRUE(zrn::INPUTBOX("T", "P", value, true));
  EXPECT_EQ(value, "typed é");

  when_shown([](QWidget* modal) {
    auto* dialog = qobject_cast<QInputDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->textEchoMode(), QLineEdit::Normal);
    dialog->setTextValue("discarded");
    dialog->reject();
  });
  EXPECT_FALSE(zrn::INPUTBOX("T", "P", value, false));
  EXPECT_EQ(value, "typed é");
  capture.finish();
}

// The chooser starts at the translated folder and gives back the chosen one.
TEST_F(DialogsTest, FolderChooser) {
  std::string tmpl = (fs::temp_directory_path() / "zrn_dlg_XXXXXX").string();
  const std::string root = ::mkdtemp(tmpl.data());
  fs::create_directories(root + "/Photos/Summer");
  StderrCapture capture;
  std::string folder = root + "\\PHOTOS";
  when_shown([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->directory().absolutePath().toStdString(), root + "/Photos");
    dialog->selectFile(QString::fromStdString(root + "/Photos/Summer"));
    static_cast<QDialog*>(dialog)->accept();
  });
  EXPECT_TRUE(zrn::SELECTFOLDERDLG("Choose", folder));
  EXPECT_EQ(folder, root + "/Photos/Summer");

  when_shown([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
  EXPECT_FALSE(zrn::SELECTFOLDERDLG("Choose", folder));
  EXPECT_EQ(folder, root + "/Photos/Summer");
  capture.finish();
  fs::remove_all(root);
}
