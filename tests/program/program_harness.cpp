/*
 * Lets a test build a design on disk, start the editor on it in the same process and then act as
 * its user. The steps go in that order: MakeWorkFile closes its store before an Editor is made,
 * and a dialog's answer is scheduled before the wait in which the dialog appears. Menu items are
 * queued, while clicks and mouse events are delivered directly, and the waits pump events until
 * the top input request shows that the engine has caught up. Results are read back from the status
 * bar, widget properties and images, which the pixel counters at the end compare.
 */
#include "core/db/store/design_session.h"
#include "core/tables/system_table.h"
#include "tests/program/program_harness.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "core/base/grid/grid.h"
#include "core/base/settings/registry.h"
#include "core/db/files/db_init.h"
#include "core/db/files/design_file.h"
#include "core/db/pages/env_paths.h"
#include "core/db/store/design_context.h"
#include "core/db/store/work_file.h"
#include "core/db/store/work_file_internal.h"
#include "core/display/display_context.h"
#include "core/display/redraw.h"
#include "editor/files/open_kind_model.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/func_table.h"
#include "editor/shell/main_layout.h"
#include "editor/shell/opening_model.h"
#include "editor/shell/startup.h"
#include "editor/shell/status_bar.h"
#include "editor/shell/view_area.h"
#include "platform/dc_painter.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/support/test_env.h"

namespace tolva::program {

namespace {

constexpr const char* kWorkFileName = "qntolva.wps";
// The opening runner's lambda captures nothing, so the constructor passes its choice through this
// variable.
int g_choice = 0;
// Stays as last set: an Editor reads it at start but does not reset it, so a test that switches it
// on has to switch it off again.
bool g_concurrent = false;

// On success the open context passes to the caller, who closes it before the store. On failure it
// is closed here and *out is left untouched, so callers start with null and close only what they
// got.
bool Build(WPSHandle store, const std::function<bool(DDMContext*)>& build, DDMContext** out) {
  DDMContext* ctx = store ? DDM_Open(store) : nullptr;
  if (!ctx) return false;
  DDM_Initialize(ctx, nullptr);
  if (!build(ctx)) {
    DDM_Close(ctx);
    return false;
  }
  *out = ctx;
  return true;
}

// Depth first, and the first match wins. An entry that opens a submenu is compared by its own text
// before its items are searched.
QAction* FindAction(const QList<QAction*>& actions, const QString& text) {
  for (QAction* a : actions) {
    if (a->text() == text) return a;
    if (a->menu())
      if (QAction* found = FindAction(a->menu()->actions(), text)) return found;
  }
  return nullptr;
}

QAction* ActionOfId(const QList<QAction*>& actions, int id) {
  for (QAction* a : actions) {
    // Entries that open a submenu are passed over. An item without data reads as 0, so id 0 would
    // match the first such item and is no usable search key.
    if (!a->menu() && a->data().toInt() == id) return a;
    if (a->menu())
      if (QAction* found = ActionOfId(a->menu()->actions(), id)) return found;
  }
  return nullptr;
}

}  // namespace

void AnswerDialog(const QString& name, const QStringList& buttons) {
  auto* timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [=] {
    if (++*tries > 1000) {
      timer->deleteLater();
      return;
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* d = qobject_cast<QDialog*>(w);
      if (!d || !d->isVisible() || d->objectName() != name) continue;
      timer->stop();
      timer->deleteLater();
      for (const QString& b : buttons)
        if (auto* button = d->findChild<QAbstractButton*>(b)) button->click();
      return;
    }
  });
  timer->start(10);
}

std::string ProgramFolder() {
  plat::ProgramFolder();
  ENV_SetCrrPath();
  return ENV_GetBinPath();
}

bool MakeWorkFile(const std::function<bool(DDMContext*)>& build) {
  const std::string folder = ProgramFolder();
  // Deleted first so that nothing of an earlier test's design remains in the store. When build
  // fails, the newly opened file is closed but not removed.
  WPS_Delete(folder.c_str(), kWorkFileName);
  WPSHandle store = WPS_Open(folder.c_str(), kWorkFileName);
  DDMContext* ctx = nullptr;
  const bool made = Build(store, build, &ctx);
  if (ctx) DDM_Close(ctx);
  if (store) WPS_Close(store);
  return made;
}

