/*
 * Gives a picked signal via or part pin another via-table number in two steps. The catch looks
 * under the point for a via of an unlocked net first and a pin pad second, moves the point to the
 * centre of what it found and hands back a selection. The change then reads the first entry of
 * that selection, finds the record again by page number and index, writes the number in place and
 * tells the sink. Page and index must therefore still name the same record when the change runs.
 */
#include "core/editops/direct_connect.h"

#include <algorithm>

#include "core/concurrent/member_client.h"
#include "core/editops/edit_batch_fig_box.h"
#include "core/editops/sig_sel_entry_internal.h"
#include "core/nets/pin_lookup.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sym_walk_internal.h"
#include "core/select/pad_check.h"
#include "core/select/via_catch.h"
#include "core/tables/via_table.h"

namespace {

// A pin with any one of these status bits set is passed over by the pin catch.
constexpr uint32_t kPinNotPickable = 0x80000000u | 0x40000000u | 0x20000000u;
constexpr int32_t kViaDisplaySlots = 6;

// What a pad of the via row covers at the point, old row and new: the
// edit's repaint of the change (the sink's caller draws it once).
void ShowPads(DDMContext* ctx, EditSink& sink, int32_t x, int32_t y, int32_t before, int32_t now) {
  // The two rows may have pads of different size, so showing the new one alone could leave the rim
  // of a larger old pad on the screen.
  for (int32_t row : {before, now}) {
    QNFigRec pad{};
    pad.p.pos.x = x;
    pad.p.pos.y = y;
    pad.tableNo = row;
    const DspRect r = EditBatch_PadBox(ctx, pad);
    sink.Shown({r.x1, r.y1, r.x2, r.y2}, {});
  }
}

// The number is kept twice, in the pin figure and in the part's own pin record, and both are
// written here so that they agree. Each report follows its write, because the note points at the
// record itself. Without a part pin only the figure changes.
void ChangePin(DDMContext* ctx, EditSink& sink, void* page, int32_t index, int32_t viaNo) {
  auto* pin = reinterpret_cast<QNFigRec*>(PinRecAt(ctx, page, index));
  if (!pin) return;
  const int32_t before = pin->tableNo;
  pin->tableNo = viaNo;
  sink.Changed({kPageCodePinFigure, 0, 0, pin->elementNo, 0, 0, 0, sizeof *pin, pin});
  void* pinPage = DDM_GetSymPinPage_QnPinPage(ctx, page);
  if (SymPin* sym = pinPage ? DDM_GetSymPinAdr_QnPin(ctx, page, index, pinPage) : nullptr) {
    sym->viaNo = viaNo;
    sink.Changed({kPageCodeSymPin, 0, 0, sym->elementNo, 0, 0, 0, kSymPinBytes, sym});
  }
  ShowPads(ctx, sink, pin->p.pos.x, pin->p.pos.y, before, viaNo);
}

void ChangeVia(DDMContext* ctx, EditSink& sink, void* page, int32_t index, int32_t viaNo) {
  auto* via = static_cast<SigVia*>(SigFixedSlot(page, kSigViaBytes, index));
  // An empty slot or a record of another kind is left untouched and unreported.
  if (!via || via->kind != kSigKindVia) return;
  const int32_t before = via->viaNo;
  via->viaNo = viaNo;
  sink.Changed({kPageCodeSigVia, 0, 0, via->elementNo, 0, 0, 0, kSigViaBytes, via});
  ShowPads(ctx, sink, via->x, via->y, before, viaNo);
}

}  // namespace

// The point is both input and output, and it is overwritten only on success. A returned selection
// is the caller's to free; the failing paths free theirs here.
SelectObj* DDM_SigDirectConnect_ViaPinCatch(DDMContext* ctx, SelCondition* cond, FmtXY* point, int32_t* netNo,
                                            int32_t* kind, int32_t* viaNo) {
  if (!ctx || !point) return nullptr;
  int32_t locked = 0;
  if (SelectObj* sel = DDM_SigDispViaNotLockCatch(ctx, cond, point->x, point->y, &locked)) {
    const SelVia v = SelGroup0Count(ctx, sel) > 0 ? SelEntryVia(ctx, sel, 0) : SelVia{};
    // A hit whose entry yields no via record ends the catch with null; the pins are not tried
    // after it.
    if (!v.via) {
      DDM_SelectObjFree(ctx, sel);
      return nullptr;
    }
    *point = {v.via->x, v.via->y};
    if (netNo) *netNo = v.netNo;
    if (viaNo) *viaNo = v.via->viaNo;
    if (kind) *kind = 0;
    return sel;
  }
  // The pin search moves the cursor of the condition it is given, so it gets a temporary one and
  // the caller's stays as the via search left it.
  SelCondition* own = DDM_CleateSelCondition(ctx, nullptr, 0, 0, 0, 0, "", "", 0);
  SelectObj* sel = own ? DDM_PinPadPointCatch(ctx, own, point->x, point->y) : nullptr;
  DDM_DelSelCondition(ctx, own);
  if (!sel) return nullptr;
  const SelectGrpData& e = sel->grp[0]->data[0];
  void* page = DAM_GetPage(ctx->dam, e.pageNo);
  const auto* pin = page ? reinterpret_cast<const QNFigRec*>(PinRecAt(ctx, page, e.index)) : nullptr;
  if (!pin) {
    DDM_SelectObjFree(ctx, sel);
    return nullptr;
  }
  *point = {pin->p.pos.x, pin->p.pos.y};
  if (netNo) *netNo = pin->lgNet;
  if (viaNo) *viaNo = pin->tableNo;
  if (kind) *kind = 1;
  return sel;
}

