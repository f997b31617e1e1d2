// The held and in-use marks of the multi-part move and their notices (see
// the header).
#include "core/editops/move_multi_marks.h"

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
  // The cast back to Word is needed because a 16-bit word is widened to int by the operators.
  word = on ? Word(word | bits) : Word(word & ~bits);
}

// The element held (held or in use, the in-use flag as its level) or let go.
void Notice(EditSink& sink, uint32_t code, int32_t elementNo, int held, int inUse) {
  // Either flag locks the element: held 1 and in use 0 gives a lock at level 0, held 0 and in use
  // 1 a lock at level 1. Only both at 0 let it go.
  const bool lock = held || inUse;
  EditNote n;
  n.code = code;
  n.level = lock ? inUse : 0;
  n.elementNo = elementNo;
  sink.Held(n, lock);
}

// Held and in-use bits of a record with a head word.
uint32_t HeadBits(int held, int inUse) { return (held ? kFigHeld : 0u) | (inUse ? kFigInUse : 0u); }
void MarkHead(uint32_t& head, int held, int inUse) {
  // Both bits are replaced together and the rest of the word is kept, so a call with held 0 and in
  // use 1 also drops an earlier held bit.
  head = (head & ~(kFigHeld | kFigInUse)) | HeadBits(held, inUse);
}
// The same for signal records and tapers (held 4, in use 2).
template <typename Word>
void MarkSignal(Word& word, int held, int inUse) {
  // Bits outside the pair survive: a word of 3 marked with held 1 and in use 0 becomes 5.
  SetOrClear(word, Word(kMoveSigHeld), held != 0);
  SetOrClear(word, Word(kMoveSigInUse), inUse != 0);
}

// Tells of a change through the net instead of the element. The group stores only the held flag;
// in use travels in the note alone. It runs once per entry, so a net with several caught entries
// is announced several times.
void NetNotice(DDMContext* ctx, EditSink& sink, const SelectGrpData& e, int held, int inUse) {
  NetGrpData* grp = MoveEntryNet(ctx, e);
  if (!grp) return;
  SetOrClear(grp->status, kNetGrpMoveHeld, held != 0);
  EditNote n;
  n.code = kNetNoticeCode;
  n.subMode = held ? 1 : 0;
  n.level = grp->netNo;
  n.elementNo = 1;
  n.v1 = inUse;
  sink.Changed(n);
}

void DDM_MoveSymMulti_SymSetBit(DDMContext* ctx, EditSink& sink, const SelectObj* list, int held, int inUse) {
  ForEachMoveEntry(list, [&](const SelectGrpData& e) {
    SymbolRec* rec = MoveEntryPart(ctx, e);
    // A deleted part is passed over unless its head also carries kPdpHeldByOther.
    if (!rec || ((rec->head & kPdpDeleted) && !(rec->head & kPdpHeldByOther))) return;
    MarkHead(rec->head, held, inUse);
    Notice(sink, kPageCodeSymbol, rec->elementNo, held, inUse);
  });
}

void DDM_MoveSymMulti_QnViaSetBit(DDMContext* ctx, EditSink& sink, const SelectObj* list, int held, int inUse) {
  ForEachMoveEntry(list, [&](const SelectGrpData& e) {
    if (QNFigRec* r = MoveEntryFig(ctx, e)) {
      MarkHead(r->status, held, inUse);
      Notice(sink, kPageCodeFigViaPage, r->elementNo, held, inUse);
    }
  });
}

void DDM_MoveSymMulti_SigViaSetBit(DDMContext* ctx, EditSink& sink, const SelectObj* list, int held, int inUse) {
  ForEachMoveEntry(list, [&](const SelectGrpData& e) {
    if (SigVia* v = MoveEntrySigVia(ctx, e)) {
      MarkSignal(v->status, held, inUse);
      Notice(sink, kPageCodeSigVia, v->elementNo, held, inUse);
    }
  });
}

// Planes are marked by the page, not by the record, so the entry's index plays no part.
void DDM_MoveSymMulti_PlaneSetBit(DDMContext* ctx, EditSink& sink, const SelectObj* list, int held, int inUse) {
  ForEachMoveEntry(list, [&](const SelectGrpData& e) {
    DataPH* h = dAM_GetPage(ctx->dam, e.pageNo);
    if (!h) return;
    void* data = DAM_GetPageData(h);
    uint32_t status = DAM_GetStatus(ctx->dam, data);
    SetOrClear(status, kPlanePageHeld, held != 0);
    SetOrClear(status, kPlanePageInUse, inUse != 0);
    // The status was read into a local copy, so the new bits reach the page only through this
    // call.
    DAM_SetStatus(ctx->dam, data, status);
    // The first record's number stands for the whole page in the notice; a page without records is
    // still marked and goes out as 0.
    const int32_t elementNo =
        FigPageRecordCount(h, sizeof(PzbRec)) > 0 ? static_cast<const PzbRec*>(data)->head.elementNo : 0;
    Notice(sink, kPageCodePlanePage, elementNo, held, inUse);
  });
}

void MarkSigTaper(DDMContext* ctx, EditSink& sink, const SigPoint* p, uint32_t mask, int held, int inUse) {
  if (SigTaper* t = DDM_SigTaper_GetTaperData(ctx, p, mask)) {
    MarkSignal(t->status, held, inUse);
    Notice(sink, kPageCodeSigTaper, t->elementNo, held, inUse);
  }
}

