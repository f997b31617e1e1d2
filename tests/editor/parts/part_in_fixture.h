// A design in memory (tables, environment, part class, pin pads on level 1)
// whose parts-library
// folder is the test's folder, with part files, parts lists and placed parts
// made there: for part-in and part update.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/grid/grid.h"
#include "core/db/files/db_init.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/parts/chi_shape_load.h"
#include "core/db/parts/part_build.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_emulation.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/work_file_internal.h"
#include "core/tables/level_table.h"
#include "editor/parts/part_in.h"
#include "editor/shell/engine_env.h"
#include "platform/paths.h"
#include "platform/replace_file.h"
#include "tests/core/db/parts/chi_builder.h"
#include "tests/core/display/redraw_board.h"
#include "tests/support/test_env.h"

namespace part_in_test {

inline constexpr int32_t kMm = 100000;

struct PartInDesign : ::testing::Test {
  WPSHandle store = nullptr;
  DDMContext* ctx = nullptr;
  void SetUp() override { Open(); }
  void TearDown() override { Close(); }
  void Open() {
    store = WPS_OpenInMemory(64u << 20);
    ctx = DDM_Open(store);
    ASSERT_EQ(DDM_Initialize(ctx, nullptr), 1);
    ASSERT_TRUE(redraw_board::PadTables(ctx));  // pin pads on level 1
    TLV_SetViaLayerIdx(DDM_Open_LevelTable(ctx), 1, 1);
    ENGENV_SetWorkStore(store);
    ENV_SetPLBpathname(ENV_Of(DDM_SessionContext()), Folder().c_str());
    Columns("ABSZRMH");
  }
  void Close() {
    ENGENV_SetWorkStore(nullptr);
    DDM_Close(ctx);
    WPS_Close(store);
  }

  // The test folder, stored form, ending in a backslash.
  static std::string Folder() {
    std::string f = plat::WindowsPath(tolva::test::TempDir());
    if (f.empty() || f.back() != '\\') f += '\\';
    return f;
  }
  static PdpClass* Class() { return PdpRecords<PdpClass>(PDP_Get_PdpClass()); }
  static void Columns(const char* letters) {
    std::memset(Class()->partListColumns, 0, 8);
    std::memcpy(Class()->partListColumns, letters, std::strlen(letters));
  }
  // A part file of n pads named "1".."n", pitch apart along x from (0, 0).
  static void Chi(const std::string& name, int n, int32_t pitch = 2 * kMm) {
    chi_test::ChiImage img;
    img.body[0] = -kMm, img.body[1] = -kMm, img.body[2] = n * pitch, img.body[3] = kMm;
    for (int i = 0; i < n; ++i) {
      chi_test::Pad p;
      p.x = i * pitch;
      p.viaNo = redraw_board::kPinRow;
      p.pinNo = int16_t(i + 1);
      p.name = std::to_string(i + 1);
      img.pads.push_back(p);
    }
    ASSERT_TRUE(plat::os::ReplaceFileContent(tolva::test::TempDir() + name + ".chi", img.Build()));
  }
  static void WriteFile(const std::string& name, const std::string& text) {
    ASSERT_TRUE(plat::os::ReplaceFileContent(tolva::test::TempDir() + name, text));
  }
  static std::string ReadFile(const std::string& name) {
    std::ifstream in(tolva::test::TempDir() + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  static PartInRun RunOf(const std::string& listName) {
    PartInRun run;
    run.listPath = Folder() + listName;
    run.chiFolder = Folder();
    return run;
  }
  // Reads the list with every message box answered by 'answer'; the texts
  // of the boxes shown.
  std::vector<std::string> ReadList(const std::string& listName, int answer = plat::IDNO, int* result = nullptr,
                                    const PartInRun* run = nullptr) {
    tolva::test::MsgBoxScript::Clear();
    tolva::test::MsgBoxScript::AllowAll(answer);
    const int r = PartIn_ReadList(ctx, nullptr, run ? *run : RunOf(listName), nullptr);
    if (result) *result = r;
    std::vector<std::string> texts;
    for (const plat::MessageBoxCall& c : tolva::test::MsgBoxScript::Shown()) texts.push_back(c.text);
    tolva::test::MsgBoxScript::Clear();
    return texts;
  }
  // The live placed parts in page order.
  static std::vector<SymbolRec> Live() {
    std::vector<SymbolRec> out;
    for (DataPH* p = dam_PrevPage(nullptr, kKindSymbol, 0, 0); p; p = dam_PrevPage(p, kKindSymbol, 0, 0))
      if (!(PdpRecords<SymbolRec>(p)->head & kPdpDeleted)) out.push_back(*PdpRecords<SymbolRec>(p));
    return out;
  }
  static const SymbolRec* Find(const std::vector<SymbolRec>& parts, const char* assign) {
    for (const SymbolRec& s : parts)
      if (std::strcmp(s.assignName, assign) == 0) return &s;
    return nullptr;
  }
  // The shape name of a placed part.
  static std::string ShapeOf(const SymbolRec& s) {
    for (DataPH* p = dam_NextPage(nullptr, kKindShape, 0, 0); p; p = dam_NextPage(p, kKindShape, 0, 0))
      if (p->key[3].value == s.shapeKey) return PdpRecords<ShapeRec>(p)->name;
    return "";
  }
  // A part placed from its part file in the folder, as the placement makes it.
  DataPH* Place(const char* symbol, const char* assign, const char* partName, int32_t x, int32_t y,
                PlaceFlags f = 0) {
    DataPH* shape = ChiShapeLoad(ctx, Folder().c_str(), symbol, 1, nullptr);
    EXPECT_NE(shape, nullptr) << symbol;
    if (!shape) return nullptr;
    DataPH* part = PDP_AllocNewDataArea_Sym();
    PDP_MakeQnSymbolData(ctx, part, shape, partName, assign, x, y, f, kPdpSideFront);
    PDP_MakeQnSymbolViaData(ctx, part, shape, x, y, f);
    EXPECT_EQ(DDM_OneSymAndShpEmulationQN(ctx, part), 1);
    return part;
  }
};

}  // namespace part_in_test
