// Pin lookups only the core library calls (see pin_lookup.h).
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/nets/pin_ref.h"

struct SymPin;
struct SymPlace;

// The part page of a page number, or null.
SymPlace* SymPartOfPageNo(DDMContext* ctx, DAMPageNo no);
// The referenced part pin in the last pin page of the part, or null.
SymPin* SymPinOfLastPage(DDMContext* ctx, PinRef ref);

// The distinct pin index of record 'index' of a pin figure page, -1 when the
// record is no distinct pin (or out of range).
int32_t PinRecDistinctIndex(DDMContext* ctx, void* pinFigurePage, int32_t index);
// The record index of distinct pin n of a pin figure page, -1 when none.
int32_t PinRecOfDistinct(DDMContext* ctx, void* pinFigurePage, int32_t n);

// The referenced part pin in the first pin page of the part, or null.
SymPin* DDM_GetSymPinRec(DDMContext* ctx, PinRef ref);
// The referenced pin's point from the last pin page of the part; (0, 0) when
// there is none.
FmtXY DDM_GetSymPinPoint(DDMContext* ctx, PinRef ref);

// The lookups of a pin reference's part pin and pin figure record for a run
// over many references: each part's pages are read once, when a reference
// to it is first met. For one run only, in which no part or pin changes.
class PinRefResolver {
 public:
  explicit PinRefResolver(DDMContext* ctx) : ctx_(ctx) {}
  // Whether DDM_GetSymPinRec and DDM_GetQnPin_FromPinRef both find the
  // reference's pin; then the pin figure page and record index the latter
  // gives.
  bool Figure(const PinRef& ref, DAMPageNo* figPage, int32_t* index);

 private:
  // A part as read: where its pins' entries begin in the flat lists, and
  // how many there are of each.
  struct Part {
    bool pinPages = false;  // the part has a pin page
    bool figures = false;   // the part has a pin figure page
    DAMPageNo figPage = 0;  // the first one
    int32_t live = 0, liveCount = 0;
    int32_t distinct = 0, distinctCount = 0;
  };
  const Part& PartOf(DAMPageNo no);

  DDMContext* ctx_;
  std::unordered_map<DAMPageNo, Part> parts_;
  std::vector<char> pinLive_;         // by pin index: the first pin page holds a part pin there
  std::vector<int32_t> ofDistinct_;   // the record index of each distinct pin
  std::vector<std::pair<int16_t, int32_t>> numbers_;  // work list: pin numbers and their records
};