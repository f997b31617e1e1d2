// The one computation behind every via-number function: the span of layers
// a via connects, its drill and its pad words, then the find-or-add of the
// generated row. Each public function is a policy of it (via_numbers.h).
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/tables/via_numbers.h"
#include "core/tables/via_table.h"

enum class ViaDrillRule : uint8_t {
  kReference,      // no drill for one layer with candidate 0 = 0, else a covering candidate
  kPin,            // as kReference; one layer: pads on that layer only; no cover: drill 0
  kCoverRequired,  // a covering candidate, no single-layer case
  kAnyOpen,        // the first candidate open on one side; none: drill 0
  kThroughSwitch,  // through: the first through candidate or drill 0; else as kCoverRequired
  kCoverOrNone,    // one layer: nothing; else a covering candidate or drill 0
  kGiven,          // the starting row's drill
};

enum class ViaPadRule : uint8_t {
  kReference,  // line test decides (or unconnected with the switch off)
  kPlane,      // kReference, and where no line reaches, the plane rule
  kClass2,     // kReference, but an unreached thermal-class pad turns fixed
  kHaichi,     // where no line reaches: selected level with a plane connects
  kAllUnconnected,  // inside the drill every pad unconnected, fixed ones too
  kRefreshOnly,     // pads keep their kinds; apertures refreshed per via layer
  kGiven,           // the given words
};

struct ViaJob {
  // Inputs.
  int32_t netNo = 0;
  int32_t x = 0, y = 0;
  int32_t d = 0;
  uint32_t words[kViaLayerRows] = {};
  int32_t drill = 0;  // kGiven: the drill
  // Span.
  bool spanEmpty = false;   // the span stays empty
  int32_t spanMode = 0;     // skip-marked flag of the span's line test
  bool pinSpanRule = false; // an unreached level with a kind-0 pad on defined-via level 1..3 counts
  bool planeSpanRule = false;
  bool bit26SpanRule = false;
  int16_t forced[2] = {0, 0};  // levels that get the connected pad
  int forcedCount = 0;
  bool forcedBothRequired = false;  // both forced levels must have a layer and a via layer
  bool forcedFixedAtThermal = false;
  // Pads.
  ViaDrillRule drillRule = ViaDrillRule::kReference;
  ViaPadRule padRule = ViaPadRule::kReference;
  bool lineSwitch = true;
  int32_t padMode = 0;   // skip-marked flag of the pads' line test
  bool planeSwitch = false;
  bool through = false;  // kThroughSwitch
  bool emptySingleIsError = false;  // an empty one-layer span gives -1 (not 0)
  bool singleMissingIsError = false;  // a missing aperture on one layer gives -1 (not 0)
  int32_t singleMode = -1;  // one-layer case: skip-marked flag (-1: padMode)
  // A via layer connected or disconnected by hand (0: none).
  int32_t handLayer = 0;
  bool handConnect = false;
  bool handFixed = false;
  // The pins' inner-layer connection (null: none).
  const PinInnConnParam* inner = nullptr;
  int32_t* innerCounter = nullptr;
};

struct ViaJobResult {
  int result = 0;        // 1 found or added, else 0, -1, -2
  int32_t viaNo = 0;     // the found or added row
  bool added = false;
  QNViaTblRec built{};   // the row as built before it was numbered
};

// Runs the job; the number and whether a row was added in the result.
ViaJobResult VN_Run(DDMContext* ctx, ViaJob& job);
// The row of number k, or an empty one for a number no row holds.
QNViaTblRec VN_RowOrEmpty(DDMContext* ctx, int32_t k);
// The defined-via number of row k when a defined-via row holds it, else 0.
int32_t VN_RowDefVia(DDMContext* ctx, int32_t k);
// Whether a defined-via row holds number d (d >= 1).
bool VN_DefViaExists(DDMContext* ctx, int32_t d);
