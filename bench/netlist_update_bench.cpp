// The netlist files on a board of the void benchmark's ten-times counts:
// 6,000 parts of five pins (30,000 pads) in 10,000 nets of three pins, the
// pins dealt to the nets by a seeded shuffle. The net input reads the
// netlist into the bare board once; the netlist update then compares the
// board with the same file with one net renamed (both passes and the
// renaming), alternating with the file as it was, so that every run renames.
// Last, the whole net-input run on that board: the nets cleared, the file
// read, the ratsnest made (in file order and shortest). Goal: each under 1 s.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_board.h"
#include "core/db/figures/pds_netin.h"
#include "core/db/files/db_init.h"
#include "core/db/pages/env_paths.h"
#include "core/db/store/work_file_internal.h"
#include "core/nets/sig_lin_nets.h"
#include "editor/nets/netin_file.h"
#include "editor/nets/netin_reader.h"
#include "editor/nets/netin_run.h"
#include "editor/nets/netlist_update.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "tests/editor/nets/netlist_parts.h"

namespace {

constexpr int kParts = 6000, kPins = 5, kNets = 10000;

void AddPart(DDMContext* ctx, int n) {
  tolva::test::AddNetlistPart(ctx, "U" + std::to_string(n + 1), kPins, (n % 80) * 600000, (n / 80) * 600000, 127000);
}

// The netlist: net k of pins 3k..3k+2 of the shuffled pads; the first net
// named 'first'.
std::string Netlist(const std::vector<std::string>& pads, const std::string& first) {
  std::string text;
  for (int k = 0; k < kNets; ++k)
    text += (k == 0 ? first : "N" + std::to_string(k + 1)) + " [ " + pads[size_t(3 * k)] + ", " +
            pads[size_t(3 * k + 1)] + ", " + pads[size_t(3 * k + 2)] + " ]\r\n";
  return text;
}

struct UpdateBoard {
  std::string folder = plat::WindowsPath(bench::Folder());
  WPSHandle store = WPS_OpenInMemory(1024u * 1048576);
  DDMContext* ctx = DDM_Open(store);
  double netInSeconds = 0;

