// The bulletin board's window and its exports.
//
// NOTES ON THE DESIGN
// (1) The board's tables are written through a design context opened for
//     each apply or register on the work file the library was last given
//     (MAP_DlgInitialize), never one kept across calls.
// (2) The placement is the window's position on the screen and the size of
//     its client area; the editor keeps it and gives it back unchanged.
// (3) The callback's date buffer is 64 bytes: the editor writes the new date
//     into it; only the first 19 characters are taken at the open.
#include "dialogs/tools/bbs_window.h"

// The core's headers first: their records have fields named as Qt's keywords.
#include "core/base/heap/heap.h"
#include "core/concurrent/member_client.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "dialogs/grid_widget.h"
#include "dialogs/tool_place_widget.h"
#include "dialogs/tools/bbs_file_dialog.h"
#include "dialogs/tools/map_init.h"
#include "dialogs/tools/tool_owner_port.h"
#include "dialogs/zevdlg_strings.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "keyin/quillet.h"
#include "platform/clock.h"
#include "platform/file_dialog.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/replace_file.h"
#include "platform/sjis.h"

namespace zev {
namespace {

constexpr int kCols = 7;
constexpr int kColTwips[kCols] = {400, 1130, 1000, 5500, 5500, 500, 500};
constexpr int kMinWidth = 300, kMaxWidth = 1000, kMinHeight = 254, kMaxHeight = 700;
constexpr int kBottomGap = 7, kGridGap = 33;
constexpr int kDateChars = 19;
constexpr int kShortEdit = 10, kLongEdit = 61;
constexpr int kAnyCharacter = 0;  // the keyboard box's character check mode
constexpr int kLimitedButtons[] = {kBbsAddId, kBbsDeleteRowId, kBbsCsvOutId, kBbsRegisterDisplayId,
                                   kBbsDeleteDisplayId, 1};
constexpr int kBottomLine[] = {kBbsDateId, 1, kBbsDateLabelId, kBbsNoteId, 2};

// The one open board, or null. BBS_ButtonClick sets it and FinishBoard clears it; the exports
// reach the board through it alone.
BbsWindow* g_board = nullptr;
ToolOwnerPort* g_port = nullptr;

QString Str(int id) { return QString::fromUtf8(ZevLoadString(id)); }

std::string Format(int id, int n) {
  char text[256];
  std::snprintf(text, sizeof text, ZevLoadString(id), n);
  return text;
}

// The design's folder and base name (stored form), or empty ones.
EnvPathFile DesignPath() {
  // Zeroed first and closed with NULs after the copy, so both names can be used as C strings even
  // when there is no session environment or path entry.
  EnvPathFile p{};
  if (EnvironTable* env = ENV_Of(DDM_SessionContext()))
    if (const EnvPathFile* f = ENV_GetPCBpathfile(env)) p = *f;
  p.folder[sizeof p.folder - 1] = p.file[sizeof p.file - 1] = 0;
  return p;
}

std::vector<std::pair<std::string, std::string>> Filters() {
  return {{ZevLoadString(kStrBbsFilterBoard), "*.csv"}, {ZevLoadString(kStrBbsFilterAll), "*.*"}};
}

// A design context on the library's work file for one apply or register.
struct Design {
  // Null without a work file, so users test it. The destructor closes what was opened, so the
  // scope of a Design decides when the context is released.
  DDMContext* ctx;
  Design() : ctx(MAP_GetWorkFile() ? DDM_Open(MAP_GetWorkFile()) : nullptr) {}
  ~Design() {
    if (ctx) DDM_Close(ctx);
  }
};

}  // namespace

BbsWindow::BbsWindow(void* block, const int32_t placement[4], BbsFinish finish, ViewWndState* view,
                     const char* date, int limit, QWidget* owner)
    : TemplateDialog(kBbsTemplate, owner,
                     Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                         Qt::WindowCloseButtonHint),
      block_(block),
      finish_(finish),
      view_(view),
      limit_(limit) {
  // Copied, so the caller's array is not written: FinishBoard hands the new placement to finish in
  // this copy.
  std::memcpy(placement_, placement, sizeof placement_);
  if (date) std::memcpy(date_, date, strnlen(date, kDateChars));
  grid_ = ZevGrid::ReplaceControl(this, kBbsGridId, kBbsBoardRows + 1, kCols, 1, 1);
  scroll_ = new QScrollBar(Qt::Horizontal, this);
  scroll_->setRange(0, 100);
  scroll_->setSingleStep(10);
  scroll_->setPageStep(20);
  // The bar runs 0 to 100 and ScrollTo takes steps 0 to 10, so a value of 37 is step 3.
  connect(scroll_, &QScrollBar::valueChanged, this, [this](int v) { ScrollTo(v / 10); });
  // The template's client area, the scroll bar below it; the board may then
  // be sized between its limits.
  const QSize client = size();
  setMinimumSize(kMinWidth, kMinHeight);
  setMaximumSize(kMaxWidth, kMaxHeight);
  resize(std::clamp(client.width(), kMinWidth, kMaxWidth),
         std::clamp(client.height() + scroll_->sizeHint().height(), kMinHeight, kMaxHeight));
  setModal(false);
  setAttribute(Qt::WA_DeleteOnClose, false);

  auto button = [this](int id, void (BbsWindow::*handler)()) {
    connect(static_cast<QPushButton*>(Control(id)), &QPushButton::clicked, this, handler);
  };
  button(kBbsDeleteDisplayId, &BbsWindow::DeleteDisplay);
  button(kBbsRegisterDisplayId, &BbsWindow::RegisterDisplay);
  button(kBbsCsvInId, &BbsWindow::ImportBoardCsv);
  button(kBbsCsvOutId, &BbsWindow::ExportBoardCsv);
  button(kBbsDeleteRowId, &BbsWindow::DeleteRow);
  button(kBbsAddId, &BbsWindow::InsertRowBelow);
  // Enter registers: the row and display deletions keep their buttons but
  // are never the default.
  for (int id : {kBbsDeleteRowId, kBbsDeleteDisplayId}) static_cast<QPushButton*>(Control(id))->setDefault(false);
  static_cast<QPushButton*>(Control(1))->setDefault(true);
  button(1, &BbsWindow::accept);
  button(2, &BbsWindow::reject);
  grid_->onClick = [this] { ApplyDisplay(); };
  grid_->onDblClick = [this] { EditCell(); };
  // Noted at the press because the click handlers are not told the button: ApplyDisplay and
  // EditCell use it to ignore the right one.
  grid_->onMouseDown = [this](int b, int, int, int) { rightDown_ = b == ZevGrid::kMouseRight; };

  SetUpGrid();
  // The reference width for scrolling, taken before the window gets its stored size. LayOut and
  // ScrollTo measure the window against it.
  gridWidthAtOpen_ = grid_->width();
  static_cast<QLineEdit*>(Control(kBbsDateId))->setText(QString::fromStdString(plat::FromSjis(date_)));
  const bool limited = limit_ == 1;
  if (limited) setWindowTitle(Str(kStrBbsCaption) + Str(kStrBbsLimited));
  for (int id : kLimitedButtons) Control(id)->setEnabled(!limited);
  Control(limited ? 2 : 1)->setFocus();
  LayOut();
}

// Reached unfinished when the owner destroys the window: the caller still gets its finish call,
// with 0.
BbsWindow::~BbsWindow() {
  if (!finished_) FinishBoard(0);
}

void BbsWindow::SetUpGrid() {
  grid_->SetCurrent(0, 0);
  for (int c = 0; c < kCols; ++c) {
    grid_->SetColWidthTwips(c, kColTwips[c]);
    grid_->SetColAlignment(c, kGridCentre);
    grid_->SetFixedAlignment(c, kGridCentre);
    // Row 0 is the heading; its texts must have consecutive ids from kStrBbsHeadFirst, one for
    // each column.
    grid_->SetCellText(0, c, Str(kStrBbsHeadFirst + c));
  }
  for (int r = 1; r <= kBbsBoardRows; ++r) {
    grid_->SetCellText(r, 0, QString::number(r));
    grid_->SetCellFontSize(r, 0, 7);
    grid_->SetCellAlignment(r, 0, kGridCentre);
    ShowRow(r);
  }
}

void BbsWindow::ShowRow(int r) {
  const std::vector<std::string> cells = BbsCellTexts(block_, r);
  for (int c = 1; c < kCols; ++c) {
    grid_->SetCellText(r, c, QString::fromStdString(cells[size_t(c)]));
    grid_->SetCellAlignment(r, c, c <= 4 ? kGridLeft : kGridCentre);
  }
}

void BbsWindow::ShowRows() {
  grid_->setUpdatesEnabled(false);
  for (int r = 1; r <= kBbsBoardRows; ++r) ShowRow(r);
  grid_->setUpdatesEnabled(true);
}

void BbsWindow::FocusOwner() {
  if (QWidget* owner = parentWidget()) owner->window()->activateWindow();
}

int BbsWindow::Ask(int textId) {
  return plat::MessageBox(this, ZevLoadString(textId), ZevLoadString(kStrBbsCaption),
                          plat::MB_YESNO | plat::MB_ICONQUESTION);
}

void BbsWindow::Notice(const std::string& text) {
  plat::MessageBox(this, text, ZevLoadString(kStrBbsCaption), plat::MB_OK);
}

// Stores the design's current centre and the view's extent in the selected row. Without a design
// context the row is left unchanged; without a view state the area is 0 by 0, which HasDisplay
// counts as no display.
void BbsWindow::RegisterDisplay() {
  const int r = grid_->Row();
  if (r < 1) return;
  FocusOwner();
  Design d;
  EnvironTable* env = d.ctx ? DDM_Open_EnvironTable(d.ctx) : nullptr;
  const FmtXY centre = env ? ENV_GetCenter(env) : FmtXY{0, 0};
  const ViewArea area = view_ ? ViewArea{view_->x1, view_->y1, view_->x2, view_->y2} : ViewArea{0, 0, 0, 0};
  if (!BbsRegisterDisplay(block_, r, d.ctx, centre.x, centre.y, area)) return;
  ShowRow(r);
  modified_ = true;
}

void BbsWindow::DeleteDisplay() {
  const int r = grid_->Row();
  if (r < 1) return;
  FocusOwner();
  BbsDeleteDisplay(block_, r);
  ShowRow(r);
  modified_ = true;
}

void BbsWindow::ApplyDisplay() {
  const int r = grid_->MouseRow(), c = grid_->MouseCol();
  if (rightDown_ || r < 1 || c < 0) return;
  grid_->SetCurrent(r, c);
  ViewArea area{};
  {
    // The inner scope closes the context before ShowArea runs, so the table changes are finished
    // and the context released by the time the owner is called.
    Design d;
    if (!BbsApplyDisplay(block_, r, d.ctx, &area)) return;
  }
  if (g_port) g_port->ShowArea(area, false);
}

void BbsWindow::EditCell() {
  const int r = grid_->MouseRow(), c = grid_->MouseCol();
  if (rightDown_ || r < 1 || c < 1) return;
  grid_->SetCurrent(r, c);
  BbsRow& row = BbsRows(block_)[r];
  // Columns 1 to 4 are the texts, edited in a box; column 6 flips the approval at once; column 5
  // only reflects whether a display is registered.
  if (c >= 1 && c <= 4) {
    const bool shortText = c <= 2;
    // One byte larger than the field and zeroed, so the old text, at most 63 bytes, stays
    // terminated.
    char buf[kBbsTextBytes + 1] = {};
    const std::string old = BbsText(row, c - 1);
    std::memcpy(buf, old.data(), old.size());
    // Any character: the board's texts are shown in the grid, never drawn
    // with the stroke font, whose few kanji would refuse most of a note.
    QuilletString(static_cast<QWidget*>(this), buf, shortText ? kShortEdit : kLongEdit, 1, kAnyCharacter);
    // What the buffer holds is kept, whatever the box answered, and the cell
    // shows what is kept.
    BbsSetText(&row, c - 1, std::string_view(buf, strnlen(buf, kBbsTextBytes)));
    ShowRow(r);
    modified_ = true;
  } else if (c == 6) {
    BbsToggleApproval(block_, r);
    grid_->SetCellText(r, 6, row.approved ? Str(kStrBbsApproved) : QStringLiteral(" "));
    grid_->SetCellAlignment(r, 6, kGridCentre);
    modified_ = true;
  }
}

void BbsWindow::DeleteRow() {
  const int r = grid_->Row();
  if (r < 1) return;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  BbsDeleteRow(block_, r);
  ShowRows();
  QGuiApplication::restoreOverrideCursor();
  modified_ = true;
}

void BbsWindow::InsertRowBelow() {
  const int r = grid_->Row();
  if (r < 1 || r >= kBbsBoardRows) return;
  // The question comes before the block is touched, and only when row 1000 holds a note that would
  // fall off.
  if (BbsInsertLosesLastRow(block_, r) && Ask(kStrBbsLoseLastRow) != plat::IDYES) return;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  BbsInsertRowBelow(block_, r);
  ShowRows();
  QGuiApplication::restoreOverrideCursor();
  modified_ = true;
}

void BbsWindow::ExportBoardCsv() {
  const EnvPathFile design = DesignPath();
  plat::FileDialogCall call;
  call.kind = plat::FileDialogKind::Save;
  call.owner = this;
  call.filters = Filters();
  call.defaultExt = "csv";
  call.folder = design.folder;
  // A design file named A100 gives A100_bbs.csv; without a design path the name is just _bbs.csv.
  call.name = std::string(design.file) + "_bbs.csv";
  const std::string path = plat::RunFileDialog(call);
  if (path.empty()) return;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const std::string bytes = BbsWriteFile(block_, design.file, plat::ClockLocalTime());
  const bool written = plat::os::ReplaceFileContent(plat::NativePath(path), bytes);
  // Taken at once, as restoring the cursor may change errno before the message is made.
  const int error = errno;
  QGuiApplication::restoreOverrideCursor();
  if (!written) {
    ErrMsgFormat(this, error, ZevLoadString(kStrBbsSaveCaption));
    return;
  }
  Notice(ZevLoadString(kStrBbsWritten));
}

// Both choices and the base row are settled before the file is opened, so a cancelled dialog or a
// full board leaves the block and modified_ as they were.
void BbsWindow::ImportBoardCsv() {
  // The file dialog starts in the design's folder: the program keeps no
  // current directory of its own.
  plat::FileDialogCall call;
  call.kind = plat::FileDialogKind::Open;
  call.owner = this;
  call.filters = Filters();
  call.defaultExt = "csv";
  call.folder = DesignPath().folder;
  call.name = "*.csv";
  const std::string path = plat::RunFileDialog(call);
  if (path.empty()) return;
  int mode = kBbsOverwrite;
  if (RunBbsFileDialog(this, &mode) != 1) return;
  const int base = BbsImportBase(block_, mode);
  if (base < 0) {
    Notice(ZevLoadString(kStrBbsFull));
    return;
  }
  modified_ = true;
  std::ifstream in(plat::ResolveExisting(plat::NativePath(path)), std::ios::binary);
  if (!in) {
    ErrMsgFormat(this, errno ? errno : ENOENT, ZevLoadString(kStrBbsReadCaption));
    return;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const BbsImportResult result = BbsReadFile(block_, bytes.str(), base);
  // Rows read before an error stay in the block: the grid shows them too.
  ShowRows();
  QGuiApplication::restoreOverrideCursor();
  // Overflow is not an error: the rows that fitted stay and the closing notice below is shown as
  // well. BbsReadFile passes over the rest of the file once it overflows, so one import never
  // reports both an overflow and a bad file.
  if (result.overflowRow >= 0) Notice(Format(kStrBbsOverflow, result.overflowRow));
  if (result.error) {
    Notice(Format(kStrBbsBadFile, result.errorRow));
    return;
  }
  Notice(ZevLoadString(kStrBbsRead));
}

// QDialog::accept is not called: FinishBoard hides the window and reports the result through
// finish.
void BbsWindow::accept() { FinishBoard(1); }

// Also reached by Escape and the title bar's close button, through QDialog. The edits are already
// in the caller's block, so nothing is undone here: yes to the question only makes finish receive
// 0.
void BbsWindow::reject() {
  if (modified_ && Ask(kStrBbsDiscard) != plat::IDYES) return;
  FinishBoard(0);
}

// Ends the board once, whether by button, by export or by destruction. The state is settled before
// finish runs: finished_ stops a second pass if finish closes the board again, and g_board no
// longer points here, so finish may open a new board. The placement and the date buffer live in
// this window, so finish must copy them if it keeps them.
void BbsWindow::FinishBoard(int registered) {
  if (finished_) return;
  finished_ = true;
  placement_[0] = pos().x();
  placement_[1] = pos().y();
  placement_[2] = width();
  placement_[3] = height();
  step_ = offset_ = 0;
  if (g_board == this) g_board = nullptr;
  void* block = block_;
  block_ = nullptr;
  if (finish_) finish_(this, block, placement_, date_, registered);
  hide();
  // Not deleted here: a handler of this window may still be running. (A
  // window the owner is destroying drops the pending deletion.)
  deleteLater();
}

void BbsWindow::resizeEvent(QResizeEvent* event) {
  TemplateDialog::resizeEvent(event);
  LayOut();
}

void BbsWindow::LayOut() {
  if (!scroll_ || !grid_) return;
  const int barHeight = scroll_->sizeHint().height();
  const int bottom = height() - barHeight;  // the client area above the scroll bar
  scroll_->setGeometry(0, bottom, width(), barHeight);
  for (int id : kBottomLine) {
    QWidget* w = Control(id);
    w->move(w->x(), bottom - kBottomGap - w->height());
  }
  QRect g = grid_->geometry();
  // setBottom names the last row of pixels inside, hence the extra 1: with bottom at 400 the grid
  // ends on row 366, leaving 33 free.
  g.setBottom(bottom - kGridGap - 1);
  grid_->setGeometry(g);
  if (gridWidthAtOpen_ <= 0) return;
  // Tenths of the opening grid width that the window covers: grid 800 and window 600 give 7. From
  // 10 on the controls go back to no offset; below that only the step and the bar change here, and
  // the controls move when the bar next does.
  const int step = std::min(10, width() * 10 / gridWidthAtOpen_);
  if (step >= 10) {
    ScrollTo(0);
    step_ = 10;
  } else {
    step_ = step;
  }
  const QSignalBlocker quiet(scroll_);
  scroll_->setValue(step_ * 10);
}

void BbsWindow::ScrollTo(int step) {
  step = std::clamp(step, 0, 10);
  const int spare = gridWidthAtOpen_ + grid_->x() - width();
  const int offset = spare > 0 && width() <= gridWidthAtOpen_ ? step * spare / 10 : 0;
  // Moves are relative to the offset already applied: going from 40 to 70 gives dx -30, so the
  // controls shift 30 pixels left. Children that are windows of their own, such as dialogs, are
  // skipped, as is the bar.
  const int dx = offset_ - offset;
  if (dx != 0)
    for (QObject* o : children())
      if (auto* w = qobject_cast<QWidget*>(o); w && w != scroll_ && !w->isWindow()) w->move(w->x() + dx, w->y());
  offset_ = offset;
  step_ = step;
}

}  // namespace zev

// The port is not owned and must stay valid while set. The former one is returned so that a caller
// can put it back.
zev::ToolOwnerPort* TOOLS_SetOwnerPort(zev::ToolOwnerPort* port) {
  zev::ToolOwnerPort* before = zev::g_port;
  zev::g_port = port;
  return before;
}

zev::ToolOwnerPort* TOOLS_OwnerPort() { return zev::g_port; }

plat::Hwnd BBS_ButtonClick(plat::Hwnd view, void*, void* block, int32_t* placement, BbsFinish finish,
                           void* view_state, char* date) {
  using zev::g_board;
  // A second call while the board is open asks for it to be closed instead of opening another;
  // without a port nothing happens.
  if (g_board) {
    if (zev::g_port) zev::g_port->PostCloseWindow(static_cast<QWidget*>(g_board));
    return nullptr;
  }
  if (!block || !placement || !qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  const int limit = TZMC_GetDlgLimitLevel();
  TZMC_EnterDialog(1, zev::kBbsDialogId);
  QWidget* owner = view ? static_cast<QWidget*>(view)->window() : QApplication::activeWindow();
  auto* board = new zev::BbsWindow(block, placement, finish, static_cast<ViewWndState*>(view_state), date, limit,
                                   owner);
  int32_t at[4];
  std::memcpy(at, placement, sizeof at);
  // A zero width means no size was stored, so the size the constructor chose is used. The resize
  // comes before placing because PlaceToolWindow needs the final size to keep the window on the
  // screen.
  if (at[2] == 0) at[2] = board->width(), at[3] = board->height();
  board->resize(at[2], at[3]);
  zev::PlaceToolWindow(board, at[0], at[1]);
  board->show();
  board->activateWindow();
  g_board = board;
  board->ClearModified();
  TZMC_EnterDialog(0, zev::kBbsDialogId);
  return static_cast<QWidget*>(board);
}

// Finishes as registered and without the discard question; the handle passed is not used.
void BBS_DialogClose(plat::Hwnd) {
  if (zev::g_board) zev::g_board->FinishBoard(1);
}

plat::Hwnd BBS_GetWindow() { return static_cast<QWidget*>(zev::g_board); }
