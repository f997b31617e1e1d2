// Pin pads of the placed parts as pad records of the design rule check (see
// drc_conv_pads.h): numbering the pins of a part by name, resolving which
// pads are one pin, holes, and the nets written back into the pin records.
#include "editor/drc/drc_conv_pads.h"

#include <algorithm>
#include <cstring>

#include "core/base/check/pin_name_table.h"
#include "core/db/figures/record_pages.h"
#include "editor/drc/drc_conv_pads_internal.h"
#include "editor/drc/drc_conv_run.h"
#include "editor/drc/drc_nets.h"
#include "editor/drc/drc_state.h"

namespace {

using namespace drc_conv;

// Generated via rows start here; only user rows take the swap level's via
// layer on a mirrored pin.
constexpr int32_t kFirstGeneratedVia = 1024;

enum class PadMode { kPlain, kSplit, kContinuity };

struct PinWalk {
  DrcRunState* run;
  DDMContext* ctx;
  int32_t viaA, viaB;
  int16_t layer;
  PadMode mode;
  int32_t part;  // part index
  const DrcKeyPages* pins;  // the part pin pages by part
};

void PinNameOf(const QNFigRec& pin, char (&name)[kPinNameBytes + 1]) {
  std::memset(name, 0, sizeof name);
  std::memcpy(name, pin.u.via.name, sizeof pin.u.via.name);
}

// Enters the page's numbered pins by name. A name whose number another name
// already holds loses its number (in the design too) and is numbered after
// the page's highest number, so two names never share one.
void NumberPins(QNFigRec* pins, int32_t count) {
  int16_t highest = 0;
  for (int32_t i = 0; i < count; ++i) {
    QNFigRec& pin = pins[i];
    if ((pin.status & kPdpDeleted) || pin.pinNo < 0) continue;
    highest = std::max(highest, pin.pinNo);
    char name[kPinNameBytes + 1];
    PinNameOf(pin, name);
    if (name[0] == '\0' || PinNameTBL_PinnameCheck(name) >= 0) continue;
    if (PinNameTBL_PinnoCheck(pin.pinNo) >= 0) pin.pinNo = -1;
    PinNameTBL_Append(pin.pinNo, name, -1, -1);
  }
  PinNameTBL_PinnoAssign(static_cast<int16_t>(highest + 1));
}

// The pin number and nets of the pin's entry in the pin-name table: the
// first pad of a name gives its entry the nets, the later pads take them.
void ResolvePin(const QNFigRec& pin, DrcFlashRec* r) {
  char name[kPinNameBytes + 1];
  PinNameOf(pin, name);
  int entry = PinNameTBL_PinnameCheck(name);
  if (entry >= 0 && PinNameTBL_Netno(entry) < 0) {
    r->pin = PinNameTBL_Pinno(entry);
    PinNameTBL_Update(entry, r->pin, r->net, r->logicalNet);
    return;
  }
  if (entry < 0) entry = PinNameTBL_PinnoCheck(pin.pinNo);
  if (entry < 0) {
    r->kindWord = kDrcFlashPinUnnamed;
    r->pin = -1;
    return;
  }
  r->kindWord = kDrcFlashPinFurther;
  r->pin = PinNameTBL_Pinno(entry);
  r->net = PinNameTBL_Netno(entry);
  r->logicalNet = PinNameTBL_NetnoLogic(entry);
}

// Class bits, nets back into the pin record, net rule, appended.
void Finish(const PinWalk& w, QNFigRec& pin, DrcFlashRec r) {
  AddClass(w.ctx, &r);
  if (r.net != pin.phNet || r.logicalNet != pin.lgNet) {
    pin.phNet = r.net;
    pin.lgNet = r.logicalNet;
  }
  r.rule = NetRule(w.ctx, r.logicalNet);
  w.run->shapes.pinPads.Append() = r;
}

void PinRecord(const PinWalk& w, QNFigRec& pin) {
  DrcShapeTables& t = w.run->shapes;
  DrcFlashRec r{};
  r.flags = pin.status;
  r.sourceKind = pin.kind;
  r.x = pin.p.pos.x;
  r.y = pin.p.pos.y;
  int32_t a = w.viaA, b = w.viaB;
  if (pin.tableNo < kFirstGeneratedVia && (pin.status & kPdpMirrorX)) {
    a = SwappedViaLayer(w.ctx, w.viaA);
    if (w.viaB != 0) b = SwappedViaLayer(w.ctx, w.viaB);
  }
  const QNViaTblRec* row = ViaRow(w.ctx, pin.tableNo);
  r.aperture = PadAperture(row, a, w.viaB != 0 ? b : 0);
  if (w.mode == PadMode::kContinuity && r.aperture <= 0) return;
  r.part = w.part;
  r.net = pin.phNet;
  r.pin = pin.pinNo;
  r.kindWord = kDrcFlashPinFirst;
  r.source = &pin;
  r.logicalNet = pin.lgNet;
  r.layer = w.layer;
  if (w.mode != PadMode::kContinuity) Hole(w.ctx, row, ViaLayerLayer(w.ctx, w.viaA), &r.holeX, &r.holeY);
  const int32_t outX = OuterX(w.ctx, r.aperture), outY = OuterY(w.ctx, r.aperture);
  t.largestPad = std::max(t.largestPad, outX);
  ResolvePin(pin, &r);
  if (w.mode == PadMode::kContinuity) return Finish(w, pin, r);
  const bool drillLarger = r.aperture > 0 && r.holeX > outX && r.holeX > outY;
  if (w.mode == PadMode::kSplit && drillLarger) {
    Finish(w, pin, r);
    r.aperture = 0;
    r.kindWord = static_cast<uint16_t>(r.kindWord + kDrcFlashHoleRec);
    if (!DrillCheck(*w.run)) r.flags = kDrcFlashBareHole;
    return Finish(w, pin, r);
  }
  DrcFlash_CopperAndHole(&r, 1, outX, outY, 0, DrillCheck(*w.run));
  Finish(w, pin, r);
}

// The part's pin pages in store order; a page without records ends them.
void PartPads(const PinWalk& w, int32_t symbolNo) {
  for (DataPH* p = w.pins->Oldest(symbolNo); p;
       p = dam_PrevPage(p, kKindPartPins, 4, symbolNo)) {
    const int32_t n = std::min(p->cnt, FigPageRecordCount(p, sizeof(QNFigRec)));
    if (n <= 0) break;
    auto* pins = static_cast<QNFigRec*>(DAM_GetPageData(p));
    NumberPins(pins, n);
    for (int32_t i = 0; i < n; ++i) PinRecord(w, pins[i]);
  }
}

// The pin pad table laid out for the run's pin numbers, the counters zero.
void StartPinTables(DrcShapeTables& t) {
  t.pinPads.Clear();
  t.partLines.Clear();
  t.partFillSet = DrcFillSet{};
  t.convertedParts = 0;
  t.largestPad = 0;
  DrcShapes_InitPinPads(&t, DrcNet_PinNetMax());
}

// Every placed part: its pads (and, unless only pads are asked for, its
// lines and fills). False when a part fill stopped the walk.
bool WalkParts(plat::Hwnd owner, PinWalk w, bool copper) {
  DDMContext* ctx = w.ctx;
  const DrcNetRulesHeld rules(ctx);
  DrcShapeTables& t = w.run->shapes;
  const DrcKeyPages pins(kKindPartPins, 4);
  const ShapePages shapes;
  w.pins = &pins;
  return ForEachPart([&](DataPH* page, const SymbolRec& part) {
    PinNameTBL_Init();
    w.part = DrcShapes_PartIndex(&t, page->pageNo);
    PartPads(w, page->key[3].value);
    if (copper) {
      const PartPlace place{&part, w.part, (part.placement & kPlaceMirrorX) != 0, w.layer,
                            w.mode == PadMode::kSplit, &shapes};
      PartLines(*w.run, place);
      if (!PartFills(*w.run, owner, place)) return false;
    }
    ++t.convertedParts;
    return true;
  });
}

}  // namespace

int16_t DrcFlashConv_Pin(DrcRunState& run, plat::Hwnd owner, int16_t viaA, int16_t viaB, int16_t layer,
                         int16_t split, int16_t) {
  StartPinTables(run.shapes);
  const PinWalk w{&run, run.ctx, viaA, viaB, layer, split ? PadMode::kSplit : PadMode::kPlain, 0, nullptr};
  if (!WalkParts(owner, w, true)) return 0;
  run.shapes.partFillSet.level = run.conv.currentLevel;
  return 1;
}

int16_t DrcPinConv_Continuity(DrcRunState& run, plat::Hwnd owner, int16_t viaA, int16_t viaB, int16_t layer) {
  StartPinTables(run.shapes);
  WalkParts(owner, PinWalk{&run, run.ctx, viaA, viaB, layer, PadMode::kContinuity, 0, nullptr}, false);
  return 1;
}
