// Reading a second design file for the dialog library's tools: a file of the
// design writer reads through with every wanted page once; the checks of
// the header (mark and size, not the signature) and of the directory's DAM
// codes; pages of older layouts converted; the file closed on every way out.
#include "dialogs/tools/tpw_read.h"

#include <gtest/gtest.h>

#include <map>

#include "core/db/files/tpw_format.h"
#include "tests/dialogs/tools/param_compare_fixture.h"

namespace {

using namespace zev;
using tolva::test::MsgBoxScript;

class TpwReadTest : public tolva::test::CompareDesignTest {
 protected:
  // Reads bytes asking for the eight tables; the pages met by code.
  TpwReadResult ReadBytes(const std::string& bytes, std::map<uint32_t, int>* seen = nullptr, int32_t* version = nullptr) {
    TpwReadRequest r;
    r.codes = {kTpwCodeLevel, kTpwCodeApSize, kTpwCodeHole, kTpwCodeDefVia,
               kTpwCodeVia,   kTpwCodeLine,   kTpwCodePlaneLine, kTpwCodeTextLine, kTpwCodeRoot, kTpwCodeSystem};
    r.versionOut = version;
    r.onPage = [seen](const TpwPage& p) {
      if (seen) ++(*seen)[p.code];
      return true;
    };
    return TpwRead_Bytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), r);
  }
  static TPWDirEntry* Dir(std::string& bytes, int i) {
    return reinterpret_cast<TPWDirEntry*>(bytes.data() + kTpwHeaderBytes) + i;
  }
  // The index of the first used directory entry of DAM code 'code', or -1.
  static int EntryOf(std::string& bytes, uint32_t code) {
    for (int i = 0; i < kTpwDirEntries; ++i)
      if (Dir(bytes, i)->count != 0 && (Dir(bytes, i)->rootPage & 0x3FF) == code) return i;
    return -1;
  }
};

TEST_F(TpwReadTest, AWrittenDesignHandsEveryWantedPageOnOnce) {
  std::map<uint32_t, int> seen;
  int32_t version = -1;
  EXPECT_EQ(ReadBytes(Bytes("master.tpw"), &seen, &version), TpwReadResult::kOk);
  EXPECT_EQ(version, kTpwDesignVersion);
  for (uint32_t code : {kTpwCodeRoot, kTpwCodeSystem, kTpwCodeLevel, kTpwCodeApSize, kTpwCodeHole, kTpwCodeDefVia,
                        kTpwCodeVia, kTpwCodeLine, kTpwCodePlaneLine, kTpwCodeTextLine}) {
    EXPECT_EQ(seen[code], 1) << std::hex << code;
  }
  EXPECT_EQ(seen.size(), 10u);  // nothing unasked for
  // The same through the file, which is closed afterwards.
  seen.clear();
  TpwReadRequest r;
  r.codes = {kTpwCodeRoot};
  r.onPage = [&](const TpwPage& p) { return ++seen[p.code], true; };
  EXPECT_EQ(TpwRead_File(Stored("master.tpw"), r), TpwReadResult::kOk);
  EXPECT_EQ(seen[kTpwCodeRoot], 1);
}

TEST_F(TpwReadTest, HeaderChecksTheMarkAndSizeButNotTheSignature) {
  const std::string good = Bytes("master.tpw");
  std::string unsigned_ = good;
  std::memcpy(unsigned_.data() + 8, "XXXX", 4);
  EXPECT_EQ(ReadBytes(unsigned_), TpwReadResult::kOk);
  std::string older = good;  // an older version number passes the header
  const int32_t old = 12000000;
  std::memcpy(older.data(), &old, 4);
  int32_t version = 0;
  EXPECT_EQ(ReadBytes(older, nullptr, &version), TpwReadResult::kOk);
  EXPECT_EQ(version, old);

  std::string mark = good;
  mark[12] = 2;
  EXPECT_EQ(ReadBytes(mark, nullptr, &version), TpwReadResult::kRefused);
  EXPECT_EQ(version, 0);
  EXPECT_EQ(ReadBytes(good.substr(0, good.size() - 1)), TpwReadResult::kRefused);
  EXPECT_EQ(ReadBytes(good + '\0'), TpwReadResult::kRefused);
  EXPECT_EQ(ReadBytes(good.substr(0, 20)), TpwReadResult::kRefused);
  EXPECT_EQ(ReadBytes("not a design file at all, only some text that is long enough"), TpwReadResult::kRefused);
  EXPECT_TRUE(MsgBoxScript::Shown().empty());  // the caller says why
}

