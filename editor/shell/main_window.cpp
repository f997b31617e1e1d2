// The main window over Qt: a frame whose client area holds the bars, the side
// menu list, the drawing view and the option panels where the layout puts
// them, and whose margin around the view scrolls it.
//
// NOTES ON THE DESIGN
// (1) The layout, the panels and the message handling are Qt-free
//     (main_layout, option_panels); this file is their port over Qt.
// (2) Control ids and class names are the widgets' object names, so tests
//     find them; a panel's object name is its template id.
// (3) Closing the main window ends the program, whatever other top-level
//     windows are open.
#include "dialogs/tools/map_model.h"
#include "editor/shell/main_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <QCursor>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstring>
#include <map>
#include <string>

#include "core/base/heap/heap.h"
#include "editor/shell/btn_bar_widget.h"
#include "editor/shell/dialog_command.h"
#include "editor/shell/din_request.h"
#include "editor/shell/concurrent_hooks.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/main_create.h"
#include "editor/shell/main_command.h"
#include "editor/shell/main_command_port.h"
#include "editor/shell/main_menu.h"
#include "editor/shell/main_messages.h"
#include "editor/shell/opening_model.h"
#include "editor/shell/startup.h"
#include "editor/shell/main_layout.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/panel_proc.h"
#include "editor/shell/panel_widget.h"
#include "editor/shell/shell_entries.h"
#include "editor/shell/screen_port.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/shell_settings.h"
#include "editor/shell/shortcut_panel.h"
#include "editor/shell/shortcut_panel_window.h"
#include "editor/shell/setting_bar_widget.h"
#include "editor/shell/side_menu_widget.h"
#include "editor/shell/status_bar_widget.h"
#include "editor/shell/view_area.h"
#include "editor/shell/view_input.h"
#include "editor/shell/view_widget.h"
#include "platform/paths.h"
#include "platform/resource_images.h"
#include "platform/ui_thread.h"

namespace tolva {
namespace {

// A panel until its command gives it controls: an empty frame of this height.
constexpr int kPlaceholderPanelHeight = 120;

// The font of the client area, its bars and lists: a fixed-pitch face
// standing in for the system font the layout's character widths were drawn
// for, a pixel under its 16 so that a caption of n half-width characters
// fits n character widths with room for a list's or a box's edge.
QFont SystemFont() {
  // The size is in pixels, so the layout's character widths do not change with the screen's DPI.
  // The Monospace hint makes Qt look for another fixed-pitch face when the named family is not
  // installed.
  QFont f;
  f.setFamilies({"IPAGothic"});
  f.setStyleHint(QFont::Monospace);
  f.setPixelSize(15);
  return f;
}

// A handle is the address of a QWidget, and nothing checks this at run time. MainWindow has
// several bases, so a pointer to it must be converted to QWidget* before it becomes a handle, as
// Create and MAIN_CreateWindow do; otherwise this cast could yield a wrong address.
QWidget* W(plat::Hwnd h) { return static_cast<QWidget*>(h); }

class MainWindow;

// The client area: its own pixels are the margin around the view.
class MainClient : public QWidget {
 public:
  explicit MainClient(QWidget* parent) : QWidget(parent) {
    setObjectName("client");
    // Without tracking, Qt reports moves only while a button is held, and the edge cursor would
    // not follow a free pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  void mouseMoveEvent(QMouseEvent* e) override {
    MAIN_OnMouseMove(MAIN_GetState(), width(), height(), e->position().toPoint().x(), e->position().toPoint().y());
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton)
      MAIN_OnLButtonUp(MAIN_GetState(), width(), height(), e->position().toPoint().x(), e->position().toPoint().y());
  }
  // Keys that produce no text, such as the arrows, are dropped here. The cast to unsigned char
  // keeps codes above 127 positive: 0xE9 is passed on as 233, not -23.
  void keyPressEvent(QKeyEvent* e) override {
    const QByteArray text = e->text().toLatin1();
    if (!text.isEmpty()) MAIN_OnChar(static_cast<unsigned char>(text[0]));
  }
  // Defined after MainWindow, because it calls members of that class.
  void resizeEvent(QResizeEvent*) override;
};

// The synchronisation dialog of a joining member (template 413).
class SyncDialog : public QDialog {
 public:
  SyncDialog(QWidget* owner, uint16_t number) : QDialog(owner), number_(number) {
    setWindowTitle(QString::fromUtf8(EDT_LoadString(EDS_SYNC_CAPTION)));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QString::fromUtf8(EDT_LoadString(EDS_SYNC_TEXT)), this);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    auto* ok = new QPushButton(QString::fromUtf8(EDT_LoadString(EDS_OK)), this);
    ok->hide();
    auto* cancel = new QPushButton(QString::fromUtf8(EDT_LoadString(EDS_CANCEL)), this);
    // The button starts disabled, so it cannot be clicked to end the dialog before something
    // enables it.
    cancel->setEnabled(false);
    layout->addWidget(cancel);
    // finished is emitted for accept and reject alike, so the reject() in OnTimer also passes
    // through SyncDlg_End.
    connect(this, &QDialog::finished, this, [this] { SyncDlg_End(this); });
    // A zero timer fires only when an event loop runs, so the work starts inside exec() and not in
    // the constructor.
    QTimer::singleShot(0, this, [this] { SyncDlg_Run(this, number_); });
  }

