// The records of a void: the settings the command fills, the working record
// the passes share, the undo record a void returns and the element list of
// the manual void.
#pragma once
#include <cstdint>
#include <memory>

#include "core/base/geometry/geometry_types.h"
#include "core/base/progress/progress.h"
#include "core/db/store/page_store.h"
#include "core/void/nuris_book.h"
#include "core/void/plane_convert.h"

// Exclusion bits: which classes of the excluded net are spared.
enum : int32_t {
  kVoidSpareLines = 0x1,
  kVoidSpareVias = 0x2,
  kVoidSparePins = 0x4,
  kVoidSpareFills = 0x8,
  kVoidSpareHoles = 0x10,
  kVoidSpareAll = 0x1F,
};

// Clearance factors: pads and holes, and lines, fills and tapers.
inline constexpr double kVoidPadFactor = 1.002;
inline constexpr double kVoidLineFactor = 1.008;

inline constexpr int32_t kVoidDoneTag = 0xA5A5;
inline constexpr uint32_t kPageStsDeleted = 0x8000;
inline constexpr uint32_t kPageStsHighlighted = 0x2000;

// Result codes of the voids.
enum : int {
  kVoidDone = 0,
  kVoidTooManyPoints = 1,
  kVoidNotMade = 2,
  kVoidCancelled = 100,
};

struct VoidSettings {
  double pinClearance;   // millimetres; negative: the class is not voided
  double viaClearance;
  double lineClearance;
  double fillClearance;
  double holeClearance;
  char excludedNet[32];  // CP932
  int32_t maxPoints;     // per resulting fill
  double minPerimeter;   // millimetres
  double hatchAngle;     // kept for the panel
  int32_t exclusionBits;
};

// The book of a working set, made when first asked for. A copy of a record
// holding it starts without one: a book describes one set.
class VoidSetBook {
 public:
  VoidSetBook() = default;
  VoidSetBook(const VoidSetBook&) {}
  VoidSetBook& operator=(const VoidSetBook&) {
    book_.reset();
    return *this;
  }
  NurisBook* get() {
    if (!book_) book_ = std::make_unique<NurisBook>();
    return book_.get();
  }

 private:
  std::unique_ptr<NurisBook> book_;
};

struct VoidWork {
  ProgressPort* progress;  // null: nothing sent, never cancelled
  int32_t progressTotal;
  int32_t progressCounter;
  MinMaxRect planeArea;
  int32_t lineWidth;
  int32_t halfWidth;
  int32_t endShape;
  int32_t excludedNet;  // -1 none
  int32_t exclusionBits;
  // Cuts whose set operation failed and left the copper uncut: a void with
  // any is not made.
  int32_t failures;
  // Set operations run on the working set so far, and the count when a merge
  // last left every contour as it was: until the next operation another
  // merge would only do the same again.
  int64_t cuts;
  int64_t settledAtCuts;
  bool settled;
  // The working set's book (nuris_book.h), which cuts and merges keep.
  VoidSetBook book;
};

// The undo record of one void (a heap block, MemFree with the owner).
struct VoidOpeBack {
  int32_t tag;  // kVoidDoneTag once the void is complete
  DAMPageNo voidedFill;
  PlanePageList* newFills;
  PlanePageList* absorbedFills;
};

// One element the manual void cuts around. dataCode names what the page
// holds: a part (its part record page), a figure via, figure line or fill
// page, a pin figure page, a signal via or signal string page.
struct ManualVoidItem {
  uint32_t dataCode;
  DAMPageNo pageNo;
  int32_t recordIndex;  // figure, pin and via records; ignored for parts and fills
  int32_t pointIndex;   // signal strings: the segment from this point to the next
  int32_t net;
};

struct ManualVoidItems {
  DAMPageNo planePageNo;
  int32_t count;
  int32_t capacity;
  ManualVoidItem* items;
};
