// Whole-design element numbering, bounded by what each page holds.
#include "core/nets/element_renumber.h"

#include "core/concurrent/member_client.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/level_walk_internal.h"
#include "core/db/figures/text_record.h"
#include "core/db/parts/part_records.h"
#include "core/db/parts/shape_index.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/record_bytes.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/rats.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_walk_internal.h"

namespace {

// The element number's offset in a pin figure record (the figure record's).
constexpr size_t kPinRecElementNo = offsetof(QNFigRec, elementNo);

// Numbers the fixed-size records of one net page slot by slot. The counter holds the last number
// given out, so it is advanced before each write; a null slot is passed over without using a
// number.
template <typename Rec>
void NumberFixed(DDMContext* ctx, void* page, int32_t* n) {
  for (int32_t k = 0, count = SigPageCount(ctx, page); k < count; ++k)
    if (auto* r = static_cast<Rec*>(SigFixedSlot(page, sizeof(Rec), k))) r->elementNo = ++*n;
}

// A list entry is numbered under the first of the four page codes it answers to; an entry that
// answers to none leaves the counter alone.
void NumberNetPage(DDMContext* ctx, const NetGrpData* grp, int32_t i, int32_t* n) {
  if (void* p = NetGrpDataPage(ctx, grp, i, kPageCodeRats)) return NumberFixed<Rats>(ctx, p, n);
  if (void* p = NetGrpDataPage(ctx, grp, i, kPageCodeSigString)) {
    ForEachStringOf(ctx, p, [&](SigStringData* s) {
      // The string takes its number before its points do: with the counter at 10, a string of
      // three used points gets 11 and its points get 12, 13 and 14.
      s->elementNo = ++*n;
      for (int32_t j = 0, used = StringUsedPoints(s); j < used; ++j) SigStringPoint(s, j)->elementNo = ++*n;
      return false;
    });
    return;
  }
  if (void* p = NetGrpDataPage(ctx, grp, i, kPageCodeSigVia)) return NumberFixed<SigVia>(ctx, p, n);
  if (void* p = NetGrpDataPage(ctx, grp, i, kPageCodeSigTaper)) NumberFixed<SigTaper>(ctx, p, n);
}

// The record count is worked out from the size of Rec, so the type given must be the one the
// page's data code stands for; a wrong one would give a wrong count and write into the wrong
// fields.
template <typename Rec>
void NumberFigPage(DataPH* h, int32_t* n) {
  Rec* recs = static_cast<Rec*>(DAM_GetPageData(h));
  for (int32_t i = 0, count = FigPageRecordCount(h, sizeof(Rec)); i < count; ++i) recs[i].elementNo = ++*n;
}

void NumberLevelPage(DDMContext* ctx, DataPH* h, void* data, int32_t* n) {
  switch (h->dataCode) {
    case kPageCodeFigViaPage:
    case kPageCodeFigLinePage: return NumberFigPage<QNFigRec>(h, n);
    case kPageCodeTextPage: return NumberFigPage<TextRec>(h, n);
    case kPageCodePlanePage:
      // The header is written only when the page is large enough to hold it; a shorter page uses
      // no number.
      if (h->pageSize >= kDataPHBytes + sizeof(PzbHead)) static_cast<PzbHead*>(data)->elementNo = ++*n;
      return;
    case kPageCodeFigTaper:
      for (int32_t i = 0, count = FigTaperPageCount(ctx, data); i < count; ++i)
        if (FigTaperRec* r = FigTaperPageRecord(data, i)) r->elementNo = ++*n;
      return;
    default: return;
  }
}

void NumberPart(DDMContext* ctx, SymPlace* part, int32_t* n) {
  part->elementNo = ++*n;
  // The symbol record gets the part's number by reading the counter without advancing it. Page
  // code and size are both checked before the cast, so a page that fails either is left untouched.
  DataPH* rec = dAM_GetPage(ctx->dam, part->partRecordPage);
  if (rec && rec->dataCode == kPageCodeSymbol && rec->pageSize >= kDataPHBytes + sizeof(SymbolRec))
    static_cast<SymbolRec*>(DAM_GetPageData(rec))->elementNo = *n;
  for (int32_t i = 0; i < SymListRoom(part); ++i) {
    void* page = DAM_GetPage(ctx->dam, SymPageAt(part, i));
    if (!page) continue;
    const uint32_t code = DAM_GetPageCode(page);
    if (code == kPageCodePinFigure) {
      for (int32_t k = 0, count = PinRecCount(ctx, page); k < count; ++k)
        RecPut<int32_t>(PinRecAt(ctx, page, k), kPinRecElementNo, ++*n);
    } else if (code == kPageCodeSymPin) {
      // There is no count here: the loop runs until SymPinAt returns null, so that null has to
      // come right after the last pin.
      for (int32_t k = 0; SymPin* pin = SymPinAt(page, k); ++k) pin->elementNo = ++*n;
    }
  }
}

// Both pages are checked before the counter moves, so an index page without a usable shape page
// uses no number. The two writes then share one value, which keeps the index and its shape record
// in step.
void NumberShapes(DDMContext* ctx, int32_t* n) {
  for (int32_t i = 0, count = DDM_SLIB_GetCount(ctx, 0); i < count; ++i) {
    DataPH* index = dAM_GetPage(ctx->dam, DDM_SLIB_GetEntry(ctx, 0, i));
    if (!index || index->dataCode != kPageCodeShapeIndex || index->pageSize < kDataPHBytes + sizeof(FmtSymShape))
      continue;
    auto* s = static_cast<FmtSymShape*>(DAM_GetPageData(index));
    DataPH* shape = dAM_GetPage(ctx->dam, s->shapePage);
    if (!shape || shape->pageSize < kDataPHBytes + sizeof(ShapeRec)) continue;
    s->elementNo = ++*n;
    static_cast<ShapeRec*>(DAM_GetPageData(shape))->indexElementNo = *n;
  }
}

}  // namespace

// One counter runs through all the passes, so a number is unique across record kinds and not just
// within one. Changing the order of the passes changes which record gets which number.
int ElementNoRenumberAll(DDMContext* ctx) {
  if (!ctx) return 0;
  int32_t n = 0;
  for (int32_t g = 0, nets = NetListCount(ctx); g < nets; ++g)
    if (NetGrpData* grp = NetListGroup(ctx, g))
      for (int32_t i = 0; i < NetGrpListRoom(grp); ++i) NumberNetPage(ctx, grp, i, &n);
  ForEachLevelEntry(ctx, [&](int16_t, DataPH* h, void* data) { NumberLevelPage(ctx, h, data, &n); });
  for (int32_t i = 0, parts = SymPartCount(ctx); i < parts; ++i)
    if (SymPlace* part = SymPartAt(ctx, i)) NumberPart(ctx, part, &n);
  NumberShapes(ctx, &n);
  // The counter now holds the highest number given, or 0 for a design without records, so this has
  // to come after the last pass.
  TZMC_ReqInitElementNo(TZMC_GetClient(), n);
  return 0;
}