 private:
  uint16_t number_;
};

// One object serves as all three ports, and it owns the state block the Qt-free code works on. The
// constructor builds just the frame and the client area; whatever needs the state waits for
// Create.
class MainWindow : public QMainWindow, public MainWindowOps, public MainScreenOps, public MainCommandPort {
 public:
  MainWindow() {
    setObjectName("QNTolva_CLASS");
    setWindowTitle("ZU-Vorev");
    plat::SetWindowIcon(this, kMainIcon);
    setMinimumSize(640, 480);
    client_ = new MainClient(this);
    client_->setFont(SystemFont());
    setCentralWidget(client_);
  }
  // Undoes Create at whatever step it stopped. Each port and the state are cleared only when they
  // are still this window's, so those installed by another window stay in place.
  ~MainWindow() override {
    // The command thread may reach the windows until it is stopped.
    if (thread_started_) MAIN_StopCommandThread([] { QCoreApplication::processEvents(); });
    if (ROUTE_Port() == this) ROUTE_SetPort(nullptr);
    if (MAIN_Ops() == this) MAIN_SetOps(nullptr);
    if (MAIN_ScreenOps() == this) MAIN_SetScreenOps(nullptr);
    if (MAIN_GetState() == state_) MAIN_SetState(nullptr);
    if (&SHELL_Port() == SCREEN_Port()) SHELL_SetPort(nullptr);
    // The child widgets still exist here, since Qt deletes them in the base destructor. By then
    // the block is gone, so child destructors must not use a kept pointer to it.
    MemFree(nullptr, state_, "ROT WM_ONCREATE");
  }

  bool Create(int start_choice);
  QWidget* client() { return client_; }
  MainWndState* state() { return state_; }

