// The via-number functions: each one states where its defined via and
// starting pads come from and which rules of the computation
// (via_number_engine.cpp) it takes, and what it writes and answers.
//
// NOTES ON THE DESIGN
//
// (1) Only DDM_cmfTViaMakeNewVia reports a row it adds: every other caller
//     runs in each member of a concurrent design alike and derives the same
//     rows, and reports the records it changes itself.
// (2) A pin without a defined via keeps its number unless the caller gives a
//     fallback of 1 or more: "no fallback" never clears a pin's via.
#include <cstring>

#include "core/concurrent/member_client.h"
#include "core/tables/defvia_table.h"
#include "core/tables/via_layer_table.h"
#include "core/tables/via_number_engine_internal.h"
#include "core/tables/via_numbers.h"

namespace {

// Translates a signal via, a pin or a bare point into a ViaJob, hands it to VN_Run and turns the
// outcome into a status or a via number. The small helpers fill groups of job fields, and a later
// assignment to the same field wins, so their order matters. Each job is a local of one call, so
// no settings carry over to the next. Some entry points store the new number in the via or pin
// record when the result is 1; others leave the record alone and return the number.
constexpr uint32_t kDefViaReportCode = 0x2060;
constexpr int32_t kDefViaReportSubMode = 4;

void StartFrom(ViaJob& job, const QNViaTblRec& row) { std::memcpy(job.words, row.apt, sizeof job.words); }

// Gives the span test and the pad test the same flag; jobs that need them to differ set spanMode
// and padMode themselves.
void LineRules(ViaJob& job, int32_t lineSwitch, int32_t mode) {
  job.lineSwitch = lineSwitch != 0;
  job.spanMode = job.padMode = mode;
}

// A level below 1 means "none" and leaves forcedCount alone. The array has two slots and the index
// is not checked, so a job can take at most two calls.
void Force(ViaJob& job, int16_t level) {
  if (level >= 1) job.forced[job.forcedCount++] = level;
}

void At(ViaJob& job, const FmtXY& point, int32_t netNo) {
  job.netNo = netNo;
  job.x = point.x;
  job.y = point.y;
}

// The pin rules shared by DDM_SetPinNewViaNo and its relatives.
void PinRules(ViaJob& job, const QNFigRec& pin) {
  // The net comes from the pin record here; a caller with its own net number must set netNo after
  // this call.
  At(job, FmtXY{pin.p.pos.x, pin.p.pos.y}, pin.lgNet);
  job.pinSpanRule = true;
  job.drillRule = ViaDrillRule::kPin;
}

// A job at a point for a generated via: its defined via and pads. False when
// the number is below 1024 or its row has no defined via.
bool FromGenerated(DDMContext* ctx, ViaJob& job, int32_t viaNo) {
  if (viaNo < kViaFirstGenerated) return false;
  QNViaTblRec row = VN_RowOrEmpty(ctx, viaNo);
  if (row.defViaNo < 1) return false;
  job.d = row.defViaNo;
  StartFrom(job, row);
  return true;
}

// Connecting or disconnecting via layer t by hand; false when t names no via
// layer with a layer.
bool HandLayer(DDMContext* ctx, ViaJob& job, int32_t t, int32_t connect, int32_t fixed) {
  ViaLayerRec* row = TVT_GetViaLayerRec(TVT_Get_TvtViaLayerTbl(DDM_Open_ViaTable(ctx)), t);
  // The row pointer is read last, after the range and null tests have passed.
  if (t < 1 || !row || row->layer < 1) return false;
  job.handLayer = t;
  job.handConnect = connect != 0;
  job.handFixed = fixed != 0;
  job.lineSwitch = true;
  // The span's line test runs with flag 0 and the pads' test with flag 1, which is why LineRules
  // is not used.
  job.spanMode = 0;
  job.padMode = 1;
  return true;
}

// A generated via at a point whose via layer t is connected or disconnected.
bool HandJob(DDMContext* ctx, ViaJob& job, const FmtXY* point, int32_t netNo, int32_t viaNo, int32_t t,
             int32_t connect, int32_t fixed) {
  // The tests run left to right, so a failure may leave the job partly filled; callers then return
  // 0 without running it.
  if (!point || !FromGenerated(ctx, job, viaNo) || !HandLayer(ctx, job, t, connect, fixed)) return false;
  At(job, *point, netNo);
  return true;
}

// Maps result 1 to the row's number and passes 0, -1 and -2 through: result 1 with row 1030 gives
// 1030, result -2 gives -2.
int32_t NumberOrResult(const ViaJobResult& r) { return r.result == 1 ? r.viaNo : r.result; }

// Common end of the placement functions. It overwrites spanMode, padMode and drillRule, so callers
// can only choose the other fields beforehand.
int32_t PlaceVia(DDMContext* ctx, ViaJob& job, const FmtXY* point, int32_t netNo, int32_t d, int32_t base) {
  if (!point || d < 1) return 0;
  At(job, *point, netNo);
  job.d = d;
  // With a base below 1 the words keep their initial zeros.
  if (base >= 1) StartFrom(job, VN_RowOrEmpty(ctx, base));
  job.spanMode = job.padMode = 1;
  job.drillRule = ViaDrillRule::kCoverRequired;
  return NumberOrResult(VN_Run(ctx, job));
}

// Writes both slots directly, replacing levels forced earlier. Unlike Force it does not drop a
// level below 1, so the count is 2 whatever is passed.
void TwoLevels(ViaJob& job, int16_t a, int16_t b) {
  job.forced[0] = a;
  job.forced[1] = b;
  job.forcedCount = 2;
  job.forcedBothRequired = true;
  job.forcedFixedAtThermal = true;
}

// The span rule and kPlane are selected even with the switch off; only planeSwitch carries the
// caller's choice. A negative value counts as off here, while LineRules takes any non-zero value
// as on.
void PlaneRules(ViaJob& job, int32_t planeSwitch) {
  job.planeSwitch = planeSwitch >= 1;
  job.planeSpanRule = true;
  job.padRule = ViaPadRule::kPlane;
}

int SignalVia(DDMContext* ctx, ViaJob& job, int32_t netNo, SigVia* via, int32_t d, int32_t fallback) {
  if (!via) return 0;
  QNViaTblRec row = VN_RowOrEmpty(ctx, via->viaNo);
  // A given d wins over the row's own: d 0 with a row of defined via 5 gives 5, d 7 gives 7. The
  // starting pads come from the current row in both cases.
  job.d = d >= 1 ? d : row.defViaNo;
  if (job.d < 1) {
    // The result is 0 even when the fallback is written, so a 0 does not prove that the via kept
    // its number.
    if (fallback >= 1) via->viaNo = fallback;
    return 0;
  }
  StartFrom(job, row);
  At(job, FmtXY{via->x, via->y}, netNo);
  ViaJobResult r = VN_Run(ctx, job);
  if (r.result == 1) via->viaNo = r.viaNo;
  return r.result;
}

}  // namespace

