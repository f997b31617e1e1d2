#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <clocale>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>

#include "platform/clock.h"
#include "platform/invariant.h"
#include "tests/support/stale_folders.h"
#include "tests/support/test_env.h"

namespace tolva::test {
namespace {

struct Expected {
  std::string text_part;
  int answer;
};

std::mutex g_mutex;
std::string g_tempdir;
std::deque<Expected> g_expected;
std::vector<plat::MessageBoxCall> g_shown;
std::vector<unsigned> g_beeps;
std::deque<std::string> g_file_answers;
std::vector<plat::FileDialogCall> g_file_dialogs;
bool g_allow_all = false;
int g_allow_answer = plat::IDOK;

int AnswerBox(const plat::MessageBoxCall& call) {
  std::lock_guard<std::mutex> g(g_mutex);
  g_shown.push_back(call);
  if (!g_expected.empty()) {
    Expected e = g_expected.front();
    if (e.text_part.empty() || call.text.find(e.text_part) != std::string::npos) {
      g_expected.pop_front();
      return e.answer;
    }
  }
  if (g_allow_all) return g_allow_answer;
  ADD_FAILURE() << "unexpected message box: caption \"" << call.caption << "\" text \"" << call.text << "\"";
  return (call.type & 0xF) == plat::MB_OK ? plat::IDOK : plat::IDCANCEL;
}

std::string AnswerFileDialog(const plat::FileDialogCall& call) {
  std::lock_guard<std::mutex> g(g_mutex);
  g_file_dialogs.push_back(call);
  if (g_file_answers.empty()) {
    ADD_FAILURE() << "unexpected file dialog: \"" << call.title << "\"";
    return {};
  }
  std::string a = g_file_answers.front();
  g_file_answers.pop_front();
  return a;
}

class PerTestEnvironment : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    const std::string made = MakeOwnedFolder(std::filesystem::temp_directory_path().string(), "tolva-test-");
    ASSERT_FALSE(made.empty());
    g_tempdir = made + "/";
    setenv("TOLVA_HOME", (g_tempdir + "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (g_tempdir + "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (g_tempdir + "data").c_str(), 1);
    MsgBoxScript::Clear();
    plat::ReleaseClock();
    std::lock_guard<std::mutex> g(g_mutex);
    g_beeps.clear();
    g_file_answers.clear();
    g_file_dialogs.clear();
  }
  void OnTestEnd(const ::testing::TestInfo& info) override {
    {
      std::lock_guard<std::mutex> g(g_mutex);
      if (!g_expected.empty())
        ADD_FAILURE() << g_expected.size() << " expected message box(es) never shown, first: \""
                      << g_expected.front().text_part << "\"";
      if (!g_file_answers.empty())
        ADD_FAILURE() << g_file_answers.size() << " file dialog answer(s) never asked for";
    }
    std::error_code ec;
    // A command may have made the test's folder the working folder: leave
    // it before it goes, so the next test does not start in a removed one.
    std::filesystem::current_path(startFolder_, ec);
    if (!info.result()->Failed() || !std::getenv("TOLVA_KEEP_TEMP")) std::filesystem::remove_all(g_tempdir, ec);
  }

 private:
  const std::filesystem::path startFolder_ = std::filesystem::current_path();
};

}  // namespace

const std::string& TempDir() { return g_tempdir; }

void MsgBoxScript::Expect(const std::string& text_part, int answer) {
  std::lock_guard<std::mutex> g(g_mutex);
  g_expected.push_back({text_part, answer});
}

void MsgBoxScript::AllowAll(int answer) {
  std::lock_guard<std::mutex> g(g_mutex);
  g_allow_all = true;
  g_allow_answer = answer;
}

const std::vector<plat::MessageBoxCall>& MsgBoxScript::Shown() { return g_shown; }

void MsgBoxScript::Clear() {
  std::lock_guard<std::mutex> g(g_mutex);
  g_expected.clear();
  g_shown.clear();
  g_allow_all = false;
}

const std::vector<unsigned>& Beeps() { return g_beeps; }

void RestoreScriptedHooks() {
  plat::SetMessageBoxHook(AnswerBox);
  plat::SetFileDialogHook(AnswerFileDialog);
  plat::SetBeepHook([](unsigned kind) {
    std::lock_guard<std::mutex> g(g_mutex);
    g_beeps.push_back(kind);
  });
}

RealMessageBoxes::RealMessageBoxes() { plat::SetMessageBoxHook({}); }
RealMessageBoxes::~RealMessageBoxes() { plat::SetMessageBoxHook(AnswerBox); }

void FileDialogScript::Answer(const std::string& stored_path) {
  std::lock_guard<std::mutex> g(g_mutex);
  g_file_answers.push_back(stored_path);
}

const std::vector<plat::FileDialogCall>& FileDialogScript::Shown() { return g_file_dialogs; }

RealFileDialogs::RealFileDialogs() { plat::SetFileDialogHook({}); }
RealFileDialogs::~RealFileDialogs() { plat::SetFileDialogHook(AnswerFileDialog); }

bool PumpEventsUntil(const std::function<bool()>& done, int timeout_ms) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > timeout_ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(1);
  }
  return true;
}

}  // namespace tolva::test

// ThreadSanitizer reads this before main. Qt is not built with the sanitizer,
// so the work of its own helper threads (image conversion, font rendering)
// shows as races between uninstrumented frames; ours are still reported.
extern "C" __attribute__((visibility("default"))) const char* __tsan_default_suppressions() {
  return "race:libQt6Core.so\n"
         "race:libQt6Gui.so\n";
}

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const std::string temp = std::filesystem::temp_directory_path().string();
  // Runs that crashed or were killed left their folders; one kept on purpose
  // (TOLVA_KEEP_TEMP) stays while that switch is on.
  if (!std::getenv("TOLVA_KEEP_TEMP")) tolva::test::RemoveStaleTestFolders(temp);
  std::string runtime;
  if (!std::getenv("XDG_RUNTIME_DIR")) {
    // Qt wants a private runtime folder; make one instead of warning about it.
    runtime = tolva::test::MakeOwnedFolder(temp, "tolva-runtime-");
    if (!runtime.empty()) setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  }
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  std::setlocale(LC_TIME, "C");
  // A broken invariant fails the test that broke it (gtest reports the
  // exception with its text) instead of aborting the whole program.
  plat::SetInvariantChecks(true);
  plat::SetInvariantFailureHandler([](const char* file, int line, const char* text) {
    throw tolva::test::InvariantBroken(std::string(file) + ":" + std::to_string(line) + ": " + text);
  });
  tolva::test::RestoreScriptedHooks();
  ::testing::UnitTest::GetInstance()->listeners().Append(new tolva::test::PerTestEnvironment);
  const int result = RUN_ALL_TESTS();
  std::error_code ec;
  if (!runtime.empty()) std::filesystem::remove_all(runtime, ec);
  return result;
}
