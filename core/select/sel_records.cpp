// Entries to records: every lookup checks the page's code and the record's
// kind, so an entry that outlived a reorganised page names nothing rather
// than the wrong record.
#include "core/select/sel_records_internal.h"

#include "core/base/geometry/corner.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/pin_ref.h"
#include "core/nets/rats.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_strings.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_walk_internal.h"
#include "core/select/select_obj.h"

namespace {

// The second 16-bit word of a record holds its kind; a slot whose kind differs from the one asked
// for is treated as absent.
void* Fixed(void* page, int32_t bytes, int32_t i, uint16_t kind) {
  auto* r = static_cast<uint16_t*>(SigFixedSlot(page, bytes, i));
  return r && r[1] == kind ? r : nullptr;
}

}  // namespace

// A null context, a null entry and an empty page number are all caught here, so callers may pass
// an entry lookup straight in.
void* SelEntryPage(DDMContext* ctx, const SelectGrpData* e) {
  return ctx && e && !IsPagenoEmpty(e->pageNo) ? DAM_GetPage(ctx->dam, e->pageNo) : nullptr;
}

void* SelEntryRecord(DDMContext* ctx, const SelectGrpData* e, uint32_t* pageCode) {
  void* page = SelEntryPage(ctx, e);
  if (!page) return nullptr;
  const uint32_t code = DAM_GetPageCode(page);
  // Given before the index and kind are checked: a caller can see a valid code with a null record,
  // and must test the record. Without a page the code is not written, so callers preset it.
  if (pageCode) *pageCode = code;
  // The index is held against the page's present count, which may have shrunk since the entry was
  // made.
  if (e->index < 0 || e->index >= SigPageCount(ctx, page)) return nullptr;
  switch (code) {
    case kPageCodeRats:
      return Fixed(page, kRatsBytes, e->index, kSigKindRats);
    case kPageCodeSigVia:
      return Fixed(page, kSigViaBytes, e->index, kSigKindVia);
    case kPageCodePinRef:
      return Fixed(page, kPinRefBytes, e->index, kSigKindPinRef);
    case kPageCodeSigString:
      return DDM_GetSigStringData(ctx, page, e->index);
    case kPageCodeSymPin:
      return SymPinAt(page, e->index);
    default:
      return nullptr;
  }
}

NetGrpData* NetGroupOfPage(DDMContext* ctx, DAMPageNo no) {
  void* page = ctx && !IsPagenoEmpty(no) ? DAM_GetPage(ctx->dam, no) : nullptr;
  // A page too small for a NetGrpData is refused, since reading through the cast would run past
  // its data.
  if (!page || DAM_GetPageCode(page) != kPageCodeNetGroup || SigPageDataBytes(page) < int64_t(sizeof(NetGrpData)))
    return nullptr;
  return static_cast<NetGrpData*>(page);
}

NetGrpData* SelEntryNet(DDMContext* ctx, const SelectGrpData* e) {
  // Goes by the owner page, not by the data page that holds the record.
  return e ? NetGroupOfPage(ctx, e->ownerPageNo) : nullptr;
}

int32_t StringUsed(const void* string) {
  const auto* s = static_cast<const SigStringData*>(string);
  int32_t used = s->used, capacity = s->capacity;
  // The points that really fit behind the head. With used 12, capacity 10 and room for 8 the
  // result is 8; a length shorter than the head ends as 0.
  const int32_t room = (int32_t(s->length) - kSigStringHeadBytes) / kSigPointBytes;
  if (capacity > room) capacity = room;
  if (used > capacity) used = capacity;
  return used < 0 ? 0 : used;
}

const SigPoint* StringPointAt(const void* string, int32_t i) {
  return string && i >= 0 && i < StringUsed(string) ? SigStringPoint(string, i) : nullptr;
}

SigPoint* StringPointAt(void* string, int32_t i) {
  return string && i >= 0 && i < StringUsed(string) ? SigStringPoint(string, i) : nullptr;
}

bool StringFillet(DDMContext* ctx, const void* string, int32_t i, FilletGeom* out) {
  const SigPoint* p = StringPointAt(string, i);
  // A point that is no fillet corner leaves the output untouched.
  if (!p || p->kind != kSigPointFillet) return false;
  const FmtXY a = SIG_GetPrevPoint(ctx, string, i), b = SIG_GetNextPoint(ctx, string, i);
  // Radius and side are set even when the calculation then fails, so the output counts only after
  // true.
  out->radius = p->value;
  out->side = 0;
  return calc_Fillet(p->x, p->y, a.x, a.y, b.x, b.y, p->value, &out->centre, &out->prevTangent, &out->nextTangent,
                     &out->side, nullptr) != 0;
}
