/*
 * Turns a selected pin into list lines and carries out the edits of its via number and name.
 * Nothing keeps a record pointer between calls: each step opens the work store and resolves the
 * pin again from the selection. An edit writes the record, shows it through the batch and, if it
 * reports a change, lets Edit send the update. A rename also looks up the net belonging to the new
 * name and keeps it in the model for later calls of Lines.
 */
#include "editor/info/pin_dlg_model.h"

#include <algorithm>
#include <cstring>

#include "core/db/figures/figure_record.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/page_store.h"
#include "core/editops/edit_batch_pin.h"
#include "core/nets/pin_entry_via.h"
#include "core/nets/sel_sym_pin.h"
#include "core/nets/sig_lin_nets.h"
#include "core/nets/sym_pages.h"
#include "core/select/select_obj.h"
#include "core/tables/hole_table.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "core/tables/system_table.h"
#include "core/tables/via_table.h"
#include "editor/parts/part_marked.h"
#include "editor/parts/part_pick.h"
#include "editor/shell/engine_env.h"
#include "keyin/quillet.h"
#include "platform/sjis.h"

namespace {

constexpr int32_t kFirstDefinedVia = 1024;
constexpr uint32_t kViaTableCode = 0x2070;
constexpr int kPinNameMax = 7;
constexpr int kCheckStrokeFont = 2;

// Holds the work store open for one scope. ctx is null when there is no work store, so users test
// it before resolving a pin.
struct Context {
  Context() : ctx(ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr) {}
  ~Context() {
    if (ctx) DDM_Close(ctx);
  }
  DDMContext* ctx;
};

std::string NetName(DDMContext* ctx, int32_t net) {
  char buf[256] = {};
  if (ctx) SigLin_GetNetNo2NetName(ctx, net, buf);
  return plat::FromSjis(buf);
}

std::string PinName(const QNFigRec& rec) {
  return plat::FromSjis(std::string(rec.u.via.name, strnlen(rec.u.via.name, sizeof rec.u.via.name)));
}

// The two hole sizes of the via number's drill; zeros without one.
std::string HoleSizes(DDMContext* ctx, int32_t viaNo) {
  int32_t x = 0, y = 0;
  void* vias = ctx ? DDM_Open_ViaTable(ctx) : nullptr;
  if (const QNViaTblRec* row = vias && viaNo > 0 ? TVT_Get_QNViaTblRec(vias, viaNo) : nullptr)
    if (const int32_t drill = TVT_Get_DrlNo(row); drill != 0)
      if (const HoleTblRec* h = THL_Get_HoleTblRec(ctx, drill)) x = h->sizeX, y = h->sizeY;
  return ElemMm3(x) + "\u3000" + ElemMm3(y);
}

const char* const kRule = "------------------------------";

}  // namespace

// Finds the pin page through the selection entry and the owning part through key 4 of that page. A
// missing or deleted part counts as not shared. Deleted figures are skipped, and the scan stops at
// the second match: with live pin numbers 1, 2, 2 and pinNo 2 it returns true on the third record.
bool PinNo_IsShared(DDMContext* ctx, const SelectObj* sel, int g, int c, int16_t pinNo) {
  if (!sel || g < 0 || g >= sel->grpNum) return false;
  DataPH* pins = nullptr;
  if (!DDM_GetPinAdr(ctx, sel->grp[g], c, &pins) || !pins) return false;
  const int32_t symNo = dam_Get_key_of_DataPH(pins, 4);
  const DataPH* part = PdpSymGetBySymNo(symNo);
  if (!part || dam_Get_cnt_of_DataPH(part) < 1 || (PdpSymRecord(const_cast<DataPH*>(part))->head & kFigDeleted))
    return false;
  const QNFigRec* r = PdpRecords<QNFigRec>(pins);
  int found = 0;
  for (int32_t i = 0; i < dam_Get_cnt_of_DataPH(pins); ++i)
    if (!FigIsDeleted(r[i]) && r[i].pinNo == pinNo && ++found >= 2) return true;
  return false;
}

// Resolves entry 1 of the first group. The result points into the page, so it is used only while
// the caller's context is open.
QNFigRec* PinDlgModel::Pin(DDMContext* ctx, DataPH** page) const {
  if (!sel_ || sel_->grpNum < 1) return nullptr;
  return reinterpret_cast<QNFigRec*>(DDM_GetPinAdr(ctx, sel_->grp[0], 1, page));
}

