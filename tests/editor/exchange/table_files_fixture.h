// The table files' fixture: a design whose line, plane-line and text-line
// rows use no base size, with helpers to set via rows, via layers and levels
// and to read the body of one table file.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/tables/aperture_table.h"
#include "core/tables/defvia_table.h"
#include "core/tables/hole_table.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "core/tables/plane_line_table.h"
#include "core/tables/table_fields.h"
#include "core/tables/text_line_table.h"
#include "core/tables/via_layer_table.h"
#include "core/tables/via_table.h"
#include "editor/exchange/table_layouts.h"
#include "platform/sjis.h"
#include "tests/core/db/files/design_fixture.h"

namespace tolva::test {

inline std::vector<std::string> Lines(const std::string& body) {
  std::vector<std::string> out;
  for (size_t at = 0; at < body.size();) {
    const size_t end = body.find("\r\n", at);
    out.push_back(body.substr(at, end - at));
    at = end == std::string::npos ? body.size() : end + 2;
  }
  return out;
}

// A design whose line, plane-line and text-line rows use no base size, so
// each test says which sizes are in use.
struct TableFiles : tolva::test::DesignStore {
  void SetUp() override {
    DesignStore::SetUp();
    void* ll = DDM_Open_LineLineTable(ctx);
    void* pl = DDM_Open_PlaneLineTable(ctx);
    void* tl = DDM_Open_TextLineTable(ctx);
    for (int32_t n = 1; n <= TLL_Get_ZLinTbl_DispNum(ll); ++n) LineTbl_SetEntry(ll, n, 0);
    for (int32_t n = 1; n <= TPL_Get_PlnTbl_DispNum(pl); ++n) PlnLineTbl_SetAptNo(pl, n, 0);
    for (int32_t n = 1; n <= TTL_Get_TLtbl_DispNum(tl); ++n) TTL_Get_TLtblRec(tl, n)->aptNo = 0;
  }
  std::string Body(int kind, char sep = ',', int decimals = 3, std::vector<int> off = {}) {
    int32_t flags[12];
    for (int32_t& f : flags) f = 1;
    for (int c : off) flags[c] = 0;
    TableLayoutOptions o;
    o.flags = flags;
    o.separator = sep;
    o.decimals = decimals;
    return TableLayout_Body(ctx, kind, o);
  }
  std::string Row(int kind, int index, char sep = ',', int decimals = 3, std::vector<int> off = {}) {
    return plat::FromSjis(Lines(Body(kind, sep, decimals, off)).at(size_t(index)));
  }
  QNViaTblRec* Via(int32_t n) {
    QNViaTblRec* v = TVT_Get_QNViaTblRec(DDM_Open_ViaTable(ctx), n);
    v->viaNo = n;
    return v;
  }
  ViaLayerRec* ViaLayer(int32_t v, int16_t level, const char* name) {
    ViaLayerRec* r = TVT_GetViaLayerRec(TVT_Get_TvtViaLayerTbl(DDM_Open_ViaTable(ctx)), v);
    r->level = level;
    std::snprintf(r->name, sizeof r->name, "%s", name);
    return r;
  }
  void Level(int16_t k, const char* name, int32_t viaLayer) {
    DataPH* t = DDM_Open_LevelTable(ctx);
    LevRec_SetName(t, k, name);
    TLV_SetViaLayerIdx(t, k, viaLayer);
  }
};

}  // namespace tolva::test
