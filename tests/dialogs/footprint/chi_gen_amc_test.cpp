// The generators' parameter file: the blocks a save composes, what a load
// takes and what it refuses, and the file steps with their messages.
#include "dialogs/footprint/chi_gen_amc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/os_file.h"
#include "platform/paths.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;
using tolva::test::TempDir;
using namespace zev;

// A record with a distinct value in every part a load copies or keeps.
ChiGenParam Sample(double len) {
  // The pin letters, the -1 line and the path are all values a load takes: -1 is the lowest line
  // number that passes, and the refusal cases use -2 to go one below it.
  ChiGenParam p{};
  p.contextToken = 7;
  p.termLen = len;
  p.pitch = 0.5;
  p.pinCountX = p.pinCountY = 10;
  p.padMode = 1;
  p.termLevel = 3;
  p.termLine = -1;
  p.silkLine = 2;
  p.outlineLine = 4;
  std::strcpy(p.folder, "c:\\parts\\");
  std::strcpy(p.partName, "QFP40");
  p.dummyViaNo = 5;
  std::strcpy(p.prefix, "PIN");
  p.prefixOn = 1;
  p.bga.pitchX = 1.27;
  p.bga.columnCount = 12;
  std::strcpy(p.bga.skippedLetters, "IOQ");
  p.maskShortenOn = 1;
  p.maskShorten = 0.1;
  std::strcpy(p.paramFile, "c:\\board.amc");
  return p;
}

// Block b starts at b * 2048, so block 1 is bytes 2048 to 4095. A file that ends inside the block
// gives a shorter string, and one that ends before its start makes substr throw.
std::string Block(const std::string& file, int b) { return file.substr(b * kChiAmcBlockBytes, kChiAmcBlockBytes); }

TEST(ChiAmc, NewFileHoldsTheBlockFourTimesWithoutTheContext) {
  const ChiGenParam p = Sample(1.0);
  const std::string file = ChiAmcCompose(nullptr, 2, p);
  ASSERT_EQ(file.size(), kChiAmcFileBytes);
  // The whole record is compared as raw bytes, so its size must equal the block's. The first four
  // bytes hold the context token, 7 in the sample, which the file must carry as zero.
  std::string own(reinterpret_cast<const char*>(&p), sizeof p);
  std::memset(own.data(), 0, 4);
  for (int b = 0; b < 4; ++b) EXPECT_EQ(Block(file, b), own) << b;
}

TEST(ChiAmc, SavingIntoAnExistingFileChangesOnlyItsOwnBlock) {
  const std::string old = ChiAmcCompose(nullptr, 0, Sample(1.0));
  const std::string file = ChiAmcCompose(&old, 1, Sample(2.5));
  ASSERT_EQ(file.size(), kChiAmcFileBytes);
  EXPECT_EQ(file.substr(0, 2048), old.substr(0, 2048));
  EXPECT_NE(Block(file, 1), Block(old, 1));
  // Everything from 4096 on is blocks 2 and 3, which a save into block 1 must leave byte for byte.
  EXPECT_EQ(file.substr(4096), old.substr(4096));
  // A short old file gives its missing blocks this one.
  const std::string shortOld = old.substr(0, 3000);
  // 3000 bytes hold block 0 and only 952 bytes of block 1, so block 1 counts as missing too and is
  // filled along with 2 and 3.
  const std::string grown = ChiAmcCompose(&shortOld, 0, Sample(2.5));
  EXPECT_EQ(Block(grown, 1), Block(grown, 0));
  EXPECT_EQ(Block(grown, 3), Block(grown, 0));
}

TEST(ChiAmc, ApplyCopiesTheValuesAndKeepsContextFolderNameAndPath) {
  const std::string file = ChiAmcCompose(nullptr, 3, Sample(1.5));
  // The kept fields get values unlike the sample's, so one overwritten from the file would show.
  ChiGenParam p{};
  p.contextToken = 2;
  std::strcpy(p.folder, "c:\\mine\\");
  std::strcpy(p.partName, "KEEP");
  std::strcpy(p.paramFile, "c:\\mine.amc");
  ASSERT_TRUE(ChiAmcApply(file, 3, &p));
  EXPECT_EQ(p.contextToken, 2u);
  EXPECT_STREQ(p.folder, "c:\\mine\\");
  EXPECT_STREQ(p.partName, "KEEP");
  EXPECT_STREQ(p.paramFile, "c:\\mine.amc");
  EXPECT_EQ(p.termLen, 1.5);
  EXPECT_EQ(p.padMode, 1);
  EXPECT_EQ(p.outlineLine, 4);
  EXPECT_EQ(p.dummyViaNo, 5);
  EXPECT_STREQ(p.prefix, "PIN");
  EXPECT_EQ(p.prefixOn, 1);
  EXPECT_EQ(p.bga.columnCount, 12);
  EXPECT_STREQ(p.bga.skippedLetters, "IOQ");
  EXPECT_EQ(p.maskShortenOn, 1);
  EXPECT_EQ(p.maskShorten, 0.1);
}