bool PinDlgModel::HasShape() const {
  Context c;
  DataPH* page = nullptr;
  return Pin(c.ctx, &page) && PdpSymGetShapeNo(dam_Get_key_of_DataPH(page, 4)) != -1;
}

std::vector<std::string> PinDlgModel::Lines() const {
  Context c;
  DataPH* page = nullptr;
  const QNFigRec* pin = c.ctx ? Pin(c.ctx, &page) : nullptr;
  if (!pin) return {};
  const ElemOrigin o = ElemFrame_Origin();
  // The order is fixed: Edit picks its editor by index, 0 for the via number and 1 for the name,
  // and HasEditor names the same two.
  std::vector<std::string> lines{
      ElemLine("ＶＩＡ番号", ElemFormat("%3d", pin->tableNo)),
      renamed_ ? "ピン名　　　　： \u3000" + PinName(*pin) : ElemLine("ピン名", PinName(*pin)),
      ElemLine("穴径", HoleSizes(c.ctx, pin->tableNo)),
      ElemLine("中心Ｘ", ElemCoord(pin->p.pos.x, o.x)),
      ElemLine("中心Ｙ", ElemCoord(pin->p.pos.y, o.y)),
      ElemLine("物理ネット", NetName(c.ctx, pin->phNet)),
      ElemLine("論理ネット", NetName(c.ctx, netShown_ ? shownNet_ : pin->lgNet)),
      ElemLine("ピン番号", ElemFormat("%5d", pin->pinNo)),
  };
  const int32_t shape = PdpSymGetShapeNo(dam_Get_key_of_DataPH(page, 4));
  if (shape == -1) return lines;
  DataPH* levels = DDM_Open_LevelTable(c.ctx);
  void* lineTable = DDM_Open_LineLineTable(c.ctx);
  // Levels are swapped only for a mirrored pin whose via number is below 1024: 1023 with the
  // mirror flag swaps, 1024 keeps the level as stored. Without a level table the stored level is
  // shown too.
  const bool swapped = pin->tableNo < kFirstDefinedVia && (pin->status & kFigMirrored);
  auto levelOf = [&](const DataPH* p) {
    auto level = static_cast<int16_t>(dam_Get_key_of_DataPH(p, 1));
    return swapped && levels ? TLV_GetSwapLevel(levels, level) : level;
  };
  // The search writes the matching record's position in the page here and gets it back to go on
  // from, so it must not be changed inside the loop.
  int32_t index = 0;
  for (DataPH* p = PDP_GetFirstShpLinData_PinNo(shape, pin->pinNo, &index); p;
       p = PDP_GetNextShpLinData_PinNo(shape, pin->pinNo, &index)) {
    const QNFigRec& r = PdpRecords<QNFigRec>(p)[index];
    lines.push_back(kRule);
    lines.push_back("ライン");
    lines.push_back(ElemLine("ライン番号", ElemFormat("%3d", r.tableNo)));
    lines.push_back(ElemLine("ライン幅", ElemMm3(lineTable && r.tableNo > 0 ? TLL_Get_ZLinWidth(c.ctx, lineTable, r.tableNo) : 0)));
    lines.push_back(ElemLine("配置レベル", ElemFormat("%3d", levelOf(p))));
  }
  for (DataPH* p = PDP_GetFirstShpPlnData_PinNo(shape, pin->pinNo); p;
       p = PDP_GetNextShpPlnData_PinNo(shape, pin->pinNo)) {
    // A plane page without records still gets its block, with 0 for line number and angle.
    const PzbHead* first = dam_Get_cnt_of_DataPH(p) > 0 ? &PdpRecords<PzbRec>(p)[0].head : nullptr;
    lines.push_back(kRule);
    lines.push_back("塗り込み");
    lines.push_back(ElemLine("ライン番号", ElemFormat("%3d", first ? first->lineNo : 0)));
    // Angles are stored in tenths of a degree, so 900 is shown as 90.
    lines.push_back(ElemLine("ﾊｯﾁﾝｸﾞ角度", ElemFormat("%3ld", static_cast<long>(first ? first->hatchAngle / 10 : 0))));
    lines.push_back(ElemLine("配置レベル", ElemFormat("%3d", levelOf(p))));
  }
  return lines;
}

// The update is sent after the editor has returned, when its own context is already closed; a
// refused or cancelled edit sends nothing.
bool PinDlgModel::Edit(int line, plat::Hwnd owner) {
  const bool changed = line == 0 ? EditViaNo(owner) : line == 1 ? EditPinName(owner) : false;
  if (changed) SendUpdate();
  return changed;
}

