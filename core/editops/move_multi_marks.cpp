// The held and in-use marks of the multi-part move and their notices (see
// the header).
#include "core/editops/move_multi_marks.h"

#include "core/concurrent/member_client.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/figures/fig_taper_ends.h"
#include "core/db/figures/text_record.h"
#include "core/db/parts/part_records.h"
#include "core/db/planes/plane_record.h"
#include "core/editops/move_multi_entries_internal.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_point.h"

namespace {

constexpr uint32_t kNetNoticeCode = 0xF00D0;

template <typename Word>
void SetOrClear(Word& word, Word bits, bool on) {
  word = on ? Word(word | bits) : Word(word & ~bits);
}

// The element's lock (held or in use) or unlock notice.
void Notice(uint32_t code, int32_t elementNo, int held, int inUse) {
  const bool lock = held || inUse;
  TZMC_UpdateData(TZMC_GetClient(), lock ? kTzmcLock : kTzmcUnlock, code, 0, lock ? inUse : 0, elementNo, 0, 0, 0, 0,
                  nullptr);
}

// Held and in-use bits of a record with a head word.
uint32_t HeadBits(int held, int inUse) { return (held ? kFigHeld : 0u) | (inUse ? kFigInUse : 0u); }
void MarkHead(uint32_t& head, int held, int inUse) {
  head = (head & ~(kFigHeld | kFigInUse)) | HeadBits(held, inUse);
}
// The same for signal records and tapers (held 4, in use 2).
template <typename Word>
void MarkSignal(Word& word, int held, int inUse) {
  SetOrClear(word, Word(kMoveSigHeld), held != 0);
  SetOrClear(word, Word(kMoveSigInUse), inUse != 0);
}

void NetNotice(DDMContext* ctx, const SelectGrpData& e, int held, int inUse) {
  NetGrpData* grp = MoveEntryNet(ctx, e);
  if (!grp) return;
  SetOrClear(grp->status, kNetGrpMoveHeld, held != 0);
  TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, kNetNoticeCode, held ? 1 : 0, grp->netNo, 1, inUse, 0, 0, 0, nullptr);
}

void DDM_MoveSymMulti_SymSetBit(DDMContext* ctx, const SelectObj* list, int held, int inUse) {
  ForEachMoveEntry(list, [&](const SelectGrpData& e) {
    SymbolRec* rec = MoveEntryPart(ctx, e);
    if (!rec || ((rec->head & kPdpDeleted) && !(rec->head & kPdpHeldByOther))) return;
    MarkHead(rec->head, held, inUse);
    Notice(kPageCodeSymbol, rec->elementNo, held, inUse);
  });
}

void DDM_MoveSymMulti_QnViaSetBit(DDMContext* ctx, const SelectObj* list, int held, int inUse) {
  ForEachMoveEntry(list, [&](const SelectGrpData& e) {
    if (QNFigRec* r = MoveEntryFig(ctx, e)) {
      MarkHead(r->status, held, inUse);
      Notice(kPageCodeFigViaPage, r->elementNo, held, inUse);
    }
  });
}

void DDM_MoveSymMulti_SigViaSetBit(DDMContext* ctx, const SelectObj* list, int held, int inUse) {
  ForEachMoveEntry(list, [&](const SelectGrpData& e) {
    if (SigVia* v = MoveEntrySigVia(ctx, e)) {
      MarkSignal(v->status, held, inUse);
      Notice(kPageCodeSigVia, v->elementNo, held, inUse);
    }
  });
}

void DDM_MoveSymMulti_PlaneSetBit(DDMContext* ctx, const SelectObj* list, int held, int inUse) {
  ForEachMoveEntry(list, [&](const SelectGrpData& e) {
    DataPH* h = dAM_GetPage(ctx->dam, e.pageNo);
    if (!h) return;
    void* data = DAM_GetPageData(h);
    uint32_t status = DAM_GetStatus(ctx->dam, data);
    SetOrClear(status, kPlanePageHeld, held != 0);
    SetOrClear(status, kPlanePageInUse, inUse != 0);
    DAM_SetStatus(ctx->dam, data, status);
    const int32_t elementNo =
        FigPageRecordCount(h, sizeof(PzbRec)) > 0 ? static_cast<const PzbRec*>(data)->head.elementNo : 0;
    Notice(kPageCodePlanePage, elementNo, held, inUse);
  });
}

void MarkSigTaper(DDMContext* ctx, const SigPoint* p, uint32_t mask, int held, int inUse) {
  if (SigTaper* t = DDM_SigTaper_GetTaperData(ctx, p, mask)) {
    MarkSignal(t->status, held, inUse);
    Notice(kPageCodeSigTaper, t->elementNo, held, inUse);
  }
}