TEST_F(TpwReadTest, DirectoryGroupsTwelveAndThirteenAndEmptyEntriesArePassedOver) {
  std::string bytes = Bytes("master.tpw");
  // A table group relabelled 12 or 13 is not read; any other code refuses.
  const int tables = EntryOf(bytes, 0);
  ASSERT_GE(tables, 0);
  for (uint32_t code : {12u, 13u}) {
    std::string b = bytes;
    Dir(b, tables)->rootPage = (Dir(b, tables)->rootPage & ~0x3FFu) | code;
    std::map<uint32_t, int> seen;
    EXPECT_EQ(ReadBytes(b, &seen), TpwReadResult::kOk) << code;
    EXPECT_EQ(seen.count(kTpwCodeApSize), 0u) << code;
  }
  std::string nine = bytes;
  Dir(nine, tables)->rootPage = (Dir(nine, tables)->rootPage & ~0x3FFu) | 9u;
  EXPECT_EQ(ReadBytes(nine), TpwReadResult::kRefused);
  // Code 9 with a page count of 0 is an empty entry.
  std::string empty = bytes;
  int spare = 0;
  while (Dir(empty, spare)->count != 0) ++spare;
  Dir(empty, spare)->rootPage = 9;
  EXPECT_EQ(ReadBytes(empty), TpwReadResult::kOk);
}

TEST_F(TpwReadTest, APageFunctionsRefusalEndsTheReadingAndTheFileCanBeReadAgain) {
  TpwReadRequest r;
  r.codes = {kTpwCodeApSize, kTpwCodeVia};
  int calls = 0;
  r.onPage = [&](const TpwPage&) { return ++calls, false; };
  EXPECT_EQ(TpwRead_File(Stored("master.tpw"), r), TpwReadResult::kPageFailed);
  EXPECT_EQ(calls, 1);
  // Closed after the failure: at once readable (and replaceable) again.
  Write("master.tpw", Bytes("master.tpw"));
  r.onPage = [&](const TpwPage&) { return true; };
  EXPECT_EQ(TpwRead_File(Stored("master.tpw"), r), TpwReadResult::kOk);
}

TEST_F(TpwReadTest, AMissingFileShowsTheSystemsTextUnderTpwRead) {
  MsgBoxScript::AllowAll();
  TpwReadRequest r;
  EXPECT_EQ(TpwRead_File(Stored("absent.tpw"), r), TpwReadResult::kOpenFailed);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "TPWread");
}

TEST_F(TpwReadTest, CopyPrefixZeroFillsPastAShortPage) {
  const uint8_t data[3] = {1, 2, 3};
  uint8_t out[6] = {9, 9, 9, 9, 9, 9};
  TpwRead_CopyPrefix({kTpwCodeRoot, data, 3}, out, sizeof out);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 6), (std::vector<uint8_t>{1, 2, 3, 0, 0, 0}));
  uint8_t two[3] = {9, 9, 9};
  TpwRead_CopyPrefix({kTpwCodeRoot, data, 3}, two, 2);
  EXPECT_EQ(std::vector<uint8_t>(two, two + 3), (std::vector<uint8_t>{1, 2, 9}));
}

}  // namespace

namespace {

using namespace zev;

class TpwReadConvTest : public tolva::test::CompareDesignTest {};

// A via table stored in its second layout (rows of 548 bytes) is converted
// before its comparison: the same design compares equal, and a changed drill
// of the open design is found in it.
TEST_F(TpwReadConvTest, APageOfAnOlderLayoutIsConvertedBeforeItsComparison) {
  auto parts = tolva::test::TpwParts::Split(Bytes("master.tpw"));
  auto* via = parts.Find(kTpwCodeVia);
  ASSERT_NE(via, nullptr);
  int32_t n = 0;
  std::memcpy(&n, via->data.data() + 4, 4);
  std::string older = via->data.substr(0, 7780);
  for (int32_t r = 0; r <= n; ++r) older += via->data.substr(7780 + 552 * static_cast<size_t>(r), 548);
  via->data = older;
  via->head.dataCode = kTpwCodeVia | 2;
  Write("older.tpw", parts.Join());

  ParamComparison cmp;
  ASSERT_EQ(Read(cmp, "older.tpw"), TpwReadResult::kOk);
  EXPECT_FALSE(cmp.AnyDifference());
  Put<int32_t>(kCmpVia, 7780 + 552 * 3 + 14, 77);  // via 3's drill
  ASSERT_EQ(Read(cmp, "older.tpw"), TpwReadResult::kOk);
  ASSERT_EQ(cmp.List(kCmpVia).Found(), 1);
  EXPECT_EQ(cmp.List(kCmpVia).Entries()[0].row, 3);
}

}  // namespace