// Drill and pad rules stay at the ViaJob default, kReference.
int DDM_SetViaNewViaNo(DDMContext* ctx, int32_t netNo, SigVia* via, int32_t d, int32_t fallback, int16_t level,
                       int32_t lineSwitch, int32_t lineMode) {
  ViaJob job;
  LineRules(job, lineSwitch, lineMode);
  Force(job, level);
  return SignalVia(ctx, job, netNo, via, d, fallback);
}

int DDM_SetViaNewViaNo_PlnCheck(DDMContext* ctx, int32_t netNo, SigVia* via, int32_t d, int32_t fallback,
                                int16_t level, int32_t lineSwitch, int32_t planeSwitch, int32_t lineMode) {
  ViaJob job;
  LineRules(job, lineSwitch, lineMode);
  PlaneRules(job, planeSwitch);
  Force(job, level);
  return SignalVia(ctx, job, netNo, via, d, fallback);
}

int dRC_SetViaNewViaNo(DDMContext* ctx, int32_t netNo, SigVia* via, int32_t d, int32_t, int16_t level,
                       int32_t lineSwitch, int32_t lineMode) {
  if (!via || d < 1) return 0;
  // SignalVia overwrites the number, so the old one is kept for the comparison: 1030 recomputed as
  // 1030 answers 1, as 1041 answers 2. The fallback passed is 0 because d is already known to be 1
  // or more.
  int32_t before = via->viaNo;
  ViaJob job;
  LineRules(job, lineSwitch, lineMode);
  job.padRule = ViaPadRule::kClass2;
  Force(job, level);
  int r = SignalVia(ctx, job, netNo, via, d, 0);
  return r == 1 && via->viaNo != before ? 2 : r;
}

