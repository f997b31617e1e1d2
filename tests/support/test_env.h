// What every test gets from the shared test main:
//  - QT_QPA_PLATFORM=offscreen and one QApplication for the whole binary;
//  - a fresh temporary folder per test, with TOLVA_HOME, XDG_CONFIG_HOME and
//    XDG_DATA_HOME pointing into it (removed after the test);
//  - message boxes and beeps answered by the scripted hook below; a box the
//    test did not expect fails the test;
//  - the real clock (a test that fixes it with plat::FixClock needs no clean-up).
#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/file_dialog.h"
#include "platform/msgbox.h"

namespace tolva::test {

// What a broken invariant (TOLVA_INVARIANT) throws in the test programs.
struct InvariantBroken : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The current test's temporary folder (native path ending in '/').
const std::string& TempDir();

// Scripted answers for message boxes. Expect() queues one answer for the next box
// whose text contains text_part (empty: any box). Boxes shown are recorded.
struct MsgBoxScript {
  static void Expect(const std::string& text_part, int answer = plat::IDOK);
  // Answer every box with 'answer' and record it, without failing (for tests that
  // only count or inspect boxes).
  static void AllowAll(int answer = plat::IDOK);
  static const std::vector<plat::MessageBoxCall>& Shown();
  static void Clear();
};

// Puts back the scripted message boxes, file dialogs and the beep recorder, for a test
// that installed hooks of its own: a hook left empty would let every later
// test of the program show real boxes.
void RestoreScriptedHooks();

// While alive, message boxes are real Qt boxes on the UI thread instead of the
// scripted answers (for tests of the boxes themselves; the test must close them).
struct RealMessageBoxes {
  RealMessageBoxes();
  ~RealMessageBoxes();
  RealMessageBoxes(const RealMessageBoxes&) = delete;
  RealMessageBoxes& operator=(const RealMessageBoxes&) = delete;
};

// Scripted answers for file dialogs, in order: a stored path, or "" for
// Cancel. A dialog without an answer fails the test and is cancelled.
struct FileDialogScript {
  static void Answer(const std::string& stored_path);
  static const std::vector<plat::FileDialogCall>& Shown();
};

// While alive, file dialogs are real Qt dialogs (for tests of the dialogs
// themselves; the test must answer them).
struct RealFileDialogs {
  RealFileDialogs();
  ~RealFileDialogs();
  RealFileDialogs(const RealFileDialogs&) = delete;
  RealFileDialogs& operator=(const RealFileDialogs&) = delete;
};

// Beeps seen during the current test, in order.
const std::vector<unsigned>& Beeps();

// Runs the UI thread's events (the test body runs on the UI thread) until
// 'done' is true or timeout_ms pass; returns done(). For tests in which another
// thread waits for the UI thread.
bool PumpEventsUntil(const std::function<bool()>& done, int timeout_ms = 10000);

}  // namespace tolva::test