void DDM_MoveSymMulti_SigLineSetBit(DDMContext* ctx, const SelectObj* list, int held, int inUse) {
  ForEachMoveEntry(list, [&](const SelectGrpData& e) {
    SigStringData* s = MoveEntryString(ctx, e);
    if (!s) return;
    const int32_t i = e.pointIndex, last = StringUsedPoints(s) - 1;
    if (held && !inUse) SigStringPoint(s, i)->marks &= uint16_t(~kSigPtMarkMoveOmit);
    // Segment i-1 (its flags on point i-1), then segment i.
    for (int32_t first : {i - 1, i}) {
      if (first < 0 || first >= last) continue;
      MarkSignal(SigStringPoint(s, first)->marks, held, inUse);
      MarkSigTaper(ctx, SigStringPoint(s, first), kTaperStsAtFirst, held, inUse);
      MarkSigTaper(ctx, SigStringPoint(s, first + 1), kTaperStsAtSecond, held, inUse);
    }
    NetNotice(ctx, e, held, inUse);
  });
}

void DDM_MoveSymMulti_RatsSetBit(DDMContext* ctx, const SelectObj* list, int held, int inUse) {
  ForEachMoveEntry(list, [&](const SelectGrpData& e) {
    if (Rats* r = MoveEntryRats(ctx, e)) {
      MarkSignal(r->status, held, inUse);
      NetNotice(ctx, e, held, inUse);
    }
  });
}

void DDM_MoveSymMulti_QnLineSetBit(DDMContext* ctx, const SelectObj* list, int held, int inUse) {
  ForEachMoveEntry(list, [&](const SelectGrpData& e) {
    QNFigRec* r = MoveEntryFig(ctx, e);
    if (!r) return;
    MarkHead(r->status, held, inUse);
    Notice(kPageCodeFigLinePage, r->elementNo, held, inUse);
    for (uint32_t at : {kFigTaperAtFirst, kFigTaperAtSecond})
      if (FigTaperRec* t = DDM_FigTaper_GetTaperData(ctx, r, at)) {
        MarkSignal(t->status, held, inUse);
        Notice(kPageCodeFigTaper, t->elementNo, held, inUse);
      }
  });
}

void DDM_MoveSymMulti_TextSetBit(DDMContext* ctx, const SelectObj* list, int held, int inUse) {
  ForEachMoveEntry(list, [&](const SelectGrpData& e) {
    DataPH* h = dAM_GetPage(ctx->dam, e.pageNo);
    if (!h || e.index < 0 || e.index >= FigPageRecordCount(h, sizeof(TextRec))) return;
    TextRec& t = static_cast<TextRec*>(DAM_GetPageData(h))[e.index];
    t.status = (t.status & ~(kTextHeld | kTextInUse)) | (held ? kTextHeld : 0u) | (inUse ? kTextInUse : 0u);
    TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, kPageCodeTextPage, 0, 0, t.elementNo, 1, 0, 0, sizeof t, &t);
    TZMC_UpdateData(TZMC_GetClient(), held ? kTzmcLock : kTzmcUnlock, kPageCodeTextPage, 0, 0, t.elementNo, 1, 0, 0,
                    0, nullptr);
  });
}

}  // namespace

void DDM_MoveSymMulti_SetBit(DDMContext* ctx, MoveSymMultiObj* obj, int held, int inUse, int mode) {
  if (!ctx || !obj) return;
  DDM_MoveSymMulti_SymSetBit(ctx, obj->symList, held, inUse);
  DDM_MoveSymMulti_QnViaSetBit(ctx, obj->qnViaList, held, inUse);
  DDM_MoveSymMulti_SigViaSetBit(ctx, obj->sigViaList, held, inUse);
  DDM_MoveSymMulti_PlaneSetBit(ctx, obj->planeList, held, inUse);
  DDM_MoveSymMulti_SigLineSetBit(ctx, obj->sigLineList, held, inUse);
  DDM_MoveSymMulti_RatsSetBit(ctx, obj->ratsList, held, inUse);
  DDM_MoveSymMulti_QnLineSetBit(ctx, obj->qnLineList, held, inUse);
  DDM_MoveSymMulti_TextSetBit(ctx, obj->textList, held, inUse);
  DDM_MoveSymMulti_SigRats_OmitBit(ctx, obj->ratsList, held, inUse, mode);
  DDM_MoveSymMulti_SigLine_OmitBit(ctx, obj->sigLineList, held, inUse, mode);
  DDM_MoveSymMulti_QnLine_OmitBit(ctx, obj->qnLineList, held, inUse, mode);
}
