// A Gerber output request without a design: the record filled with the
// defaults for board "B1" in the test folder, an aperture work table the test
// gives, a fresh run state for single steps, the clock fixed and every box answered OK (the
// test reads them back). Files are read back whole; gerbv reads RS-274X
// files when it is installed.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/heap/heap.h"
#include "dialogs/options/gb_out_param.h"
#include "editor/plot/gb_aperture.h"
#include "editor/plot/gb_param.h"
#include "editor/plot/gb_pass.h"
#include "editor/plot/gb_passes.h"
#include "editor/plot/gb_run.h"
#include "editor/plot/out_files.h"
#include "editor/plot/out_run_state.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/support/test_env.h"

namespace gb_test {

inline std::string ReadFile(const std::string& native) {
  std::ifstream in(native, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline bool Exists(const std::string& native) { return std::ifstream(native).good(); }

inline GbApertureRow Circle(int32_t number, int16_t dcode, int32_t size, int16_t shape = 0) {
  GbApertureRow r{};
  r.number = number;
  r.dcode = dcode;
  r.shape = shape;
  r.outX = size;
  return r;
}

// The work table of the rows given as rows 1..n (row 0 empty), on the heap as
// the command makes it.
inline GbApertureTbl* Apertures(std::initializer_list<GbApertureRow> rows) {
  auto* t = GbWorkTableNew<GbApertureTbl>(static_cast<int32_t>(rows.size()), rows.size() + 2);
  size_t i = 1;
  for (const GbApertureRow& r : rows) t->rows[i++] = r;
  return t;
}

// gerbv's complaints about reading the file (empty when it read it cleanly),
// and its own RS-274X writing of what it read in *exported. Null when gerbv
// is not installed.
inline const char* GerbvComplaints(const std::string& native, std::string* complaints, std::string* exported) {
  if (std::system("command -v gerbv >/dev/null 2>&1") != 0) return nullptr;
  const std::string out = tolva::test::TempDir() + "gerbv_export.gbr";
  const std::string err = tolva::test::TempDir() + "gerbv_stderr.txt";
  const std::string cmd = "gerbv -x rs274x -o '" + out + "' '" + native + "' 2>'" + err + "' >/dev/null";
  std::system(cmd.c_str());
  *complaints = ReadFile(err);
  *exported = ReadFile(out);
  return "gerbv";
}

// The elements of a Gerber file as gerbv writes it back (inches, format 3.6),
// in millimetres to three decimals (or as many as given): "F D10 1.000
// 2.000" for a flash, "L D11 x1 y1 x2 y2" for a stroke, "A D11 x1 y1 x2 y2 cx
// cy" for a circular one.
inline std::vector<std::string> GerbvElements(const std::string& exported, int decimals = 3) {
  std::vector<std::string> out;
  int aperture = 0, arc = 0;
  double x = 0, y = 0;
  const auto mm = [](double v) { return v * 25.4 / 1000000.0; };
  const auto fmt = [decimals](std::string f, auto... v) {
    for (size_t k = 0; (k = f.find("%.3f", k)) != std::string::npos; k += 2)
      f.replace(k, 4, "%." + std::to_string(decimals) + "f");
    char buf[200];
    std::snprintf(buf, sizeof buf, f.c_str(), v...);
    return std::string(buf);
  };
  size_t at = 0;
  while (at < exported.size()) {
    const size_t end = exported.find('*', at);
    if (end == std::string::npos) break;
    std::string block = exported.substr(at, end - at);
    at = end + 1;
    block.erase(0, block.find_first_not_of("\r\n"));
    if (block.empty() || block[0] == '%' || block.rfind("G04", 0) == 0) continue;
    const auto value = [&](char key, double* v) {
      const size_t k = block.find(key);
      if (k == std::string::npos) return false;
      *v = std::strtod(block.c_str() + k + 1, nullptr);
      return true;
    };
    if (block.rfind("G54D", 0) == 0) aperture = std::atoi(block.c_str() + 4);
    if (block.find("G01") != std::string::npos) arc = 0;
    if (block.find("G02") != std::string::npos) arc = 2;
    if (block.find("G03") != std::string::npos) arc = 3;
    double nx = x, ny = y, i = 0, j = 0, d = 0;
    value('X', &nx);
    value('Y', &ny);
    value('I', &i);
    value('J', &j);
    if (!value('D', &d) || block.rfind("G54D", 0) == 0) {
      x = nx, y = ny;
      continue;
    }
    if (d == 3) out.push_back(fmt("F D%d %.3f %.3f", aperture, mm(nx), mm(ny)));
    if (d == 1 && arc == 0) out.push_back(fmt("L D%d %.3f %.3f %.3f %.3f", aperture, mm(x), mm(y), mm(nx), mm(ny)));
    if (d == 1 && arc != 0)
      out.push_back(fmt("A D%d %.3f %.3f %.3f %.3f %.3f %.3f", aperture, mm(x), mm(y), mm(nx), mm(ny), mm(x + i),
                        mm(y + j)));
    x = nx, y = ny;
  }
  return out;
}

#define GB_SKIP_WITHOUT_GERBV(call)                                                   \
  if (!(call)) GTEST_SKIP() << "gerbv is not installed: the reader check is skipped " \
                               "(tools/setup.sh installs it)"

// The clock fixed, every box answered OK, and the record
// filled with the defaults for board "B1" in the test folder with one
// aperture row (1: D10, a 0.2 mm circle).
inline void FillRecord(GbOutParam& p) {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 11;
  t.tm_mday = 15;
  t.tm_hour = 10;
  t.tm_min = 30;
  plat::FixClock(t);
  tolva::test::MsgBoxScript::AllowAll();
  std::strcpy(p.boardName, "B1");
  std::snprintf(p.summaryPath, sizeof p.summaryPath, "%sB1.gbs", plat::WindowsPath(tolva::test::TempDir()).c_str());
  GbSetDefaults(&p.cur, 1);
  p.runProc = GbOutRun;
  p.setCapacity = 1;
  GbFileNamesInit(p.files, plat::WindowsPath(tolva::test::TempDir()).c_str(), "B1");
  p.sets = GbSetsNew(&p.cur);
  p.apertureTbl = Apertures({Circle(1, 10, 20000)});
}

struct GbFixture : ::testing::Test {
  GbOutParam p{};
  // The run state of tests of single steps (a whole run makes its own).
  OutRunState run;

  static std::string Folder() { return plat::WindowsPath(tolva::test::TempDir()); }
  static std::string Native(const std::string& name) { return tolva::test::TempDir() + name; }

  void SetUp() override { FillRecord(p); }
  void TearDown() override {
    GbParamFree(&p);
    GbPassTest_SetHook(nullptr);
    plat::ReleaseClock();
  }

  GbOutSet& Set(int i = 0) { return p.sets->sets[i]; }
  // Starts the summary as a run does, for tests of single steps.
  void SummaryAt(const std::string& name) {
    std::snprintf(run.outSummaryPath, sizeof run.outSummaryPath, "%s%s", Folder().c_str(), name.c_str());
  }
  std::string Summary() { return ReadFile(Native("B1.gbs")); }
  std::string Utf8(const std::string& sjis) { return plat::FromSjis(sjis); }
  static std::vector<std::string> BoxTexts() {
    std::vector<std::string> out;
    for (const auto& b : tolva::test::MsgBoxScript::Shown()) out.push_back(b.text);
    return out;
  }
};

}  // namespace gb_test