int DDM_SetPinNewViaNo(DDMContext* ctx, int32_t netNo, QNFigRec* pin, int32_t d, int32_t fallback, int16_t level,
                       int32_t lineSwitch, int32_t lineMode) {
  if (!pin) return 0;
  QNViaTblRec row = VN_RowOrEmpty(ctx, pin->tableNo);
  ViaJob job;
  job.d = d >= 1 ? d : row.defViaNo;
  if (job.d < 1) {
    if (fallback >= 1) pin->tableNo = fallback;
    // Answers 1, not 2, even when the fallback has just changed the number; SignalVia answers 0 in
    // the same case.
    return 1;
  }
  StartFrom(job, row);
  PinRules(job, *pin);
  // Must follow PinRules, which has set the pin record's own net.
  job.netNo = netNo;
  LineRules(job, lineSwitch, lineMode);
  job.padRule = ViaPadRule::kClass2;
  Force(job, level);
  ViaJobResult r = VN_Run(ctx, job);
  if (r.result != 1) return r.result;
  if (r.viaNo == pin->tableNo) return 1;
  pin->tableNo = r.viaNo;
  return 2;
}

int DDM_dRC_SetViaNewViaNo(DDMContext* ctx, int32_t netNo, QNFigRec* pin, int32_t d, int32_t, int16_t level,
                           int32_t lineSwitch, int32_t lineMode, int32_t padCheck) {
  if (!pin || d < 1) return 0;
  if (padCheck) {
    const DefViaTblRec* def = VN_DefViaExists(ctx, d) ? TDV_Get_DefViaTblRec(DDM_Open_DefViaTable(ctx), d) : nullptr;
    bool any = false;
    // Stops at the first level from 1 up that has an aperture of kind 0 or 2. A missing defined
    // via leaves def null, so the loop never runs and the function answers 0.
    for (int e = 1; def && e < kDefViaLevels && !any; ++e) any = TDV_GetAptNo(def, e, 0) != 0 || TDV_GetAptNo(def, e, 2) != 0;
    if (!any) return 0;
  }
  ViaJob job;
  job.d = d;
  StartFrom(job, VN_RowOrEmpty(ctx, pin->tableNo));
  At(job, FmtXY{pin->p.pos.x, pin->p.pos.y}, netNo);
  LineRules(job, lineSwitch, lineMode);
  // An empty span leaves the drill no layers to cover, hence kAnyOpen in place of a covering rule.
  job.spanEmpty = true;
  job.drillRule = ViaDrillRule::kAnyOpen;
  job.padRule = ViaPadRule::kClass2;
  Force(job, level);
  ViaJobResult r = VN_Run(ctx, job);
  // Answers 1 whether or not the number changed; a caller that needs to know must compare tableNo
  // itself.
  if (r.result == 1) pin->tableNo = r.viaNo;
  return r.result;
}