  // ---- MainWindowOps
  // The command thread shows, moves and changes panels: widgets are only
  // touched on the UI thread (at once when called there).
  void MoveChild(plat::Hwnd child, const MainRect& r, bool) override {
    if (child) plat::CallOnUiThread([&] { W(child)->setGeometry(r.x, r.y, r.width, r.height); });
  }
  // The size comes from the laid-out rectangle, not from the widget, so viewRect must be up to
  // date before this is called.
  void NotifyWindowMap() override {
    if (state_) MAP_ViewSize(state_->viewRect.width, state_->viewRect.height);
  }
  void SetCursor(int cursor_id) override {
    plat::CallOnUiThread([&] {
      // The edge cursors are the margin's; the others show over the view.
      const bool edge = cursor_id >= MAIN_CURSOR_LEFT && cursor_id <= MAIN_CURSOR_TOP;
      // 117 lies within 114 to 121 and goes to the client area; 205 goes to the view. Until the
      // view exists, every cursor goes to the client area.
      QWidget* target = edge || !state_->view ? client_ : W(state_->view);
      plat::SetWindowCursor(target, cursor_id);
      target->setProperty("cursorId", cursor_id);
    });
  }
  void HideViewCrossHair() override {
    if (ViewWndState* v = VIEW_GetState()) VIEW_ShowCrossHair(v, 0);
  }
  void PostCommand(uint32_t wparam, intptr_t lparam) override {
    // The low word is the command id and the high word its code: 16842930 is 257 * 65536 + 178, so
    // command 178 is posted with code 257.
    PostMainCommand(static_cast<int>(wparam & 0xFFFF), static_cast<int>(wparam >> 16), lparam);
  }
  // A template with a window definition gets its real controls and edits the given record. Any
  // other gets an empty frame that ignores entry and record. Both paths read the state, so the
  // character width and the layout must be set first.
  plat::Hwnd CreatePanel(int template_id, int entry, void* record) override {
    if (const PanelWindowDef* def = PANEL_WindowOf(template_id))
      return PANEL_CreateWidget(*def, client_, PANEL_NumberAt(entry), static_cast<PanelRecord*>(record),
                                state_->menuListRect.width);
    auto* panel = new QFrame(client_);
    panel->setObjectName(QString::number(template_id));
    panel->setFrameShape(QFrame::Box);
    // With a character width of 8 the frame is 96 pixels wide and 120 high.
    panel->resize(12 * state_->charWidth, kPlaceholderPanelHeight);
    panel->hide();
    return panel;
  }
  // The widget and its controls are deleted at once, so the handle must not be used afterwards.
  // The result is true in every case.
  bool DestroyPanel(plat::Hwnd panel) override {
    delete W(panel);
    return true;
  }
  int PanelHeight(plat::Hwnd panel) override {
    int h = 0;
    // The lambda writes to a local by reference, which works because the call returns only after
    // the lambda has run.
    plat::CallOnUiThread([&] { h = W(panel)->height(); });
    return h;
  }
  void SetPanelCheck(plat::Hwnd panel, int id, bool on) override {
    plat::CallOnUiThread([&] {
      // setChecked emits toggled when the state changes but not clicked, so handlers tied to a
      // user's click do not run.
      if (auto* box = W(panel)->findChild<QAbstractButton*>(QString::number(id))) box->setChecked(on);
    });
  }
  void EnablePanelControl(plat::Hwnd panel, int id, bool on) override {
    plat::CallOnUiThread([&] { PANEL_EnableWidgetControl(panel, id, on); });
  }
  void RefreshPanel(plat::Hwnd panel) override {
    plat::CallOnUiThread([&] { PANEL_RefreshWidget(panel); });
  }
  void ShowPanel(plat::Hwnd panel, bool show) override {
    plat::CallOnUiThread([&] { W(panel)->setVisible(show); });
  }
  // normalGeometry gives the restored position even while the window is maximised, and it leaves
  // out the window frame.
  void MainTopLeft(int* x, int* y) override {
    *x = normalGeometry().x();
    *y = normalGeometry().y();
  }

