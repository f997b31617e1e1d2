// The net input's reader finds nets, pins and pin references through indexes
// it keeps while it creates nets; on random netlists over a mid-size design
// that already has nets, it must leave exactly what the design's own lookups
// leave: the same log, result code, net numbers, pin nets, pin reference
// marks and net settings.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/nets/net_group_siglin.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/netin_support.h"
#include "core/nets/pin_names.h"
#include "core/nets/sym_pages.h"
#include "core/select/select_obj.h"
#include "editor/nets/netin_file.h"
#include "editor/nets/netin_reader.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/core/db/store/memory_store.h"
#include "tests/core/nets/net_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::AddTestPart;

EnvPathFile Stored(const std::string& name) {
  EnvPathFile p{};
  std::snprintf(p.folder, sizeof p.folder, "%s", plat::WindowsPath(tolva::test::TempDir()).c_str());
  std::snprintf(p.file, sizeof p.file, "%s", name.c_str());
  return p;
}

std::string FileText(const std::string& name) {
  std::ifstream in(tolva::test::TempDir() + name, std::ios::binary);
  std::stringstream b;
  b << in.rdbuf();
  return b.str();
}

// Three netlists drawn from the seed: names repeat (also in other case and
// beyond their 30th character), terminals repeat, miss, carry ':', and the
// first file ends at a terminal without '-'.
std::vector<std::string> Netlists(unsigned seed) {
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const std::string longName(30, 'L');
  std::vector<std::string> files;
  for (int f = 0; f < 3; ++f) {
    std::string text;
    for (int n = 0; n < 50; ++n) {
      switch (pick(0, 9)) {
        case 0: text += pick(0, 1) ? "GND" : "gnd"; break;
        case 1: text += longName + (pick(0, 1) ? "X" : "Y"); break;
        case 2: text += "OLD" + std::to_string(pick(1, 4)); break;
        default: text += "N" + std::to_string(pick(1, 60));
      }
      text += " [";
      for (int t = 0, terms = pick(1, 6); t < terms; ++t) {
        if (t) text += pick(0, 3) ? ", " : ",\r\n  ";
        const int kind = pick(0, 19);
        const std::string assign = kind == 0 ? "X9" : (pick(0, 5) ? "U" : "u") + std::to_string(pick(1, 40));
        const std::string pin = kind == 1 ? "9" : std::to_string(pick(1, 4));
        if (f == 0 && n == 49 && t == 0) text += assign;  // no '-': the file ends there
        else if (kind == 3) text += "J1:A-" + pin;
        else text += assign + "-" + pin;
      }
      text += " ]\r\n";
    }
    files.push_back(text);
  }
  return files;
}

