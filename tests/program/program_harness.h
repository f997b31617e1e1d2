// The whole editor started in-process for the program tests, as
// editor/main.cpp starts it: the opening choice, the work file, the real main
// window with its bars, view and command engine. Only the opening dialog's
// choice, the file dialogs and the message boxes answer from the test
// (test hooks of tests/support/test_env.h); everything else is driven with
// synthesised menu, mouse and key events.
#pragma once
#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/msgbox.h"

struct DDMContext;
class QWidget;

namespace tolva::program {

// The program folder of the run in stored form (made and seeded as at a
// start); the work file "qntolva.wps" of a start with 継続 lives there.
std::string ProgramFolder();

// Builds a design with build(ctx) on a store initialised as a new design:
// into the program folder's work file (what 継続 takes up), or saved as a
// design file at the native path. False when build or the save fails.
bool MakeWorkFile(const std::function<bool(DDMContext*)>& build);
bool SaveDesign(const std::function<bool(DDMContext*)>& build, const std::string& native_path);

// Whether the next Editor starts in concurrent design (the opening dialog's
// switch): it then makes the design manager, links its member client to it
// and joins.
void SetConcurrentStart(bool on);

class Editor {
 public:
  // Starts the editor with the opening dialog answered by choice (see
  // StartChoice in editor/shell/main_layout.h: 0 continue) and the main
  // window shown at width x height; waits until the command engine waits
  // for a command.
  explicit Editor(int choice = 0, int width = 1000, int height = 700);
  // Ends it as closing the program does (the command thread stops, the work
  // file is closed).
  ~Editor();
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  bool Started() const { return window_ != nullptr; }
  QWidget* MainWindow() const;
  QWidget* View() const;

  // Waits until the command engine waits for a command from the menu.
  bool WaitIdle(int timeout_ms = 10000);
  // Waits until the top request is of the type and waits for input.
  bool WaitRequest(int type, int timeout_ms = 10000);

  // Waits on what the user sees. A command's steps show as the status bar's
  // prompt, so a test waits for the prompt of the step it answers. Each of
  // these also waits until the engine takes input (the request waits and is
  // not busy): the screen shows the prompt a moment before, and nothing
  // visible tells the two apart. Request-stack step numbers are never read.
  //
  // The status bar's line as it shows it (UTF-8).
  std::string Prompt() const;
  // Waits until the status bar shows exactly text (UTF-8) and the engine
  // takes input.
  bool WaitPrompt(const char* text, int timeout_ms = 10000);
  // The cursor shown over the view (MAIN_CURSOR_* of editor/shell/main_ops.h).
  int ViewCursor() const;
  // Waits until a visible top-level window of that object name is shown; it,
  // or null at the time-out.
  QWidget* WaitWindow(const char* name, int timeout_ms = 10000);
  // Lets the events through until the view has painted what was asked.
  void Settle();

  // Triggers the main menu's item of that name (UTF-8); false when there is
  // none or it is disabled. Does not wait.
  bool Menu(const char* name);
  // The same by the item's command id (for names two menus share).
  bool MenuId(int id);
  // Clicks the button of that command id on the button bar, else on the
  // attribute bar; false when there is none or it is disabled. Does not wait.
  bool Button(int id);
  // ファイル → ＰＣＢ読み込み with the file-kind chooser answered (a design
  // file, or a board of the earlier product) and the file dialog answering
  // the native path; waits until the engine is idle again.
  bool OpenDesign(const std::string& native_path, bool board = false);

  // The view as it shows itself (its paint event).
  QImage ViewImage();
  // The open design drawn by the core (DDM_Draw) into an image of the view's
  // size through a display context with the view's area and mapping.
  QImage DrawnDesign();
  // Design point to the view's pixel and back, through the view's mapping.
  QPoint Pixel(int32_t x, int32_t y) const;
  void Design(QPoint pixel, int32_t* x, int32_t* y) const;

  // Mouse in view pixels; a right click with shift is the finish.
  void MouseMove(QPoint p);
  void Click(QPoint p, bool right = false, bool shift = false);
  // The current input grid's pitch in design units (clicks then land on
  // the points of a drawing on that grid); false without a grid.
  bool SetInputGrid(int32_t pitch);
  // The attribute bar's cursor field.
  std::string CursorField() const;

 private:
  plat::Hwnd window_ = nullptr;
};

// Clicks the named buttons of the modal dialog called name (its object
// name) as soon as it is shown (looked for every 10 ms for up to 10 s).
void AnswerDialog(const QString& name, const QStringList& buttons);

// Pixels that differ between two images of one size (all when the sizes differ).
int DifferentPixels(const QImage& a, const QImage& b);
// The same outside the row and the column of the point (the cross-hair at
// the last click).
int DifferentPixelsBesides(const QImage& a, const QImage& b, QPoint cross);
// Pixels that are not black.
int LitPixels(const QImage& image);

}  // namespace tolva::program
