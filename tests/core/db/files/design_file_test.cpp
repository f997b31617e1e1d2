// Design files: the round trip, the bytes of the header and directory, the
// progress messages, broken files, a save that fails half-way, and reading a
// second file into an open design.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <map>
#include <set>
#include <filesystem>

#include "core/db/pages/environ_table.h"
#include "core/db/files/design_file.h"
#include "core/db/files/design_file_internal.h"
#include "core/db/files/design_walk.h"
#include "core/db/store/page_store_internal.h"
#include "core/db/store/root_pages.h"
#include "core/db/store/work_file.h"
#include "platform/clock.h"
#include "tests/core/db/files/design_fixture.h"

namespace {

using namespace tolva::test;

struct Progress {
  std::vector<std::pair<uint32_t, std::string>> phases;
  std::vector<std::pair<intptr_t, intptr_t>> steps;
  DdmProgress sink{[](void* u, uint32_t msg, intptr_t w, intptr_t l) {
                     auto* p = static_cast<Progress*>(u);
                     if (msg == kTpwMsgPhase) p->phases.emplace_back(msg, reinterpret_cast<const char*>(l));
                     if (msg == kTpwMsgStep) p->steps.emplace_back(w, l);
                   },
                   this};
};

struct DesignFile : DesignStore {
  // A few figure pages under levels 1..3, one with an empty slot in its level list.
  void AddFigures() {
    for (int level = 1; level <= 3; ++level) {
      void* data = DAM_CreatePage(dam(), kDamFigLines, kPageCodeFigLines, 60 * 8);
      DataPH* h = DAM_GetPageHeader(data);
      h->max = 8;
      h->cnt = 2;
      for (int i = 0; i < 16 * 60; i += 4) RecPut<int32_t>(data, static_cast<size_t>(i) % 480, level * 1000 + i);
      RecPut<uint32_t>(data, 0, 0);
      RecPut<uint32_t>(data, 60, 0);
      DDM_AddPageToLevelPage(ctx, data, level);
    }
  }
  // Saves stamp the clock into the roots: fixed, two saves stamp alike.
  static void FixTheClock() {
    std::tm t{};
    t.tm_year = 126;
    t.tm_mon = 11;
    t.tm_mday = 13;
    t.tm_hour = 10;
    plat::FixClock(t);
  }
  int Save(const char* name, DdmProgress* progress = nullptr) {
    DdmPathRecord p = PathOf(name);
    return DDM_SaveTPW(nullptr, ctx, &p, 0, "save", progress);
  }
  int Load(const char* name, int32_t* version = nullptr, DdmProgress* progress = nullptr) {
    DdmPathRecord p = PathOf(name);
    int32_t v = 0;
    return DDM_LoadTPW(nullptr, ctx, &p, 0, version ? version : &v, "load", progress, 0, 0);
  }
};

TEST_F(DesignFile, RoundTripKeepsNumbersCodesDataAndSerials) {
  AddFigures();
  ASSERT_EQ(Save("a.tpw"), 1);
  StoreImage before = SnapshotStore(store);
  uint32_t serials[kDamCodesWithPages];
  for (uint32_t c = 0; c < kDamCodesWithPages; ++c) serials[c] = DAM_PeekNextSerial(dam(), c);

  ASSERT_EQ(Load("a.tpw"), 1);
  StoreImage after = SnapshotStore(store);
  ASSERT_EQ(after.size(), before.size());
  for (const auto& [no, page] : before) {
    ASSERT_TRUE(after.count(no)) << std::hex << no;
    const PageImage& got = after[no];
    EXPECT_EQ(got.head.dataCode, page.head.dataCode);
    const char* a = reinterpret_cast<const char*>(&got.head);
    const char* b = reinterpret_cast<const char*>(&page.head);
    for (size_t off = 0; off < kDataPHBytes; off += 4) {
      if (off == 8 || off == 12 || off == 40 || off == 44) continue;
      EXPECT_EQ(std::memcmp(a + off, b + off, 4), 0) << std::hex << page.head.dataCode << " header +" << std::dec << off;
    }
    // Initialisation gives the environment a new palette token (table offset
    // 1562) and rewrites words of the text-line table's first row.
    if (page.head.dataCode == 0x20A0) continue;
    std::string want = page.data, have = got.data;
    if (page.head.dataCode == 0x2100) {
      want.replace(1562 - kDataPHBytes, 4, 4, '\0');
      have.replace(1562 - kDataPHBytes, 4, 4, '\0');
    }
    EXPECT_TRUE(have == want) << std::hex << page.head.dataCode;
  }
  for (uint32_t c = 0; c < kDamCodesWithPages; ++c) EXPECT_EQ(DAM_PeekNextSerial(dam(), c), serials[c]) << c;
}

// The page records of a design file by page number.
std::map<DAMPageNo, std::string> FilePages(const std::string& f) {
  std::map<DAMPageNo, std::string> out;
  for (uint32_t at = kTpwFirstRecord; at + kDataPHBytes <= f.size(); at += At<uint32_t>(f, at + 4)) {
    out[At<DAMPageNo>(f, at)] = f.substr(at, At<uint32_t>(f, at + 4));
    if (At<uint32_t>(f, at + 4) < kDataPHBytes) break;
  }
  return out;
}

TEST_F(DesignFile, UneditedDesignSavesThePagesItWasLoadedFrom) {
  FixTheClock();
  AddFigures();
  DAMPageNo rats = AddOneRatsOfFour(ctx, 3);
  const std::string unused = UnusedRatsSlots(ctx, rats);
  DDM_Initialize(ctx, nullptr);
  EXPECT_EQ(UnusedRatsSlots(ctx, rats), unused);
  ASSERT_EQ(Save("first.tpw"), 1);
  ASSERT_EQ(Load("first.tpw"), 1);
  EXPECT_EQ(UnusedRatsSlots(ctx, rats), unused);
  ASSERT_EQ(Save("second.tpw"), 1);

  auto first = FilePages(ReadFileBytes(Native("first.tpw")));
  auto second = FilePages(ReadFileBytes(Native("second.tpw")));
  ASSERT_EQ(first.size(), second.size());
  for (auto& [no, want] : first) {
    ASSERT_TRUE(second.count(no)) << std::hex << no;
    std::string have = second[no];
    // A page keeps neither its block offsets in the store nor its place in
    // the code chain (loading makes each page the head of its chain), and
    // initialisation gives the environment a new palette token.
    for (std::string* r : {&want, &have}) {
      r->replace(offsetof(DataPH, prevBlock), 8, 8, '\0');
      r->replace(offsetof(DataPH, newerPage), 8, 8, '\0');
      if ((At<uint32_t>(*r, 20) & ~0xFu) == 0x2100) r->replace(1562, 4, 4, '\0');
    }
    EXPECT_TRUE(have == want) << std::hex << At<uint32_t>(want, 20);
  }
}

// Offsets of the records of directory entry 'index'.
std::vector<uint32_t> EntryRecords(const std::string& f, int index) {
  auto e = At<TPWDirEntry>(f, kTpwHeaderBytes + 16 * index);
  std::vector<uint32_t> out;
  for (uint32_t at = e.offset, i = 0; i < static_cast<uint32_t>(e.count); ++i, at += At<uint32_t>(f, at + 4)) {
    out.push_back(at);
  }
  return out;
}

// A page as two loads of one design must agree on it: block offsets in the
// store, the code-chain links (loading makes each page the head of its chain)
// and the palette token initialisation renews are left out.
std::string Comparable(const PageImage& page) {
  std::string r(reinterpret_cast<const char*>(&page.head), kDataPHBytes);
  r += page.data;
  r.replace(offsetof(DataPH, prevBlock), 8, 8, '\0');
  r.replace(offsetof(DataPH, newerPage), 8, 8, '\0');
  if (page.head.dataCode == 0x2100) r.replace(1562, 4, 4, '\0');
  return r;
}

// Files altered as a damaged disk or an attacker would: each either is
// refused, or loads into a design that saves into a file which loads into
// the same design again.
TEST_F(DesignFile, AlteredFilesLoadIntoADesignThatSavesAndLoadsAgain) {
  FixTheClock();
  AddFigures();
  AddOneRatsOfFour(ctx, 3);
  ASSERT_EQ(Save("base.tpw"), 1);
  const std::string good = ReadFileBytes(Native("base.tpw"));
  const std::vector<uint32_t> tables = EntryRecords(good, 0);
  ASSERT_GT(tables.size(), 2u);
  const uint32_t last = tables.back();
  const uint32_t list = tables.front();  // the table-page list comes first
  ASSERT_EQ(At<uint32_t>(good, list + 20) & ~0xFu, 0x1000u);

  std::string codeFlipped = good;
  PutAt<uint32_t>(codeFlipped, last + 20, 0x0FF01);
  std::string numberZeroed = good;
  PutAt<DAMPageNo>(numberZeroed, last, 0);
  std::string countShort = good;
  PutAt<int32_t>(countShort, kTpwHeaderBytes + 4, static_cast<int32_t>(tables.size()) - 1);
  PutAt<uint32_t>(countShort, kTpwHeaderBytes + 12,
                  At<uint32_t>(good, kTpwHeaderBytes + 12) - At<uint32_t>(good, last + 4));
  std::string listedTwice = good;  // the list names its first table page again at its end
  const uint32_t listData = list + kDataPHBytes;
  const int32_t count = At<int32_t>(good, listData + 4);
  ASSERT_GT(At<int32_t>(good, listData), count);
  PutAt<DAMPageNo>(listedTwice, listData + 8 + 4 * count, At<DAMPageNo>(good, listData + 8));
  PutAt<int32_t>(listedTwice, listData + 4, count + 1);
  std::string levelTwice = good;  // a level page names its figure page twice
  for (uint32_t at : EntryRecords(good, kDamRoot)) {
    if (At<uint32_t>(good, at + 20) >> 4 != kPageCodeLevelPage >> 4) continue;
    uint32_t d = at + kDataPHBytes;
    if (At<int32_t>(good, d + 66) != 1 || At<int32_t>(good, d + 62) < 2) continue;
    PutAt<DAMPageNo>(levelTwice, d + 74, At<DAMPageNo>(good, d + 70));
    PutAt<int32_t>(levelTwice, d + 66, 2);
    break;
  }
  ASSERT_NE(levelTwice, good);

  const std::pair<const char*, const std::string*> cases[] = {
      {"code.tpw", &codeFlipped},  {"zero.tpw", &numberZeroed}, {"short.tpw", &countShort},
      {"twice.tpw", &listedTwice}, {"level.tpw", &levelTwice},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    WriteFileBytes(Native(name), *bytes);
    MsgBoxScript::Clear();
    MsgBoxScript::AllowAll();
    if (Load(name) != 1) continue;
    int dropped = 0;
    for (const auto& box : MsgBoxScript::Shown()) dropped += box.text.find("一覧から外しました") != std::string::npos;
    EXPECT_EQ(dropped, 1) << "reported once";
    const StoreImage first = SnapshotStore(store);
    const std::string again = std::string("again_") + name;
    ASSERT_EQ(Save(again.c_str()), 1);
    MsgBoxScript::Clear();
    ASSERT_EQ(Load(again.c_str()), 1);
    EXPECT_TRUE(MsgBoxScript::Shown().empty());
    const StoreImage second = SnapshotStore(store);
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [no, page] : first) {
      ASSERT_TRUE(second.count(no)) << std::hex << no;
      EXPECT_TRUE(Comparable(page) == Comparable(second.at(no))) << std::hex << no << " " << page.head.dataCode;
    }
  }
}

