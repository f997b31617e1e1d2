/*
 * Turns a via's work record into list lines and lets its number be changed. Edit asks for a number
 * and has it tested against the net's lines before anything is stored. A number that fits goes
 * into the record first and then, when there is a selection, into the design. The record belongs
 * to the caller, who sees the change there.
 */
#include "editor/info/sigvia_dlg_model.h"

#include "core/base/heap/heap.h"
#include "core/db/figures/line_list.h"
#include "core/nets/net_group_query.h"
#include "core/nets/sig_lines.h"
#include "core/tables/level_table.h"
#include "core/tables/system_table.h"
#include "core/tables/table_fields.h"
#include "core/tables/via_table.h"
#include "editor/exchange/all_nets.h"
#include "editor/common/via_detail_rec.h"
#include "editor/shell/shell_port.h"
#include "keyin/quillet.h"
#include "platform/sjis.h"

namespace {

constexpr uint32_t kViaTableCode = 0x2070;

bool EndsOn(const QNFigRec& f, int32_t x, int32_t y) {
  return (f.u.ends.x1 == x && f.u.ends.y1 == y) || (f.u.ends.x2 == x && f.u.ends.y2 == y);
}

}  // namespace

std::string ElemNetName(DDMContext* ctx, int32_t net) {
  if (net <= 0) return "未結線";
  // An empty name counts as no name, so the net's number is shown instead.
  if (const char* name = ctx ? DDM_GetNetName_lgnet(ctx, net, nullptr) : nullptr; name && name[0])
    return plat::FromSjis(name);
  return std::to_string(net);
}

// Stops at the first line that would be cut, so the result names only that line's problem. With no
// net list, or no line of the net ending on the centre, the number fits even if it has no table
// row.
SigViaProblem SigVia_CheckViaNo(DDMContext* ctx, const EdtChnWorkRec& rec, int32_t v) {
  void* vias = DDM_Open_ViaTable(ctx);
  DataPH* levels = DDM_Open_LevelTable(ctx);
  const QNViaTblRec* row = vias ? TVT_Get_QNViaTblRec(vias, v) : nullptr;
  // The row is fetched again by the number it carries itself, and the aperture lookup below uses
  // that second row.
  if (row) row = TVT_Get_QNViaTblRec(vias, ViaRec_GetNo(row));
  const ViaLayerRec* viaLayers = vias ? TVT_Get_TvtViaLayerTbl(vias) : nullptr;
  int16_t first = 0, last = 0;
  SigVia_GetHoleLayers(v, &first, &last);
  const AllNets nets(ctx);
  DDMLHead* list = nets.nets() ? DDM_SigToDDML(ctx, nets.nets(), 0, 0) : nullptr;
  SigViaProblem problem = kSigViaFits;
  const int32_t cx = rec.fig.u.ends.x1, cy = rec.fig.u.ends.y1;
  for (int32_t i = 0; list && i < list->count && problem == kSigViaFits; ++i) {
    const DDMLRec& e = DDML_Records(list)[i];
    if (e.fig.lgNet != rec.fig.lgNet || !EndsOn(e.fig, cx, cy)) continue;
    if (!row || !viaLayers || TVT_Get_AptNo_Level(viaLayers, row, e.level) <= 0) {
      problem = kSigViaNoFlash;
    } else if (first != 0) {
      const int16_t layer = levels ? TLV_Get_Layer(levels, e.level) : 0;
      if (layer < first || layer > last) problem = kSigViaNoHoleLayer;
    }
  }
  if (list) MemFree(nullptr, list, nullptr);
  return problem;
}

// A record without a logical net is titled as a pin, and its lock is not looked up.
std::string SigViaDlgModel::Caption() const {
  if (rec_->fig.lgNet <= 0) return "ＰＩＮ";
  ElemWorkContext c;
  const bool locked = c.ctx && DDM_GetNetLock_lgnet(c.ctx, rec_->fig.lgNet) == 1;
  return locked ? "信号ＶＩＡ変更 ：このネットはロックされています" : "信号ＶＩＡ変更";
}

std::vector<std::string> SigViaDlgModel::Lines() const {
  const int32_t v = rec_->fig.tableNo;
  const ViaHoleSize hole = SigVia_GetHoleSize(v);
  int16_t first = 0, last = 0;
  SigVia_GetHoleLayers(v, &first, &last);
  const int32_t defVia = SigVia_GetDefViaNo(v);
  const ElemOrigin o = ElemFrame_Origin();
  ElemWorkContext c;
  return {ElemLine("ＶＩＡ番号", ElemFormat("%3d", v)),
          ElemLine("定義ＶＩＡ番号", ElemFormat("%3d", defVia)),
          ElemLine("穴径", ElemMm3(hole.x) + "　" + ElemMm3(hole.y)),
          ElemLine("中心Ｘ", ElemCoord(rec_->fig.u.ends.x1, o.x)),
          ElemLine("中心Ｙ", ElemCoord(rec_->fig.u.ends.y1, o.y)),
          ElemLine("Ｆレイヤ", ElemFormat("%3d", first)),
          ElemLine("Ｔレイヤ", ElemFormat("%3d", last)),
          ElemLine("物理ネット", ElemNetName(c.ctx, rec_->fig.phNet)),
          ElemLine("論理ネット", ElemNetName(c.ctx, rec_->fig.lgNet)),
          // The work record carries no pin name for a signal via.
          std::string("ピン名       ：　")};
}

bool SigViaDlgModel::Guard(plat::Hwnd owner) {
  return ElemFrame_NetFree(owner, rec_->fig.lgNet, "このネットはロックされています。");
}

bool SigViaDlgModel::Edit(int line, plat::Hwnd owner) {
  if (line != 0) return false;
  ElemWorkContext c;
  if (!c.ctx) return false;
  const int32_t max = SYS_GetTblMax(c.ctx, kViaTableCode);
  // A refused number brings the message and then the prompt again. The loop ends only when the
  // prompt is left or a number fits, so the record never holds a refused one.
  for (;;) {
    int32_t v = 0;
    if (!QuilletInteger(owner, &v, 1, max, 1, 0)) return false;
    const SigViaProblem p = SigVia_CheckViaNo(c.ctx, *rec_, v);
    if (p != kSigViaFits) {
      SHELL_Port().MessageBeep(plat::MB_ICONHAND);
      plat::MessageBox(owner, p == kSigViaNoFlash ? kSigViaNoFlashText : kSigViaNoHoleText, kSigViaProblemCaption,
                       plat::MB_OK | plat::MB_ICONHAND);
      continue;
    }
    rec_->fig.tableNo = v;
    if (sel_) {
      // The old via is hidden before the write and shown again after it, so the two calls must
      // stay around the write as a pair.
      DDM_ViaDelete(c.ctx, owner, sel_, 1);
      // The write gets a copy, so whatever it does to its argument stays out of the dialog's
      // record.
      EdtChnWorkRec write = *rec_;
      DDM_EdtChnSigVia_ViaNoWrite(c.ctx, sel_, &write);
      DDM_ViaDelete(c.ctx, owner, sel_, 0);
    }
    return true;
  }
}
