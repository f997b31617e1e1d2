// A design in memory for the IDF output: the design "board" in the test's
// folder, the clock fixed at 2026-12-15 9:05:03, level 1 "BOARD" for the
// board outline fill and level 2 "OUTLINE" for part outlines, shapes loaded
// from part-library files built by the test, and a run of the writers into
// "board.emn", "board.emp" and "IdfOut.log" with the record as the command
// has it after the dialog (levels raised to level numbers).
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/base/grid/grid.h"
#include "core/concurrent/member_client.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_table.h"
#include "core/db/parts/chi_shape_load.h"
#include "core/db/parts/part_build.h"
#include "core/db/parts/part_emulation.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/figures/record_pages.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/design_session.h"
#include "core/db/store/page_lists.h"
#include "core/tables/hole_table.h"
#include "core/tables/level_table.h"
#include "core/tables/system_table.h"
#include "core/tables/table_fields.h"
#include "core/tables/via_table.h"
#include "editor/exchange/idf_out.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/replace_file.h"
#include "platform/sjis.h"
#include "tests/core/db/files/design_fixture.h"
#include "tests/core/db/parts/chi_builder.h"
#include "tests/core/db/planes/plane_page_builder.h"
#include "tests/editor/exchange/idf_reader.h"
#include "tests/support/test_env.h"

namespace idf_test {

inline constexpr int32_t kMm = 100000;
inline constexpr int16_t kBoardLevel = 1;
inline constexpr int16_t kPartLevel = 2;

// A contour of a fill: its records after the head, the first repeating the
// closing point as every fill page has it.
inline plane_test::Contour Loop(uint16_t head, std::vector<plane_test::Pt> records, int32_t ox = 0, int32_t oy = 0) {
  return {head, ox, oy, std::move(records)};
}
inline plane_test::Pt P(uint16_t kind, int32_t x, int32_t y, int32_t length = 0) { return {kind, x, y, length}; }

// A part outline record of a part-library file: a line, or a counterclockwise
// arc about (cx, cy).
inline chi_test::Line ShapeLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t level = kPartLevel) {
  chi_test::Line l = chi_test::Side(x1, y1, x2, y2);
  l.level = level;
  return l;
}
inline chi_test::Line ShapeArc(int32_t cx, int32_t cy, int32_t r, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                               int16_t level = kPartLevel) {
  chi_test::Line l = ShapeLine(x1, y1, x2, y2, level);
  l.flags = 8 | 0x80;
  l.a = cx, l.b = cy, l.len = r;
  return l;
}

struct IdfDesign : tolva::test::DesignStore {
  IdfOutParam p{};

  void SetUp() override {
    DesignStore::SetUp();
    EnvPathFile design{};
    std::snprintf(design.folder, sizeof design.folder, "%s", Folder().c_str());
    std::snprintf(design.file, sizeof design.file, "board");
    ENV_SetPCBpathfile(DDM_Open_EnvironTable(ctx), &design);
    GRD_SetGenten(SYS_GetGridBlock(DDM_SessionContext()), 0, 0, 0);
    std::tm t{};
    t.tm_year = 2026 - 1900, t.tm_mon = 11, t.tm_mday = 15, t.tm_hour = 9, t.tm_min = 5, t.tm_sec = 3;
    plat::FixClock(t);
    SetLevelName(kBoardLevel, "BOARD");
    SetLevelName(kPartLevel, "OUTLINE");
    p.context = ctx;
    std::snprintf(p.outName, sizeof p.outName, "%sboard", Folder().c_str());
    p.boardLevel = kBoardLevel;
    p.wiringLevel = 0;
    p.partLevel1 = kPartLevel;
    p.partLevel2 = 0;
    p.thickness = 1.6;
    p.noDrilledHoles = 1;
    tolva::test::MsgBoxScript::Clear();
    tolva::test::MsgBoxScript::AllowAll();
  }
  void TearDown() override {
    GRD_SetGenten(SYS_GetGridBlock(DDM_SessionContext()), 0, 0, 0);
    plat::ReleaseClock();
    tolva::test::MsgBoxScript::Clear();
    DesignStore::TearDown();
  }