// A page the design names twice is never written twice: the save fails and
// leaves the old file as it was.
TEST_F(DesignFile, PageListedTwiceFailsTheSaveAndKeepsTheOldFile) {
  AddFigures();
  ASSERT_EQ(Save("twice.tpw"), 1);
  const std::string old = ReadFileBytes(Native("twice.tpw"));
  PCBInfData* root = DDM_Open_PCBInfData(ctx);
  ASSERT_GT(int32_t{root->lists[2].count}, 0);
  DataPH* level = DDM_WalkPage(ctx, DDM_WalkRootEntry(ctx, kDwLevels, 0));
  ASSERT_NE(level, nullptr);
  DDM_PCBInf_AddLevelPage(ctx, DAM_GetPageData(level));  // the root now lists it twice
  MsgBoxScript::Expect("TPW 登録に失敗しました．");
  EXPECT_EQ(Save("twice.tpw"), 0);
  EXPECT_EQ(ReadFileBytes(Native("twice.tpw")), old);
}

TEST_F(DesignFile, HeaderDirectoryAndVersionsAreWrittenInTheirLayout) {
  AddFigures();
  ASSERT_EQ(Save("b.tpw"), 1);
  std::string f = ReadFileBytes(Native("b.tpw"));
  ASSERT_GE(f.size(), kTpwFirstRecord);
  EXPECT_EQ(At<int32_t>(f, 0), 16000008);
  EXPECT_EQ(At<int32_t>(f, 4), 0);
  EXPECT_EQ(f.substr(8, 4), "QNQV");
  EXPECT_EQ(At<int32_t>(f, 12), 1);
  EXPECT_EQ(At<uint32_t>(f, 16), f.size());
  EXPECT_EQ(f.substr(20, 12), std::string(12, '\0'));
  uint32_t next = kTpwFirstRecord;
  for (int e = 0; e < kTpwDirEntries; ++e) {
    auto entry = At<TPWDirEntry>(f, kTpwHeaderBytes + 16 * e);
    bool used = e == 0 || (e >= 10 && e <= 13);
    if (!used) {
      EXPECT_EQ(entry.count, 0) << e;
      EXPECT_EQ(entry.rootPage, 0u) << e;
      continue;
    }
    ASSERT_GT(entry.count, 0) << e;
    EXPECT_EQ(DAM_GetDamCode(entry.rootPage), static_cast<uint32_t>(e));
    EXPECT_EQ(entry.offset, next);
    EXPECT_EQ(At<DAMPageNo>(f, entry.offset), entry.rootPage) << "the root page comes first";
    uint32_t at = entry.offset;
    for (int32_t i = 0; i < entry.count; ++i) at += At<uint32_t>(f, at + 4);
    EXPECT_EQ(at - entry.offset, entry.bytes);
    next = at;
  }
  EXPECT_EQ(next, f.size());
  // Versions in the data codes: the level table 6, figure lines 3.
  std::set<uint32_t> codes;
  for (uint32_t at = kTpwFirstRecord; at < f.size(); at += At<uint32_t>(f, at + 4)) codes.insert(At<uint32_t>(f, at + 20));
  EXPECT_TRUE(codes.count(0x2036));
  EXPECT_TRUE(codes.count(0x24013));
  EXPECT_TRUE(codes.count(0x1001));
  EXPECT_EQ(int32_t{DDM_Open_EnvironTable(ctx)->savedVersion}, 16000008);
}