int DDM_PinViaNoUpdate(DDMContext* ctx, QNFigRec* pin) {
  if (!pin || pin->tableNo < kViaFirstGenerated) return 0;
  ViaJob job;
  // VN_RowDefVia gives 0 unless a defined-via row really holds the number, a stricter test than
  // the one in FromGenerated.
  job.d = VN_RowDefVia(ctx, pin->tableNo);
  if (job.d < 1) return 0;
  StartFrom(job, VN_RowOrEmpty(ctx, pin->tableNo));
  PinRules(job, *pin);
  job.spanMode = job.padMode = 0;
  // In the one-layer case this flag replaces the padMode of 0 set above, and an empty span or
  // missing aperture there answers -1 instead of 0.
  job.singleMode = 1;
  job.emptySingleIsError = job.singleMissingIsError = true;
  job.padRule = ViaPadRule::kAllUnconnected;
  ViaJobResult r = VN_Run(ctx, job);
  if (r.result == 1) pin->tableNo = r.viaNo;
  return r.result;
}

int32_t DDM_SigPlaceGetDefVia2ViaNo(DDMContext* ctx, const FmtXY* point, int32_t netNo, int32_t d, int32_t baseViaNo,
                                    int32_t lineSwitch, int16_t levelA, int16_t levelB) {
  ViaJob job;
  job.lineSwitch = lineSwitch != 0;
  TwoLevels(job, levelA, levelB);
  return PlaceVia(ctx, job, point, netNo, d, baseViaNo);
}

int32_t DDM_SigPlaceGetDefVia2ViaNo_PlnCheck(DDMContext* ctx, const FmtXY* point, int32_t netNo, int32_t d,
                                             int32_t baseViaNo, int32_t lineSwitch, int32_t planeSwitch,
                                             int16_t levelA, int16_t levelB) {
  ViaJob job;
  job.lineSwitch = lineSwitch != 0;
  PlaneRules(job, planeSwitch);
  TwoLevels(job, levelA, levelB);
  return PlaceVia(ctx, job, point, netNo, d, baseViaNo);
}

// No level is forced here, unlike in the two-level variants.
int32_t DDM_SigPlaceGetDefVia2ViaNo2(DDMContext* ctx, const FmtXY* point, int32_t netNo, int32_t d,
                                     int32_t baseViaNo, int32_t lineSwitch) {
  ViaJob job;
  job.lineSwitch = lineSwitch != 0;
  return PlaceVia(ctx, job, point, netNo, d, baseViaNo);
}

int32_t DDM_SigTViaHaichi_GetViaNo(DDMContext* ctx, const FmtXY* point, int32_t netNo, int32_t d) {
  ViaJob job;
  job.bit26SpanRule = true;
  job.padRule = ViaPadRule::kHaichi;
  return PlaceVia(ctx, job, point, netNo, d, 0);
}

int32_t DDM_Tdv_ViaNoUpdate_Pin(DDMContext* ctx, const FmtXY* point, int32_t netNo, int32_t, int32_t viaNo,
                                int32_t t, int32_t connect, int32_t fixed) {
  ViaJob job;
  if (!HandJob(ctx, job, point, netNo, viaNo, t, connect, fixed)) return 0;
  // There is no pin record to pass to PinRules, so its span and drill rules are repeated here
  // while HandJob supplies point and net.
  job.pinSpanRule = true;
  job.drillRule = ViaDrillRule::kPin;
  job.emptySingleIsError = true;
  return NumberOrResult(VN_Run(ctx, job));
}

int32_t DDM_Tdv_ViaNoUpdate_Via(DDMContext* ctx, const FmtXY* point, int32_t netNo, int32_t through, int32_t viaNo,
                                int32_t t, int32_t connect, int32_t fixed) {
  ViaJob job;
  if (!HandJob(ctx, job, point, netNo, viaNo, t, connect, fixed)) return 0;
  job.drillRule = ViaDrillRule::kThroughSwitch;
  job.through = through != 0;
  return NumberOrResult(VN_Run(ctx, job));
}