  // ---- MainCommandPort
  void FocusMain() override { client_->setFocus(); }
  // The command runs from the event loop after the current handler has returned. With this as
  // context, a call still pending when the window is deleted is dropped. OnMainCommand takes
  // control before code, the reverse of the order here.
  void PostMainCommand(int id, int code, intptr_t control) override {
    QTimer::singleShot(0, this, [this, id, code, control] { OnMainCommand(this, id, control, code); });
  }
  void MainCentre(int* x, int* y) override {
    const QPoint c = frameGeometry().center();
    *x = c.x();
    *y = c.y();
  }
  void RepaintMain() override { repaint(); }
  void DeleteMenuItem(int id) override {
    // The list is a copy, so deleting an action does not disturb the loop. Section titles carry no
    // data and read as id 0, so 0 must not be passed.
    for (QAction* a : menuBar()->findChildren<QAction*>())
      if (a->data().toInt() == id) delete a;
  }
  // Only the top-level titles are switched; entries greyed when the menu was built stay greyed
  // when the bar is enabled again.
  void EnableMenuBar(bool on) override {
    for (QAction* a : menuBar()->actions()) a->setEnabled(on);
    menuBar()->update();
  }
  void DestroyWindow(plat::Hwnd window) override { delete W(window); }
  // Qt stacks override cursors, so each call with true needs one with false: after two calls with
  // true, one with false still leaves the wait cursor.
  void WaitCursor(bool on) override {
    if (on)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
  }
  void Quit(int code) override { plat::QuitMainLoop(code); }
  void DestroyMain() override {
    // The flag makes closeEvent skip the OnMainClose question. CloseMain leaves it unset and
    // closes from the event loop, so there the close can still be refused.
    destroying_ = true;
    close();
  }
  void CloseMain() override {
    QTimer::singleShot(0, this, [this] { close(); });
  }
  // Each pair of window and id has one timer, which repeats until KillTimer. Setting it again
  // restarts it with the new interval. OnTimer uses the window's handle, so the timer has to be
  // stopped before that window goes.
  void SetTimer(plat::Hwnd window, int id, unsigned ms) override {
    QTimer*& t = timers_[{window, id}];
    if (!t) {
      t = new QTimer(this);
      connect(t, &QTimer::timeout, this, [this, window, id] { OnTimer(window, id); });
    }
    t->start(static_cast<int>(ms));
  }
  void KillTimer(plat::Hwnd window, int id) override {
    auto it = timers_.find({window, id});
    // The stopped timer stays in the map, ready for the next SetTimer with the same pair.
    if (it != timers_.end()) it->second->stop();
  }
  void RunSyncDialog(uint16_t number) override {
    SyncDialog dialog(this, number);
    // exec() blocks until the dialog closes, and its result is not used.
    dialog.exec();
  }
  bool GetPlacement(WindowPlacement* p) override {
    // QRect's right() and bottom() are the last pixels inside, so 1 is added to store outer edges:
    // left 100 and width 800 give 899, stored as 900. MAIN_ShowPlaced gets the width back as 900 -
    // 100. The show command is 3 for maximised, else 1.
    const QRect r = normalGeometry();
    *p = WindowPlacement{static_cast<int32_t>(sizeof(WindowPlacement)), 0, isMaximized() ? 3 : 1, -1, -1, -1, -1,
                         r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    return true;
  }

  // ---- MainScreenOps
  void VirtualScreen(int* x, int* y, int* width, int* height) override {
    QScreen* s = QGuiApplication::primaryScreen();
    const QRect r = s ? s->virtualGeometry() : QRect(0, 0, 1024, 768);
    *x = r.x();
    *y = r.y();
    *width = r.width();
    *height = r.height();
  }
  // When it returns false, x and y are left unset, so callers must test the result.
  bool ViewScreenTopLeft(int* x, int* y) override {
    if (!state_ || !state_->view) return false;
    const QPoint p = W(state_->view)->mapToGlobal(QPoint(0, 0));
    *x = p.x();
    *y = p.y();
    return true;
  }
  void SetMainTitle(const std::string& utf8) override { setWindowTitle(QString::fromStdString(utf8)); }
  void CloseCommandPanel(plat::Hwnd panel, int* x, int* y) override {
    // The position is read before the panel is deleted, and the handle is dead on return.
    const QPoint p = W(panel)->pos();
    *x = p.x();
    *y = p.y();
    delete W(panel);
  }
  bool WindowFrame(plat::Hwnd w, int* x, int* y, int* width, int* height) override {
    if (!w) return false;
    const QRect r = W(w)->frameGeometry();
    *x = r.x();
    *y = r.y();
    *width = r.width();
    *height = r.height();
    return true;
  }
  void MoveWindowTo(plat::Hwnd w, int x, int y) override {
    // For a top-level window move() places the frame's corner, so the x and y from WindowFrame can
    // be passed back unchanged.
    if (w) W(w)->move(x, y);
  }
  bool BarsBox(int* x, int* y, int* width, int* height) override {
    if (!state_ || !state_->view) return false;
    const QRect frame = frameGeometry();
    const int viewTop = W(state_->view)->mapToGlobal(QPoint(0, 0)).y();
    *x = frame.x();
    *y = frame.y();
    *width = frame.width();
    *height = viewTop - frame.y();
    return true;
  }

 protected:
  // OnMainClose can refuse the close only once Create has installed the command port and when
  // DestroyMain did not start it. An accepted close runs MAIN_OnDestroy while the port is still
  // installed, then ends the main loop.
  void closeEvent(QCloseEvent* event) override {
    if (!destroying_ && ROUTE_Port() == this && !OnMainClose(this)) {
      event->ignore();
      return;
    }
    event->accept();
    if (ROUTE_Port() == this) MAIN_OnDestroy(this);
    plat::QuitMainLoop(0);
  }
  void changeEvent(QEvent* e) override {
    if (e->type() == QEvent::ActivationChange) MAIN_OnActivate(state_, isActiveWindow());
    // Minimising need not resize the client area, so it is reported from here and does not rely on
    // resizeEvent.
    if (e->type() == QEvent::WindowStateChange && isMinimized())
      MAIN_OnSize(state_, MAIN_SIZE_MINIMIZED, client_->width(), client_->height());
    QMainWindow::changeEvent(e);
  }

 private:
  // Lets Create make and show a child in one expression; w must not be null.
  static plat::Hwnd Shown(plat::Hwnd w) {
    W(w)->show();
    return w;
  }

  void OnTimer(plat::Hwnd window, int id) {
    if (id == kBackupTimerId) {
      AutoBackup(window);
    } else if (id == kSyncTimerId) {
      // Qt's timer would keep repeating, so it is stopped before the dialog is rejected and the
      // timeout acts once. A window that is not a dialog is left alone.
      KillTimer(window, id);
      if (auto* d = dynamic_cast<QDialog*>(W(window))) d->reject();
    }
  }
  // The menu built from the command table (102, or 415 in concurrent design:
  // the same items), unavailable commands greyed, and the accelerators.
  void BuildMenuAndKeys() {
    for (const MainMenuSection& section : MAIN_MenuModel()) {
      QMenu* menu = menuBar()->addMenu(QString::fromUtf8(section.title));
      for (const MainMenuItem& item : section.items) {
        QAction* a = menu->addAction(QString::fromUtf8(item.name));
        a->setData(item.id);
        // Availability is asked once, while the menu is built; the entry does not follow later
        // changes by itself.
        a->setEnabled(!ROUTE_IsUnavailable(item.id));
        connect(a, &QAction::triggered, this, [this, id = item.id] { OnMainCommand(this, id, 0, 0); });
      }
    }
    for (const MainAccelerator& k : kMainAccelerators) {
      // The shortcuts are separate from the menu actions, so an entry's enabled state does not
      // govern its key.
      auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(k.key)), this);
      connect(shortcut, &QShortcut::activated, this, [this, id = k.id] { OnMainCommand(this, id, 0, 0); });
    }
  }

  MainClient* client_ = nullptr;
  // Null until Create allocates it; owned here and freed in the destructor.
  MainWndState* state_ = nullptr;
  // Set from the last step of Create, so a window that failed earlier does not try to stop a
  // command thread.
  bool thread_started_ = false;
  bool destroying_ = false;
  // The timers are children of the window, which deletes them; the map only finds them again.
  std::map<std::pair<plat::Hwnd, int>, QTimer*> timers_;
};