TEST_F(DesignFile, ProgressGoesToTheSink) {
  AddFigures();
  Progress saving;
  ASSERT_EQ(Save("p.tpw", &saving.sink), 1);
  ASSERT_FALSE(saving.phases.empty());
  EXPECT_EQ(saving.phases.front().second, "表データ保存中");
  ASSERT_FALSE(saving.steps.empty());
  EXPECT_EQ(saving.steps.front().first, 0);
  EXPECT_EQ(saving.steps.back().first, saving.steps.back().second - 1);

  Progress loading;
  ASSERT_EQ(Load("p.tpw", nullptr, &loading.sink), 1);
  std::vector<std::string> phases;
  for (auto& p : loading.phases) phases.push_back(p.second);
  EXPECT_EQ(phases, (std::vector<std::string>{"表データ読込中", "基板データ読込中", "シェイプデータ読込中"}));
  ASSERT_FALSE(loading.steps.empty());
  EXPECT_EQ(loading.steps.front().first, 1);
  EXPECT_EQ(loading.steps.back().first, loading.steps.back().second);
}

// Each broken file gives its message, loads nothing of the file, and leaves
// an empty initialised design.
TEST_F(DesignFile, BrokenFilesAreRefusedAndLeaveAnEmptyDesign) {
  AddFigures();
  ASSERT_EQ(Save("good.tpw"), 1);
  const std::string good = ReadFileBytes(Native("good.tpw"));
  auto entry10 = At<TPWDirEntry>(good, kTpwHeaderBytes + 16 * 10);
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
  };
  std::string truncated = good.substr(0, good.size() - 100);
  PutAt<uint32_t>(truncated, 16, static_cast<uint32_t>(truncated.size()));
  std::string badSize = good;
  PutAt<uint32_t>(badSize, entry10.offset + 4, 50);  // below the page header
  std::string hugeSize = good;
  PutAt<uint32_t>(hugeSize, entry10.offset + 4, 0x7FFFFFF0);
  std::string badCount = good;
  PutAt<int32_t>(badCount, kTpwHeaderBytes + 16 * 10 + 4, 1000000);
  std::string noSlot = good;
  PutAt<DAMPageNo>(noSlot, entry10.offset, MakeDAMPageNo(300, 1));
  std::string sizeOff = good;
  PutAt<uint32_t>(sizeOff, 16, static_cast<uint32_t>(good.size() + 1));
  const Case cases[] = {
      {"text.tpw", std::string(5000, 'x'), "ファイルの形式が違います."},
      {"short.tpw", std::string("QNQV"), "ファイルが壊れています."},
      {"truncated.tpw", truncated, "ファイルが壊れています."},
      {"badsize.tpw", badSize, "ファイルが壊れています."},
      {"hugesize.tpw", hugeSize, "ファイルが壊れています."},
      {"badcount.tpw", badCount, "ファイルが壊れています."},
      {"noslot.tpw", noSlot, "ファイルが壊れています."},
      {"sizeoff.tpw", sizeOff, "ファイルが壊れています."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(Native(c.name), c.bytes);
    MsgBoxScript::Expect(c.message);
    EXPECT_EQ(Load(c.name), 0);
    for (const auto& [no, page] : SnapshotStore(store)) EXPECT_NE(page.head.dataCode, kPageCodeFigLines);
    EXPECT_EQ(int32_t{DDM_Open_PCBInfData(ctx)->lists[2].count}, 0);
    EXPECT_NE(DDM_Open_EnvironTable(ctx), nullptr) << "initialisation ran";
  }
}

