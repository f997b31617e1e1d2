// A design in memory for the DXF input readers: stroke font loaded, grid
// origin 0 at (0, 0) unless a test moves it, and helpers that read DXF text
// onto a level and list what it made.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/font/font.h"
#include "core/base/grid/grid.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/store/design_session.h"
#include "core/tables/system_table.h"
#include "editor/exchange/dxf_in_reader.h"
#include "editor/exchange/dxf_in_state.h"
#include "editor/figure/fig_kinds.h"
#include "editor/parts/text_kind_marks.h"
#include "platform/sjis.h"
#include "platform/text_file.h"
#include "tests/core/db/files/design_fixture.h"
#include "tests/support/test_env.h"

namespace dxf_test {

// DXF text from lines joined by line feeds.
inline std::string Lines(std::initializer_list<const char*> lines) {
  std::string out;
  for (const char* l : lines) out += std::string(l) + "\n";
  return out;
}
// An ENTITIES section holding the body, then the end of the file.
inline std::string Entities(const std::string& body) {
  return "0\nSECTION\n2\nENTITIES\n" + body + "0\nENDSEC\n0\nEOF\n";
}

struct DxfDesign : tolva::test::DesignStore {
  static constexpr int16_t kLevel = 4;
  std::string log;

  void SetUp() override {
    DesignStore::SetUp();
    log.clear();
    ASSERT_EQ(FNT_Initialize(), 1);
    GRD_SetGenten(SYS_GetGridBlock(DDM_SessionContext()), 0, 0, 0);
    DxfInRun() = DxfInState{};
    tolva::test::MsgBoxScript::AllowAll();
  }
  void TearDown() override {
    GRD_SetGenten(SYS_GetGridBlock(DDM_SessionContext()), 0, 0, 0);
    DxfInRun() = DxfInState{};
    tolva::test::MsgBoxScript::Clear();
    DesignStore::TearDown();
  }
  int Read(const std::string& dxf, int32_t lineNo = 1) {
    DxfInFile file;
    file.data = DxfTextModeBytes(dxf);
    return DxfReadEntities(nullptr, file, kLevel, lineNo, ctx, &log);
  }
  // Reads what the command loaded from a file (text mode already applied).
  int ReadLoaded(const std::string& loaded, int32_t lineNo = 1) {
    DxfInFile file;
    file.data = loaded;
    return DxfReadEntities(nullptr, file, kLevel, lineNo, ctx, &log);
  }
  static std::vector<QNFigRec> Figures() {
    std::vector<QNFigRec> out;
    by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t level, QNFigRec& r) {
      if (!FigIsDeleted(r) && level == kLevel) out.push_back(r);
      return true;
    });
    return out;
  }
  static std::vector<TextRec> Texts() {
    std::vector<TextRec> out;
    by_flag::ForEachRecord<TextMarkKind>([&](DataPH*, int16_t level, TextRec& r) {
      if (level == kLevel) out.push_back(r);
      return true;
    });
    return out;
  }
  std::string LogText() const { return plat::FromSjis(log); }
};

// A file of tools/dxf_fixtures loaded as the command loads it.
inline std::string FixtureFile(const char* name) {
  std::string data;
  EXPECT_EQ(plat::ReadTextFile(std::string(QT_TESTCASE_SOURCEDIR) + "/../tools/dxf_fixtures/" + name, &data), 0)
      << name;
  return data;
}

struct Seg {
  int16_t kind;
  int32_t x1, y1, x2, y2;
};
inline Seg SegOf(const QNFigRec& r) { return {r.kind, r.u.ends.x1, r.u.ends.y1, r.u.ends.x2, r.u.ends.y2}; }
inline bool operator==(const Seg& a, const Seg& b) {
  return a.kind == b.kind && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}
inline std::ostream& operator<<(std::ostream& os, const Seg& s) {
  return os << s.kind << " (" << s.x1 << ", " << s.y1 << ")-(" << s.x2 << ", " << s.y2 << ")";
}
inline std::vector<Seg> Segs(const std::vector<QNFigRec>& figs) {
  std::vector<Seg> out;
  for (const QNFigRec& r : figs) out.push_back(SegOf(r));
  return out;
}

}  // namespace dxf_test
