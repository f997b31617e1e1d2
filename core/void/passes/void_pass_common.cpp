#include "core/void/passes/void_pass_common.h"

#include <cstdarg>
#include <cstdio>

#include "core/base/geometry/coordinates.h"
#include "core/base/res/string_table.h"
#include "core/db/store/record_bytes.h"
#include "core/db/store/root_pages.h"
#include "core/nets/sym_place.h"
#include "core/tables/level_table.h"
#include "core/void/clearance_shape.h"
#include "core/void/bool_switch.h"
#include "core/void/cleanup.h"
#include "core/void/nuri_bool.h"
#include "core/void/void_owner.h"

namespace {

// Design units per millimetre.
constexpr double kUnitsPerMm = 100000.0;

}  // namespace

int32_t VoidDistance(const VoidWork* w, double clearanceMm, double factor) {
  return dtol(clearanceMm * kUnitsPerMm * factor) + w->halfWidth;
}

bool VoidSpared(const VoidWork* w, int32_t net, int32_t bits) {
  return w->excludedNet != -1 && net == w->excludedNet && (w->exclusionBits & bits) == bits;
}

void VoidStep(VoidWork* w) {
  ++w->progressCounter;
  PROGRESS_Send(w->progress, WM_DOING_SETPOS, w->progressCounter, w->progressTotal);
}

void VoidText(VoidWork* w, int id, ...) {
  if (!w->progress) return;
  char text[512];
  va_list args;
  va_start(args, id);
  std::vsnprintf(text, sizeof text, QNT_LoadString(id), args);
  va_end(args);
  PROGRESS_Send(w->progress, WM_DOING_SETTEXT, 0, reinterpret_cast<intptr_t>(text));
}

bool VoidCancelAsked(VoidWork* w) { return PROGRESS_Send(w->progress, WM_DOING_ISCANCEL, 0, 0) != 0; }

Nuris* VoidCancelCheck(VoidWork* w, Nuris* s) {
  if (!VoidCancelAsked(w)) return s;
  NurisFree(s);
  return nullptr;
}

Nuris* VoidMerge(DDMContext* ctx, VoidWork* w, Nuris* s) {
  if (!s) return s;
  const bool plain = VoidBoolPlain();
  if (w->settled && w->settledAtCuts == w->cuts && !plain) return s;
  // Between merges only cuts change the set: off the plain path the
  // contours still settled are passed over, and the book names the regions
  // with work in them.
  if (plain) {
    w->settled = NurisMergeEdgesSettled(ctx, s);
  } else {
    NurisBook* book = w->book.get();
    w->settled = book->Describes(s) ? book->Merge(ctx, s) : NurisMergeEdgesUnsettled(ctx, s);
  }
  w->settledAtCuts = w->cuts;
  return s;
}

Nuris* VoidCut(Nuris* s, const Nuri* r, VoidWork* w) {
  ++w->cuts;
  return NurisDifference(s, r, &w->failures, w->book.get());
}

VoidAccumulator::~VoidAccumulator() { NurisFree(acc_); }

void VoidAccumulator::Add(DDMContext*, Nuri* shape) {
  if (!shape) return;
  if (!acc_) {
    acc_ = NurisAppend(nullptr, shape);
    if (!acc_) {
      NuriFree(shape);
      ++work_->failures;
    }
    return;
  }
  acc_ = NurisUnion(acc_, shape, &work_->failures, &book_);
  NuriFree(shape);
}

void VoidAccumulator::Add(DDMContext* ctx, Heiro* shape) {
  if (!shape) return;
  Nuri* r = NuriAppend(nullptr, shape, kHeiroOutline);
  if (!r) {
    HeiroFree(shape);
    ++work_->failures;
    return;
  }
  Add(ctx, r);
}

Nuris* VoidAccumulator::SubtractFrom(DDMContext* ctx, Nuris* s) {
  if (!acc_) return s;
  NurisMergeEdges(ctx, acc_);
  for (int32_t i = 0; i < acc_->count && s; ++i)
    if ((*acc_)[i]) s = VoidCut(s, (*acc_)[i], work_);
  NurisFree(acc_);
  acc_ = nullptr;
  book_.Forget();
  return s;
}

Nuris* VoidSubtractEach(DDMContext* ctx, Nuris* s, Nuri* shape, VoidWork* w) {
  VoidAccumulator one(w);
  one.Add(ctx, shape);
  return one.SubtractFrom(ctx, s);
}

Nuris* VoidSubtractEach(DDMContext* ctx, Nuris* s, Heiro* shape, VoidWork* w) {
  VoidAccumulator one(w);
  one.Add(ctx, shape);
  return one.SubtractFrom(ctx, s);
}

Nuris* VoidSubtractHeiro(Nuris* s, Heiro* shape, VoidWork* w) {
  if (!shape) return s;
  // A region of a copy of the shape, as NurisOpHeiro makes it.
  Nuri* made = nullptr;
  AppendHeiroDup(made, shape, kHeiroOutline);
  HeiroFree(shape);
  NuriPtr cut(made);
  if (!cut) {
    ++w->cuts;
    ++w->failures;
    return s;
  }
  return VoidCut(s, cut.get(), w);
}

bool VoidBoxReaches(MinMaxRect box, int32_t d, MinMaxRect area, bool touching) {
  int64_t lx = int64_t{box.minx} - d, ly = int64_t{box.miny} - d;
  int64_t hx = int64_t{box.maxx} + d, hy = int64_t{box.maxy} + d;
  if (touching) return lx <= area.maxx && ly <= area.maxy && area.minx <= hx && area.miny <= hy;
  return lx < area.maxx && ly < area.maxy && area.minx < hx && area.miny < hy;
}

int32_t VoidFigRecordCount(DDMContext* ctx, const void* page) {
  int32_t n = DAM_GetCount(ctx->dam, page);
  int64_t room = (int64_t{DAM_GetPageHeader(page)->pageSize} - kDataPHBytes) / kFigRecBytes;
  return n < 0 ? 0 : int32_t(n < room ? n : room);
}

char* VoidFigRecord(void* page, int32_t i) { return static_cast<char*>(page) + int64_t{i} * kFigRecBytes; }

Heiro* VoidRecordHoleShape(DDMContext* ctx, int32_t d, MinMaxRect area, int16_t level, const void* rec) {
  int32_t viaNo = RecGet<int32_t>(rec, kPinRecViaNo);
  int16_t padLevel = level;
  if ((RecGet<uint32_t>(rec, kPinRecStatus) & kVoidRecSwapped) && viaNo < kVoidSwapViaLimit)
    padLevel = TLV_GetSwapLevel(DDM_Open_LevelTable(ctx), level);
  return ViaHoleClearanceShapeOnLayer(ctx, d, area, padLevel, TLV_GetLayerOfLevel(ctx, level), viaNo,
                                      RecGet<int32_t>(rec, kPinRecX), RecGet<int32_t>(rec, kPinRecY));
}
