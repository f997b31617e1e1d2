// Mapping between the pin figure record, the part pin and the pin reference
// of one pin.
//
// NOTES ON THE DESIGN
//
// (1) The distinct numbering is recomputed on every call and writes nothing:
//     the pages are read only, so a lookup never disturbs a walk in progress.
// (2) The part owning a pin figure page is the one whose page list holds it.
#include "core/nets/pin_lookup.h"

#include <algorithm>

#include "core/db/store/record_bytes.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/pin_lookup_internal.h"
#include "core/nets/sym_pages_internal.h"
#include "core/nets/sym_walk_internal.h"

namespace {

int16_t PinNoAt(DDMContext* ctx, void* page, int32_t i) { return RecGet<int16_t>(PinRecAt(ctx, page, i), kPinRecPinNo); }

// Whether record i counts as a pin of its own.
bool IsDistinct(DDMContext* ctx, void* page, int32_t i) {
  const int16_t pinNo = PinNoAt(ctx, page, i);
  if (pinNo <= 0) return false;
  for (int32_t j = 0; j < i; ++j)
    if (PinNoAt(ctx, page, j) == pinNo) return false;
  return true;
}

}  // namespace

SymPlace* SymPartOfPageNo(DDMContext* ctx, DAMPageNo no) {
  void* page = IsPagenoEmpty(no) ? nullptr : DAM_GetPage(ctx->dam, no);
  if (!page || DAM_GetPageCode(page) != kPageCodeSymPlace) return nullptr;
  return static_cast<SymPlace*>(page);
}

int32_t PinRecDistinctIndex(DDMContext* ctx, void* page, int32_t index) {
  if (!ctx || !page || index < 0 || index >= PinRecCount(ctx, page)) return -1;
  if (!IsDistinct(ctx, page, index)) return -1;
  int32_t n = 0;
  for (int32_t j = 0; j < index; ++j) n += IsDistinct(ctx, page, j) ? 1 : 0;
  return n;
}

int32_t PinRecOfDistinct(DDMContext* ctx, void* page, int32_t n) {
  if (!ctx || !page || n < 0) return -1;
  const int32_t count = PinRecCount(ctx, page);
  for (int32_t i = 0, k = 0; i < count; ++i) {
    if (!IsDistinct(ctx, page, i)) continue;
    if (k++ == n) return i;
  }
  return -1;
}

void* DDM_GetSymPinPage_QnPinPage(DDMContext* ctx, void* pinFigurePage) {
  if (!ctx || !pinFigurePage) return nullptr;
  const DAMPageNo no = DAM_GetPageNo(ctx->dam, pinFigurePage);
  for (int32_t i = 0; i < SymPartCount(ctx); ++i) {
    SymPlace* part = SymPartAt(ctx, i);
    if (!part) continue;
    for (int32_t k = 0; k < part->count && k < SymListRoom(part); ++k)
      if (IsEqualPageNo(SymPageAt(part, k), no)) return DDM_SymGetPageByCode(ctx, part, kPageCodeSymPin);
  }
  return nullptr;
}

SymPin* DDM_GetSymPinAdr_QnPin(DDMContext* ctx, void* pinFigurePage, int32_t index, void* pinPage) {
  if (!pinPage) return nullptr;
  const int32_t n = PinRecDistinctIndex(ctx, pinFigurePage, index);
  return n < 0 ? nullptr : SymPinAt(pinPage, n);
}

char* DDM_GetQnPin_FromPinRef(DDMContext* ctx, const PinRef* ref, void** pinFigurePage, int32_t* index) {
  if (!ctx || !ref) return nullptr;
  SymPlace* part = SymPartOfPageNo(ctx, ref->partPage);
  if (!part || !DDM_SymGetPageByCode(ctx, part, kPageCodeSymPin)) return nullptr;
  void* figures = DDM_SymGetPageByCode(ctx, part, kPageCodePinFigure);
  const int32_t i = PinRecOfDistinct(ctx, figures, ref->pinIndex);
  if (i < 0) return nullptr;
  if (pinFigurePage) *pinFigurePage = figures;
  if (index) *index = i;
  return PinRecAt(ctx, figures, i);
}

