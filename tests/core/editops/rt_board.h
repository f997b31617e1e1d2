// A small routed board for the real-time check, built on an initialised
// design: two routing levels on layers 1 and 2 (and level 3 without a layer),
// one line aperture (0.2 mm), one pad aperture (0.6 mm), via row 1 with a
// 0.3 mm through drill, rule 1 with a clearance of 0.1 mm for every pair, and
// helpers that add other nets' strings and vias, figure lines and vias and
// fills. Shared by the tests and the benchmark.
#pragma once
#include <cstring>
#include <vector>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/line_list.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/drc_param.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/parts/part_build.h"
#include "core/db/parts/part_pages.h"
#include "core/db/planes/plane_page.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/root_pages.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_via.h"
#include "core/tables/aperture_table.h"
#include "core/tables/hole_table.h"
#include "core/tables/level_table.h"
#include "core/tables/level_via_layers.h"
#include "core/tables/plane_line_table.h"
#include "core/tables/rule_table.h"
#include "core/tables/via_layer_table.h"
#include "core/tables/via_table.h"

namespace rt_board {

constexpr int32_t kClearance = 10000;  // 0.1 mm
constexpr int32_t kLineWidth = 20000;
constexpr int32_t kPadWidth = 60000;
constexpr int32_t kDrill = 30000;

// A via record at (x, y) of via row viaNo and net 'net'.
inline QNFigRec ViaRecord(int32_t x, int32_t y, int32_t net, int32_t viaNo) {
  QNFigRec r{};
  r.kind = kFigKindVia;
  r.tableNo = viaNo;
  r.p.pos.x = x;
  r.p.pos.y = y;
  r.phNet = -1;
  r.lgNet = net;
  r.pinNo = -1;
  return r;
}

struct Board {
  DDMContext* ctx;

  LevelRec* Levels() {
    return reinterpret_cast<LevelRec*>(static_cast<char*>(DAM_GetPageData(TLV_Get_TlvClass())) + kLevelRowsOffset);
  }
  LevelTableHead* LevelHead() { return static_cast<LevelTableHead*>(DAM_GetPageData(TLV_Get_TlvClass())); }
  RuleRec& Rule(int k) {
    return reinterpret_cast<RuleRec*>(static_cast<char*>(DDM_Open_RuleTable(ctx)) + kRuleRowsOffset)[k];
  }
  DRCParam* Param() { return DDM_Open_DRCParam(ctx); }
  QNViaTblRec* Via(int32_t k) { return TVT_Get_QNViaTblRec(DDM_Open_ViaTable(ctx), k); }

  void SetLevel(int16_t k, int16_t layer, uint32_t dataType, bool checked = true) {
    LevelRec& r = Levels()[k];
    r.layer = layer;
    r.levelCode = dataType;
    r.flags = checked ? 4u : 0u;
    r.rule = 1;
  }
  void RebuildViaLayers() {
    TVT_ViaLayerInit_idx(ctx, TLV_Get_TlvClass(), 0, 128, TVT_Get_TvtViaLayerTbl(DDM_Open_ViaTable(ctx)));
    TLV_ViaLayerNoInit(ctx);
  }
  void SetClearance(int rule, int32_t a, int32_t b, int32_t value) {
    RuleRec& r = Rule(rule);
    r.number = rule;
    const int32_t code = TRL_MakeClearanceCode(kRuleClearance, a, b);
    for (RuleEntry& e : r.entries) {
      if (e.code == code || e.code == 0) {
        e = RuleEntry{code, 0, value};
        break;
      }
    }
    RulesChanged();
  }
  // The context's lookups read its copy of the rule table, made on their
  // first look: a rule written to the page reaches them once it is dropped.
  void RulesChanged() {
    if (void* copy = DDM_OpenRuleTable(ctx)) DDM_CloseRuleTable(ctx, copy);
  }
  void SetPlaneLineWidth(int32_t row, int32_t width) {
    TszTblRec* ap = TSZ_Get_TszTblRec(TSZ_Get_TszClass(), TPL_Get_AptNo(TPL_Get_TplClass(), row));
    ap->outX = ap->outY = width;
  }
  void ClearRule(int rule) {
    std::memset(Rule(rule).entries, 0, sizeof Rule(rule).entries);
    RulesChanged();
  }

