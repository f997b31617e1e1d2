// A seeded synthetic design to be merged into another, shared by the merge's
// benchmarks and tests: shapes of a few pads and a body line, parts placed
// from them on a grid, figure lines in 8 kB pages over eight levels, texts
// with bulletin-board numbers on level 0, and nets with a rats page, signal
// strings and signal vias each.
// The defaults make a file of about 10 MB (100,000 figure lines, 2,000
// parts). Built through the public calls on an initialised design.
#pragma once
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/db/figures/figure_record.h"
#include "core/db/figures/text_record.h"
#include "core/db/parts/part_build.h"
#include "core/db/parts/part_emulation.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/root_pages.h"
#include "core/nets/rats.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_via.h"

namespace merge_source {

struct Params {
  uint32_t seed = 1;
  int shapes = 20;
  int padsPerShape = 8;
  int parts = 2000;
  int lines = 100000;
  int texts = 200;
  int nets = 500;
  int signalsPerNet = 2;  // signal strings of four points, and as many vias
};

inline constexpr int kLinesPerPage = 134;  // 8 kB figure pages
inline constexpr int kLevels = 8;

// A shape of n pads in a row, 2.54 mm apart, and one body line on level 1.
inline DataPH* MakeShape(const char* name, int pads) {
  DataPH* shape = PDP_AllocNewDataArea_Shp();
  ShapeRec* s = PdpRecords<ShapeRec>(shape);
  std::strncpy(s->name, name, sizeof s->name - 1);
  const int32_t body[4] = {-100000, -100000, 254000 * pads, 100000};
  std::memcpy(s->body, body, sizeof body);
  s->height = -1;
  const int32_t key = shape->key[3].value;
  DataPH* vias = PDP_AllocNewDataArea_ShpVia(key, pads);
  for (int i = 0; i < pads; ++i) {
    QNFigRec& r = PdpRecords<QNFigRec>(vias)[vias->cnt++];
    r = QNFigRec{};
    r.status = kPdpPinPad;
    r.kind = kFigKindVia;
    r.tableNo = 1;
    r.p.pos = {254000 * i, 0};
    std::snprintf(r.u.via.name, sizeof r.u.via.name, "%d", i + 1);
    r.phNet = r.lgNet = -1;
    r.pinNo = static_cast<int16_t>(i + 1);
  }
  DataPH* lines = PDP_AllocNewDataArea_ShpLin(1, key, 1);
  QNFigRec& l = PdpRecords<QNFigRec>(lines)[lines->cnt++];
  l = QNFigRec{};
  l.kind = kFigKindLine;
  l.tableNo = 1;
  l.u.ends = {-100000, -100000, 254000 * pads, -100000};
  l.phNet = l.lgNet = -1;
  l.pinNo = -1;
  return shape;
}

inline void Build(DDMContext* ctx, const Params& def) {
  std::mt19937 rng(def.seed);
  std::uniform_int_distribution<int32_t> coord(0, 200000000);  // a 200 mm board
  DAMHandle* dam = DDM_GetDamHandle(ctx);

  std::vector<DataPH*> shapes;
  for (int i = 0; i < def.shapes; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "SHP%d", i);
    shapes.push_back(MakeShape(name, def.padsPerShape));
  }
  for (int i = 0; i < def.parts; ++i) {
    char assign[16], partName[16];
    std::snprintf(assign, sizeof assign, "U%d", i + 1);
    std::snprintf(partName, sizeof partName, "PART%d", i % def.shapes);
    DataPH* shape = shapes[size_t(i % def.shapes)];
    DataPH* part = PDP_AllocNewDataArea_Sym();
    const int32_t x = coord(rng), y = coord(rng);
    const PlaceFlags f = MakePlaceFlags(0, 90000 * (i % 4));
    PDP_MakeQnSymbolData(ctx, part, shape, partName, assign, x, y, f, kPdpSideFront);
    PDP_MakeQnSymbolViaData(ctx, part, shape, x, y, f);
    DDM_OneSymAndShpEmulationQN(ctx, part);
  }
  for (int done = 0, level = 0; done < def.lines; level = (level + 1) % kLevels) {
    const int n = std::min(kLinesPerPage, def.lines - done);
    auto* recs = static_cast<QNFigRec*>(DAM_CreatePage(dam, kDamFigLines, kPageCodeFigLinePage, 60 * kLinesPerPage));
    DAM_GetPageHeader(recs)->max = kLinesPerPage;
    DAM_GetPageHeader(recs)->cnt = n;
    for (int i = 0; i < n; ++i) {
      QNFigRec& r = recs[i];
      r.kind = kFigKindLine;
      r.tableNo = 1;
      const int32_t x = coord(rng), y = coord(rng);
      r.u.ends = {x, y, x + 500000, y};
      r.length = 500000;
      r.p.d = {500000, 0};
      r.phNet = r.lgNet = -1;
      r.pinNo = -1;
    }
    DDM_AddPageToLevelPage(ctx, recs, level + 1);
    done += n;
  }
  if (def.texts > 0) {
    auto* texts = static_cast<TextRec*>(DAM_CreatePage(dam, kDamTexts, kPageCodeTextPage, 200 * uint32_t(def.texts)));
    DAM_GetPageHeader(texts)->max = DAM_GetPageHeader(texts)->cnt = def.texts;
    for (int i = 0; i < def.texts; ++i) {
      TextRec& t = texts[i];
      t.kind = kTextKind;
      t.x = coord(rng);
      t.y = coord(rng);
      for (int k = 0; k < 4; ++k) t.corner[k] = {t.x + 1000 * (k / 2), t.y + 1000 * (k % 2)};
      t.bbsLine = static_cast<int16_t>(1 + i % 50);
    }
    DDM_AddPageToLevelPage(ctx, texts, 0);
  }
  for (int n = 1; n <= def.nets; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "N%d", n);
    void* rats = DDM_RatsPageCreate(ctx, 4);
    DAM_SetCount(dam, rats, 1);
    ::Rats r{};
    r.length = kRatsBytes;
    r.kind = 3;
    r.level = 1;
    r.x1 = coord(rng);
    r.y1 = coord(rng);
    r.x2 = r.x1 + 100000;
    r.y2 = r.y1;
    std::memcpy(static_cast<char*>(rats) + 16, &r, sizeof r);
    DDM_NetGrpAddDataPage(ctx, rats, n, name, "");
    for (int k = 0; k < def.signalsPerNet; ++k) {
      const int32_t x = coord(rng), y = coord(rng);
      const FmtXY pts[4] = {{x, y}, {x + 200000, y}, {x + 200000, y + 200000}, {x + 400000, y + 200000}};
      uint8_t string[54 + 26 * 4];
      DDM_MakeFmtSigLine(ctx, 1, static_cast<int16_t>(1 + (n + k) % kLevels), -1, 0, 4, 4, pts, string);
      DDM_RegistorSigLine(ctx, string, n, name, "");
      SigVia v{};
      DDM_MakeFmtSigVia(ctx, 1, -1, 0, x, y, &v);
      DDM_RegistorSigVia(ctx, &v, n, name, "", nullptr);
    }
  }
}

}  // namespace merge_source
