/*
 * Gives the element dialogs their shared text layout, lock checks, redraw and double-click
 * handling. Lines are built as a padded label and a value, with coordinates shown in millimetres
 * from the grid origin. A double click passes the model's guard, then its editor check, then the
 * edit, and only after success are the shown lines compared with new ones. The lock checks open a
 * design context of their own and count an element as free when none can be opened.
 */
#include "editor/info/elem_frame.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "core/base/geometry/geometry_types.h"
#include "core/base/grid/grid.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"
#include "core/db/store/design_session.h"
#include "core/nets/net_group_query.h"
#include "core/tables/level_table.h"
#include "core/tables/system_table.h"
#include "editor/figure/fig_paint.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/main_state.h"
#include "platform/sjis.h"

namespace {


// Created on the first call, so a painter can be set even while other static objects are still
// being built.
std::mutex& PainterLock() {
  static std::mutex m;
  return m;
}
ElemPainter& Painter() {
  static ElemPainter p;
  return p;
}

// The design context of one guard, closed when it leaves.
struct Context {
  // The object owns the context it opens and must not be copied, or the context would be closed
  // twice.
  Context() : ctx(ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr) {}
  ~Context() {
    if (ctx) DDM_Close(ctx);
  }
  DDMContext* ctx;
};

}  // namespace

std::string ElemFormat(const char* fmt, ...) {
  char buf[512];
  va_list ap;
  va_start(ap, fmt);
  const int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  // The result fits up to 511 characters, as the terminator takes one byte. A negative count is a
  // format error and gives an empty string.
  if (n < static_cast<int>(sizeof buf)) return n < 0 ? std::string() : std::string(buf, n);
  std::string out(static_cast<size_t>(n) + 1, '\0');
  // The first pass has used up the argument list, so it is started anew for the longer buffer.
  va_start(ap, fmt);
  std::vsnprintf(out.data(), out.size(), fmt, ap);
  va_end(ap);
  out.resize(n);
  return out;
}

std::string ElemLine(std::string_view label, std::string_view value) {
  std::string text(label);
  // Width is counted in Shift-JIS bytes, where a full-width character takes two and a half-width
  // one takes one, so the colons line up in a fixed-pitch font. "ピン名" counts 6.
  int bytes = static_cast<int>(plat::ToSjis(label).size());
  for (; bytes + 2 <= kElemLabelBytes; bytes += 2) text += "\u3000";
  // One byte is left over when the label has an odd byte count; a half-width space fills it. A
  // label that is already too long gets no padding.
  if (bytes < kElemLabelBytes) text += ' ';
  text += "：\u3000";
  text += value;
  return text;
}

std::string ElemMm3(int64_t units) { return ElemFormat("%7.3f", static_cast<double>(units) / kUnitsPerMm); }
std::string ElemMm4(int64_t units) { return ElemFormat("%7.4f", static_cast<double>(units) / kUnitsPerMm); }
std::string ElemDeg(double degrees) { return ElemFormat("%7.3f", degrees); }

ElemOrigin ElemFrame_Origin() {
  const GrdObject* grid = SYS_GetGridBlock(DDM_SessionContext());
  if (!grid) return {};
  const FmtXY o = GRD_GetGenten(grid, 0);
  return {o.x, o.y};
}

std::string ElemCoord(int32_t value, int32_t origin) {
  // Widened before subtracting, because two 32-bit coordinates far apart can differ by more than
  // 32 bits hold.
  return ElemMm4(static_cast<int64_t>(value) - origin);
}

int64_t ElemFrame_FromShownMm(double mm, int32_t origin) {
  // The reverse of ElemCoord, rounded to the nearest unit. The 64-bit result lets a caller test
  // the range before storing it.
  return static_cast<int64_t>(std::llround(mm * kUnitsPerMm)) + origin;
}

void ElemFrame_StorePosition(int x, int y) {
  if (MainWndState* st = MAIN_GetState()) {
    st->panels.elementDlgX = x;
    st->panels.elementDlgY = y;
  }
}

bool ElemFrame_Position(int* x, int* y) {
  const MainWndState* st = MAIN_GetState();
  // Both coordinates zero means that no position was stored, and then x and y are left untouched.
  if (!st || (st->panels.elementDlgX == 0 && st->panels.elementDlgY == 0)) return false;
  *x = st->panels.elementDlgX;
  *y = st->panels.elementDlgY;
  return true;
}

bool ElemFrame_LevelFree(plat::Hwnd owner, int16_t level) {
  Context c;
  DataPH* levels = c.ctx ? DDM_Open_LevelTable(c.ctx) : nullptr;
  if (!levels || !TLV_CheckLevelLock(levels, level)) return true;
  plat::MessageBox(owner, kElemLevelLocked, kElemRefusedCaption, plat::MB_OK);
  return false;
}

bool ElemFrame_NetFree(plat::Hwnd owner, int32_t logicalNet, const char* text) {
  if (logicalNet <= 0) return true;
  bool locked = false;
  {
    Context c;
    locked = c.ctx && DDM_GetNetLock_lgnet(c.ctx, logicalNet) == 1;
  }
  if (!locked) return true;
  plat::MessageBox(owner, text, kElemRefusedCaption, plat::MB_OK);
  return false;
}

std::string ElemFrame_SignalCaption(const std::string& name, int32_t logicalNet) {
  if (logicalNet <= 0) return {};
  Context c;
  const bool locked = c.ctx && DDM_GetNetLock_lgnet(c.ctx, logicalNet) == 1;
  return locked ? name + " ：" + kElemNetLocked : name;
}

void ElemFrame_SetPainter(ElemPainter painter) {
  std::lock_guard<std::mutex> g(PainterLock());
  Painter() = std::move(painter);
}

void ElemFrame_RedrawChange(const DataPH* page, QNFigRec* rec, int16_t level, const std::function<void()>& change) {
  ElemPainter paint;
  {
    std::lock_guard<std::mutex> g(PainterLock());
    // Copied under the lock and called without it, so a painter may itself call
    // ElemFrame_SetPainter.
    paint = Painter();
  }
  if (!paint) paint = [](const DataPH* p, const QNFigRec* r, int16_t l, int mode) { PdlPaintLine(p, r, l, mode); };
  // The order matters: the figure is painted in mode 0 with its old data while marked in use, then
  // changed, unmarked and painted in mode 1. The record must stay valid throughout the change.
  rec->status |= kFigInUse;
  paint(page, rec, level, 0);
  change();
  rec->status &= ~kFigInUse;
  paint(page, rec, level, 1);
}

void ElemFrame_Fill(const ElemDlgModel& model, ElemDlgList* list) {
  list->lines = model.Lines();
  list->selected = -1;
}

bool ElemFrame_DoubleClick(ElemDlgModel& model, ElemDlgList* list, int line, plat::Hwnd owner) {
  if (line < 0 || line >= static_cast<int>(list->lines.size())) return false;
  // The guard comes before the editor check, so a locked net shows its message even on a line that
  // can't be edited.
  if (!model.Guard(owner)) return false;
  if (!model.HasEditor(line)) return false;
  if (!model.Edit(line, owner)) return false;
  std::vector<std::string> now = model.Lines();
  // Only the lines that depend on the change are rebuilt; the list keeps its
  // length (an editor never adds or drops a line).
  for (size_t i = 0; i < now.size() && i < list->lines.size(); ++i)
    if (now[i] != list->lines[i]) list->lines[i] = std::move(now[i]);
  list->selected = line;
  return true;
}