void DDM_MoveSymMulti_SigLineSetBit(DDMContext* ctx, EditSink& sink, const SelectObj* list, int held, int inUse) {
  ForEachMoveEntry(list, [&](const SelectGrpData& e) {
    SigStringData* s = MoveEntryString(ctx, e);
    if (!s) return;
    const int32_t i = e.pointIndex, last = StringUsedPoints(s) - 1;
    // Taking hold drops an omit mark left on the point; the omit pass that DDM_MoveSymMulti_SetBit
    // runs later decides afresh. With in use set, the mark is kept.
    if (held && !inUse) SigStringPoint(s, i)->marks &= uint16_t(~kSigPtMarkMoveOmit);
    // Segment i-1 (its flags on point i-1), then segment i.
    for (int32_t first : {i - 1, i}) {
      // Points at either end have one segment only. With 4 used points last is 3: point 0 tries -1
      // and 0 and marks segment 0, point 1 marks 0 and 1, point 3 tries 2 and 3 and marks 2. The
      // test also keeps first + 1 a used point below.
      if (first < 0 || first >= last) continue;
      MarkSignal(SigStringPoint(s, first)->marks, held, inUse);
      MarkSigTaper(ctx, sink, SigStringPoint(s, first), kTaperStsAtFirst, held, inUse);
      MarkSigTaper(ctx, sink, SigStringPoint(s, first + 1), kTaperStsAtSecond, held, inUse);
    }
    // The string gets no notice of its own; besides its tapers, only the net is announced.
    NetNotice(ctx, sink, e, held, inUse);
  });
}

void DDM_MoveSymMulti_RatsSetBit(DDMContext* ctx, EditSink& sink, const SelectObj* list, int held, int inUse) {
  ForEachMoveEntry(list, [&](const SelectGrpData& e) {
    if (Rats* r = MoveEntryRats(ctx, e)) {
      MarkSignal(r->status, held, inUse);
      NetNotice(ctx, sink, e, held, inUse);
    }
  });
}

void DDM_MoveSymMulti_QnLineSetBit(DDMContext* ctx, EditSink& sink, const SelectObj* list, int held, int inUse) {
  ForEachMoveEntry(list, [&](const SelectGrpData& e) {
    QNFigRec* r = MoveEntryFig(ctx, e);
    if (!r) return;
    MarkHead(r->status, held, inUse);
    Notice(sink, kPageCodeFigLinePage, r->elementNo, held, inUse);
    // Tapers at both ends follow the line, but carry the signal pair of bits, not the head bits of
    // the line itself.
    for (uint32_t at : {kFigTaperAtFirst, kFigTaperAtSecond})
      if (FigTaperRec* t = DDM_FigTaper_GetTaperData(ctx, r, at)) {
        MarkSignal(t->status, held, inUse);
        Notice(sink, kPageCodeFigTaper, t->elementNo, held, inUse);
      }
  });
}

void DDM_MoveSymMulti_TextSetBit(DDMContext* ctx, EditSink& sink, const SelectObj* list, int held, int inUse) {
  ForEachMoveEntry(list, [&](const SelectGrpData& e) {
    DataPH* h = dAM_GetPage(ctx->dam, e.pageNo);
    // The range is checked here against the size of TextRec, as MoveEntryFig counts records of
    // QNFigRec size.
    if (!h || e.index < 0 || e.index >= FigPageRecordCount(h, sizeof(TextRec))) return;
    TextRec& t = static_cast<TextRec*>(DAM_GetPageData(h))[e.index];
    t.status = (t.status & ~(kTextHeld | kTextInUse)) | (held ? kTextHeld : 0u) | (inUse ? kTextInUse : 0u);
    EditNote n;
    n.code = kPageCodeTextPage;
    n.elementNo = t.elementNo;
    n.v1 = 1;
    n.bytes = sizeof t;
    n.payload = &t;
    // The changed record goes out whole, after its status was updated, so the receiver gets the
    // new bits with it.
    sink.Changed(n);
    // The same note is used again for the lock, so the record data is taken off first.
    n.bytes = 0;
    n.payload = nullptr;
    // Here held alone decides: held 0 with in use 1 lets the text go, where Notice would lock.
    sink.Held(n, held != 0);
  });
}

}  // namespace

// Sets, changes or clears the marks of everything caught; both flags at 0 undo them. Lists may be
// null, as ForEachMoveEntry then visits nothing. Records are looked up again by page and index, so
// the entries must still name the same places as at the catch.
void DDM_MoveSymMulti_SetBit(DDMContext* ctx, EditSink& sink, MoveSymMultiObj* obj, int held, int inUse,
                             int mode) {
  if (!ctx || !obj) return;
  DDM_MoveSymMulti_SymSetBit(ctx, sink, obj->symList, held, inUse);
  DDM_MoveSymMulti_QnViaSetBit(ctx, sink, obj->qnViaList, held, inUse);
  DDM_MoveSymMulti_SigViaSetBit(ctx, sink, obj->sigViaList, held, inUse);
  DDM_MoveSymMulti_PlaneSetBit(ctx, sink, obj->planeList, held, inUse);
  DDM_MoveSymMulti_SigLineSetBit(ctx, sink, obj->sigLineList, held, inUse);
  DDM_MoveSymMulti_RatsSetBit(ctx, sink, obj->ratsList, held, inUse);
  DDM_MoveSymMulti_QnLineSetBit(ctx, sink, obj->qnLineList, held, inUse);
  DDM_MoveSymMulti_TextSetBit(ctx, sink, obj->textList, held, inUse);
  // The omit passes come last because the signal line step above clears omit marks when it takes
  // hold; run earlier, their marks on those points would be lost. They get no sink, so they
  // announce nothing through it.
  DDM_MoveSymMulti_SigRats_OmitBit(ctx, obj->ratsList, held, inUse, mode);
  DDM_MoveSymMulti_SigLine_OmitBit(ctx, obj->sigLineList, held, inUse, mode);
  DDM_MoveSymMulti_QnLine_OmitBit(ctx, obj->qnLineList, held, inUse, mode);
}