  static std::string Folder() { return plat::WindowsPath(tolva::test::TempDir()); }
  static std::string File(const char* name) { return tolva::test::ReadFileBytes(tolva::test::TempDir() + name); }
  static std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const auto& b : tolva::test::MsgBoxScript::Shown()) out.push_back(b.caption + ": " + b.text);
    return out;
  }

  void SetLevelName(int16_t k, const char* name) {
    DataPH* t = DDM_Open_LevelTable(ctx);
    LevelRec* rows = LevTbl_GetRowArray(t);
    for (int32_t i = 1; i <= TLV_Get_Level_UseNum(t); ++i)
      if (rows[i].number == k) std::snprintf(rows[i].name, sizeof rows[i].name, "%s", name);
  }

  // A copper fill of the contours on the level.
  static DataPH* Fill(std::vector<plane_test::Contour> contours, int16_t level = kBoardLevel) {
    return plane_test::BuildPlanePage(contours, 1, level);
  }
  // A w x h mm rectangle fill with its lower left corner at the origin.
  static DataPH* BoardRect(int32_t w, int32_t h) {
    return Fill({Loop(kPzbOutlineHead, {P(kPzbPoint, 0, 0), P(kPzbStartPoint, 0, 0), P(kPzbPoint, w * kMm, 0),
                                        P(kPzbPoint, w * kMm, h * kMm), P(kPzbPoint, 0, h * kMm)})});
  }

  // Hole number k of diameter d and type, used by via row 'via'.
  void Hole(int32_t k, int32_t d, uint32_t type, int32_t via) {
    auto* data = static_cast<char*>(DDM_Open_HoleTable(ctx));
    ASSERT_NE(data, nullptr);
    auto* head = reinterpret_cast<TblCountedHead*>(data);
    ASSERT_LE(k, head->useNum);
    auto* row = reinterpret_cast<HoleTblRec*>(data + kHoleRowsOffset + size_t(k) * kHoleRowBytes);
    row->number = k;
    row->sizeX = row->sizeY = d;
    row->type = type;
    QNViaTblRec* v = TVT_Get_QNViaTblRec(DDM_Open_ViaTable(ctx), via);
    ASSERT_NE(v, nullptr);
    v->viaNo = via;
    v->setMode = kViaSetUser;
    v->drlNo = k;
  }
  static void FigVia(int32_t x, int32_t y, int32_t viaNo, uint32_t status = 0) {
    QNFigRec r{};
    r.status = status;
    r.kind = kFigKindVia;
    r.tableNo = viaNo;
    r.p.pos.x = x, r.p.pos.y = y;
    r.phNet = r.lgNet = -1;
    r.pinNo = -1;
    ASSERT_NE(PDV_InsertNewData(&r, nullptr), nullptr);
  }

  // A shape loaded from its part-library file: the outline records, the
  // height (-1 none) and two pads on via row 5.
  DataPH* Shape(const char* name, std::vector<chi_test::Line> lines, int32_t height = 150000) {
    chi_test::ChiImage img;
    img.body[0] = -kMm, img.body[1] = -kMm, img.body[2] = kMm, img.body[3] = kMm;
    img.height = height;
    chi_test::Pad a, b;
    a.x = -kMm / 2, a.viaNo = 5, a.pinNo = 1, a.name = "1";
    b.x = kMm / 2, b.viaNo = 5, b.pinNo = 2, b.name = "2";
    img.pads = {a, b};
    img.lines = std::move(lines);
    EXPECT_TRUE(plat::os::ReplaceFileContent(tolva::test::TempDir() + name + ".chi", img.Build()));
    DataPH* shape = ChiShapeLoad(ctx, Folder().c_str(), name, 1, nullptr);
    EXPECT_NE(shape, nullptr);
    return shape;
  }
  // A square outline of 2 mm about the origin, four lines.
  static std::vector<chi_test::Line> Square() {
    return {ShapeLine(-kMm, -kMm, kMm, -kMm), ShapeLine(kMm, -kMm, kMm, kMm), ShapeLine(kMm, kMm, -kMm, kMm),
            ShapeLine(-kMm, kMm, -kMm, -kMm)};
  }
  // A placed part of the shape; 'placement' bit 0 mirrored to the bottom, the
  // angle in thousandths of a degree from bit 8 up.
  DataPH* Place(DataPH* shape, const char* partName, const char* assign, int32_t x, int32_t y,
                PlaceFlags placement = 0) {
    DataPH* part = PDP_AllocNewDataArea_Sym();
    PDP_MakeQnSymbolData(ctx, part, shape, partName, assign, x, y, placement, kPdpSideFront);
    PDP_MakeQnSymbolViaData(ctx, part, shape, x, y, placement);
    TZMC_ReqElementNo(TZMC_GetClient(), &static_cast<SymbolRec*>(DAM_GetPageData(part))->elementNo, 1);
    EXPECT_EQ(DDM_OneSymAndShpEmulationQN(ctx, part), 1);
    return part;
  }
  static PlaceFlags Angle(int32_t degrees, bool bottom = false) {
    return (PlaceFlags(degrees * 1000) << 8) | (bottom ? 1u : 0u);
  }

  // The writers' run into the three files.
  int Run() {
    const std::string base = tolva::test::TempDir();
    DrcHandle board = DrcFile_Open(nullptr, plat::WindowsPath(base + "board.emn").c_str(), true);
    DrcHandle library = DrcFile_Open(nullptr, plat::WindowsPath(base + "board.emp").c_str(), true);
    DrcHandle log = DrcFile_Open(nullptr, plat::WindowsPath(base + "IdfOut.log").c_str(), true);
    EXPECT_TRUE(board && library && log);
    const int result = IdfOutWrite(nullptr, board, library, log, &p);
    DrcFile_Close(nullptr, board);
    DrcFile_Close(nullptr, library);
    DrcFile_Close(nullptr, log);
    return result;
  }
  static std::string Emn() { return File("board.emn"); }
  static std::string Emp() { return File("board.emp"); }
  static std::string Log() { return plat::FromSjis(File("IdfOut.log")); }
  // The board file's section from its opening line up to its end line.
  static std::string Section(const std::string& text, const std::string& name) {
    const size_t from = text.find("." + name);
    const size_t to = text.find(".END_" + name + "\r\n");
    if (from == std::string::npos || to == std::string::npos) return "<no " + name + ">";
    return text.substr(from, to + name.size() + 7 - from);
  }

  // Both files through the reader, every placed package defined.
  static void ExpectReadable(bool packagesComplete = true) {
    IdfBoard board;
    IdfLibrary library;
    EXPECT_EQ(ReadBoard(Emn(), &board), "") << Emn();
    EXPECT_EQ(ReadLibrary(Emp(), &library), "") << Emp();
    if (packagesComplete) {
      EXPECT_EQ(CheckPackages(board, library), "");
    }
  }
};

}  // namespace idf_test