// Works from the caller's row, not a number, so the lower limit on generated numbers is not
// tested; the defined via must exist, though.
int32_t DDM_Tdv_GetNewViaNo_ViaTbl(DDMContext* ctx, const QNViaTblRec* row, int32_t through, int32_t x, int32_t y,
                                   int32_t netNo) {
  if (!row || !VN_DefViaExists(ctx, row->defViaNo)) return 0;
  ViaJob job;
  job.d = row->defViaNo;
  StartFrom(job, *row);
  At(job, FmtXY{x, y}, netNo);
  job.spanMode = 0;
  job.padMode = 1;
  job.drillRule = ViaDrillRule::kThroughSwitch;
  job.through = through != 0;
  return NumberOrResult(VN_Run(ctx, job));
}

// The row's own defined via is not read, so d may differ from it. No point or net is set: they
// stay 0, as the pads keep their kinds.
int32_t DDM_Tdv_MakeViaTblRec(DDMContext* ctx, int32_t d, const QNViaTblRec* row) {
  if (!row || !VN_DefViaExists(ctx, d)) return 0;
  ViaJob job;
  job.d = d;
  StartFrom(job, *row);
  job.drill = row->drlNo;
  job.padRule = ViaPadRule::kRefreshOnly;
  return NumberOrResult(VN_Run(ctx, job));
}

int32_t DDM_cmfTViaMakeNewVia(DDMContext* ctx, const uint32_t words[kViaLayerRows], const CmfPinHolder* holder) {
  if (!words || !holder || !holder->pin) return 0;
  QNViaTblRec row = VN_RowOrEmpty(ctx, holder->pin->tableNo);
  ViaJob job;
  job.d = row.defViaNo;
  job.drill = row.drlNo;
  // The size is taken from job.words because the parameter words is a pointer, whose sizeof would
  // not be that of the array.
  std::memcpy(job.words, words, sizeof job.words);
  job.padRule = ViaPadRule::kGiven;
  ViaJobResult r = VN_Run(ctx, job);
  // Tests added, not result: finding an equal row also gives 1 but must not be reported. The
  // record sent was captured before numbering.
  if (r.added)
    TZMC_UpdateData(TZMC_GetClient(), 1, kDefViaReportCode, kDefViaReportSubMode, 0, 0, 0, 0, 0, sizeof r.built,
                    &r.built);
  return NumberOrResult(r);
}

// A null request or list gives 0. Entries that are not selected are passed over, so a later
// selected entry for the same via layer still counts.
int DDM_PinInnNetExist(const PinInnConnParam* lists, int32_t vl) {
  const PinInnViaLayerList* l = lists ? lists->viaLayers : nullptr;
  for (int32_t i = 0; l && i < l->count; ++i)
    if (l->entries[i].selected && l->entries[i].viaLayer == vl) return 1;
  return 0;
}

// The pin supplies only position and net; the row comes from viaNo, and the pin's own number is
// neither read nor written.
int32_t DDM_PinInnConnect_GetNewViaNo(DDMContext* ctx, int32_t viaNo, const PinInnConnParam* lists, QNFigRec* pin,
                                      int32_t* counter) {
  if (!pin || viaNo < kViaFirstGenerated) return 0;
  QNViaTblRec row = VN_RowOrEmpty(ctx, viaNo);
  if (row.setMode != kViaSetGenerated || !VN_DefViaExists(ctx, row.defViaNo)) return 0;
  ViaJob job;
  job.d = row.defViaNo;
  StartFrom(job, row);
  PinRules(job, *pin);
  job.spanMode = job.padMode = 0;
  // Replaces the kPin rule that PinRules has set, so it must come after that call.
  job.drillRule = ViaDrillRule::kCoverOrNone;
  job.inner = lists;
  job.innerCounter = counter;
  return NumberOrResult(VN_Run(ctx, job));
}