void MainClient::resizeEvent(QResizeEvent*) {
  auto* main = static_cast<MainWindow*>(parentWidget());
  // The maximised test comes first, so a window that carries both state flags is reported as
  // maximised.
  const int type = main->isMaximized() ? MAIN_SIZE_MAXIMIZED : main->isMinimized() ? MAIN_SIZE_MINIMIZED
                                                                                    : MAIN_SIZE_RESTORED;
  MAIN_OnSize(main->state(), type, width(), height());
}

// The order matters: the state first, then the session and the ports, the font metrics, the
// layout, the children, the panels, the design, and last the command port, the menu and the
// command thread. On false the caller deletes the window, and the destructor takes back what was
// installed.
bool MainWindow::Create(int start_choice) {
  state_ = static_cast<MainWndState*>(MemAlloc(nullptr, sizeof(MainWndState), "ROT WM_ONCREATE"));
  if (!state_) return false;
  MAIN_SetState(state_);
  if (!MAIN_BeginCreate(state_)) return false;
  if (!MAIN_StartSession(static_cast<QWidget*>(this))) return false;
  MAIN_SetOps(this);
  MAIN_SetScreenOps(this);
  SHORTCUT_SetWindowMaker(SHORTCUT_CreateWindow);
  SHORTCUT_SetDialogQuery(MAIN_IsDialogCommandRunning);
  SHELL_SetPort(SCREEN_Port());

  const QFontMetrics fm(client_->font());
  // The layout and the placeholder panels calculate in these units, so they are taken from the
  // client font before either is made.
  state_->charWidth = fm.averageCharWidth();
  state_->lineHeight = fm.height() + fm.leading();
  int hc = 0;
  {
    // The combo box is made only to be measured and is gone at the end of the block, so it never
    // becomes part of the client area.
    QComboBox probe(client_);
    hc = probe.sizeHint().height();
  }
  const std::string folder = plat::ProgramFolderWindows();
  QScreen* screen = QGuiApplication::primaryScreen();
  const QSize px = screen ? screen->size() : QSize(1024, 768);
  const QSizeF mm = screen ? screen->physicalSize() : QSizeF(270, 203);
  const int display = kShellEntries.iniGetDisplay ? kShellEntries.iniGetDisplay(folder.c_str()) : 0;
  // A configured width of 1 to 1500 replaces the one the screen reports: 520 is used as it is,
  // while 0 or 1600 falls back to the screen's own.
  state_->screenMmWidth = display >= 1 && display <= 1500 ? display : static_cast<int>(mm.width());
  state_->screenMmHeight = static_cast<int>(mm.height());
  state_->screenWidth = px.width();
  state_->screenHeight = px.height();

  if (kShellEntries.iniGetZoomMax) VIEW_SetZoomMax(kShellEntries.iniGetZoomMax(folder.c_str()));
  if (width() < 640 || height() < 480) resize(1024, 768);
  const QSize client = client_->size().isEmpty() ? QSize(1024, 768) : client_->size();
  MAIN_LayoutAtCreate(state_, client.width(), client.height(), hc);
  // The button bar takes its height and the setting bar its width from the layout, so both are
  // made after it.
  state_->btnBar = Shown(BTNBAR_CreateWindow(client_, state_->btnBarRect.height));
  state_->setBar = Shown(SETBAR_CreateWindow(client_, state_->setBarRect.width));
  state_->menuList = Shown(SIDEMENU_CreateWindow(client_));
  state_->atrBar = Shown(ATRBAR_CreateWindow(client_));
  state_->statusBar = Shown(SBAR_CreateWindow(client_));
  state_->view = VIEW_CreateWindow(client_);
  // The view is tested before it is shown, so it does not go through Shown, which would use a null
  // handle.
  if (!state_->view) return false;
  W(state_->view)->show();
  const std::pair<plat::Hwnd, MainRect*> placed[] = {
      {state_->btnBar, &state_->btnBarRect},       {state_->setBar, &state_->setBarRect},
      {state_->menuList, &state_->menuListRect},   {state_->atrBar, &state_->atrBarRect},
      {state_->statusBar, &state_->statusBarRect}, {state_->view, &state_->viewRect}};
  for (const auto& [h, r] : placed) MoveChild(h, *r, true);
  state_->panels.previewA = 0;
  state_->panels.previewB = 0;
  state_->panels.previewC = 1;
  MAIN_ReadGridLimits(state_, folder.c_str());
  state_->activePanel = 0;
  PANEL_RegisterAreaWindows();
  // CreatePanel reads the character width and the side menu list's width, so the panels follow the
  // metrics and the layout.
  if (!PANEL_CreateAll(state_)) return false;
  MAIN_SetTitle();
  DIN_SetEvent();
  if (!MAIN_StartByChoice(start_choice, reinterpret_cast<intptr_t>(static_cast<QWidget*>(this)))) return false;
  CTSETUP_Load(state_);
  MAIN_FinishCreate(state_);
  // Until this point closeEvent asks no question, and the messages that destroy a window or open
  // the synchronisation dialog do nothing.
  ROUTE_SetPort(this);
  BuildMenuAndKeys();
  // The info file names this computer while the program runs in concurrent design.
  thread_started_ = MAIN_EndCreate() != 0;
  return true;
}

}  // namespace