TEST_F(DesignFile, NewerAndRefusedVersions) {
  AddFigures();
  ASSERT_EQ(Save("v.tpw"), 1);
  std::string f = ReadFileBytes(Native("v.tpw"));
  PutAt<int32_t>(f, 0, 16009999);
  WriteFileBytes(Native("v1.tpw"), f);
  int32_t version = 0;
  EXPECT_EQ(Load("v1.tpw", &version), 1);
  EXPECT_EQ(version, 16009999);
  PutAt<int32_t>(f, 0, 16010000);
  WriteFileBytes(Native("v2.tpw"), f);
  MsgBoxScript::Expect("新しいバージョン(16010000)のファイルです。");
  EXPECT_EQ(Load("v2.tpw", &version), 0);
  EXPECT_EQ(version, 16010000);
  PutAt<int32_t>(f, 0, 10000);  // a template's version passes mode 0
  WriteFileBytes(Native("v3.tpw"), f);
  EXPECT_EQ(Load("v3.tpw", &version), 1);

  PutAt<int32_t>(f, 0, 90000);
  WriteFileBytes(Native("v4.tpw"), f);
  DdmPathRecord p = PathOf("v4.tpw");
  MsgBoxScript::Expect("( Version [9.0] )");
  EXPECT_EQ(DDM_LoadTPW(nullptr, ctx, &p, 0, &version, "load", nullptr, 0, 1), 0);
  PutAt<int32_t>(f, 0, 14000000);
  WriteFileBytes(Native("v4.tpw"), f);
  MsgBoxScript::Expect("(This file's Version is [14.000000])");
  EXPECT_EQ(DDM_LoadTPW(nullptr, ctx, &p, 0, &version, "load", nullptr, 0, 1), 0);
}

