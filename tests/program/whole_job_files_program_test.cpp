// The whole job on the shipped sample, from the first route to the last
// file: the remaining rats routed from the menu, the ground plane voided,
// the check run clean from its dialog, then the copper as RS-274X and as
// RS-274D Gerber, the plot, DXF, IDF, the routing tool's design file in both
// variants and tester data, each from its menu and dialog and each taken by
// an outside reader as written.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "tests/program/whole_job_outputs.h"
#include "tests/program/whole_job_steps.h"

namespace {

using namespace whole_job;
namespace out = whole_job_outputs;

int Pins() {
  int n = 0;
  for (const sb::Part& p : sb::kParts) n += p.pins;
  return n;
}

// A tester data row's fields, blanks trimmed.
std::vector<std::string> Fields(const std::string& row) {
  std::vector<std::string> f;
  std::istringstream in(row);
  for (std::string s; std::getline(in, s, ',');) {
    const size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(" \r");
    f.push_back(b == std::string::npos ? "" : s.substr(b, e - b + 1));
  }
  return f;
}

TEST_F(WholeJob, TheRoutedSampleGoesOutToEveryFileAndOutsideReadersTakeThem) {
  ASSERT_NO_FATAL_FAILURE(RouteTheRats());
  ASSERT_NO_FATAL_FAILURE(VoidThePlane());
  ASSERT_NO_FATAL_FAILURE(CheckClean());
  const std::string base = Here() + "sample";

  // Gerber: RS-274X, then RS-274D of the same copper.
  ASSERT_NO_FATAL_FAILURE(WriteCopperGerber());
  {
    SCOPED_TRACE("RS-274X");
    ExpectGerbvShowsWhatIsDrawn(*editor, base);
  }
  ASSERT_NO_FATAL_FAILURE(ExpectRs274dDrawsAsRs274x());

  // The plot of the top copper: hp2xx reads it; every pin is drawn.
  const hp_test::Hpgl plot = out::WritePlot(*editor, base);
  constexpr double kPlotUnitsPerMm = 40 * 2;  // 0.025 mm units at the default scale of 2
  for (const sb::Part& p : sb::kParts)
    for (int k = 0; k < p.pins; ++k) {
      const FmtXY c = sb::PinPosition(p, k);
      const double cx = c.x * kPlotUnitsPerMm / kMm, cy = c.y * kPlotUnitsPerMm / kMm, reach = 0.8 * kPlotUnitsPerMm + 1;
      EXPECT_TRUE(std::any_of(plot.strokes.begin(), plot.strokes.end(), [&](const hp_test::Hpgl::Seg& s) {
        return std::abs(s.x1 - cx) <= reach && std::abs(s.y1 - cy) <= reach;
      })) << p.name << "." << k + 1 << " plotted";
    }

  // DXF of the top copper: ezdxf's audit keeps every entity, all lie in the
  // extent; each top trace segment at its width, each pad and via land.
  if (const auto dxf = out::WriteTopDxf(*editor, base)) {
    EXPECT_EQ(std::multiset<std::string>(dxf->begin(), dxf->end()), TopCopperAsDxf());
  }

  // IDF: the board area as the closed outline, every part placed.
  idf_test::IdfBoard board;
  idf_test::IdfLibrary library;
  ASSERT_NO_FATAL_FAILURE(out::WriteIdf(*editor, base, &board, &library));
  ASSERT_EQ(board.outline.size(), 1u);
  const auto& loop = board.outline[0].points;
  ASSERT_EQ(loop.size(), 5u);
  EXPECT_EQ(std::make_pair(loop.front().x, loop.front().y), std::make_pair(loop.back().x, loop.back().y));
  double w = 0, h = 0;
  for (const auto& p : loop) w = std::max(w, p.x), h = std::max(h, p.y);
  EXPECT_NEAR(w, 60, 1e-6);
  EXPECT_NEAR(h, 40, 1e-6);
  EXPECT_EQ(board.placement.size(), std::size(sb::kParts));
  EXPECT_EQ(library.parts.size(), 3u) << "one section per footprint";

  // The routing tool's design file, the router's and then the board
  // simulator's: balanced, and pcb-rnd takes it with the board's size.
  for (const int menu : {40250, 40396}) {
    SCOPED_TRACE(menu);
    fs::remove(base + ".DSN");
    ASSERT_NO_FATAL_FAILURE(out::ExportForTheRouter(*editor, menu, Mm(30, 20)));
    const std::string dsn = Read(base + ".DSN");
    ASSERT_FALSE(dsn.empty());
    EXPECT_TRUE(out::Balanced(dsn));
    if (!out::HavePcbRnd()) continue;
    const std::string stat = out::PcbRndStat(base + ".DSN");
    EXPECT_EQ(out::BoardSize(stat), "width=60.0000 mm height=40.0000 mm ") << stat;
    for (const char* line : {"nets=5", "total=4"}) EXPECT_NE(stat.find(line), std::string::npos) << line << "\n" << stat;
  }

  // Tester data: the board's corners, then every pin where it stands.
  const std::string tst = out::WriteTesterData(*editor, base);
  std::istringstream rows(tst);
  std::vector<std::vector<std::string>> read;
  for (std::string row; std::getline(rows, row);) read.push_back(Fields(row));
  ASSERT_EQ(read.size(), size_t(2 + Pins())) << tst;
  EXPECT_EQ(read[0].at(4) + "," + read[0].at(5), "6000,4000");
  EXPECT_EQ(read[1].at(4) + "," + read[1].at(5), "0,0");
  std::set<std::string> pins, expected;
  for (size_t k = 2; k < read.size(); ++k)
    pins.insert(read[k].at(2) + "." + read[k].at(3) + " " + read[k].at(4) + "," + read[k].at(5));
  for (const sb::Part& p : sb::kParts)
    for (int k = 0; k < p.pins; ++k) {
      const FmtXY c = sb::PinPosition(p, k);
      expected.insert(std::string(p.name) + "." + std::to_string(k + 1) + " " + std::to_string(c.x / 1000) + "," +
                      std::to_string(c.y / 1000));
    }
  EXPECT_EQ(pins, expected);
}

}  // namespace