bool SaveDesign(const std::function<bool(DDMContext*)>& build, const std::string& native_path) {
  WPSHandle store = WPS_OpenInMemory(64u << 20);
  DDMContext* ctx = nullptr;
  bool saved = Build(store, build, &ctx);
  if (saved) {
    const std::filesystem::path p(native_path);
    // parent_path() drops the trailing slash, so it is put back: "/tmp/t/a.x" gives the folder
    // "/tmp/t/" and the name "a.x". The path needs a folder part, as a bare name would give "/".
    const std::string folder = plat::WindowsPath(p.parent_path().string() + "/");
    saved = DDM_SaveTPW_VB(nullptr, ctx, folder.c_str(), p.filename().string().c_str()) == 1;
  }
  if (ctx) DDM_Close(ctx);
  if (store) WPS_Close(store);
  return saved;
}

Editor::Editor(int choice, int width, int height) {
  g_choice = choice;
  // Editors that others run on this machine are not this run's.
  START_SetInstanceLister([] { return std::vector<EditorInstance>{}; });
  // Needed only while EditorStart runs, and taken out right after it. The instance lister stays in
  // place until the destructor.
  START_SetOpeningRunner([](OpeningDlgParam* p) {
    p->choice = g_choice;
    p->concurrent = g_concurrent ? 1 : 0;
    return 1;
  });
  EditorStart("", &window_);
  START_SetOpeningRunner(nullptr);
  if (!window_) return;
  QWidget* main = MainWindow();
  main->showNormal();
  main->resize(width, height);
  QApplication::setActiveWindow(main);
  main->activateWindow();
  // The result is dropped, so a constructed Editor does not prove that the engine became idle;
  // tests that depend on it call WaitIdle again and check.
  WaitIdle();
  Settle();
}

void SetConcurrentStart(bool on) { g_concurrent = on; }

Editor::~Editor() {
  if (window_) EditorFinish(window_);
  START_SetInstanceLister(nullptr);
}

QWidget* Editor::MainWindow() const { return static_cast<QWidget*>(window_); }
QWidget* Editor::View() const { return window_ ? MainWindow()->findChild<QWidget*>("PLUME_CLASS") : nullptr; }

bool Editor::WaitIdle(int timeout_ms) {
  // A command handed over by a click or the menu reaches the engine through
  // posted events: idle counts once it has lasted a while.
  QElapsedTimer idle;
  auto isIdle = [] {
    DinRequest* r = DIN_TopRequest();
    return r && DIN_GetFuncNo(r) == FUNC_NO_MENU_SELECT && DIN_IsWaiting(r) && !DIN_IsBusy(r);
  };
  return tolva::test::PumpEventsUntil(
      [&] {
        // One busy poll discards the time gathered so far: after 40 ms idle and a busy moment, the
        // full 60 ms are counted anew. A time-out under 60 ms can therefore not succeed.
        if (!isIdle()) {
          idle.invalidate();
          return false;
        }
        if (!idle.isValid()) idle.start();
        return idle.elapsed() >= 60;
      },
      timeout_ms);
}

bool Editor::WaitRequest(int type, int timeout_ms) {
  // No holding time here, unlike WaitIdle: a request of the same type still waiting from before
  // the last action can satisfy this at once.
  return tolva::test::PumpEventsUntil(
      [type] {
        DinRequest* r = DIN_TopRequest();
        return r && DIN_GetType(r) == type && DIN_IsWaiting(r) && !DIN_IsBusy(r);
      },
      timeout_ms);
}

namespace {

bool TakesInput() {
  DinRequest* r = DIN_TopRequest();
  return r && DIN_IsWaiting(r) && !DIN_IsBusy(r);
}

}  // namespace

// Where nothing visible tells two states apart, a program test still reads
// the request stack, and only there: a pick repeated at the same prompt (the
// selection marks of selection_engine_test, the move's base point of
// view_mouse_test: the prompt and the cursor are the same before and after
// the click is taken), the kind of snap a click took (snap_open_test: the
// point is shown, its kind nowhere) and where a move's band stands in design
// units (part_move_band_program_test: the view shows it only to the pixel).
// No program test reads a request's step number: the prompts tell the steps.
std::string Editor::Prompt() const { return plat::FromSjis(SBAR_GetText()); }