bool PinDlgModel::EditViaNo(plat::Hwnd owner) {
  int32_t max = 0;
  {
    // The table limit is read in a scope of its own, so no context is open while the user types.
    Context c;
    max = c.ctx ? SYS_GetTblMax(c.ctx, kViaTableCode) : 0;
  }
  if (max < 1) return false;
  int32_t number = 0;
  if (QuilletInteger(owner, &number, 1, max, 1, 0) != 1) return false;
  Context c;
  // The pin is looked up again after the input, as no pointer is carried across it.
  DataPH* page = nullptr;
  QNFigRec* pin = c.ctx ? Pin(c.ctx, &page) : nullptr;
  if (!pin) return false;
  pin->tableNo = number;
  ShowChanged(c.ctx);
  return true;
}

bool PinDlgModel::EditPinName(plat::Hwnd owner) {
  std::string name;
  int16_t pinNo = 0;
  {
    Context c;
    DataPH* page = nullptr;
    QNFigRec* pin = c.ctx ? Pin(c.ctx, &page) : nullptr;
    if (!pin) return false;
    // A part pin already on a net keeps its name.
    if (DDM_Get_SelSymPinNetNo(c.ctx, sel_, 0, 0) >= 1) return false;
    // Entry 1 is the pin figure, whose page holds the part's pins. A number carried by two live
    // pins would leave the rename ambiguous, so the user is told and nothing is written.
    if (PinNo_IsShared(c.ctx, sel_, 0, 1, pin->pinNo)) {
      plat::MessageBox(owner, kPinNoSharedText, kPinNoSharedCaption, plat::MB_OK | plat::MB_ICONERROR);
      return false;
    }
    pinNo = pin->pinNo;
    // strnlen bounds the read because a name that fills its field has no terminator.
    name.assign(pin->u.via.name, strnlen(pin->u.via.name, sizeof pin->u.via.name));
  }
  if (pinNo <= 0) return false;
  // One byte more than the longest name and zeroed, so the text stays terminated even when all 7
  // bytes are copied.
  char buf[kPinNameMax + 1] = {};
  std::memcpy(buf, name.data(), std::min<size_t>(name.size(), kPinNameMax));
  if (QuilletString(owner, buf, kPinNameMax, 1, kCheckStrokeFont) != 1) return false;
  // A blank anywhere in the name refuses the edit before the record is touched.
  if (std::strchr(buf, ' ')) return false;
  Context c;
  DataPH* page = nullptr;
  QNFigRec* pin = c.ctx ? Pin(c.ctx, &page) : nullptr;
  if (!pin) return false;
  // The whole field is cleared first; otherwise the tail of a longer old name would remain behind
  // a shorter new one.
  std::memset(pin->u.via.name, 0, sizeof pin->u.via.name);
  std::memcpy(pin->u.via.name, buf, std::strlen(buf));
  ShowChanged(c.ctx);
  // The name may tie the pin to a pin definition's net.
  int32_t net = -1;
  if (SelectObj* found = DDM_GetSymPinDataFromPinName2(c.ctx, sel_, 0, 0, buf)) {
    int32_t phys = -1;
    char n1[64] = {}, n2[64] = {};
    DDM_SelPindefDataNetno(c.ctx, found, 0, 0, &net, &phys, n1, n2);
    // A net of 0 or more is set on both the part pin, entry 0, and the pin figure, entry 1, so
    // that the two agree. The found selection is freed whether or not it gave a net.
    if (net >= 0) {
      DDM_SetSymPinLGNet(c.ctx, sel_, 0, net, n1, n2, 2, 0, 0);
      DDM_SetPinQnLGNet(c.ctx, sel_, 0, 1, net);
    }
    DDM_SelectObjFree(c.ctx, found);
  }
  // Set even when no net was found: Lines then looks up the name for -1 instead of the record's
  // logical net.
  netShown_ = true;
  shownNet_ = net;
  renamed_ = true;
  return true;
}

void PinDlgModel::ShowChanged(DDMContext* ctx) const {
  if (batch_) batch_->Kind<PinEditKind>().ShowChanged(ctx, view_);
}

void PinDlgModel::SendUpdate() {
  Context c;
  DataPH* page = nullptr;
  QNFigRec* pin = c.ctx ? Pin(c.ctx, &page) : nullptr;
  if (!pin) return;
  PinEdit_TellChanged(c.ctx, page, pin);
}