// A result of 1 says that the entry's page was found. ChangePin and ChangeVia can still return
// without a write when the index gives no fitting record.
int DDM_SigDirectConnect_ChangeVno(DDMContext* ctx, EditSink& sink, const SelectObj* sel, int32_t viaNo) {
  if (!ctx || SelGroup0Count(ctx, sel) < 1) return 0;
  const SelectGrpData& e = sel->grp[0]->data[0];
  void* page = IsPagenoEmpty(e.pageNo) ? nullptr : DAM_GetPage(ctx->dam, e.pageNo);
  if (!page) return 0;
  if (DAM_GetPageCode(page) == kPageCodePinFigure)
    ChangePin(ctx, sink, page, e.index, viaNo);
  else
    ChangeVia(ctx, sink, page, e.index, viaNo);
  return 1;
}

// The cursor is part, page slot and record, compared in that order. From {2, 0, 5} the first pass
// begins at part 2, slot 0, record 5 and runs to the last part; the second begins at part 0 and
// takes records up to part 2, slot 0, record 4. No record is tested twice in one call.
SelectObj* DDM_PinPadPointCatch(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y) {
  if (!ctx || !cond) return nullptr;
  const int32_t parts = SymPartCount(ctx);
  const int32_t from[3] = {cond->cursor[0], cond->cursor[1], cond->cursor[2]};
  auto before = [&](int32_t p, int32_t k, int32_t r) {
    return p != from[0] ? p < from[0] : k != from[1] ? k < from[1] : r < from[2];
  };
  // Two passes: from the cursor to the end, then from the start to the cursor.
  for (int pass = 0; pass < 2; ++pass) {
    for (int32_t p = pass == 0 ? std::max(from[0], 0) : 0; p < parts && (pass == 0 || p <= from[0]); ++p) {
      SymPlace* part = SymPartAt(ctx, p);
      for (int32_t k = 0; part && k < part->count && k < SymListRoom(part); ++k) {
        const DAMPageNo no = SymPageAt(part, k);
        void* page = IsPagenoEmpty(no) ? nullptr : DAM_GetPage(ctx->dam, no);
        if (!page || DAM_GetPageCode(page) != kPageCodePinFigure) continue;
        for (int32_t r = 0, n = PinRecCount(ctx, page); r < n; ++r) {
          if ((pass == 0) == before(p, k, r)) continue;
          const auto* pin = reinterpret_cast<const QNFigRec*>(PinRecAt(ctx, page, r));
          if ((pin->status & kPinNotPickable) || !DDM_PinPadPointCheck(ctx, pin, x, y)) continue;
          SelectObj* sel = DDM_SelectObj_AddData(ctx, nullptr, 0, int32_t(no), r, 0, 0, 0,
                                                 int32_t(DAM_GetPageNo(ctx->dam, part)), 0, 0, 0, 0);
          if (!sel) return nullptr;
          // Stored one past the hit, so that the next call goes on to another pin under the same
          // point. When there is just one, the second pass comes round to it again.
          cond->cursor[0] = p, cond->cursor[1] = k, cond->cursor[2] = r + 1;
          cond->cursor[3] = cond->cursor[4] = cond->cursor[5] = 0;
          return sel;
        }
      }
    }
  }
  return nullptr;
}

// The display slots are tried in order and the first level whose pad covers the point gives the
// result. A slot with a level below 1 is skipped.
int DDM_PinPadPointCheck(DDMContext* ctx, const QNFigRec* pin, int32_t x, int32_t y) {
  if (!ctx || !pin) return 0;
  void* vias = DDM_Open_ViaTable(ctx);
  for (int32_t slot = 0; slot < kViaDisplaySlots; ++slot) {
    const int16_t level = TVT_Get_QNVia_DspLevel(vias, slot);
    if (level < 1) continue;
    if (int hit = DDM_PointInPadCheck(ctx, x, y, level, pin->p.pos.x, pin->p.pos.y, pin->tableNo, 0)) return hit;
  }
  return 0;
}
