// Plot output tests: a plot request without a design (board "B1" in the test
// folder, a base-size table the test gives, the run state fresh, the clock
// fixed, every box answered OK), a reader of the HPGL commands the writer
// uses (written from the format's public definition) and hp2xx's reading of
// a plot file when hp2xx is installed.
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/options/plot_param.h"
#include "editor/plot/hp_commands.h"
#include "editor/plot/hp_param.h"
#include "editor/plot/hp_run.h"
#include "editor/plot/out_files.h"
#include "editor/plot/out_run_state.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/editor/plot/gb_fixture.h"
#include "tests/support/test_env.h"

namespace hp_test {

using gb_test::ReadFile;

// What a plot file draws, in plotter units.
struct Hpgl {
  struct Seg {
    double x1, y1, x2, y2;
  };
  std::vector<std::string> unknown;  // commands outside the writer's set
  std::vector<std::string> commands;  // every command with its parameters
  std::vector<Seg> strokes;           // pen-down moves, arcs as chords of 1 degree
  std::vector<int> pens;              // SP selections
  double x = 0, y = 0;                // the pen's last position
  bool down = false;
};

inline std::vector<double> Numbers(const std::string& args) {
  std::vector<double> v;
  std::stringstream s(args);
  std::string item;
  while (std::getline(s, item, ',')) v.push_back(std::strtod(item.c_str(), nullptr));
  return v;
}

// Reads the commands of a plot file with its record line ends removed.
inline Hpgl ReadHpgl(std::string text) {
  std::string flat;
  for (char c : text)
    if (c != '\r' && c != '\n') flat += c;
  Hpgl h;
  static const char* const kKnown[] = {"CT", "PA", "PU", "PD", "SP", "PW", "LA", "AA", "PM", "FP", "EP"};
  size_t at = 0;
  while (at < flat.size()) {
    if (flat[at] == ' ') {  // the padding of a last fixed record
      ++at;
      continue;
    }
    const std::string name = flat.substr(at, 2);
    size_t end = at + 2;
    while (end < flat.size() && !std::isalpha(static_cast<unsigned char>(flat[end])) && flat[end] != ';') ++end;
    const std::string args = flat.substr(at + 2, end - at - 2);
    if (end < flat.size() && flat[end] == ';') ++end;
    at = end;
    h.commands.push_back(name + args);
    bool known = false;
    for (const char* k : kKnown) known = known || name == k;
    if (!known) {
      h.unknown.push_back(name);
      continue;
    }
    const std::vector<double> n = Numbers(args);
    if (name == "PU") h.down = false;
    else if (name == "PD") h.down = true;
    else if (name == "SP" && !n.empty()) h.pens.push_back(static_cast<int>(n[0]));
    else if (name == "PA") {
      for (size_t i = 0; i + 1 < n.size(); i += 2) {
        if (h.down) h.strokes.push_back({h.x, h.y, n[i], n[i + 1]});
        h.x = n[i], h.y = n[i + 1];
      }
    } else if (name == "AA" && n.size() >= 3) {
      const double cx = n[0], cy = n[1], sweep = n[2];
      const double r = std::hypot(h.x - cx, h.y - cy);
      double a = std::atan2(h.y - cy, h.x - cx);
      const int steps = std::max(1, static_cast<int>(std::fabs(sweep)));
      for (int i = 0; i < steps; ++i) {
        a += sweep / steps * M_PI / 180.0;
        const double nx = cx + r * std::cos(a), ny = cy + r * std::sin(a);
        if (h.down) h.strokes.push_back({h.x, h.y, nx, ny});
        h.x = nx, h.y = ny;
      }
    }
  }
  return h;
}

// hp2xx's complaints about reading the file (empty when it read it all), or
// null when hp2xx is not installed. hp2xx exits 0 on bad input: its log is
// read.
inline const char* Hp2xxComplaints(const std::string& native, std::string* complaints) {
  if (std::system("command -v hp2xx >/dev/null 2>&1") != 0) return nullptr;
  const std::string log = tolva::test::TempDir() + "hp2xx_log.txt";
  const std::string cmd = "hp2xx -m hpgl -f '" + tolva::test::TempDir() + "hp2xx_out.hpgl' '" + native + "' >'" + log +
                          "' 2>&1";
  std::system(cmd.c_str());
  const std::string text = ReadFile(log);
  complaints->clear();
  std::stringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const bool zeroCount = line.find(":  0") != std::string::npos || line.find(": 0") != std::string::npos;
    if ((line.find("ignored") != std::string::npos && !zeroCount) ||
        (line.find("Unexpected event") != std::string::npos && !zeroCount) ||
        line.find("rror") != std::string::npos)
      *complaints += line + "\n";
  }
  if (text.find("HPGL commands read") == std::string::npos) *complaints += "hp2xx did not read the file\n";
  return "hp2xx";
}

#define HP_SKIP_WITHOUT_HP2XX(call)                                                   \
  if (!(call)) GTEST_SKIP() << "hp2xx is not installed: the reader check is skipped " \
                               "(tools/setup.sh installs it)"

// A base-size row for the tests.
inline PlotSizeRow Size(int32_t number, int32_t outX, int16_t dcode = 10, int32_t linePen = 1, int16_t widthFlag = 0,
                        int16_t shape = 0) {
  PlotSizeRow r{};
  r.number = number;
  r.outX = outX;
  r.dcode = dcode;
  r.shape = shape;
  r.linePen = linePen;
  r.widthFlag = widthFlag;
  return r;
}

struct HpFixture : ::testing::Test {
  // The run state of tests of single steps (a whole run makes its own).
  HpRunState run;
  PlotParam p{};

  static std::string Folder() { return plat::WindowsPath(tolva::test::TempDir()); }
  static std::string Native(const std::string& name) { return tolva::test::TempDir() + name; }

  void SetUp() override {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 15;
    t.tm_hour = 10;
    t.tm_min = 30;
    plat::FixClock(t);
    tolva::test::MsgBoxScript::AllowAll();
    std::strcpy(p.boardName, "B1");
    std::snprintf(p.summaryPath, sizeof p.summaryPath, "%sB1.hps", Folder().c_str());
    HpSetDefaults(&p.cur, 1);
    p.runProc = HpOutRun;
    p.setCapacity = 1;
    HpFileNamesInit(p.files, Folder().c_str(), "B1");
    p.sets = HpSetsNew(&p.cur);
  }
  void TearDown() override {
    HpParamFree(&p);
    plat::ReleaseClock();
  }

  PlotSet& Set(int i = 0) { return p.sets->sets[i]; }
  std::string Summary() { return ReadFile(Native("B1.hps")); }
  static std::string Utf8(const std::string& sjis) { return plat::FromSjis(sjis); }
  static std::vector<std::string> BoxTexts() {
    std::vector<std::string> out;
    for (const auto& b : tolva::test::MsgBoxScript::Shown()) out.push_back(b.text);
    return out;
  }
  // A plot file for the command tests, written with the set s; its text.
  template <typename Fn>
  std::string Written(const PlotSet& s, Fn write, const std::string& name = "cmd.plt") {
    const std::string path = Folder() + name;
    const OutHandle h = OutCreateFile(nullptr, path.c_str(), OutAccess::kWrite, OutDisposition::kCreateAlways);
    EXPECT_NE(h, kOutNoFile);
    write(h, s);
    OutCloseFile(run, nullptr, h, 1);
    return ReadFile(Native(name));
  }
};

}  // namespace hp_test