  UpdateBoard() {
    plat::SetMessageBoxHook([](const plat::MessageBoxCall&) { return plat::IDOK; });
    DDM_Initialize(ctx, nullptr);
    for (int i = 0; i < kParts; ++i) AddPart(ctx, i);
    std::vector<std::string> pads;
    for (int i = 0; i < kParts; ++i)
      for (int k = 0; k < kPins; ++k) pads.push_back("U" + std::to_string(i + 1) + "-" + std::to_string(k + 1));
    std::shuffle(pads.begin(), pads.end(), std::mt19937(1));
    std::ofstream(bench::Folder() + "board.net", std::ios::binary) << Netlist(pads, "N1");
    std::ofstream(bench::Folder() + "renamed.net", std::ios::binary) << Netlist(pads, "RENAMED");
    // The net input of the file into the bare board.
    NetInSettings s = NetInSettingsGet(DDM_Open_PDSCommon(ctx));
    s.netFileCount = 1;
    std::snprintf(s.netFiles[0].folder, sizeof s.netFiles[0].folder, "%s", folder.c_str());
    std::snprintf(s.netFiles[0].file, sizeof s.netFiles[0].file, "board.net");
    EnvPathFile log = s.netFiles[0];
    std::snprintf(log.file, sizeof log.file, "board.NIL");
    NetInFile* logFile = NetIn_OpenFile(nullptr, log, NetInOpen::kLogCreate);
    int32_t counter = 1;
    const double t0 = bench::Now();
    NetIn_ReadNetFile(nullptr, ctx, logFile, &s, NetInFileKind::kNet, 0, &counter, nullptr);
    netInSeconds = bench::Now() - t0;
    NetIn_CloseFile(nullptr, logFile);
  }
};

UpdateBoard& Board() {
  static UpdateBoard b;
  return b;
}

void BM_NetInTenTimesBoard(benchmark::State& state) {
  UpdateBoard& b = Board();
  for (auto _ : state) state.SetIterationTime(b.netInSeconds);
  state.counters["nets"] = SigLin_GetNetnoFromName(b.ctx, "N10000") > 0 ? kNets : 0;
}
BENCHMARK(BM_NetInTenTimesBoard)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_NetListUpdateOneRename(benchmark::State& state) {
  UpdateBoard& b = Board();
  NetListUpdateParam p{};
  std::snprintf(p.inputFolder, sizeof p.inputFolder, "%s", b.folder.c_str());
  NetListUpdate_SetLog(&p, b.folder + "board.NEL");
  p.ratsLevel = 1;
  p.ratsLine = 1;
  bool renamed = false;
  int renames = 0;
  for (auto _ : state) {
    std::snprintf(p.inputName, sizeof p.inputName, "%s", renamed ? "board.net" : "renamed.net");
    const int r = NetListUpdate_Run(b.ctx, nullptr, &p, [&](NetListUpdateParam* q) {
      renames += q->renames ? 1 : 0;
      NetListUpdate_Apply(b.ctx, nullptr, nullptr, q);
    });
    if (r != 0) state.SkipWithError("the update did not run");
    renamed = !renamed;
  }
  state.counters["renames"] = renames;
}
BENCHMARK(BM_NetListUpdateOneRename)->Unit(benchmark::kMillisecond);

// Pass 1 alone: the file checked against the design and indexed.
void BM_NetListUpdatePass1(benchmark::State& state) {
  UpdateBoard& b = Board();
  NetListUpdateParam p{};
  std::snprintf(p.inputFolder, sizeof p.inputFolder, "%s", b.folder.c_str());
  std::snprintf(p.inputName, sizeof p.inputName, "board.net");
  NetListUpdate_SetLog(&p, b.folder + "board.NEL");
  for (auto _ : state) {
    int32_t counter = 1;
    if (NetListUpdate_CheckFile(b.ctx, nullptr, &p, &counter) != 0) state.SkipWithError("pass 1 found faults");
  }
  delete p.fileIndex;
}
BENCHMARK(BM_NetListUpdatePass1)->Unit(benchmark::kMillisecond);

// The whole run of the net input on the board (its nets replaced by the
// file's, the ratsnest made on level 1).
void NetInRun(benchmark::State& state, int32_t optimise) {
  UpdateBoard& b = Board();
  NetInSettings s = NetInSettingsGet(DDM_Open_PDSCommon(b.ctx));
  s.netFileCount = 1;
  std::snprintf(s.netFiles[0].folder, sizeof s.netFiles[0].folder, "%s", b.folder.c_str());
  std::snprintf(s.netFiles[0].file, sizeof s.netFiles[0].file, "board.net");
  s.netFileLevel[0] = 1;
  s.clearNets = 1;
  s.makeRats = 1;
  s.optimiseRats = optimise;
  s.ratsLine = 1;
  s.innFileCount = 0;
  NetInSettingsPut(DDM_Open_PDSCommon(b.ctx), s);
  EnvPathFile design = s.netFiles[0];
  std::snprintf(design.file, sizeof design.file, "board.pcb");
  ENV_SetPCBpathfile(DDM_Open_EnvironTable(b.ctx), &design);
  for (auto _ : state) NetInMain(nullptr, b.ctx);
  state.counters["code"] = NetInSettingsGet(DDM_Open_PDSCommon(b.ctx)).lastCode;
  state.counters["nets"] = SigLin_GetNetnoFromName(b.ctx, "N10000") > 0 ? kNets : 0;
}
void BM_NetInRunFileOrderRats(benchmark::State& state) { NetInRun(state, 0); }
void BM_NetInRunShortestRats(benchmark::State& state) { NetInRun(state, 1); }
BENCHMARK(BM_NetInRunFileOrderRats)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NetInRunShortestRats)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