TEST_F(DesignFile, EmptyPageNumberIsReportedAndSkipped) {
  FileBuilder b;
  b.Begin(0, MakeDAMPageNo(0, 1));
  b.Add(0, 0x2001, std::string(16, '\0'));
  b.Add(MakeDAMPageNo(2, 7), 0x24013, std::string(60, '\0'), 1, 1);
  WriteFileBytes(Native("empty.tpw"), b.Finish());
  MsgBoxScript::Expect("No code/page Number PageCode=2001 : Read continue ");
  EXPECT_EQ(Load("empty.tpw"), 1);
  EXPECT_NE(DAM_GetPage(dam(), MakeDAMPageNo(2, 7)), nullptr);
  EXPECT_EQ(DAM_PeekNextSerial(dam(), 2), 8u);
}

TEST_F(DesignFile, SaveThatFailsHalfWayKeepsTheOldFileAndWritesBackup) {
  // A work file on disk, so that it can be copied to "backup.wps".
  DDM_Close(ctx);
  WPS_Close(store);
  WriteFileBytes(plat::ProgramFolder() + "dozar.are", "%wpssize:128\r\n");
  store = WPS_Open(nullptr, "qntolva.wps");
  ASSERT_NE(store, nullptr);
  ctx = DDM_Open(store);
  DDM_Initialize(ctx, nullptr);
  AddFigures();
  ASSERT_EQ(Save("keep.tpw"), 1);
  const std::string old = ReadFileBytes(Native("keep.tpw"));
  AddFigures();
  // An earlier backup is replaced by this one, not left standing in its way.
  const std::string backup = plat::ProgramFolder() + "backup.wps";
  WriteFileBytes(backup, "an earlier backup");

  TPW_TestFailWritesAfter(20000);
  MsgBoxScript::Expect("");  // the system error text
  MsgBoxScript::Expect("FileID Write Error.");
  MsgBoxScript::Expect("TPW 登録に失敗しました．\n販売元へ連絡して下さい．\n（データページ書き込み中）");
  EXPECT_EQ(Save("keep.tpw"), 0);
  TPW_TestFailWritesAfter(-1);
  EXPECT_EQ(ReadFileBytes(Native("keep.tpw")), old);
  EXPECT_NE(ReadFileBytes(backup), "an earlier backup");
  EXPECT_EQ(std::filesystem::file_size(backup), std::filesystem::file_size(plat::ProgramFolder() + "qntolva.wps"));
  for (const auto& e : std::filesystem::directory_iterator(TempDir())) {
    EXPECT_EQ(e.path().filename().string().rfind(".keep.tpw", 0), std::string::npos) << "temporary file left";
  }
  ASSERT_EQ(Save("keep.tpw"), 1);
  EXPECT_NE(ReadFileBytes(Native("keep.tpw")), old);
}