// The window is returned hidden and belongs to the caller, who shows it and ends it with
// MAIN_DestroyWindow. Null means that a step of Create failed and everything was released.
plat::Hwnd MAIN_CreateWindow(int start_choice) {
  auto* w = new MainWindow;
  if (!w->Create(start_choice)) {
    delete w;
    return nullptr;
  }
  return static_cast<QWidget*>(w);
}

// QWidget's destructor is virtual, so deleting through the base still runs MainWindow's cleanup.
void MAIN_DestroyWindow(plat::Hwnd window) { delete static_cast<QWidget*>(window); }

// Returns 1 when the program folder cannot be found, 0 when the window cannot be created, and
// otherwise the main loop's exit code.
int RunMainWindow() {
  int error = 0;
  const std::string folder = plat::ProgramFolder(&error);
  if (error) {
    ErrMsgFormat(nullptr, error, folder.c_str());
    return 1;
  }
  plat::Hwnd window = MAIN_CreateWindow(START_CONTINUE);
  if (!window) return 0;
  W(window)->show();
  const int rc = plat::RunMainLoop();
  MAIN_DestroyWindow(window);
  return rc;
}

int MAIN_RunLoop() { return plat::RunMainLoop(); }

void MAIN_ShowPlaced(plat::Hwnd window, const WindowPlacement* placement) {
  QWidget* w = W(window);
  // A missing placement, or one whose right edge is not beyond its left, opens the window
  // maximised.
  if (placement && placement->right > placement->left) {
    // The geometry is set before showMaximized, so it remains the size the window returns to when
    // restored.
    w->setGeometry(placement->left, placement->top, placement->right - placement->left,
                   placement->bottom - placement->top);
    if (placement->showCmd == 3)
      w->showMaximized();
    else
      w->show();
  } else {
    w->showMaximized();
  }
}

}  // namespace tolva
