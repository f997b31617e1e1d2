// A seeded synthetic board for voiding, shared by the oracle test and the
// benchmark: four levels on layers 1-4; parts of five pads in a row (a tenth
// through-hole; round, oblong and rectangular pads); nets with eight power
// nets; four-segment strings 0.2-0.3 mm wide, axis-parallel and at 45
// degrees; through vias of 0.55 mm pads and 0.3 mm drills; and fills on the
// power nets, one in each cell of a grid so that no two come near. The
// driver voids every fill once as the command does.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_string.h"
#include "core/void/passes/auto_void.h"
#include "core/void/passes/void_batch.h"
#include "tests/core/void/passes/void_design.h"

namespace void_board {

using void_passes_test::VoidDesign;

struct Spec {
  double boardMm;
  int parts;  // five pads each
  int nets;   // 1..powerNets are power nets
  int powerNets;
  int segments;  // four per string
  int vias;
  int fills;
  uint32_t seed;
};

inline constexpr Spec kStandard{157.6, 600, 1000, 8, 10000, 3000, 100, 1};
inline constexpr Spec kTenTimes{488.0, 6000, 10000, 8, 100000, 30000, 200, 1};
// The standard board's counts a tenth, on a tenth of its area.
inline constexpr Spec kTenth{157.6 / 3.1623, 60, 100, 8, 1000, 300, 10, 1};

inline constexpr int32_t kUnits = 100000;  // per millimetre
inline constexpr int32_t kViaApt = 20, kRoundApt = 21, kOblongApt = 22, kRectApt = 23, kBallApt = 24;
inline constexpr int32_t kThroughVia = 5, kRoundPad = 6, kOblongPad = 7, kRectPad = 8, kThroughPad = 9, kBallPad = 10;
inline constexpr int32_t kViaDrill = 5, kPadDrill = 6;
inline constexpr double kClearanceMm = 0.2;

// The tables of the board on a design fixture set up by VoidDesign.
inline void Tables(VoidDesign& d) {
  for (int16_t k = 1; k <= 4; ++k) {
    d.SetLevel(k, k, 2);
    tables2_test::Put<int32_t>(d.Level(k), 12, k);
  }
  d.SetAperture(kViaApt, 55000, 55000, 0);
  d.SetAperture(kRoundApt, 100000, 100000, 0);
  d.SetAperture(kOblongApt, 150000, 80000, 2);
  d.SetAperture(kRectApt, 120000, 80000, 3);
  d.SetAperture(kBallApt, 50000, 50000, 0);
  d.SetHole(kViaDrill, 30000, 0, 0, 0);
  d.SetHole(kPadDrill, 80000, 0, 0, 0);
  auto row = [&](int32_t k, int32_t apt, bool all, int32_t drill) {
    QNViaTblRec* r = d.Via(k);
    r->viaNo = k;
    r->setMode = kViaSetUser;
    r->drlNo = drill;
    for (int k2 = 1; k2 <= 4; ++k2) r->apt[k2] = all || k2 == 1 ? uint32_t(apt) : 0;
  };
  row(kThroughVia, kViaApt, true, kViaDrill);
  row(kRoundPad, kRoundApt, false, 0);
  row(kOblongPad, kOblongApt, false, 0);
  row(kRectPad, kRectApt, false, 0);
  row(kThroughPad, kRoundApt, true, kPadDrill);
  row(kBallPad, kBallApt, false, 0);
  d.SetLineWidth(1, 20000);
  d.SetLineWidth(2, 25000);
  d.SetLineWidth(3, 30000);
  d.SetPlaneLineWidth(1, 20000);
  ENV_SetLineLenMin(DDM_Open_EnvironTable(d.ctx), 10);
}

inline std::string NetName(int n) { return "N" + std::to_string(n); }

// Builds the board; the fills' page numbers in the order made.
inline std::vector<DAMPageNo> Build(VoidDesign& d, const Spec& s) {
  DDMContext* ctx = d.ctx;
  Tables(d);
  std::mt19937 rng(s.seed);
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const int32_t board = int32_t(s.boardMm * kUnits);
  for (int n = 1; n <= s.nets; ++n)
    DDM_PCBInf_AddNetPage(ctx, DDM_NetGrpCreate(ctx, n, NetName(n).c_str(), "", 4));
  // Fills: one per grid cell, 1 mm or more from the cell's edges.
  std::vector<DAMPageNo> fills;
  int cells = int(std::ceil(std::sqrt(double(s.fills))));
  int32_t cell = board / cells;
  for (int i = 0; i < s.fills; ++i) {
    int32_t x0 = (i % cells) * cell, y0 = (i / cells) * cell;
    int32_t w = int32_t(cell * uniform(0.5, 0.85)), h = int32_t(cell * uniform(0.5, 0.85));
    int32_t fx = x0 + kUnits + pick(0, std::max(0, cell - w - 2 * kUnits));
    int32_t fy = y0 + kUnits + pick(0, std::max(0, cell - h - 2 * kUnits));
    DataPH* f = d.Fill(int16_t(pick(1, 4)), fx, fy, fx + w, fy + h, pick(1, s.powerNets));
    fills.push_back(f->pageNo);
  }
  // Parts: five pads 1.27 mm apart in a row, on a grid.
  int partCells = int(std::ceil(std::sqrt(double(s.parts))));
  int32_t partCell = board / partCells;
  for (int i = 0; i < s.parts; ++i) {
    int32_t px = (i % partCells) * partCell + partCell / 4, py = (i / partCells) * partCell + partCell / 2;
    int32_t via = i % 10 == 0 ? kThroughPad : kRoundPad + i % 3;
    std::vector<VoidDesign::Pin> pins;
    for (int k = 0; k < 5; ++k) pins.push_back({via, px + k * 127000, py, pick(1, s.nets), int16_t(k + 1)});
    d.Part(pins);
  }
  // Strings of four segments, 1.2-4 mm each (2.6 mm on average).
  static const int kDx[8] = {1, 1, 0, -1, -1, -1, 0, 1}, kDy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
  std::vector<char> rec(SigStringBytes(5));
  for (int i = 0; i < s.segments / 4; ++i) {
    std::memset(rec.data(), 0, rec.size());
    auto* str = reinterpret_cast<SigStringData*>(rec.data());
    str->length = uint16_t(rec.size());
    str->kind = kSigKindString;
    str->level = int16_t(pick(1, 4));
    str->lineNo = pick(1, 3);
    str->physNet = -1;
    str->capacity = str->used = 5;
    int32_t x = pick(2 * kUnits, board - 2 * kUnits), y = pick(2 * kUnits, board - 2 * kUnits);
    for (int k = 0; k < 5; ++k) {
      SigPoint* p = SigStringPoint(rec.data(), k);
      p->kind = k == 0 ? kSigPointFirst : kSigPointLine;
      if (k > 0) {
        int dir = pick(0, 7);
        double len = uniform(1.2, 4.0) * kUnits / (dir % 2 ? std::sqrt(2.0) : 1.0);
        x = std::clamp(x + int32_t(kDx[dir] * len), 0, board);
        y = std::clamp(y + int32_t(kDy[dir] * len), 0, board);
      }
      p->x = x;
      p->y = y;
    }
    int net = pick(s.powerNets + 1, s.nets);
    DDM_RegistorSigLine(ctx, rec.data(), net, NetName(net).c_str(), "");
  }
  for (int i = 0; i < s.vias; ++i) {
    SigVia v{};
    v.length = kSigViaBytes;
    v.kind = kSigKindVia;
    v.viaNo = kThroughVia;
    v.physNet = -1;
    v.x = pick(0, board);
    v.y = pick(0, board);
    int net = pick(1, s.nets);
    DDM_RegistorSigVia(ctx, &v, net, NetName(net).c_str(), "", nullptr);
  }
  return fills;
}

// A 50 x 50 mm fill on level 1 holding a side x side ball field at 1 mm
// pitch and through vias, between the balls first, then below them; the
// fill's page number.
inline DAMPageNo BuildBallField(VoidDesign& d, uint32_t seed, int side = 32, int vias = 1000) {
  DDMContext* ctx = d.ctx;
  Tables(d);
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int n = 1; n <= 200; ++n) DDM_PCBInf_AddNetPage(ctx, DDM_NetGrpCreate(ctx, n, NetName(n).c_str(), "", 4));
  DataPH* fill = d.Fill(1, 0, 0, 50 * kUnits, 50 * kUnits, 1);
  std::vector<VoidDesign::Pin> balls;
  for (int i = 0; i < side * side; ++i)
    balls.push_back({kBallPad, 9 * kUnits + (i % side) * kUnits, 9 * kUnits + (i / side) * kUnits, pick(1, 200),
                     int16_t(i + 1)});
  d.Part(balls);
  for (int i = 0; i < vias; ++i) {
    SigVia v{};
    v.length = kSigViaBytes;
    v.kind = kSigKindVia;
    v.viaNo = kThroughVia;
    v.physNet = -1;
    // Between the balls inside the field, at random elsewhere.
    if (i < (side - 1) * (side - 1)) {
      v.x = 9 * kUnits + (i % (side - 1)) * kUnits + kUnits / 2;
      v.y = 9 * kUnits + (i / (side - 1)) * kUnits + kUnits / 2;
    } else {
      v.x = pick(kUnits, 49 * kUnits);
      v.y = pick(kUnits, 8 * kUnits);
    }
    int net = pick(2, 200);
    DDM_RegistorSigVia(ctx, &v, net, NetName(net).c_str(), "", nullptr);
  }
  return fill->pageNo;
}

