// The merge frame: refusals before anything changes, the modes, and the
// placement-word arithmetic.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "core/exchange/merge_frame_strings.h"
#include "tests/core/exchange/merge_frame_fixture.h"
#include "tests/support/recording_sink.h"

namespace {

using merge_frame_test::FrameDesign;
using tolva::test::At;
using tolva::test::MsgBoxScript;
using tolva::test::PutAt;
using tolva::test::ReadFileBytes;
using tolva::test::SameStore;
using tolva::test::SnapshotStore;
using tolva::test::WriteFileBytes;

// The file offset of the n-th record whose data code (version cleared) is
// 'code', or 0.
size_t RecordOf(const std::string& file, uint32_t code, int n = 0) {
  // Each directory entry is 16 bytes: page number, record count at +4 and offset of the first
  // record at +8. The records of an entry lie one behind the other, so the walk steps on by the
  // size each record holds at +4. A true hit can't be 0, because the file header comes first.
  for (int i = 0; i < kTpwDirEntries; ++i) {
    const size_t e = kTpwHeaderBytes + 16 * size_t(i);
    const int32_t count = At<int32_t>(file, e + 4);
    size_t at = At<uint32_t>(file, e + 8);
    for (int32_t k = 0; k < count && at + kDataPHBytes <= file.size(); ++k) {
      // n goes down on matching codes only, since the && reaches it after the comparison. With n =
      // 1 the first match is passed over and the second returned.
      if ((At<uint32_t>(file, at + 20) & ~0xFu) == code && n-- == 0) return at;
      at += At<uint32_t>(file, at + 4);
    }
  }
  return 0;
}

// Returns the file offset of the first entry with records whose page number bears the DAM code, or
// 0. The tests add 4 to reach its count and 8 to reach its data offset.
size_t DirEntryOf(const std::string& file, uint32_t damCode) {
  for (int i = 0; i < kTpwDirEntries; ++i) {
    const size_t e = kTpwHeaderBytes + 16 * size_t(i);
    if (At<int32_t>(file, e + 4) != 0 && DAM_GetDamCode(At<DAMPageNo>(file, e)) == damCode) return e;
  }
  return 0;
}

struct MergeFrame : FrameDesign {
  std::string file;
  // The other design: two parts of one shape, three nets. The open design:
  // one part of the same shape.
  void Designs() {
    DataPH* s = TwoPadShape("SHP");
    Place(s, "R1", 10000, 0);
    Place(dAM_GetPage(dam(), s->pageNo), "R2", 30000, 0);
    Net(1, "N1");
    Net(2, "N2");
    Net(3, "N3");
    Save("other.tpw");
    // The bytes are kept in memory so that each case can spoil a copy of its own, while other.tpw
    // stays intact on disk for the tests that merge it.
    file = ReadFileBytes(Native("other.tpw"));
    Fresh();
    Place(TwoPadShape("SHP"), "R1");
  }
};

// Each broken or refused file: its message, result 0, the open design as it was.
struct Hostile {
  const char* label;
  // Gets the whole file as bytes and may change its length as well as its content.
  std::function<void(std::string&)> spoil;
  const char* message;
};

TEST_F(MergeFrame, ABrokenOrRefusedFileLeavesTheOpenDesignAsItWas) {
  Designs();
  // RecordOf gives 0 for a missing code, and a case would then overwrite the file header instead
  // of the record it names. The cases are only meaningful once each code is known to be there.
  for (uint32_t code : {kPageCodeSymPlace, kPageCodeShapeIndex, kPageCodeShapeLine, kPageCodeSymPin,
                        kPageCodeShapeInfo, 0x3030u, 0x2070u}) {
    ASSERT_NE(RecordOf(file, code), 0u) << std::hex << code;
  }
  ASSERT_NE(DirEntryOf(file, 10), 0u);
  ASSERT_NE(DirEntryOf(file, 11), 0u);
  // An edit at RecordOf plus a small number changes the page head, where +4 is the size and +20
  // the code. With kDataPHBytes added it changes the data behind the head. The two name cases fill
  // the field with 'A' so that no terminating zero is left in it.
  const std::vector<Hostile> cases = {
      {"truncated", [](std::string& f) { f.pop_back(); }, "ファイルが壊れています."},
      {"extended", [](std::string& f) { f.push_back('\0'); }, "ファイルが壊れています."},
      {"wrong signature", [](std::string& f) { f[8] = 'X'; }, "ファイルの形式が違います."},
      {"format mark 2", [](std::string& f) { PutAt<int32_t>(f, 12, 2); }, "ファイルの形式が違います."},
      {"directory offset past the end",
       [](std::string& f) { PutAt<uint32_t>(f, DirEntryOf(f, 10) + 8, uint32_t(f.size() + 16)); },
       "ファイルが壊れています."},
      {"page size below a header",
       [](std::string& f) { PutAt<uint32_t>(f, RecordOf(f, kPageCodeSymPlace) + 4, 100); }, "ファイルが壊れています."},
      {"more records than the data holds",
       [](std::string& f) {
         // Only the count grows. Offset and data stay, so a walk of that many records must run off
         // the end of the data.
         const size_t e = DirEntryOf(f, 11);
         PutAt<int32_t>(f, e + 4, At<int32_t>(f, e + 4) + 1000);
       },
       "ファイルが壊れています."},
      {"group of DAM code 5",
       [](std::string& f) { PutAt<DAMPageNo>(f, DirEntryOf(f, 10), MakeDAMPageNo(5, 1)); }, "ファイルが壊れています."},
      {"shape name without its end",
       [](std::string& f) { std::memset(f.data() + RecordOf(f, kPageCodeShapeIndex) + kDataPHBytes + 12, 'A', 66); },
       "ファイルが壊れています."},
      {"part name without its end",
       [](std::string& f) { std::memset(f.data() + RecordOf(f, kPageCodeSymPlace) + kDataPHBytes + 8, 'A', 32); },
       "ファイルが壊れています."},
      {"shape lines on a level far beyond those in use",
       [](std::string& f) { PutAt<int32_t>(f, RecordOf(f, kPageCodeShapeLine) + 48, 5000); }, "ファイルが壊れています."},
      {"pin records beyond the page",
       [](std::string& f) { PutAt<int32_t>(f, RecordOf(f, kPageCodeSymPin) + 32, 1 << 24); }, "ファイルが壊れています."},
      {"part-type pins beyond the page",
       [](std::string& f) { PutAt<int32_t>(f, RecordOf(f, kPageCodeShapeInfo) + kDataPHBytes + 82, 1 << 20); },
       "ファイルが壊れています."},
      {"net with a negative number",
       [](std::string& f) { PutAt<int32_t>(f, RecordOf(f, 0x3030) + kDataPHBytes + 12, -4); }, "ファイルが壊れています."},
      {"old signal-line settings table",
       [](std::string& f) { PutAt<uint32_t>(f, RecordOf(f, 0x2070) + 20, 0x20C1); }, "古いバージョンの信号線設定表"},
  };
  for (const Hostile& c : cases) {
    std::string spoilt = file;
    c.spoil(spoilt);
    WriteFileBytes(Native("spoilt.tpw"), spoilt);
    const auto before = SnapshotStore(store);
    // Drops what an earlier case left in the script, so a message can't be matched by the wrong
    // case.
    MsgBoxScript::Clear();
    MsgBoxScript::Expect(c.message);
    EXPECT_EQ(Merge("spoilt.tpw"), 0) << c.label;
    EXPECT_TRUE(SameStore(before, SnapshotStore(store))) << c.label;
    ResetInfo();
  }
}

// Failures the passes would meet late come before anything changes.
TEST_F(MergeFrame, FailuresOfLaterPassesComeBeforeAnyChange) {
  Designs();
  struct Late {
    const char* label;
    std::function<void(std::string&)> spoil;
    int32_t addAssign;
    const char* message;
  };
  // These files are well formed in size and count; what fails is a reference or a name that a
  // later step needs. MakeDAMPageNo(11, 30000) stands for a page number that this small design
  // doesn't hold.
  const std::vector<Late> cases = {
      {"part without its part type",
       [](std::string& f) {
         PutAt<DAMPageNo>(f, RecordOf(f, kPageCodeSymPlace) + kDataPHBytes + 154, MakeDAMPageNo(11, 30000));
       },
       0, "部品情報データが見つかりません。"},
      {"part without its shape",
       [](std::string& f) {
         PutAt<DAMPageNo>(f, RecordOf(f, kPageCodeSymPlace) + kDataPHBytes + 158, MakeDAMPageNo(11, 30000));
       },
       0, "ファイルが壊れています."},
      {"part type of a new name naming no shape",
       [](std::string& f) {
         const size_t info = RecordOf(f, kPageCodeShapeInfo) + kDataPHBytes;
         // Six bytes are the five letters and the terminating zero, so nothing of the old name
         // remains behind them.
         std::memcpy(f.data() + info + 12, "NEWPN", 6);
         PutAt<DAMPageNo>(f, info + 96, MakeDAMPageNo(11, 30000));
       },
       0, "部品情報データが見つかりません。"},
      {"two parts of one prefixed name",
       [](std::string& f) {
         // Takes the second part in file order and gives it the name R1. With addAssign on, both
         // parts would get the same prefixed name, so the clash lies within the other design
         // itself.
         std::memcpy(f.data() + RecordOf(f, kPageCodeSymPlace, 1) + kDataPHBytes + 8, "R1\0", 3);
       },
       1, "アサインが重複しています"},
  };
  for (const Late& c : cases) {
    std::string spoilt = file;
    c.spoil(spoilt);
    WriteFileBytes(Native("spoilt.tpw"), spoilt);
    // The options outlive a case, so addAssign is written each time, the 0 included.
    options.addAssign = c.addAssign;
    options.assignText = 'P';
    const auto before = SnapshotStore(store);
    MsgBoxScript::Clear();
    MsgBoxScript::Expect(c.message);
    EXPECT_EQ(Merge("spoilt.tpw"), 0) << c.label;
    EXPECT_TRUE(SameStore(before, SnapshotStore(store))) << c.label;
    ResetInfo();
  }
}

TEST_F(MergeFrame, FigureLineModeLeavesMarksAndMakesNoNets) {
  Designs();
  SymPlace* own = Part("R1");
  ASSERT_NE(own, nullptr);
  DataPH* pins = nullptr;
  // The part's page numbers follow directly behind its fixed record, own->count of them. The pin
  // figure page is the one among them with the matching code.
  for (int32_t i = 0; i < own->count; ++i) {
    DataPH* page = dAM_GetPage(dam(), reinterpret_cast<DAMPageNo*>(own + 1)[i]);
    if (page && page->dataCode == kPageCodeSymPinRec) pins = page;
  }
  ASSERT_NE(pins, nullptr);
  // The number is kept rather than the pointer, and the page is fetched again after each merge.
  const DAMPageNo pinsNo = pins->pageNo;
  // Sets the mark by hand, so that the two modes can be told apart: figure mode leaves the bit,
  // the plain merge clears it.
  PdpRecords<QNFigRec>(pins)[0].status |= 0x2;

  ASSERT_EQ(Merge("other.tpw", kMergeAsFigures), 1);
  EXPECT_EQ(PdpRecords<QNFigRec>(dAM_GetPage(dam(), pinsNo))[0].status & 0x2u, 0x2u);
  EXPECT_EQ(NetNamed("N3"), nullptr);
  ASSERT_NE(Part("R2"), nullptr);

  ResetInfo();
  // The mark is still set from before, so its absence below is the work of this second merge.
  ASSERT_EQ(Merge("other.tpw", kMergeAsIs), 1);
  EXPECT_EQ(PdpRecords<QNFigRec>(dAM_GetPage(dam(), pinsNo))[0].status & 0x2u, 0u);
  EXPECT_NE(NetNamed("N3"), nullptr);
}

// The parts, their pins and the nets a merge stores are told to the sink it
// is handed, each once, added; the members hear none of them besides.
TEST_F(MergeFrame, WhatTheMergeStoresIsToldToItsSinkAlone) {
  Designs();
  // Takes away the reports that building the two designs made, so that those read below come from
  // the merge.
  TZMC_TestTakeReports();
  tolva::test::RecordingSink sink;
  ASSERT_EQ(Merge("other.tpw", kMergeAsIs, 0, 0, sink), 1);
  std::map<uint32_t, int> added;
  // Every notice must begin with "a:" and a hexadecimal data code. One of another kind fails the
  // scan, so this also proves that nothing but additions was told.
  for (const std::string& n : sink.told) {
    unsigned code = 0;
    ASSERT_EQ(std::sscanf(n.c_str(), "a:%x:", &code), 1) << n;
    ++added[code];
  }
  // Two parts, two pads on each of them and three nets give 2, 4 and 3.
  EXPECT_EQ(added[kPageCodeSymbol], 2);
  EXPECT_EQ(added[kPageCodeSymPin], 4);
  EXPECT_EQ(added[kPageCodeNetGroup], 3);
  for (const TzmcReport& r : TZMC_TestTakeReports())
    EXPECT_FALSE(r.operation == kTzmcRegister && added.count(r.dataCode)) << std::hex << r.dataCode;
}

TEST_F(MergeFrame, AnOlderDesignsPartAnglesAreTenthsOfADegree) {
  Place(TwoPadShape("SHP"), "R1", 0, 0, MakePlaceFlags(0, 900));
  Save("other.tpw");
  Fresh();
  // One below the limit is taken as the older form: 900 tenths of a degree become 90000
  // thousandths.
  info.version = kMergeTenthDegreeVersion - 1;
  ASSERT_EQ(Merge("other.tpw"), 1);
  ASSERT_NE(Part("R1"), nullptr);
  EXPECT_EQ(Part("R1")->placement, MakePlaceFlags(0, 90000));
}

TEST_F(MergeFrame, AsOnePartWithNothingToMergeIsRefused) {
  Save("empty.tpw");
  std::strcpy(info.text, "NEW");
  MsgBoxScript::Expect("合成元にデータが無い為、処理を中止します。");
  EXPECT_EQ(Merge("empty.tpw", kMergeAsPart), 0);
}

TEST_F(MergeFrame, AsOnePartUsesAnExistingShapeOfTheNameAndTheNextFreeNumber) {
  Designs();
  TwoPadShape("TYPED");
  DataPH* s = TwoPadShape("OTHER");
  // Numbers 1 and 2 are taken here, so the part that the merge makes must be called 3.
  Place(s, "1");
  Place(dAM_GetPage(dam(), s->pageNo), "2");
  std::strcpy(info.text, "TYPED");
  std::strcpy(info.partName, "PART");
  ASSERT_EQ(Merge("other.tpw", kMergeAsPart, 50000, 0), 1);
  EXPECT_EQ(info.step, 0);  // no pass ran
  EXPECT_EQ(info.unitCount, 4);
  ASSERT_NE(Part("3"), nullptr);
  EXPECT_EQ(Part("3")->originX, 50000);
  EXPECT_EQ(Part("R2"), nullptr);
  EXPECT_EQ(NetNamed("N3"), nullptr);
  // Still one shape of that name: the existing one was used and no second one made.
  EXPECT_EQ(DDM_TPWMarge_ShapeNameCount("TYPED"), 1);
}

TEST_F(MergeFrame, AsOnePartStopsWhenTwoShapesBearTheName) {
  Designs();
  TwoPadShape("DUP");
  // Lower case and a trailing blank don't make a different name, so this is a second DUP.
  TwoPadShape("dup ");
  std::strcpy(info.text, "DUP");
  MsgBoxScript::Expect("部品化合成用の部品名と同名の部品");
  EXPECT_EQ(Merge("other.tpw", kMergeAsPart), 0);
}

TEST_F(MergeFrame, AsOnePartMakesItsShapeWhenTheNameIsNew) {
  Designs();
  std::strcpy(info.text, "FRESH");
  std::strcpy(info.partName, "PART");
  ASSERT_EQ(Merge("other.tpw", kMergeAsPart, 0, 0), 1);
  EXPECT_EQ(info.step, 1);
  EXPECT_EQ(DDM_TPWMarge_ShapeNameCount("FRESH"), 1);
  EXPECT_NE(DDM_GetSymShape_name(ctx, "FRESH"), nullptr);
  ASSERT_NE(Part("1"), nullptr);
  // The other design's shape pages were listed for the flattening.
  EXPECT_GT(MergeListCount(info.moreBuffers[1]), 0);
}

struct WordCase {
  PlaceFlags record, option, expected;
};

TEST(MergePlacementWord, OptionWordsCombineWithRecordWords) {
  // The x mirror toggles, the y mirror comes from the record and the angles add up: 270000 +
  // 180000 = 450000, less 360000, gives 90000. The sum is cut to 24 signed bits before any
  // reduction, so 9000000 turns into 9000000 - 16777216 = -7777216 and, being below 0, stays.
  const WordCase cases[] = {
      {0, 0, 0},
      {MakePlaceFlags(kPlaceMirrorX, 0), MakePlaceFlags(kPlaceMirrorX, 0), 0},               // mirror toggled off
      {MakePlaceFlags(0, 0), MakePlaceFlags(kPlaceMirrorX, 0), MakePlaceFlags(kPlaceMirrorX, 0)},
      {MakePlaceFlags(kPlaceMirrorY, 0), MakePlaceFlags(kPlaceMirrorY, 0), MakePlaceFlags(kPlaceMirrorY, 0)},  // y from the record
      {MakePlaceFlags(0, 270000), MakePlaceFlags(0, 180000), MakePlaceFlags(0, 90000)},     // reduced at a full turn
      {MakePlaceFlags(0, 359999), MakePlaceFlags(0, 1), MakePlaceFlags(0, 0)},
      {MakePlaceFlags(0, -90000), 0, MakePlaceFlags(0, -90000)},                            // below 0 stays
      {MakePlaceFlags(0, 8000000), MakePlaceFlags(0, 1000000), MakePlaceFlags(0, 9000000 - (1 << 24))},  // 24 bits
  };
  for (const WordCase& c : cases) {
    EXPECT_EQ(MergeCombineWord(c.record, c.option), c.expected) << std::hex << c.record << " " << c.option;
  }
  EXPECT_EQ(MergeOldAngleWord(MakePlaceFlags(kPlaceMirrorX, 900)), MakePlaceFlags(kPlaceMirrorX, 90000));
  EXPECT_EQ(MergeOldAngleWord(MakePlaceFlags(0, 3600)), MakePlaceFlags(0, 360000));  // reduced only when combined
}

TEST(MergeLists, GeneratedViaRowsAreFoundFromRow1024) {
  // A row count of four bytes, then rows of 552 bytes. Number 1024 is the first row, so 1025
  // starts at 4 + 552 = 556, and with two rows 1026 is already outside.
  alignas(4) char block[4 + 2 * 552] = {};
  const int32_t two = 2;
  std::memcpy(block, &two, 4);
  EXPECT_EQ(DDM_TPWMarge_GetGenViaRow(block, 1024), block + 4);
  EXPECT_EQ(DDM_TPWMarge_GetGenViaRow(block, 1025), block + 4 + 552);
  EXPECT_EQ(DDM_TPWMarge_GetGenViaRow(block, 1026), nullptr);
  EXPECT_EQ(DDM_TPWMarge_GetGenViaRow(block, 1023), nullptr);
  EXPECT_EQ(DDM_TPWMarge_GetGenViaRow(nullptr, 1024), nullptr);
}

}  // namespace
