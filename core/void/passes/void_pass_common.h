// What every void pass shares: clearance distances, the sparing rule, the
// progress protocol and the two ways of cutting shapes out of the working
// set (unite then subtract, and subtract each).
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/void/heiro.h"
#include "core/void/passes/void_types.h"

// dtol(clearance × 100000 × factor) + the half width.
int32_t VoidDistance(const VoidWork* w, double clearanceMm, double factor);
// Whether an element of that net is spared by the given exclusion bits (all
// of them must be set).
bool VoidSpared(const VoidWork* w, int32_t net, int32_t bits);

// Raises the counter and sends it with the total.
void VoidStep(VoidWork* w);
// Sends the text of string id, formatted with the arguments (UTF-8 texts;
// record names are converted by the caller). Nothing is formatted without a
// port.
void VoidText(VoidWork* w, int id, ...);
// Asks the port whether the designer cancelled.
bool VoidCancelAsked(VoidWork* w);
// The cancel check of a pass: on a cancel the set is released and null given.
Nuris* VoidCancelCheck(VoidWork* w, Nuris* s);
// The edge merge that follows every worker call; null stays null.
Nuris* VoidMerge(DDMContext* ctx, Nuris* s);

// The shapes of one page or part, united, then subtracted from the working
// set region by region. Failed set operations are counted in the work record.
class VoidAccumulator {
 public:
  explicit VoidAccumulator(VoidWork* w) : work_(w) {}
  ~VoidAccumulator();
  VoidAccumulator(const VoidAccumulator&) = delete;
  VoidAccumulator& operator=(const VoidAccumulator&) = delete;
  // Takes the shape (null is passed over).
  void Add(DDMContext* ctx, Nuri* shape);
  void Add(DDMContext* ctx, Heiro* shape);
  // Subtracts what was gathered from s and empties the accumulator.
  Nuris* SubtractFrom(DDMContext* ctx, Nuris* s);

 private:
  VoidWork* work_;
  Nuris* acc_ = nullptr;
};

// Subtracts one element's shape at once (the shape is taken; null leaves the
// set as it is).
Nuris* VoidSubtractEach(DDMContext* ctx, Nuris* s, Nuri* shape, VoidWork* w);
Nuris* VoidSubtractEach(DDMContext* ctx, Nuris* s, Heiro* shape, VoidWork* w);
// Subtracts a contour directly and releases it.
Nuris* VoidSubtractHeiro(Nuris* s, Heiro* shape, VoidWork* w);

// Whether box grown by d reaches area; touching counts when 'touching'.
bool VoidBoxReaches(MinMaxRect box, int32_t d, MinMaxRect area, bool touching);
