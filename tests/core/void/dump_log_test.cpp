/*
 * Checks the text that the dump calls for sets, regions and single contours add to a log file. One
 * test builds a region with a hole, a null region and a contour with an odd vertex kind, dumps
 * them in turn to the same path, then reads the file back from Shift-JIS and compares it whole, so
 * the order of the dumps matters.
 */
#include "core/void/dump_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/sjis.h"
#include "tests/core/void/void_fixtures.h"
#include "tests/support/test_env.h"

namespace {

using namespace void_test;

// The file's bytes (line ends kept) as UTF-8.
std::string ReadBack(const std::string& path) {
  // Binary mode keeps the \r\n pairs that the expected text spells out.
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return plat::FromSjis(bytes.str());
}

// A square outline with a clockwise circle hole, a quarter arc, a vertex of
// an unknown kind and the null records, each dump appended to the last.
TEST(VoidDumpLog, WritesEveryVertexKindAndNullRecordsAppending) {
  const std::string path = tolva::test::TempDir() + "void_dump.log";
  // Dumps append, so a log left by an earlier run would come before the expected text.
  std::remove(path.c_str());
  Nuri* r = Region({Rect(0, 0, 100000, 100000), Circle(50000, 50000, 20000, kHeiroArcCw)});
  (*(*r)[1]).role = kHeiroHole;
  Nuris* s = NurisWithRoom(2);
  (*s)[s->count++] = r;
  (*s)[s->count++] = nullptr;
  ASSERT_EQ(NurisDumpLog(s, "set", path.c_str()), 0);
  // The first edge's dist is its chord, not its arc length: from (100000, 0) to (0, 100000) gives
  // 141421.
  Heiro* quarter = Contour({{100000, 0, kHeiroArcCcw, 0, 0, 100000}, {0, 100000}, {0, 0, 7}});
  ASSERT_EQ(HeiroDumpLog(quarter, "quarter", path.c_str()), 0);
  ASSERT_EQ(HeiroDumpLog(nullptr, "none", path.c_str()), 0);
  ASSERT_EQ(NuriDumpLog(nullptr, nullptr, path.c_str()), 0);
  ASSERT_EQ(NurisDumpLog(nullptr, "empty", path.c_str()), 0);
  // Points and radii print in units of 100000 (70000 gives 0.70000), while dist stays in plain
  // units.
  EXPECT_EQ(ReadBack(path),
            "set\r\n=0=\r\n\r\n"
            "[  0] 外 type=直 dist=  100000 point(  0.00000,  0.00000) 方θ=  0.0\r\n"
            "[  1] 外 type=直 dist=  100000 point(  1.00000,  0.00000) 方θ= 90.0\r\n"
            "[  2] 外 type=直 dist=  100000 point(  1.00000,  1.00000) 方θ=180.0\r\n"
            "[  3] 外 type=直 dist=  100000 point(  0.00000,  1.00000) 方θ=270.0\r\n"
            "\r\n"
            "[  0] ボ type=右 dist=       0 point(  0.70000,  0.50000) 開θ=360.0 center(  0.50000,  0.50000) "
            "r=0.20000\r\n"
            "=1=\r\nNuri NULL\r\n"
            "quarter\r\n"
            "[  0] 外 type=左 dist=  141421 point(  1.00000,  0.00000) 開θ=270.0 center(  0.00000,  0.00000) "
            "r=1.00000\r\n"
            "[  1] 外 type=直 dist=  100000 point(  0.00000,  1.00000) 方θ=270.0\r\n"
            "[  2] 外 type=直 dist=  100000 [  2 type=7]** error! **\r\n"
            "none - Heiro NULL\r\n"
            "Nuri NULL\r\n"
            "empty\r\nNuris NULL\r\n");
  HeiroFree(quarter);
  NurisFree(s);
}

}  // namespace