  void Build() {
    for (int16_t k = 1; k < 256; ++k) SetLevel(k, 0, 2, false);
    LevelHead()->levelUseNum = 3;
    SetLevel(1, 1, 2);
    SetLevel(2, 2, 2);
    SetLevel(3, 0, 2);
    RebuildViaLayers();
    TszTblRec* line = TSZ_Get_TszTblRec(TSZ_Get_TszClass(), 1);
    line->outX = line->outY = kLineWidth;
    line->flags = kTszUseLine;
    TszTblRec* pad = TSZ_Get_TszTblRec(TSZ_Get_TszClass(), 2);
    pad->outX = pad->outY = kPadWidth;
    pad->flags = kTszUseFlash;
    QNViaTblRec* v = Via(1);
    v->apt[1] = v->apt[2] = 2;
    v->drlNo = 1;
    HoleTblRec* h = THL_Get_HoleTblRec(ctx, 1);
    h->sizeX = h->sizeY = kDrill;
    h->fromLayer = h->toLayer = 0;
    ClearRule(1);
    const int32_t pairs[][2] = {{32, 32}, {32, 18}, {48, 32}, {48, 18}, {18, 18}, {32, 17},
                                {18, 17}, {18, 19}, {32, 19}, {48, 19}, {19, 144}, {19, 80}};
    for (const auto& p : pairs) SetClearance(1, p[0], p[1], kClearance);
    Param()->flags = 0;
    std::memset(Param()->tolerance, 0, sizeof Param()->tolerance);
    ENV_Of(DDM_SessionContext())->sigToFigConnect = 0;
    ENV_Of(DDM_SessionContext())->rtCheckErrorPending = 0;
  }