bool Editor::WaitPrompt(const char* text, int timeout_ms) {
  return tolva::test::PumpEventsUntil([&] { return Prompt() == text && TakesInput(); }, timeout_ms);
}

int Editor::ViewCursor() const {
  QWidget* v = View();
  // An unset property reads as 0, the same value as for a missing view.
  return v ? v->property("cursorId").toInt() : 0;
}

QWidget* Editor::WaitWindow(const char* name, int timeout_ms) {
  QWidget* found = nullptr;
  tolva::test::PumpEventsUntil(
      [&] {
        // The loop does not stop at a match, so of several windows with this name the last one
        // listed is returned.
        for (QWidget* w : QApplication::topLevelWidgets())
          if (w->isVisible() && w->objectName() == QString::fromUtf8(name)) found = w;
        return found != nullptr;
      },
      timeout_ms);
  return found;
}

void Editor::Settle() {
  // Waits by time and not for a condition: five rounds of at least 20 ms each, so every call costs
  // 100 ms or more.
  for (int i = 0; i < 5; ++i) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QTest::qWait(20);
  }
}

bool Editor::Menu(const char* name) {
  auto* main = qobject_cast<QMainWindow*>(MainWindow());
  if (!main) return false;
  QAction* a = FindAction(main->menuBar()->actions(), QString::fromUtf8(name));
  if (!a || !a->isEnabled()) return false;
  // Queued so that the caller gets control back before the command runs; a modal dialog it opens
  // then blocks the later event pumping and not this call.
  QTimer::singleShot(0, a, &QAction::trigger);
  return true;
}

bool Editor::MenuId(int id) {
  auto* main = qobject_cast<QMainWindow*>(MainWindow());
  QAction* a = main ? ActionOfId(main->menuBar()->actions(), id) : nullptr;
  if (!a || !a->isEnabled()) return false;
  QTimer::singleShot(0, a, &QAction::trigger);
  return true;
}

bool Editor::Button(int id) {
  QAbstractButton* b = nullptr;
  for (const char* bar : {"BtnFunc_CLASS", "Atr_CLASS"}) {
    // Once the first bar has given a button, the second is not searched. Buttons are found by
    // object name, which is the id in decimal.
    QWidget* w = window_ && !b ? MainWindow()->findChild<QWidget*>(bar) : nullptr;
    if (w) b = w->findChild<QAbstractButton*>(QString::number(id));
  }
  if (!b || !b->isEnabled()) return false;
  b->click();
  return true;
}

bool Editor::OpenDesign(const std::string& native_path, bool board) {
  // All answers are set up before the menu item is triggered, because the dialogs come up while
  // the waits below pump events.
  tolva::test::FileDialogScript::Answer(plat::WindowsPath(native_path));
  // A board is read after the advice to tidy it in the earlier product, into
  // the default template (its notice read, its file dialog cancelled).
  if (board) {
    tolva::test::MsgBoxScript::Expect("圧縮", plat::IDOK);
    AnswerDialog("331", {"1"});
    tolva::test::FileDialogScript::Answer("");
  }
  // The kind is clicked before "1". For a design file only "1" is clicked, so the chooser's preset
  // kind stands.
  QStringList buttons;
  if (board) buttons << QString::number(OPENKIND_PCB);
  buttons << "1";
  AnswerDialog("328", buttons);
  if (!Menu("ＰＣＢ読み込み")) return false;
  // The command is handed to the engine after the chooser: wait for it to
  // start and finish.
  QTest::qWait(50);
  // True means the engine came to rest, not that the file was read; the caller checks the design
  // itself.
  const bool idle = WaitIdle();
  Settle();
  return idle;
}

QImage Editor::ViewImage() {
  Settle();
  QWidget* v = View();
  // Converted to RGB32 because the pixel counters read each scan line as QRgb values.
  return v ? v->grab().toImage().convertToFormat(QImage::Format_RGB32) : QImage();
}