SymPin* DDM_GetSymPinRec(DDMContext* ctx, PinRef ref) {
  if (!ctx) return nullptr;
  SymPlace* part = SymPartOfPageNo(ctx, ref.partPage);
  void* pins = part ? DDM_SymGetPageByCode(ctx, part, kPageCodeSymPin) : nullptr;
  return pins ? SymPinAt(pins, ref.pinIndex) : nullptr;
}

SymPin* SymPinOfLastPage(DDMContext* ctx, PinRef ref) {
  SymPlace* part = ctx ? SymPartOfPageNo(ctx, ref.partPage) : nullptr;
  if (!part) return nullptr;
  void* last = nullptr;
  ForEachPartPage(ctx, part, kPageCodeSymPin, [&](void* page) { last = page; });
  return last ? SymPinAt(last, ref.pinIndex) : nullptr;
}

FmtXY DDM_GetSymPinPoint(DDMContext* ctx, PinRef ref) {
  const SymPin* pin = SymPinOfLastPage(ctx, ref);
  return pin ? FmtXY{pin->x, pin->y} : FmtXY{0, 0};
}

const PinRefResolver::Part& PinRefResolver::PartOf(DAMPageNo no) {
  auto [at, fresh] = parts_.try_emplace(no);
  Part& p = at->second;
  SymPlace* part = fresh ? SymPartOfPageNo(ctx_, no) : nullptr;
  if (!part) return p;
  // The first pin page and the first pin figure page, in one walk of the
  // part's pages.
  void* pins = nullptr;
  void* figures = nullptr;
  for (int32_t i = 0; i < part->count && i < SymListRoom(part) && !(pins && figures); ++i) {
    const DAMPageNo pageNo = SymPageAt(part, i);
    void* page = IsPagenoEmpty(pageNo) ? nullptr : DAM_GetPage(ctx_->dam, pageNo);
    const uint32_t code = page ? DAM_GetPageCode(page) : 0;
    if (code == kPageCodeSymPin && !pins) pins = page;
    if (code == kPageCodePinFigure && !figures) figures = page;
  }
  if (pins) {
    p.pinPages = true;
    p.live = int32_t(pinLive_.size());
    ForEachSigVarRecord(pins, [&](int32_t, char* rec) {
      pinLive_.push_back(RecGet<int16_t>(rec, 0) >= kSymPinBytes);
      return true;
    });
    p.liveCount = int32_t(pinLive_.size()) - p.live;
  }
  if (!figures) return p;
  p.figures = true;
  p.figPage = DAM_GetPageNo(ctx_->dam, figures);
  // A record is a distinct pin when its pin number is above 0 and no earlier
  // record has it: the first record of each number, in record order.
  numbers_.clear();
  for (int32_t i = 0, n = PinRecCount(ctx_, figures); i < n; ++i)
    if (const int16_t pinNo = PinNoAt(ctx_, figures, i); pinNo > 0) numbers_.push_back({pinNo, i});
  std::sort(numbers_.begin(), numbers_.end());
  p.distinct = int32_t(ofDistinct_.size());
  for (size_t k = 0; k < numbers_.size(); ++k)
    if (k == 0 || numbers_[k].first != numbers_[k - 1].first) ofDistinct_.push_back(numbers_[k].second);
  std::sort(ofDistinct_.begin() + p.distinct, ofDistinct_.end());
  p.distinctCount = int32_t(ofDistinct_.size()) - p.distinct;
  return p;
}

bool PinRefResolver::Figure(const PinRef& ref, DAMPageNo* figPage, int32_t* index) {
  const Part& p = PartOf(ref.partPage);
  const int32_t k = ref.pinIndex;
  if (k < 0 || k >= p.liveCount || !pinLive_[size_t(p.live + k)]) return false;
  if (!p.pinPages || !p.figures || k >= p.distinctCount) return false;
  *figPage = p.figPage;
  *index = ofDistinct_[size_t(p.distinct + k)];
  return true;
}
