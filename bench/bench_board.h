// A synthetic board built through the public calls, shared by the benchmarks
// of design files, net registration and the member client: named nets with
// four-segment strings and vias, and figure lines in 8 kB pages over eight
// levels. Also the program folder of a benchmark run and median timing.
#pragma once
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/store/root_pages.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_via.h"
#include "platform/msgbox.h"
#include "platform/paths.h"

extern char** environ;

namespace bench {

struct Board {
  int nets = 0;        // named net groups 1..nets (list room 4)
  int strings = 0;     // string i goes to net 1 + i % nets
  int viaNets = 0;     // nets 1..viaNets get vias
  int viasPerNet = 0;
  int lines = 0;       // figure lines on levels 1..8
};

// The program folder of the run (TOLVA_HOME), made once; boxes are answered OK.
// TOLVA_BENCH_DIR names the folder (kept, to look at what a run wrote);
// without it each run has a folder of its own, removed when it ends, so that
// benchmarks run side by side do not write over each other's files.
inline const std::string& Folder() {
  static const std::string dir = [] {
    const char* chosen = std::getenv("TOLVA_BENCH_DIR");
    std::string d = chosen && *chosen ? std::string(chosen)
                                      : (std::filesystem::temp_directory_path() /
                                         ("tolva_bench-" + std::to_string(getpid())))
                                            .string();
    d += "/";
    if (!(chosen && *chosen)) {
      static const std::string own = d;
      std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(own, ec);
      });
    }
    std::filesystem::create_directories(d + "home");
    setenv("TOLVA_HOME", (d + "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", d.c_str(), 1);
    plat::SetMessageBoxHook([](const plat::MessageBoxCall&) { return plat::IDOK; });
    return d + "home/";
  }();
  return dir;
}

inline void AddNets(DDMContext* ctx, int first, int count) {
  for (int n = first; n < first + count; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "N%d", n);
    DDM_PCBInf_AddNetPage(ctx, DDM_NetGrpCreate(ctx, n, name, "", 4));
  }
}

// A four-segment string of net n.
inline std::vector<char> String(int n) {
  std::vector<char> rec(SigStringBytes(5));
  auto* s = reinterpret_cast<SigStringData*>(rec.data());
  s->length = static_cast<uint16_t>(rec.size());
  s->kind = kSigKindString;
  s->level = 1;
  s->physNet = -1;
  s->capacity = 5;
  s->used = 5;
  s->elementNo = n;
  return rec;
}

// String(n) with straight points 1000 units apart along y = 10 n.
inline std::vector<char> Segments(int n) {
  std::vector<char> rec = String(n);
  for (int32_t i = 0; i < 5; ++i) {
    SigPoint* p = SigStringPoint(rec.data(), i);
    p->kind = i == 0 ? kSigPointFirst : kSigPointLine;
    p->x = 1000 * i;
    p->y = 10 * n;
  }
  return rec;
}

inline SigVia Via(int n) {
  SigVia v{};
  v.length = kSigViaBytes;
  v.kind = kSigKindVia;
  v.physNet = -1;
  v.x = n;
  return v;
}

inline void AddLines(int count) {
  for (int i = 0; i < count; ++i) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, i, 0, i + 10, 0);
    PDL_InsertNewData(static_cast<int16_t>(1 + i % 8), &r, nullptr);
  }
}

// A pad record (a via or a free flash) of table row 1 at the i-th point of
// a grid 1 mm apart, 60 to a row, from 2 mm above the lines of AddLines.
inline QNFigRec PadOnGrid(int16_t kind, int i) {
  constexpr int32_t kMm = 100000;
  QNFigRec r{};
  r.kind = kind;
  r.tableNo = 1;
  r.p.pos = {kMm * (i % 60), kMm * (2 + i / 60)};
  return r;
}

// Lines 5000 units long on a grid 10000 units apart, 1000 to a row, over
// levels 1..8.
inline void AddLineGrid(int count) {
  for (int i = 0; i < count; ++i) {
    QNFigRec r{};
    const int32_t x = (i % 1000) * 10000, y = (i / 1000) * 10000;
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, x, y, x + 5000, y);
    PDL_InsertNewData(static_cast<int16_t>(1 + i % 8), &r, nullptr);
  }
}

inline void Build(DDMContext* ctx, const Board& b) {
  AddNets(ctx, 1, b.nets);
  for (int i = 0; i < b.strings; ++i) DDM_RegistorSigLine(ctx, String(i).data(), 1 + i % b.nets, "", "");
  for (int n = 1; n <= b.viaNets; ++n) {
    for (int k = 0; k < b.viasPerNet; ++k) {
      SigVia v = Via(n);
      DDM_RegistorSigVia(ctx, &v, n, "", "", nullptr);
    }
  }
  AddLines(b.lines);
}

inline double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Runs a program to its end (no shell); false when it fails.
inline bool Run(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace bench
