/*
 * Gathers clearance shapes, unites them and subtracts the resulting regions from the working set,
 * with the progress and box helpers the passes need around that. An accumulator owns the shapes
 * given to it, and VoidCut takes its united regions out of the set one by one. VoidCut also raises
 * a counter in the work record, which VoidMerge compares with the count at its last merge to tell
 * whether the set may have changed. A set operation that bypassed VoidCut would therefore have to
 * raise that counter itself. A null set passes through merging and subtraction as null.
 */
#include "core/void/passes/void_pass_common.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <utility>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/geometry_types.h"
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


}  // namespace

// The half width is added after rounding and is not scaled by the factor: 0.2 mm at factor 1 with
// a half width of 5000 gives 20000 + 5000 = 25000.
int32_t VoidDistance(const VoidWork* w, double clearanceMm, double factor) {
  return dtol(clearanceMm * kUnitsPerMm * factor) + w->halfWidth;
}

// An excluded net of -1 means no exclusion, so elements whose own net is -1 are not spared by
// matching it.
bool VoidSpared(const VoidWork* w, int32_t net, int32_t bits) {
  return w->excludedNet != -1 && net == w->excludedNet && (w->exclusionBits & bits) == bits;
}

void VoidStep(VoidWork* w) {
  ++w->progressCounter;
  PROGRESS_Send(w->progress, WM_DOING_SETPOS, w->progressCounter, w->progressTotal);
}

bool VoidTextShown(const VoidWork* w) { return PROGRESS_TextShown(w->progress); }