QImage Editor::DrawnDesign() {
  QWidget* v = View();
  const ViewWndState* st = VIEW_GetState();
  if (!v || !st) return {};
  QImage image(v->width(), v->height(), QImage::Format_RGB32);
  // A new QImage holds undefined pixels, so without the fill the places DDM_Draw leaves alone
  // would differ at random.
  image.fill(Qt::black);
  QPainter painter(&image);
  // This opens the work store as a command does. The quit test shows that such an opening after a
  // save brings the save reminder back, so keep this call out of that stretch.
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  {
    // The inner block ends the device context's life before painter.end(), while the painter it
    // draws through is still active.
    plat::PainterDc dc(&painter);
    if (DisplaySC* sc = ctx ? DSP_GetDisplaySC(v, &dc, st) : nullptr) {
      DDM_Draw(ctx, ctx, sc);
      DSP_ReleaseSC(v, sc);
    }
  }
  if (ctx) DDM_Close(ctx);
  painter.end();
  return image;
}

QPoint Editor::Pixel(int32_t x, int32_t y) const {
  int px = 0, py = 0;
  // Uses the mapping of the moment: a pixel kept by a test no longer fits its design point once
  // the view is zoomed, scrolled or resized.
  VIEW_DesignToPixel(VIEW_GetState(), x, y, &px, &py);
  return {px, py};
}

void Editor::Design(QPoint pixel, int32_t* x, int32_t* y) const {
  VIEW_PixelToDesign(VIEW_GetState(), pixel.x(), pixel.y(), x, y);
}

void Editor::MouseMove(QPoint p) {
  QWidget* v = View();
  QMouseEvent e(QEvent::MouseMove, p, v->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  // sendEvent returns after the view has handled the event, and the machine's real pointer does
  // not move.
  QApplication::sendEvent(v, &e);
}

void Editor::Click(QPoint p, bool right, bool shift) {
  QWidget* v = View();
  const Qt::MouseButton b = right ? Qt::RightButton : Qt::LeftButton;
  const Qt::KeyboardModifiers m = shift ? Qt::ShiftModifier : Qt::NoModifier;
  MouseMove(p);
  QMouseEvent press(QEvent::MouseButtonPress, p, v->mapToGlobal(p), b, b, m);
  QApplication::sendEvent(v, &press);
  // Qt's button state on a release leaves out the button just released, hence NoButton here and b
  // in the press.
  QMouseEvent release(QEvent::MouseButtonRelease, p, v->mapToGlobal(p), b, Qt::NoButton, m);
  QApplication::sendEvent(v, &release);
}

bool Editor::SetInputGrid(int32_t pitch) {
  GrdObject* grid = SYS_GetGridBlock(DDM_SessionContext());
  GrdInpGrid* input = grid ? GRD_GetInpGrid(grid, GRD_GetCurrentInpGridNo(grid)) : nullptr;
  if (!input) return false;
  // Changes only the input grid current at this moment; selecting another one afterwards brings
  // that grid's own pitch.
  input->pitchX = input->pitchY = pitch;
  return true;
}

std::string Editor::CursorField() const {
  auto* field = window_ ? MainWindow()->findChild<QLineEdit*>("136") : nullptr;
  return field ? field->text().toStdString() : std::string();
}

// No pixel has row or column -1, so this point excludes nothing.
int DifferentPixels(const QImage& a, const QImage& b) { return DifferentPixelsBesides(a, b, QPoint(-1, -1)); }

int DifferentPixelsBesides(const QImage& a, const QImage& b, QPoint cross) {
  // 10 x 10 against 10 x 20 gives 300. Two null images have equal sizes and give 0, so a test
  // should also check that there is a picture, for example with LitPixels.
  if (a.size() != b.size()) return a.width() * a.height() + b.width() * b.height();
  int n = 0;
  for (int y = 0; y < a.height(); ++y) {
    if (y == cross.y()) continue;
    const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) n += x != cross.x() && (ra[x] & 0xFFFFFF) != (rb[x] & 0xFFFFFF);
  }
  return n;
}

int LitPixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    const auto* r = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    // The mask drops the top byte: opaque black, 0xFF000000, becomes 0 and is not counted, where
    // the unmasked value would make every such pixel lit.
    for (int x = 0; x < image.width(); ++x) n += (r[x] & 0xFFFFFF) != 0;
  }
  return n;
}

}  // namespace tolva::program