  // A straight string of the net through the points, on line row 1; the
  // stored record.
  SigStringData* AddString(int32_t net, int16_t level, std::vector<FmtXY> pts) {
    const int32_t n = static_cast<int32_t>(pts.size());
    std::vector<char> buf(static_cast<size_t>(SigStringBytes(n)));
    DDM_MakeFmtSigLine(ctx, 1, level, -1, 0, n, n, pts.data(), buf.data());
    DAMPageNo no{};
    const int32_t index = DDM_RegistorSigLine2(ctx, buf.data(), net, "N", "", &no);
    void* page = index < 0 ? nullptr : DAM_GetPage(ctx->dam, no);
    return page ? static_cast<SigStringData*>(SigVarRecord(page, index)) : nullptr;
  }
  // A taper of the net on point i of the string, toward the next point
  // (side kTaperStsAtFirst) or the previous one, about a pad of half width
  // halfPad centred on the point; line row 1.
  void AddTaper(int32_t net, SigStringData* s, int32_t i, uint32_t side, int32_t halfPad) {
    const SigPoint* p = SigStringPoint(s, i);
    const SigPoint* far = SigStringPoint(s, side == kTaperStsAtFirst ? i + 1 : i - 1);
    SigTaper t{};
    DDM_MakeFmtSigTaper(ctx, s->level, 1, 0, 0, 0, far->x, far->y, p->x, p->y, 0, 0, 0, kLineWidth / 2, p->x, p->y,
                        halfPad, side, &t);
    DDM_RegistorSigTaper(ctx, &t, net, &SigStringPoint(s, i)->taperPage);
  }
  void AddVia(int32_t net, int32_t x, int32_t y, int32_t viaNo = 1) {
    if (!NetGrpFind(ctx, net)) DDM_PCBInf_AddNetPage(ctx, DDM_NetGrpCreate(ctx, net, "N", "", 0));
    char buf[kSigViaBytes];
    DDM_MakeFmtSigVia(ctx, viaNo, -1, 0, x, y, buf);
    DDM_RegistorSigVia(ctx, buf, net, "N", "", nullptr);
  }
  void AddFigureLine(int16_t level, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t net = -1) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, net, -1, x1, y1, x2, y2);
    DataPH* page = nullptr;
    PDL_InsertNewData(level, &r, &page);
  }
  void AddFigureVia(int32_t x, int32_t y, int32_t net = -1, int32_t viaNo = 1) {
    QNFigRec r = ViaRecord(x, y, net, viaNo);
    DataPH* page = nullptr;
    PDV_InsertNewData(&r, &page);
  }
  // A rectangular fill of the net on the plane-line row.
  DataPH* AddFill(int16_t level, int32_t net, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t lineNo = 1) {
    DataPH* h = PZB_AllocNewDataArea(level, net, 5, 0, nullptr);
    auto* r = static_cast<PzbRec*>(DAM_GetPageData(h));
    r[0].head = MakePzbHead(kPzbOutlineHead, lineNo, 5, 0);
    const FmtXY pts[] = {{x1, y1}, {x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    for (int i = 0; i < 5; ++i) {
      r[i + 1].pt = PzbPoint{};
      r[i + 1].pt.kind = i == 1 ? kPzbStartPoint : kPzbPoint;
      r[i + 1].pt.lineNo = lineNo;
      r[i + 1].pt.x = pts[i].x;
      r[i + 1].pt.y = pts[i].y;
    }
    h->cnt = 6;
    return h;
  }
};

// A part at (x, y) of one pin "1" (pin 1, via row 1, net 'net') at its origin
// and one pin figure line of that pin on level 1 from its origin to
// (lineLength, 0), placed with 'placement'. The part page.
inline DataPH* AddPart(Board& b, int32_t x, int32_t y, int32_t net, int32_t lineLength,
                       PlaceFlags placement = 0) {
  DataPH* shape = PDP_AllocNewDataArea_Shp();
  ShapeRec* s = PdpRecords<ShapeRec>(shape);
  const int32_t body[4] = {-100000, -100000, 100000, 100000};
  std::memcpy(s->body, body, sizeof body);
  s->height = -1;
  const int32_t key = shape->key[3].value;
  DataPH* vias = PDP_AllocNewDataArea_ShpVia(key, 1);
  QNFigRec& pad = PdpRecords<QNFigRec>(vias)[vias->cnt++];
  pad = QNFigRec{};
  pad.status = kPdpPinPad;
  pad.kind = kFigKindVia;
  pad.tableNo = 1;
  std::strncpy(pad.u.via.name, "1", 13);
  pad.phNet = -1;
  pad.lgNet = net;
  pad.pinNo = 1;
  if (lineLength > 0) {
    DataPH* lines = PDP_AllocNewDataArea_ShpLin(1, key, 1);
    QNFigRec& l = PdpRecords<QNFigRec>(lines)[lines->cnt++];
    PDL_MakeNewQNLine(kFigKindLine, &l, 1, -1, -1, 1, 0, 0, lineLength, 0);
  }
  DataPH* part = PDP_AllocNewDataArea_Sym();
  PDP_MakeQnSymbolData(b.ctx, part, shape, "PART", "U1", x, y, placement, kPdpSideFront);
  DataPH* pins = PDP_MakeQnSymbolViaData(b.ctx, part, shape, x, y, placement);
  for (int32_t i = 0; pins && i < pins->cnt; ++i) PdpRecords<QNFigRec>(pins)[i].lgNet = net;
  return part;
}

// An item list of one line (or via) for the check.
struct Item {
  DDMLBlock<1> block;
  static Item Line(int16_t level, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t net) {
    Item it;
    it.block.head.count = 1;
    it.block.recs[0].level = level;
    PDL_MakeNewQNLine(kFigKindLine, &it.block.recs[0].fig, 1, -1, net, -1, x1, y1, x2, y2);
    return it;
  }
  static Item Via(int32_t x, int32_t y, int32_t net, int32_t viaNo = 1) {
    Item it;
    it.block.head.count = 1;
    it.block.recs[0].fig = ViaRecord(x, y, net, viaNo);
    return it;
  }
  const DDMLHead* List() const { return &block.head; }
};

}  // namespace rt_board