// The settings of one fill: clearances 0.2 mm, the fill's own net spared
// with every bit.
inline VoidSettings SettingsFor(const DataPH* fill) {
  VoidSettings vs{};
  vs.pinClearance = vs.viaClearance = vs.lineClearance = vs.fillClearance = vs.holeClearance = kClearanceMm;
  std::strncpy(vs.excludedNet, NetName(fill->key[2].value).c_str(), sizeof vs.excludedNet - 1);
  vs.maxPoints = 1 << 30;
  vs.exclusionBits = kVoidSpareAll;
  return vs;
}

// Voids the fills in turn as the command does (the fill's level made active,
// the fill highlighted, the void, the highlight taken off and the void made
// final), the parts and signal passes ahead on 'threads' workers when more
// than one. The result codes; *made gets the new fills' page numbers in
// order when given, and each() runs after every void.
inline std::vector<int> VoidAll(DDMContext* ctx, const std::vector<DAMPageNo>& fills, int threads,
                                ProgressPort* port = nullptr, std::vector<DAMPageNo>* made = nullptr,
                                const std::function<void()>& each = {}) {
  std::vector<VoidBatchFill> items;
  for (DAMPageNo no : fills) items.push_back({no, SettingsFor(DAM_GetPageHeader(DAM_GetPage(DDM_GetDamHandle(ctx), no)))});
  std::vector<int> codes(fills.size(), -1);
  VoidFillsInTurn(ctx, items, threads, port, [&](size_t i, int code, const VoidOpeBack* ob) {
    codes[i] = code;
    if (made && ob && ob->newFills)
      for (int32_t k = 0; k < ob->newFills->count; ++k) made->push_back(ob->newFills->Entries()[k].pageNo);
    if (each) each();
  });
  return codes;
}

// Voids one fill as the command does; the result code.
inline int VoidOne(DDMContext* ctx, DAMPageNo fillNo, ProgressPort* port = nullptr,
                   std::vector<DAMPageNo>* made = nullptr) {
  return VoidAll(ctx, {fillNo}, 1, port, made)[0];
}

}  // namespace void_board