TEST_F(DesignFile, SaveOverTheFileSizeLimitFailsAndKeepsTheOldFile) {
  AddFigures();
  ASSERT_EQ(Save("limit.tpw"), 1);
  const std::string old = ReadFileBytes(Native("limit.tpw"));
  AddFigures();
  struct rlimit was;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &was), 0);
  struct rlimit limit = was;
  limit.rlim_cur = kTpwFirstRecord + 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  MsgBoxScript::Expect("");  // the system error text
  MsgBoxScript::Expect("FileID Write Error.");
  MsgBoxScript::Expect("TPW 登録に失敗しました．\n販売元へ連絡して下さい．\n（データページ書き込み中）");
  int saved = Save("limit.tpw");
  ::setrlimit(RLIMIT_FSIZE, &was);
  EXPECT_EQ(saved, 0);
  EXPECT_EQ(ReadFileBytes(Native("limit.tpw")), old);
  for (const auto& e : std::filesystem::directory_iterator(TempDir())) {
    EXPECT_EQ(e.path().filename().string().rfind(".limit.tpw", 0), std::string::npos) << "temporary file left";
  }
}

TEST_F(DesignFile, SecondFileReadIntoTheOpenDesignOrNotAtAll) {
  FileBuilder b;
  b.Begin(2, MakeDAMPageNo(2, 500));
  b.Add(MakeDAMPageNo(2, 500), 0x24013, std::string(60, '\0'), 1, 1);
  WriteFileBytes(Native("second.tpw"), b.Finish());
  size_t pages = SnapshotStore(store).size();
  DdmPathRecord p = PathOf("second.tpw");
  EXPECT_EQ(DDM_ReadTPWInto(nullptr, ctx, &p, "merge"), 1);
  EXPECT_EQ(SnapshotStore(store).size(), pages + 1);

  // A file whose second page names a page the design has: nothing of it stays.
  FileBuilder c;
  c.Begin(2, MakeDAMPageNo(2, 600));
  c.Add(MakeDAMPageNo(2, 600), 0x24013, std::string(60, '\0'), 1, 1);
  c.Add(MakeDAMPageNo(2, 500), 0x24013, std::string(60, '\0'), 1, 1);
  WriteFileBytes(Native("clash.tpw"), c.Finish());
  p = PathOf("clash.tpw");
  MsgBoxScript::Expect("ファイルの形式が違います.");
  MsgBoxScript::Expect("このTPWはデータが破損しているので");
  EXPECT_EQ(DDM_ReadTPWInto(nullptr, ctx, &p, "merge"), 0);
  EXPECT_EQ(SnapshotStore(store).size(), pages + 1);
  EXPECT_EQ(DAM_GetPage(dam(), MakeDAMPageNo(2, 600)), nullptr);
}