// Reads the netlists into a fresh design (40 parts, "U7" twice, some pins in
// nets already and saved net settings) with or without the indexes; what the
// reading left, as text.
std::string ReadAndDump(unsigned seed, bool indexed) {
  WPSHandle store = WPS_OpenInMemory(32 * 1048576);
  DDMContext* ctx = DDM_Open(store);
  std::vector<DAMPageNo> parts;
  for (int p = 1; p <= 40; ++p) {
    const std::string assign = "U" + std::to_string(p);
    SymPlace* part = AddTestPart(ctx, assign.c_str(), {"1", "2", "3", "4"},
                                 {{1, "1", 1, 0, 1000 * p}, {2, "2", 1, 100, 1000 * p},
                                  {3, "3", 1, 200, 1000 * p}, {4, "4", 1, 300, 1000 * p}});
    parts.push_back(DAM_GetPageNo(ctx->dam, part));
  }
  parts.push_back(DAM_GetPageNo(ctx->dam, AddTestPart(ctx, "U7", {"1", "2"}, {{1, "1", 1, 0, 0}, {2, "2", 1, 0, 0}})));
  parts.push_back(DAM_GetPageNo(ctx->dam, AddTestPart(ctx, "J1", {"A", "A"}, {{1, "A", 1, 0, 0}, {2, "A", 1, 0, 0}})));
  // Nets the design has before the reading.
  std::mt19937 rng(seed + 100);
  for (int i = 0; i < 12; ++i) {
    const std::string name = i < 4 ? "OLD" + std::to_string(i + 1) : "N" + std::to_string(i * 5);
    const std::string assign = "U" + std::to_string(1 + int(rng() % 40));
    SelectObj* pins = DDM_GetSymPinDataFromAssignPin3(ctx, assign.c_str(), std::to_string(1 + rng() % 4).c_str());
    if (pins && DDM_GetSymPinLGNet(ctx, pins, 0, 0) <= 0)
      DDM_SetSymPinLGNet(ctx, pins, 0, 500 + i, name.c_str(), name.c_str(), 1, 0, 0);
    if (pins) DDM_SelectObjFree(ctx, pins);
    DDM_SetNetGrpSigLinData(ctx, name.c_str(), int16_t(10 + i), 20 + i, 30 + i, 40 + i);
  }
  NetinSigLinTbl* saved = DDM_Netin_GetSigLinTbl(ctx, nullptr);

  NetIn_UseIndexes(indexed);
  const std::string logName = indexed ? "indexed.nil" : "walked.nil";
  NetInFile* log = NetIn_OpenFile(nullptr, Stored(logName), NetInOpen::kLogCreate);
  NetInSettings s{};
  s.ratsLine = 3;
  int32_t counter = 1;
  const std::vector<std::string> files = Netlists(seed);
  for (size_t f = 0; f < files.size(); ++f) {
    const std::string name = "d" + std::to_string(f) + (indexed ? "i.net" : "w.net");
    std::ofstream(tolva::test::TempDir() + name, std::ios::binary) << files[f];
    const bool inn = f == 2;
    (inn ? s.innFiles[0] : s.netFiles[f]) = Stored(name);
    s.netFileLevel[f] = int16_t(f + 1);
    NetIn_ReadNetFile(nullptr, ctx, log, &s, inn ? NetInFileKind::kInn : NetInFileKind::kNet, inn ? 0 : int(f),
                      &counter, f == 1 ? saved : nullptr);
  }
  NetIn_CloseFile(nullptr, log);
  NetIn_UseIndexes(true);

  std::string out = FileText(logName) + "|code " + std::to_string(s.lastCode) + " counter " + std::to_string(counter);
  for (int32_t g = 0; g < NetListCount(ctx); ++g)
    if (const NetGrpData* grp = NetListGroup(ctx, g))
      out += "\nnet " + std::to_string(grp->netNo) + " " + std::string(grp->netName, strnlen(grp->netName, 30)) +
             " " + std::to_string(grp->ratsLevel) + " " + std::to_string(grp->ratsLineNo) + " " +
             std::to_string(grp->routeLineNo) + " " + std::to_string(grp->ruleNo);
  for (size_t p = 0; p < parts.size(); ++p)
    for (int32_t k = 0; k < 4; ++k) {
      const PinRef* ref = DDM_GetPinRefRec(ctx, parts[p], k);
      out += "\npin " + std::to_string(p) + "." + std::to_string(k) + " ";
      out += ref ? std::to_string(ref->status) + " " + std::to_string(ref->netinFileIdx) + " " +
                       std::to_string(ref->index)
                 : "-";
    }
  MemFree(nullptr, saved, "test");
  DDM_Close(ctx);
  WPS_Close(store);
  return out;
}

TEST(NetInReaderIndexes, RandomNetlistsLeaveWhatTheDesignsOwnLookupsLeave) {
  std::string logs;
  for (unsigned seed = 1; seed <= 12; ++seed) {
    const std::string walked = ReadAndDump(seed, false);
    EXPECT_EQ(ReadAndDump(seed, true), walked) << "seed " << seed;
    logs += plat::FromSjis(walked);
  }
  // The netlists reach every finding the lookups decide.
  for (const char* finding : {"が重複しています。", "複数のネットに定義", "ネットデータが重複", "同じネット内に複数",
                              "のピン名が見つかりません", "が見付かりません"})
    EXPECT_NE(logs.find(finding), std::string::npos) << finding;
}

}  // namespace
