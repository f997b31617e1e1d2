// A seeded synthetic board, shared by the void tests, the design rule check
// tests and the benchmarks: four levels on layers 1-4; parts of five pads in
// a row (a tenth through-hole; round, oblong and rectangular pads); nets with
// eight power nets; four-segment strings 0.2-0.3 mm wide, axis-parallel and
// at 45 degrees; through vias of 0.55 mm pads and 0.3 mm drills; and fills on
// the power nets, one in each cell of a grid so that no two come near. The
// void driver voids every fill once as the command does.
//
// A board recipe may ask for further levels (Extras): silk and resist on layer 1,
// keep-out and height-limit areas over every layer, and a negative plane
// level on a fifth layer. Their contents come from a random stream of their
// own, so the base board is the same with or without them. CheckTables adds
// what the design rule check reads on an initialised design: every level of
// the board checked, rule clearances of 0.2 mm, and one level for the error
// marks.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/db/pages/drc_param.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/db/parts/part_build.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/tables/level_table.h"
#include "core/tables/rule_table.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_string.h"
#include "core/void/passes/auto_void.h"
#include "core/void/passes/void_batch.h"
#include "tests/core/void/passes/void_design.h"

namespace seeded_board {

using void_passes_test::VoidDesign;

// Levels beyond the four wiring levels, each with some contents.
struct Extras {
  bool silk = false;     // level 5 on layer 1: lines, fills and texts
  bool resist = false;   // level 6 on layer 1 (via layer 5): resist openings
  bool keepOut = false;  // level 7 over every layer (rule 2): areas
  bool height = false;   // level 8 over every layer (rule 3): areas; level 9 part outlines
  bool plane = false;    // level 10 on layer 5 (via layer 6), negative: planes of the power nets
  bool texts = false;    // texts on level 1 and part texts
  // The parts placed from shapes, as the design rule check and the net files
  // read them, instead of the void passes' part pages (same places, pads and
  // nets).
  bool shapedParts = false;
};
inline constexpr Extras kEveryLevel{true, true, true, true, true, true, true};

struct Params {
  double boardMm;
  int parts;  // five pads each
  int nets;   // 1..powerNets are power nets
  int powerNets;
  int segments;  // four per string
  int vias;
  int fills;
  uint32_t seed;
  Extras extras{};
};

inline constexpr Params kStandard{157.6, 600, 1000, 8, 10000, 3000, 100, 1};
inline constexpr Params kTenTimes{488.0, 6000, 10000, 8, 100000, 30000, 200, 1};
// The standard board's counts a tenth, on a tenth of its area.
inline constexpr Params kTenth{157.6 / 3.1623, 60, 100, 8, 1000, 300, 10, 1};
// The tenth board with every further level.
inline constexpr Params kTenthEveryLevel{157.6 / 3.1623, 60, 100, 8, 1000, 300, 10, 1, kEveryLevel};
// The standard board n times over at its density: every count but the
// power nets n times, the side sqrt(n) times.
inline Params ScaledStandard(double n) {
  const Params s = kStandard;
  auto times = [n](int v) { return int(std::lround(v * n)); };
  return Params{s.boardMm * std::sqrt(n), times(s.parts), times(s.nets),  s.powerNets,
              times(s.segments),        times(s.vias),  times(s.fills), s.seed};
}

inline constexpr int32_t kUnits = 100000;  // per millimetre
inline constexpr int32_t kViaApt = 20, kRoundApt = 21, kOblongApt = 22, kRectApt = 23, kBallApt = 24;
inline constexpr int32_t kThroughVia = 5, kRoundPad = 6, kOblongPad = 7, kRectPad = 8, kThroughPad = 9, kBallPad = 10;
inline constexpr int32_t kViaDrill = 5, kPadDrill = 6;
inline constexpr double kClearanceMm = 0.2;
inline constexpr int16_t kSilkLevel = 5, kResistLevel = 6, kKeepOutLevel = 7, kHeightLevel = 8, kOutlineLevel = 9,
                         kPlaneLevel = 10, kErrorLevel = 12;
inline constexpr int32_t kResistApt = 25, kPlanePadApt = 26;
inline constexpr int32_t kResistViaLayer = 5, kPlaneViaLayer = 6;

// Level row fields the board sets beyond those VoidDesign sets.
inline constexpr size_t kLevelViaLayer = 12, kLevelFlags = 24, kLevelRule = 28;

// The tables of the board on a design fixture set up by VoidDesign.
inline void Tables(VoidDesign& d, const Extras& x = {}) {
  for (int16_t k = 1; k <= 4; ++k) {
    d.SetLevel(k, k, 2);
    tables2_test::Put<int32_t>(d.Level(k), kLevelViaLayer, k);
  }
  auto extra = [&](bool on, int16_t k, int16_t layer, uint32_t type, int32_t viaLayer, int32_t rule) {
    if (!on) return;
    d.SetLevel(k, layer, type);
    tables2_test::Put<int32_t>(d.Level(k), kLevelViaLayer, viaLayer);
    tables2_test::Put<int32_t>(d.Level(k), kLevelRule, rule);
  };
  // Level 5 of VoidDesign (a second level of layer 1) is the silk level or
  // goes off the board.
  if (!x.silk && (x.resist || x.keepOut || x.height || x.plane)) d.SetLevel(kSilkLevel, 0, 1);
  extra(x.silk, kSilkLevel, 1, 5, 0, 1);
  extra(x.resist, kResistLevel, 1, 3, kResistViaLayer, 1);
  extra(x.keepOut, kKeepOutLevel, 0, 8, 0, 2);
  extra(x.height, kHeightLevel, 0, 8, 0, 3);
  extra(x.height, kOutlineLevel, 0, 10, 0, 1);
  extra(x.plane, kPlaneLevel, 5, 2, kPlaneViaLayer, 1);
  if (x.plane) d.SetNegative(kPlaneLevel);
  d.SetAperture(kResistApt, 70000, 70000, 0);
  d.SetAperture(kPlanePadApt, 90000, 90000, 0);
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
    if (x.resist) r->apt[kResistViaLayer] = kResistApt;
    if (x.plane && all) r->apt[kPlaneViaLayer] = kPlanePadApt;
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

// A text of n letters "I" (three-stroke glyphs 20 x 32 font units) with its
// corners, h high, at (x, y).
inline TextRec TextAt(int32_t x, int32_t y, int32_t h, int n) {
  TextRec t{};
  t.kind = 0x3300;
  t.textLineNo = 1;
  t.x = x, t.y = y;
  t.height = h;
  t.count = int16_t(n);
  for (int i = 0; i < n; ++i) t.codes[i] = 'I';
  const int32_t w = h * 20 / 32 * n;
  t.corner[0] = {x, y + h}, t.corner[1] = {x, y}, t.corner[2] = {x + w, y + h}, t.corner[3] = {x + w, y};
  return t;
}

inline void FigureLine(int16_t level, int32_t lineNo, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  QNFigRec r{};
  PDL_MakeNewQNLine(kFigKindLine, &r, lineNo, -1, -1, -1, x1, y1, x2, y2);
  DataPH* page = nullptr;
  PDL_InsertNewData(level, &r, &page);
}

// A one-pin part of a shape with a square outline of half side 'half' on
// the outline level, 'height' tall, and, with texts, a text on level 1; the
// pin is of via row kRoundPad and of logical net 'net'.
inline void OutlinedPart(DDMContext* ctx, const std::string& assign, int32_t x, int32_t y, int32_t half,
                         int32_t height, int32_t net, bool text) {
  DataPH* shape = PDP_AllocNewDataArea_Shp();
  ShapeRec* sr = PdpRecords<ShapeRec>(shape);
  const int32_t body[4] = {-half, -half, half, half};
  std::memcpy(sr->body, body, sizeof body);
  sr->height = height;
  const int32_t key = shape->key[3].value;
  DataPH* vias = PDP_AllocNewDataArea_ShpVia(key, 1);
  QNFigRec& pad = PdpRecords<QNFigRec>(vias)[vias->cnt++];
  pad = QNFigRec{};
  pad.status = kPdpPinPad;
  pad.kind = kFigKindVia;
  pad.tableNo = kRoundPad;
  std::strncpy(pad.u.via.name, "1", 13);
  pad.phNet = pad.lgNet = -1;
  pad.pinNo = 1;
  const int32_t c[][2] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
  DataPH* lines = PDP_AllocNewDataArea_ShpLin(kOutlineLevel, key, 4);
  for (int i = 0; i < 4; ++i)
    PDL_MakeNewQNLine(kFigKindLine, &PdpRecords<QNFigRec>(lines)[lines->cnt++], 1, -1, -1, -1, c[i][0], c[i][1],
                      c[(i + 1) % 4][0], c[(i + 1) % 4][1]);
  if (text) {
    DataPH* texts = PDP_AllocNewDataArea_ShpTxt(1, key, 1);
    PdpRecords<TextRec>(texts)[texts->cnt++] = TextAt(-half, half + 20000, 50000, 2);
  }
  DataPH* part = PDP_AllocNewDataArea_Sym();
  PDP_MakeQnSymbolData(ctx, part, shape, "PART", assign.c_str(), x, y, 0, kPdpSideFront);
  DataPH* pins = PDP_MakeQnSymbolViaData(ctx, part, shape, x, y, 0);
  for (int32_t i = 0; pins && i < pins->cnt; ++i) PdpRecords<QNFigRec>(pins)[i].lgNet = net;
}

// A part of the pins (one via row, positions on the board) placed from a
// shape of five pins in a row, one shape per via row, with a copper line
// from its first pin on level 1 and, with silk, its body's outline on the
// silk level; the pins take their logical nets.
inline void ShapedPart(DDMContext* ctx, std::map<int32_t, DAMPageNo>* shapes, const std::string& assign,
                       const std::vector<VoidDesign::Pin>& pins, bool silk) {
  const int32_t via = pins.front().viaNo, x = pins.front().x, y = pins.front().y;
  DAMHandle* dam = DDM_GetDamHandle(ctx);
  auto it = shapes->find(via);
  if (it == shapes->end()) {
    DataPH* shape = PDP_AllocNewDataArea_Shp();
    ShapeRec* sr = PdpRecords<ShapeRec>(shape);
    const int32_t body[4] = {-100000, -100000, 4 * 127000 + 100000, 100000};
    std::memcpy(sr->body, body, sizeof body);
    sr->height = -1;
    DataPH* vias = PDP_AllocNewDataArea_ShpVia(shape->key[3].value, int32_t(pins.size()));
    for (const VoidDesign::Pin& p : pins) {
      QNFigRec& pad = PdpRecords<QNFigRec>(vias)[vias->cnt++];
      pad = QNFigRec{};
      pad.status = kPdpPinPad;
      pad.kind = kFigKindVia;
      pad.tableNo = via;
      pad.p.pos.x = p.x - x;
      pad.p.pos.y = p.y - y;
      std::snprintf(pad.u.via.name, sizeof pad.u.via.name, "%d", p.pinNo);
      pad.phNet = pad.lgNet = -1;
      pad.pinNo = p.pinNo;
    }
    const int32_t key = shape->key[3].value;
    DataPH* copper = PDP_AllocNewDataArea_ShpLin(1, key, 1);
    PDL_MakeNewQNLine(kFigKindLine, &PdpRecords<QNFigRec>(copper)[copper->cnt++], 1, -1, -1, 1, 0, 0, 0, -150000);
    if (silk) {
      const int32_t c[][2] = {{-100000, -100000}, {body[2], -100000}, {body[2], 100000}, {-100000, 100000}};
      DataPH* outline = PDP_AllocNewDataArea_ShpLin(kSilkLevel, key, 4);
      for (int i = 0; i < 4; ++i)
        PDL_MakeNewQNLine(kFigKindLine, &PdpRecords<QNFigRec>(outline)[outline->cnt++], 1, -1, -1, -1, c[i][0],
                          c[i][1], c[(i + 1) % 4][0], c[(i + 1) % 4][1]);
    }
    it = shapes->emplace(via, shape->pageNo).first;
  }
  DataPH* shape = DAM_GetPageHeader(DAM_GetPage(dam, it->second));
  DataPH* part = PDP_AllocNewDataArea_Sym();
  PDP_MakeQnSymbolData(ctx, part, shape, "PART", assign.c_str(), x, y, 0, kPdpSideFront);
  DataPH* placed = PDP_MakeQnSymbolViaData(ctx, part, shape, x, y, 0);
  for (int32_t i = 0; placed && i < placed->cnt && size_t(i) < pins.size(); ++i)
    PdpRecords<QNFigRec>(placed)[i].lgNet = pins[size_t(i)].net;
}

// The contents of the further levels, from a random stream of their own.
inline void BuildExtras(VoidDesign& d, const Params& s) {
  const Extras& x = s.extras;
  DDMContext* ctx = d.ctx;
  std::mt19937 rng(s.seed * 7919u + 17u);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const int32_t board = int32_t(s.boardMm * kUnits);
  auto rect = [&](int16_t level, int32_t minSide, int32_t maxSide, int32_t net) {
    const int32_t w = pick(minSide, maxSide), h = pick(minSide, maxSide);
    const int32_t x0 = pick(0, std::max(0, board - w)), y0 = pick(0, std::max(0, board - h));
    d.Fill(level, x0, y0, x0 + w, y0 + h, net);
  };
  auto line = [&](int16_t level) {
    const int32_t x0 = pick(0, board), y0 = pick(0, board);
    FigureLine(level, pick(1, 2), x0, y0, std::clamp(x0 + pick(-300000, 300000), 0, board),
               std::clamp(y0 + pick(-300000, 300000), 0, board));
  };
  auto text = [&](int16_t level) {
    TextRec t = TextAt(pick(0, board), pick(0, board), pick(30000, 150000), pick(1, 4));
    DataPH* page = nullptr;
    PDT_InsertNewData(level, &t, &page);
  };
  if (x.silk) {
    for (int i = 0, n = std::max(4, s.segments / 25); i < n; ++i) line(kSilkLevel);
    for (int i = 0, n = std::max(1, s.fills / 3); i < n; ++i) rect(kSilkLevel, 30000, 200000, -1);
    if (x.texts)
      for (int i = 0, n = std::max(2, s.parts / 6); i < n; ++i) text(kSilkLevel);
  }
  if (x.resist) {
    for (int i = 0, n = std::max(2, s.segments / 100); i < n; ++i) line(kResistLevel);
    for (int i = 0, n = std::max(1, s.fills / 5); i < n; ++i) rect(kResistLevel, 50000, 300000, -1);
  }
  if (x.texts)
    for (int i = 0, n = std::max(2, s.parts / 6); i < n; ++i) text(1);
  if (x.keepOut)
    for (int i = 0, n = std::max(1, s.fills / 5); i < n; ++i) rect(kKeepOutLevel, 50000, 400000, -1);
  if (x.height) {
    const int32_t first = pick(0, std::max(0, board - 300000));
    d.Fill(kHeightLevel, first, first, first + 300000, first + 300000, -1);
    rect(kHeightLevel, 200000, std::max(300000, board / 3), -1);
    // The first part stands in the first area and is taller than its limit.
    OutlinedPart(ctx, "H1", first + 150000, first + 150000, 50000, 400000, pick(1, s.nets), x.texts);
    for (int i = 1, n = std::max(2, s.parts / 10); i < n; ++i)
      OutlinedPart(ctx, "H" + std::to_string(i + 1), pick(0, board), pick(0, board), pick(50000, 200000),
                   pick(100000, 500000), pick(1, s.nets), x.texts);
  }
  if (x.plane) {
    // Strips across the board, 0.5 mm apart, each of a power net.
    const int strips = 3;
    for (int i = 0; i < strips; ++i)
      d.Fill(kPlaneLevel, i * board / strips, 0, (i + 1) * board / strips - 50000, board, pick(1, s.powerNets));
  }
}

// What the design rule check reads, on an initialised design holding the
// board: every level of the board checked (rules 2 and 3 of the keep-out and
// height levels are area rules), clearances of 0.2 mm in rule 1, 0.2 mm
// keep-out clearances, a 3 mm height limit, and level 12, a figure level out
// of the check, for the error marks (line row 1, up to 100,000 marks).
inline void CheckTables(DDMContext* ctx, const Params& s) {
  const Extras& x = s.extras;
  auto* head = static_cast<LevelTableHead*>(DAM_GetPageData(TLV_Get_TlvClass()));
  auto* rows = reinterpret_cast<LevelRec*>(reinterpret_cast<char*>(head) + kLevelRowsOffset);
  head->levelUseNum = std::max<int32_t>(head->levelUseNum, kErrorLevel);
  const bool on[] = {false, true, true, true, true, x.silk, x.resist, x.keepOut, x.height, x.height, x.plane};
  for (int16_t k = 1; k <= head->levelUseNum; ++k) {
    LevelRec& r = rows[k];
    r.number = k;
    const bool checked = size_t(k) < std::size(on) && on[k];
    r.flags = checked ? (r.flags | kLevFlagDrc) : (r.flags & ~kLevFlagDrc);
    if (!checked && k != kErrorLevel) r.layer = 0;
    if (r.rule == 0) r.rule = 1;
  }
  rows[kErrorLevel].layer = 0;
  rows[kErrorLevel].levelCode = 1;
  auto* rules = reinterpret_cast<RuleRec*>(static_cast<char*>(DDM_Open_RuleTable(ctx)) + kRuleRowsOffset);
  const int32_t clearance = int32_t(kClearanceMm * kUnits);
  auto fill = [&](int rule, int16_t kind, std::initializer_list<std::pair<int32_t, int32_t>> pairs, int32_t value) {
    RuleRec& r = rules[rule];
    std::memset(r.entries, 0, sizeof r.entries);
    r.number = rule;
    r.kind = kind;
    size_t i = 0;
    for (const auto& [a, b] : pairs) r.entries[i++] = RuleEntry{TRL_MakeClearanceCode(kRuleClearance, a, b), 0, value};
  };
  fill(1, 1,
       {{18, 18}, {18, 17}, {18, 19}, {18, 64}, {32, 18}, {32, 32}, {32, 17}, {32, 19}, {32, 64}, {48, 18},
        {48, 32}, {48, 48}, {48, 17}, {48, 19}, {48, 64}, {17, 17}, {17, 128}, {19, 17}, {19, 19}, {19, 128},
        {17, 144}, {19, 80}, {19, 144}, {18, 80}, {32, 80}, {48, 80}, {17, 48}, {16, 48}, {33, 33}, {33, 65},
        {33, 113}, {33, 114}, {51, 33}, {51, 51}, {51, 65}, {65, 65}, {65, 113}, {65, 114}},
       clearance);
  fill(2, 2, {{18, 128}, {32, 128}, {48, 128}}, clearance);
  fill(3, 2, {{97, 144}}, 3 * kUnits);
  DRCParam* p = DDM_Open_DRCParam(ctx);
  p->commonErrorLevel = p->netCompareErrorLevel = kErrorLevel;
  p->errorLine = 1;
  p->errorMax = 100000;
}

// Builds the board; the fills' page numbers in the order made.
inline std::vector<DAMPageNo> Build(VoidDesign& d, const Params& s) {
  DDMContext* ctx = d.ctx;
  Tables(d, s.extras);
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
  std::map<int32_t, DAMPageNo> shapes;  // by via row
  int partCells = int(std::ceil(std::sqrt(double(s.parts))));
  int32_t partCell = board / partCells;
  for (int i = 0; i < s.parts; ++i) {
    int32_t px = (i % partCells) * partCell + partCell / 4, py = (i / partCells) * partCell + partCell / 2;
    int32_t via = i % 10 == 0 ? kThroughPad : kRoundPad + i % 3;
    std::vector<VoidDesign::Pin> pins;
    for (int k = 0; k < 5; ++k) pins.push_back({via, px + k * 127000, py, pick(1, s.nets), int16_t(k + 1)});
    if (s.extras.shapedParts) {
      ShapedPart(ctx, &shapes, "U" + std::to_string(i + 1), pins, s.extras.silk);
    } else {
      d.Part(pins);
    }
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
  BuildExtras(d, s);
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

}  // namespace seeded_board