// Files a load refuses, the record staying as it was.
TEST(ChiAmc, ShortOrForeignFilesAreRefused) {
  const std::string good = ChiAmcCompose(nullptr, 0, Sample(1.0));
  // Offsets count from the start of block 1, the block the loop loads: poke(28, ...) changes the
  // file from byte 2076. The size stays right, so only the poked value can cause the refusal.
  auto poke = [&](size_t at, const void* v, size_t n) {
    std::string f = good;
    std::memcpy(f.data() + 2048 + at, v, n);
    return f;
  };
  const double nan = std::nan(""), huge = 1e9, negative = -1;
  const int32_t mode = 7, count = 5000, line = -2, via = 2000;
  // Spelled out letter by letter because a string literal would bring a terminating zero, and the
  // case needs twenty bytes without one.
  const char unterminated[20] = {'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A',
                                 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A'};
  const struct {
    const char* what;
    std::string file;
  } cases[] = {
      {"empty", ""},
      {"shorter than its block", good.substr(0, 3000)},
      {"longer than a parameter file", good + "x"},
      {"a length that is no number", poke(28, &nan, 8)},
      {"a length no dialog stores", poke(36, &huge, 8)},
      {"a negative width", poke(144, &negative, 8)},
      {"a pad mode of neither kind", poke(116, &mode, 4)},
      {"a pin count beyond the dialog's", poke(60, &count, 4)},
      {"a line below 'none'", poke(132, &line, 4)},
      {"a dummy via beyond 1023", poke(736, &via, 4)},
      {"a prefix without its end", poke(740, unterminated, 20)},
  };
  for (const auto& c : cases) {
    // The length 3.0 differs from the 1.0 in the file, so a value copied before the refusal shows
    // in the byte comparison.
    ChiGenParam p = Sample(3.0);
    const ChiGenParam before = p;
    EXPECT_FALSE(ChiAmcApply(c.file, 1, &p)) << c.what;
    EXPECT_EQ(std::memcmp(&p, &before, sizeof p), 0) << c.what;
  }
}

class ChiAmcFileTest : public ::testing::Test {
 protected:
  void SetUp() override { MsgBoxScript::Clear(); }
  // Both tests need this file absent at the start: one expects a first save without a question,
  // the other a load that fails.
  std::string Native() const { return TempDir() + "board.amc"; }
  ChiGenParam Record(double len) const {
    ChiGenParam p = Sample(len);
    // The record carries the path in its Windows form, while Read opens the native one; both must
    // lead to the same file.
    std::snprintf(p.paramFile, sizeof p.paramFile, "%s", plat::WindowsPath(Native()).c_str());
    return p;
  }
  std::string Read() const {
    std::string s;
    plat::os::ReadWholeFile(Native(), &s);
    return s;
  }
};

TEST_F(ChiAmcFileTest, SaveAsksBeforeReplacingAndLoadReadsItsBlock) {
  ASSERT_EQ(ChiAmcSave(0, Record(1.0)), 1);  // new: no question
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
  const std::string first = Read();
  EXPECT_EQ(Block(first, 1), Block(first, 0));

  // The answer is scripted before the save, since the box opens inside the call. On No the save
  // returns 0 and the file stays identical.
  MsgBoxScript::Expect("上書きしてもよろしいですか？", plat::IDNO);
  EXPECT_EQ(ChiAmcSave(1, Record(2.0)), 0);
  EXPECT_EQ(Read(), first);

  MsgBoxScript::Expect("上書きしてもよろしいですか？", plat::IDYES);
  ASSERT_EQ(ChiAmcSave(1, Record(2.0)), 1);
  const std::string second = Read();
  EXPECT_EQ(second.substr(0, 2048), first.substr(0, 2048));
  EXPECT_EQ(second.substr(4096), first.substr(4096));

  // Starting from 9.0, the lengths 2.0 and 1.0 can only have come from blocks 1 and 0.
  ChiGenParam p = Record(9.0);
  ASSERT_EQ(ChiAmcLoad(1, &p), 1);
  EXPECT_EQ(p.termLen, 2.0);
  ASSERT_EQ(ChiAmcLoad(0, &p), 1);
  EXPECT_EQ(p.termLen, 1.0);
}

TEST_F(ChiAmcFileTest, LoadRefusesMissingAndShortFilesWith2103) {
  ChiGenParam p = Record(4.0);
  const ChiGenParam before = p;
  MsgBoxScript::Expect("読込モードでオープンできません。");
  EXPECT_EQ(ChiAmcLoad(0, &p), 0);
  // 1000 bytes do not fill even block 0. The temporary stream closes at the end of the statement,
  // so the bytes are on file before the load reads them.
  std::ofstream(Native(), std::ios::binary) << std::string(1000, '\0');
  MsgBoxScript::Expect("読込モードでオープンできません。");
  EXPECT_EQ(ChiAmcLoad(0, &p), 0);
  // One comparison at the end covers both failed loads, as neither may touch the record.
  EXPECT_EQ(std::memcmp(&p, &before, sizeof p), 0);
}

}  // namespace