// A second file read into the open design is repaired as a load is: a list
// entry naming no page goes (one box), the number it named is not handed out
// again, and a key link that names its own page goes.
TEST_F(DesignFile, SecondFileReadIntoTheOpenDesignIsRepairedAsALoadIs) {
  const DAMPageNo fig = MakeDAMPageNo(2, 500), missing = MakeDAMPageNo(2, 700);
  const DAMPageNo level = MakeDAMPageNo(kDamRoot, 900);
  FileBuilder b;
  b.Begin(2, fig);
  const size_t figAt = b.bytes.size();
  b.Add(fig, 0x24013, std::string(60, '\0'), 1, 1);
  PutAt<DAMPageNo>(b.bytes, figAt + offsetof(DataPH, key) + offsetof(DataPHKey, newer), fig);
  std::string list(86, '\0');  // a level page's list: room 4, count 2, entries from byte 70
  PutAt<int32_t>(list, 62, 4);
  PutAt<int32_t>(list, 66, 2);
  PutAt<DAMPageNo>(list, 70, missing);
  PutAt<DAMPageNo>(list, 74, fig);
  b.Add(level, DAM_GetPageCodeInfo(kPageCodeLevelPage, kPageCodeWithVersion), list);
  WriteFileBytes(Native("second.tpw"), b.Finish());
  DdmPathRecord p = PathOf("second.tpw");
  MsgBoxScript::Expect("一覧から外しました");
  ASSERT_EQ(DDM_ReadTPWInto(nullptr, ctx, &p, "merge"), 1);
  const char* lp = static_cast<const char*>(DAM_GetPage(dam(), level));
  ASSERT_NE(lp, nullptr);
  EXPECT_EQ(At<int32_t>(std::string(lp, 86), 66), 1);
  EXPECT_EQ(At<DAMPageNo>(std::string(lp, 86), 70), fig);
  const DataPH* f = DAM_LookupPage(store, fig);
  ASSERT_NE(f, nullptr);
  EXPECT_NE(f->key[0].newer, fig);
  EXPECT_GT(DAM_PeekNextSerial(dam(), 2), DAM_GetSerial(missing));
}

