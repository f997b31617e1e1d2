// A design for the structure section of the routing-tool export: levels with
// layers, via layers and rules, outline rectangles, fills with nets, via
// rows, and the three files of a run (design file, summary work file and
// summary) in the test's folder.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/db/planes/plane_record.h"
#include "core/nets/sig_register.h"
#include "core/tables/defvia_table.h"
#include "core/tables/level_table.h"
#include "core/tables/rule_table.h"
#include "core/tables/table_fields.h"
#include "core/tables/via_table.h"
#include "editor/exchange/dsn_structure.h"
#include "editor/shell/engine_env.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/core/db/figures/outline_fixture.h"
#include "tests/core/db/planes/plane_page_builder.h"
#include "tests/core/nets/net_fixture.h"

namespace dsn_test {

using tolva::test::FigLine;

struct StructureDesign : tolva::test::OutlineDesign {
  DsnFile* dsn = nullptr;
  DsnFile* tmp = nullptr;
  DsnLevelList list;

  void SetUp() override {
    OutlineDesign::SetUp();
    ENGENV_SetWorkStore(store);
    dsn = Open("out.dsn");
    tmp = Open("SpOut.TMP");
    DsnRun() = DsnRunState{};
    DsnRun().errorList = Open("SpOut.SUM");
    // No via row is set and no level has a layer until a test says so.
    void* vias = DDM_Open_ViaTable(ctx);
    for (int32_t k = 0; k < TVT_Get_ViaTbl_UseNum(vias); ++k)
      if (QNViaTblRec* r = TVT_Get_QNViaTblRec(vias, k)) *r = QNViaTblRec{};
    for (int16_t k = 1; k <= 20; ++k) Level(k)->layer = 0;
  }
  void TearDown() override {
    DsnFileClose(nullptr, dsn);
    DsnFileClose(nullptr, tmp);
    DsnFileClose(nullptr, DsnRun().errorList);
    DsnRun() = DsnRunState{};
    ENGENV_SetWorkStore(nullptr);
    OutlineDesign::TearDown();
  }
  static DsnFile* Open(const char* name) {
    DsnFile* f = DsnFileOpen(nullptr, plat::WindowsPath(tolva::test::TempDir() + name).c_str(), kDsnWrite,
                             kDsnCreateAlways);
    EXPECT_NE(f, nullptr);
    return f;
  }
  static std::string Text(const char* name) {
    return plat::FromSjis(tolva::test::ReadFileBytes(tolva::test::TempDir() + name));
  }

  LevelRec* Level(int16_t k) {
    DataPH* t = TLV_Get_TlvClass();
    LevelRec* rows = LevTbl_GetRowArray(t);
    for (int32_t i = 1; i <= TLV_Get_Level_UseNum(t); ++i)
      if (rows[i].number == k) return &rows[i];
    ADD_FAILURE() << "no level " << k;
    static LevelRec none;
    return &none;
  }
  // Level k on the layer, its via layer k and routing rule 'rule'; entered
  // into the list (chosen) as 'kind'.
  void Choose(int16_t k, int16_t kind, int16_t layer, int32_t rule = 1) {
    LevelRec* l = Level(k);
    l->layer = layer;
    l->viaLayerIdx = k;
    l->rule = rule;
    list.entries.push_back({kind, k, kDsnChosen});
    list.count = int32_t(list.entries.size());
  }
  RuleRec* Rule(int32_t n) {
    auto* rows = reinterpret_cast<RuleRec*>(static_cast<char*>(DDM_Open_RuleTable(ctx)) + kRuleRowsOffset);
    for (int32_t i = 1; i <= TRL_Get_RuleTbl_UseNum(DDM_Open_RuleTable(ctx)); ++i)
      if (rows[i].number == n) return &rows[i];
    ADD_FAILURE() << "no rule " << n;
    return rows;
  }
  // Width 0.2, wire grid 0.05, via grid 0.1, the direction, clearances 0.15.
  void SetRule(int32_t n, int32_t direction) {
    RuleEntry* e = Rule(n)->entries;
    const RuleEntry entries[] = {
        {kRuleWidth, 0, 20000},
        {kRuleWireGrid, 0, 5000},
        {kRuleViaGrid, 0, 10000},
        {kRuleDirection, direction, 0},
        {TRL_MakeClearanceCode(kRuleClearance, 32, 32), 0, 15000},
        {TRL_MakeClearanceCode(kRuleClearance, 48, 32), 0, 15000},
        {TRL_MakeClearanceCode(kRuleClearance, 18, 17), 0, 15000},
        {0, 0, 0},
    };
    std::copy(std::begin(entries), std::end(entries), e);
  }
  void Rectangle(int16_t level, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    Add(level, FigLine(x1, y1, x2, y1));
    Add(level, FigLine(x2, y1, x2, y2));
    Add(level, FigLine(x2, y2, x1, y2));
    Add(level, FigLine(x1, y2, x1, y1));
  }
  // Via row k, set, relay via 'relay', with lands on the given levels.
  QNViaTblRec* Via(int32_t k, int32_t relay, std::initializer_list<int16_t> landLevels) {
    QNViaTblRec* r = TVT_Get_QNViaTblRec(DDM_Open_ViaTable(ctx), k);
    r->viaNo = k;
    r->setMode = kViaSetUser;
    r->convTarget = relay;
    for (int16_t l : landLevels) r->apt[l] = 3;
    return r;
  }
  // A net group of that name (through a string registered on level 20).
  int32_t Net(int32_t netNo, const char* name) {
    tolva::test::StringBuf s(2);
    s.Add(kSigPointFirst, 0, 0).Add(kSigPointLine, 0, 100);
    s.head()->level = 20;
    DAMPageNo no{};
    EXPECT_GE(DDM_RegistorSigLine2(ctx, s.data(), netNo, name, "", &no), 0);
    return netNo;
  }
  // A square fill on the level with the net; a square window in its middle
  // when asked. Contours start with the point before the start point.
  static plane_test::Contour Square(uint16_t head, int32_t x, int32_t y, int32_t d) {
    return {head, 0, 0, {{kPzbPoint, x, y}, {kPzbStartPoint, x, y}, {kPzbPoint, x + d, y}, {kPzbPoint, x + d, y + d}, {kPzbPoint, x, y + d}}};
  }
  DataPH* Fill(int16_t level, int32_t net, int32_t x, int32_t y, int32_t size, bool window = false) {
    std::vector<plane_test::Contour> contours = {Square(kPzbOutlineHead, x, y, size)};
    if (window) contours.push_back(Square(kPzbIslandHead, x + size / 4, y + size / 4, size / 2));
    return plane_test::BuildPlanePage(contours, 1, level, net);
  }
};

}  // namespace dsn_test
