/*
 * Turns one figure via record into nine text lines and writes edits of its number, centre and lock
 * straight back into that record. Edit first asks HasEditor, then prompts for a value where one is
 * needed; a cancelled prompt leaves the record as it was. Changes of number and centre go through
 * ViaDlg_RedrawChange, which paints the via before and after the change. The painter is shared by
 * the whole process and guarded by a mutex.
 */
#include "editor/info/via_dlg_model.h"

#include <cstring>
#include <mutex>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_record.h"
#include "core/tables/system_table.h"
#include "editor/figure/fig_paint.h"
#include "editor/info/sigvia_dlg_model.h"
#include "editor/common/via_detail_rec.h"
#include "keyin/quillet.h"
#include "platform/sjis.h"

namespace {

constexpr uint32_t kViaTableCode = 0x2070;
constexpr uint32_t kRepaintBit = 0x40000000;
constexpr double kWorkAreaMm = 1500.0;

std::mutex gPainterLock;
ElemPainter gPainter;

void Paint(const DataPH* page, const QNFigRec* rec, int mode) {
  ElemPainter p;
  {
    // Only the copy is made under the lock; the painter runs outside it, so it may itself call
    // ViaDlg_SetPainter without deadlock.
    std::lock_guard<std::mutex> g(gPainterLock);
    p = gPainter;
  }
  if (p) {
    p(page, rec, 0, mode);
  } else {
    PdvPaintVia(page, rec, mode);
  }
}

std::string Name(const QNFigRec& r) {
  // The name may fill its field with no terminator, so the length stops at the field's size.
  return std::string(r.u.via.name, strnlen(r.u.via.name, sizeof r.u.via.name));
}

}  // namespace

void ViaDlg_SetPainter(ElemPainter painter) {
  std::lock_guard<std::mutex> g(gPainterLock);
  gPainter = std::move(painter);
}

void ViaDlg_RedrawChange(const DataPH* page, QNFigRec* rec, const std::function<void()>& change) {
  // The first paint must see the old number and position, because that is the picture to be wiped;
  // changing the record earlier would leave the old via on screen. The repaint bit is set for that
  // paint only.
  rec->status |= kRepaintBit;
  Paint(page, rec, 0);
  change();
  rec->status &= ~kRepaintBit;
  Paint(page, rec, 1);
}

std::vector<std::string> ViaDlgModel::Lines() const {
  const ViaHoleSize hole = SigVia_GetHoleSize(rec_->tableNo);
  const ElemOrigin o = ElemFrame_Origin();
  const bool locked = (rec_->status & kViaLockBit) != 0;
  ElemWorkContext c;
  return {ElemLine("ＶＩＡ番号", ElemFormat("%3d", rec_->tableNo)),
          ElemLine("穴径", ElemMm3(hole.x) + "　" + ElemMm3(hole.y)),
          ElemLine("中心Ｘ", ElemCoord(rec_->p.pos.x, o.x)),
          ElemLine("中心Ｙ", ElemCoord(rec_->p.pos.y, o.y)),
          ElemLine("物理ネット", ElemNetName(c.ctx, rec_->phNet)),
          ElemLine("論理ネット", ElemNetName(c.ctx, rec_->lgNet)),
          ElemLine("ピン名", plat::FromSjis(Name(*rec_))),
          ElemLine("ピン番号   ", ElemFormat("%d", rec_->pinNo)),
          lockToggled_ ? std::string("VIAロック     :  ") + (locked ? "ＯＮ" : "ＯＦＦ")
                       : ElemLine("VIAロック  ", locked ? "ＯＮ" : "ＯＦＦ")};
}

bool ViaDlgModel::HasEditor(int line) const {
  if (rec_->status & kViaLockBit) return line == 8;
  return line == 0 || line == 2 || line == 3 || line == 8;
}

bool ViaDlgModel::Edit(int line, plat::Hwnd owner) {
  if (!HasEditor(line)) return false;
  switch (line) {
    case 0: return EditViaNo(owner);
    case 2: return EditCentre(owner, false);
    case 3: return EditCentre(owner, true);
    default:
      rec_->status ^= kViaLockBit;
      lockToggled_ = true;
      return true;
  }
}

bool ViaDlgModel::EditViaNo(plat::Hwnd owner) {
  int32_t max = 0;
  {
    // The block ends the work context before the prompt opens; only the highest via number is
    // carried out of it.
    ElemWorkContext c;
    if (!c.ctx) return false;
    max = SYS_GetTblMax(c.ctx, kViaTableCode);
  }
  int32_t v = 0;
  if (!QuilletInteger(owner, &v, 1, max, 1, 0)) return false;
  ViaDlg_RedrawChange(page_, rec_, [&] { rec_->tableNo = v; });
  return true;
}

bool ViaDlgModel::EditCentre(plat::Hwnd owner, bool y) {
  const ElemOrigin o = ElemFrame_Origin();
  const int32_t origin = y ? o.y : o.x;
  double mm = 0;
  // The limits are moved by the origin because the user types shown coordinates: with the origin
  // at 100 mm the range is -1600 to 1400 mm, which is still -1500 to 1500 mm in the design.
  if (!QuilletFloat(owner, &mm, -kWorkAreaMm - origin / kUnitsPerMm, kWorkAreaMm - origin / kUnitsPerMm, 1, 0))
    return false;
  const int32_t at = static_cast<int32_t>(ElemFrame_FromShownMm(mm, origin));
  ViaDlg_RedrawChange(page_, rec_, [&] { (y ? rec_->p.pos.y : rec_->p.pos.x) = at; });
  return true;
}
