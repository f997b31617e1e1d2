// What every void pass shares: clearance distances, the sparing rule, the
// progress protocol and the two ways of cutting shapes out of the working
// set (unite then subtract, and subtract each).
#pragma once
#include <cstdint>
#include <vector>

#include "core/db/store/design_context.h"
#include "core/void/heiro.h"
#include "core/void/nuris_join_book.h"
#include "core/void/passes/void_types.h"

// Fields of the 60-byte figure, pin and figure-via records.
inline constexpr size_t kVoidRecNet = 42;
inline constexpr size_t kVoidRecPinNo = 46;
// A pin or via whose record has this status bit takes its pad from the level
// shown in place of the fill's, when its via number is a table row (< 1024).
inline constexpr uint32_t kVoidRecSwapped = 0x8000;
inline constexpr int32_t kVoidSwapViaLimit = 1024;

// The 60-byte records a figure page really holds, and record i.
int32_t VoidFigRecordCount(DDMContext* ctx, const void* page);
char* VoidFigRecord(void* page, int32_t i);
// The drilled-hole shape of a pin or figure-via record (none where it has a
// pad on the level), grown by d.
Heiro* VoidRecordHoleShape(DDMContext* ctx, int32_t d, MinMaxRect area, int16_t level, const void* rec);

// dtol(clearance × 100000 × factor) + the half width.
int32_t VoidDistance(const VoidWork* w, double clearanceMm, double factor);
// Whether an element of that net is spared by the given exclusion bits (all
// of them must be set).
bool VoidSpared(const VoidWork* w, int32_t net, int32_t bits);

// Raises the counter and sends it with the total.
void VoidStep(VoidWork* w);
// Sends the text of string id, formatted with the arguments (UTF-8 texts;
// record names are converted by the caller). Nothing is formatted unless the
// port would show it.
void VoidText(VoidWork* w, int id, ...);
// Whether a text sent now would be shown: texts that would not are neither
// formatted nor sent, nor are their names converted.
bool VoidTextShown(const VoidWork* w);
// Asks the port whether the designer cancelled.
bool VoidCancelAsked(VoidWork* w);
// The cancel check of a pass: on a cancel the set is released and null given.
Nuris* VoidCancelCheck(VoidWork* w, Nuris* s);
// The edge merge that follows every worker call; null stays null. Off the
// plain path a set that no operation touched since a merge that changed
// nothing is not merged again, and otherwise only its contours that are not
// settled are merged.
Nuris* VoidMerge(DDMContext* ctx, VoidWork* w, Nuris* s);
// Whether VoidMerge would give the set back as it is.
bool VoidMergeSettled(const VoidWork* w);
// Runs one set operation of the working set, counted for VoidMerge.
Nuris* VoidCut(Nuris* s, const Nuri* r, VoidWork* w);

// The shapes of one page, part or pass, united, then subtracted from the working
// set region by region. Failed set operations are counted in the work record.
// The union keeps a book of what it gathered (nuris_join_book.h).
class VoidAccumulator {
 public:
  // The order the shapes are united in: as they are given, or, for a batch
  // of many (the manual void's items), by place when they are cut: each
  // joins the neighbours before it instead of the ragged outlines of shapes
  // scattered over the whole batch.
  enum class Order { kGiven, kByPlace };
  explicit VoidAccumulator(VoidWork* w, Order order = Order::kGiven) : work_(w), order_(order) {}
  ~VoidAccumulator();
  VoidAccumulator(const VoidAccumulator&) = delete;
  VoidAccumulator& operator=(const VoidAccumulator&) = delete;
  // Takes the shape (null is passed over).
  void Add(DDMContext* ctx, Nuri* shape);
  void Add(DDMContext* ctx, Heiro* shape);
  // Whether nothing was gathered since the last subtraction.
  bool Empty() const { return !acc_ && held_.empty(); }
  // Subtracts what was gathered from s and empties the accumulator.
  Nuris* SubtractFrom(DDMContext* ctx, Nuris* s);

 private:
  void Unite(Nuri* shape);
  void UniteHeldByPlace();

  VoidWork* work_;
  Order order_;
  std::vector<Nuri*> held_;  // by place: the shapes not united yet, in order
  Nuris* acc_ = nullptr;
  NurisJoinBook book_;
};

// Subtracts one element's shape at once (the shape is taken; null leaves the
// set as it is).
Nuris* VoidSubtractEach(DDMContext* ctx, Nuris* s, Nuri* shape, VoidWork* w);
Nuris* VoidSubtractEach(DDMContext* ctx, Nuris* s, Heiro* shape, VoidWork* w);
// Subtracts a contour directly and releases it.
Nuris* VoidSubtractHeiro(Nuris* s, Heiro* shape, VoidWork* w);

// Whether box grown by d reaches area; touching counts when 'touching'.
bool VoidBoxReaches(MinMaxRect box, int32_t d, MinMaxRect area, bool touching);