// Pages larger than the reader's window take the reader's other path; a
// design larger than the work file is refused before anything is cleared,
// with a box that names the setting of the work file's size.
TEST_F(DesignFile, LargePagesLoadAndADesignLargerThanTheStoreIsRefusedUntouched) {
  constexpr uint32_t kBig = 12u << 20;
  for (int i = 0; i < 2; ++i) {
    auto* data = static_cast<char*>(DAM_CreatePage(dam(), kDamFigLines, kPageCodeFigLines, kBig));
    ASSERT_NE(data, nullptr);
    for (uint32_t at = 0; at < kBig; at += 4096) RecPut<uint32_t>(data, at, at + static_cast<uint32_t>(i));
    DDM_AddPageToLevelPage(ctx, data, 5);
  }
  ASSERT_EQ(Save("big.tpw"), 1);
  StoreImage saved = SnapshotStore(store);
  ASSERT_EQ(Load("big.tpw"), 1);
  StoreImage loaded = SnapshotStore(store);
  for (const auto& [no, page] : saved) {
    if (page.head.dataCode != kPageCodeFigLines) continue;
    EXPECT_TRUE(loaded[no].data == page.data) << std::hex << no;
  }

  WPSHandle small = WPS_OpenInMemory(16u << 20);
  DDMContext* other = DDM_Open(small);
  DDM_Initialize(other, nullptr);
  std::swap(ctx, other);
  AddFigures();
  StoreImage before = SnapshotStore(small);
  MsgBoxScript::Clear();
  MsgBoxScript::Expect("%wpssize:");
  EXPECT_EQ(Load("big.tpw"), 0);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_NE(MsgBoxScript::Shown()[0].text.find("dozar.are"), std::string::npos);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "load");
  StoreImage after = SnapshotStore(small);
  ASSERT_EQ(after.size(), before.size());
  for (const auto& [no, page] : before) {
    if (page.head.dataCode != kPageCodeFigLines) continue;
    EXPECT_TRUE(after[no].data == page.data) << std::hex << no;
  }
  EXPECT_EQ(int32_t{DDM_Open_PCBInfData(ctx)->lists[2].count}, 3);
  std::swap(ctx, other);
  DDM_Close(other);
  WPS_Close(small);
}

// Pages of an older layout grow as they are converted, so a file that fits
// the store may still fill it while loading: the store's own box (which names
// the setting of its size) is the only one, and the design ends empty.
TEST_F(DesignFile, AStoreFilledWhileLoadingShowsOnlyItsOwnBox) {
  constexpr int kRecords = 1000;
  std::string page;
  for (int i = 0; i < kRecords; ++i) {
    std::string rec(52, '\0');
    PutAt<int16_t>(rec, 4, 1297);
    page += rec;
  }
  FileBuilder b;
  b.Begin(2, MakeDAMPageNo(2, 1));
  for (uint32_t n = 1; n <= 280; ++n) b.Add(MakeDAMPageNo(2, n), 0x24011, page, kRecords, kRecords);
  WriteFileBytes(Native("old.tpw"), b.Finish());

  WPSHandle small = WPS_OpenInMemory(16u << 20);
  DDMContext* other = DDM_Open(small);
  std::swap(ctx, other);
  MsgBoxScript::Clear();
  MsgBoxScript::Expect("%wpssize:");
  EXPECT_EQ(Load("old.tpw"), 0);
  EXPECT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(DAM_GetPage(dam(), MakeDAMPageNo(2, 1)), nullptr);
  std::swap(ctx, other);
  DDM_Close(other);
  WPS_Close(small);
}

// A store that refuses every allocation must not keep the designer from
// saving and closing: neither allocates in the store, the file written is
// the one a roomy store writes, and the design reopens page for page.
TEST_F(DesignFile, AStoreRefusingEveryAllocationStillSavesAndClosesTheDesignWhole) {
  FixTheClock();
  AddFigures();
  ASSERT_EQ(Save("roomy.tpw"), 1);
  const StoreImage before = SnapshotStore(store);
  MsgBoxScript::Clear();
  MsgBoxScript::AllowAll();
  const DamFailKind kinds[] = {kDamFailCreate, kDamFailResize, kDamFailBlock};
  for (DamFailKind k : kinds) DAM_TestFailAfter(k, 0);
  EXPECT_EQ(DAM_CreatePage(dam(), kDamFigLines, kPageCodeFigLines, 60), nullptr) << "the store refuses";
  EXPECT_EQ(Save("full.tpw"), 1);
  DDM_Close(ctx);
  ctx = DDM_Open(store);
  ASSERT_NE(ctx, nullptr);
  for (DamFailKind k : kinds) DAM_TestFailAfter(k, -1);
  plat::ReleaseClock();
  EXPECT_TRUE(ReadFileBytes(Native("full.tpw")) == ReadFileBytes(Native("roomy.tpw")));
  const StoreImage reopened = SnapshotStore(store);
  ASSERT_EQ(reopened.size(), before.size());
  for (const auto& [no, page] : before) {
    ASSERT_TRUE(reopened.count(no)) << std::hex << no;
    EXPECT_TRUE(reopened.at(no).data == page.data) << std::hex << no;
  }
  EXPECT_EQ(Load("full.tpw"), 1);
}

}  // namespace