void VoidText(VoidWork* w, int id, ...) {
  if (!VoidTextShown(w)) return;
  // Longer texts are cut to 511 bytes and a terminator; the buffer lives only until this call
  // returns.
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

bool VoidMergeSettled(const VoidWork* w) { return w->settled && w->settledAtCuts == w->cuts && !VoidBoolPlain(); }

Nuris* VoidMerge(DDMContext* ctx, VoidWork* w, Nuris* s) {
  if (!s) return s;
  const bool plain = VoidBoolPlain();
  if (VoidMergeSettled(w)) return s;
  // Between merges only cuts change the set: off the plain path the
  // contours still settled are passed over, and the book names the regions
  // with work in them.
  if (plain) {
    w->settled = NurisMergeEdgesSettled(ctx, s);
  } else {
    // The book is used only while it describes this very set; otherwise the contours themselves
    // tell which are unsettled.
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

VoidAccumulator::~VoidAccumulator() {
  NurisFree(acc_);
  for (Nuri* r : held_) NuriFree(r);
}

void VoidAccumulator::Add(DDMContext*, Nuri* shape) {
  if (!shape) return;
  if (order_ == Order::kByPlace) {
    held_.push_back(shape);
    return;
  }
  Unite(shape);
}

void VoidAccumulator::Add(DDMContext* ctx, Heiro* shape) {
  if (!shape) return;
  Nuri* r = NuriAppend(nullptr, shape, kHeiroOutline);
  // A failed append leaves the contour with this method, which releases it and counts the failure.
  if (!r) {
    HeiroFree(shape);
    ++work_->failures;
    return;
  }
  Add(ctx, r);
}

void VoidAccumulator::Unite(Nuri* shape) {
  if (!acc_) {
    // The first shape becomes part of the union itself, so it is freed only if the append fails;
    // later shapes are only read by the union and freed after it.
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

namespace {

// The bits of v spread to the even bits of the result.
uint64_t Spread(uint32_t v) {
  // Each step halves the groups of bits and opens a gap between them: 3 (binary 11) ends as 5
  // (binary 101).
  uint64_t x = v;
  x = (x | x << 16) & 0x0000FFFF0000FFFFull;
  x = (x | x << 8) & 0x00FF00FF00FF00FFull;
  x = (x | x << 4) & 0x0F0F0F0F0F0F0F0Full;
  x = (x | x << 2) & 0x3333333333333333ull;
  x = (x | x << 1) & 0x5555555555555555ull;
  return x;
}

// The place of a shape on the Z curve through its outline box's centre:
// shapes near each other on the curve lie near each other on the board.
uint64_t ZPlace(const Nuri* r) {
  const MinMaxRect& b = (*r)[0]->box;
  // The sum is taken in 64 bits, and the shift by INT32_MIN keeps negative centres below positive
  // ones once unsigned: -10 and 20 give 5, stored as 2147483653.
  auto centre = [](int32_t lo, int32_t hi) { return uint32_t((int64_t{lo} + hi) / 2 - int64_t{INT32_MIN}); };
  return Spread(centre(b.minx, b.maxx)) | Spread(centre(b.miny, b.maxy)) << 1;
}

}  // namespace

void VoidAccumulator::UniteHeldByPlace() {
  std::vector<std::pair<uint64_t, Nuri*>> placed;
  placed.reserve(held_.size());
  for (Nuri* r : held_) placed.emplace_back(ZPlace(r), r);
  held_.clear();
  // Shapes with the same place keep the order they were added in, so the union order is
  // repeatable.
  std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < placed.size(); ++i) {
    Nuri* r = std::exchange(placed[i].second, nullptr);
    Unite(r);
  }
}

Nuris* VoidAccumulator::SubtractFrom(DDMContext* ctx, Nuris* s) {
  if (!held_.empty()) UniteHeldByPlace();
  if (!acc_) return s;
  NurisMergeEdges(ctx, acc_);
  for (int32_t i = 0; i < acc_->count && s; ++i)
    if ((*acc_)[i]) s = VoidCut(s, (*acc_)[i], work_);
  NurisFree(acc_);
  acc_ = nullptr;
  // The book describes the union just released, so it must be emptied before the accumulator
  // gathers again.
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
    // Counted although nothing was subtracted, so the next VoidMerge does not take the set as
    // settled.
    ++w->cuts;
    ++w->failures;
    return s;
  }
  return VoidCut(s, cut.get(), w);
}

bool VoidBoxReaches(MinMaxRect box, int32_t d, MinMaxRect area, bool touching) {
  // Widened to 64 bits because boxes at the int32 limits would overflow when grown. A box ending
  // at 100 with d 10 reaches an area starting at 110 only when touching counts.
  int64_t lx = int64_t{box.minx} - d, ly = int64_t{box.miny} - d;
  int64_t hx = int64_t{box.maxx} + d, hy = int64_t{box.maxy} + d;
  if (touching) return lx <= area.maxx && ly <= area.maxy && area.minx <= hx && area.miny <= hy;
  return lx < area.maxx && ly < area.maxy && area.minx < hx && area.miny < hy;
}

int32_t VoidFigRecordCount(DDMContext* ctx, const void* page) {
  int32_t n = DAM_GetCount(ctx->dam, page);
  // The stored count is capped by the whole records that fit behind the page header, which keeps
  // callers' loops inside the page.
  int64_t room = (int64_t{DAM_GetPageHeader(page)->pageSize} - kDataPHBytes) / kFigRecBytes;
  return n < 0 ? 0 : int32_t(n < room ? n : room);
}

char* VoidFigRecord(void* page, int32_t i) { return static_cast<char*>(page) + int64_t{i} * kFigRecBytes; }

Heiro* VoidRecordHoleShape(DDMContext* ctx, int32_t d, MinMaxRect area, int16_t level, const void* rec) {
  int32_t viaNo = RecGet<int32_t>(rec, kPinRecViaNo);
  int16_t padLevel = level;
  if ((RecGet<uint32_t>(rec, kPinRecStatus) & kVoidRecSwapped) && viaNo < kVoidSwapViaLimit)
    padLevel = TLV_GetSwapLevel(DDM_Open_LevelTable(ctx), level);
  // Only the pad level is swapped; the layer still comes from the fill's own level.
  return ViaHoleClearanceShapeOnLayer(ctx, d, area, padLevel, TLV_GetLayerOfLevel(ctx, level), viaNo,
                                      RecGet<int32_t>(rec, kPinRecX), RecGet<int32_t>(rec, kPinRecY));
}
