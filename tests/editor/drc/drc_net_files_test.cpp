// The net comparison files: sort keys, the pin-record file's records and the
// three text files, byte for byte, on parts placed in a small design.
#include "editor/drc/drc_net_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/drc/drc_net_numbers.h"
#include "editor/shell/engine_env.h"
#include "platform/os_file.h"
#include "platform/replace_file.h"
#include "platform/paths.h"
#include "tests/editor/drc/drc_conv_fixture.h"
#include "tests/support/test_env.h"

namespace {

// Each run of digits is right-aligned in three columns with spaces, so plain text order becomes
// number order: "U  2" sorts before "U 10", while "U2" would sort after "U10". Letters between
// runs stay, so R12A3 becomes "R 12A  3", and a run of three or more digits is left as it is.
TEST(DrcNetKeys, SortKeysPadDigitRunsToThreeAndCutAt18) {
  const struct {
    const char* name;
    // Size told to the function, which may be less than the real buffer. With 4, "U 12" has no
    // room for its terminator and ends as "U 1".
    size_t size;
    // 0 only for the name that is left as it was; a key that had to be cut still gives 1.
    int result;
    const char* key;
  } cases[] = {
      {"U1", 34, 1, "U  1"},
      {"R12A3", 34, 1, "R 12A  3"},
      {"IC105", 34, 1, "IC105"},
      {"A1", 34, 1, "A  1"},
      {"1234", 34, 1, "1234"},
      {"R1.5", 34, 0, "R1.5"},                                    // a point keeps the name
      {"ABCDEFGHIJKLMNOPQRST.1", 34, 1, "ABCDEFGHIJKLMNOPQR"},   // the point lies past the scan
      {"ABCDEFGHIJKLMNOP1", 34, 1, "ABCDEFGHIJKLMNOP  "},        // 19 key characters cut to 18
      {"U12", 4, 1, "U 1"},                                      // never past the buffer
  };
  for (const auto& c : cases) {
    char buf[34] = {};
    // At most 33 characters are copied into the zeroed buffer, so the name is terminated whatever
    // its length.
    std::strncpy(buf, c.name, sizeof buf - 1);
    // The key replaces the name in the same buffer.
    EXPECT_EQ(DrcNet_MakeSortKey(buf, c.size), c.result) << c.name;
    EXPECT_STREQ(buf, c.key) << c.name;
  }
  // Taking out the spaces turns a key back into its name; leading and trailing ones go as well.
  char spaced[] = " R 12A  3 ";
  EXPECT_EQ(StrDelSpace(spaced), 0);
  EXPECT_STREQ(spaced, "R12A3");
}

struct PinDef {
  const char* name;
  int16_t pinNo;
  int32_t net;  // the pin's logical net
};

// The record file, the list behind DrcNet_RecNets and the wrap width live outside the fixture and
// would carry over from one test to the next, so TearDown resets the file and the width. A test
// places parts, calls WriteRecords, usually puts its own nets into the list, and then runs one of
// the text writers.
struct NetFiles : drc_test::ConvBoard {
  void SetUp() override {
    ConvBoard::SetUp();
    ENGENV_SetWorkStore(store);
  }
  void TearDown() override {
    DrcNet_RemoveTmp();
    // Width 0 means no wrapping.
    DrcNet_SetWrapWidth(0);
    // The store is unhooked before the base fixture is torn down, the reverse of the order in
    // SetUp.
    ENGENV_SetWorkStore(nullptr);
    ConvBoard::TearDown();
  }

  // The nets are set after placing, through Pin, whose indexes here count from 0 within the part
  // just placed. Two calls with the same ref give two parts of that name, which the duplicate
  // tests rely on.
  void AddPart(const char* ref, const std::vector<PinDef>& pins) {
    std::vector<drc_test::PinPlan> defs;
    int32_t x = 0;
    // x grows before it is used, so the pins lie at 100000, 200000 and so on, no two at one spot.
    for (const PinDef& p : pins) defs.push_back({p.name, p.pinNo, 1, x += 100000, 0});
    Place(NewShape(defs), 0, 0, 0, ref);
    for (size_t i = 0; i < pins.size(); ++i) Pin(static_cast<int>(i)).lgNet = pins[i].net;
  }
  // The pin-record file of the placed parts (logical nets selected).
  uint32_t WriteRecords() {
    std::vector<DrcPartEntry> parts;
    DrcNet_CollectParts(&parts, 0);
    // Gives the number of records written, 0 when the writer stops, and fills the net list anew.
    // Nets a test wants to choose must therefore be assigned after this call.
    return DrcNet_WriteNetTmp(nullptr, 1, parts);
  }
  // The writers get the path in its Windows form, while File reads the same name through the
  // native one.
  std::string Path(const char* name) { return plat::WindowsPath(tolva::test::TempDir() + name); }
  std::string File(const char* name) {
    std::string content;
    // The marker keeps a file that was never made apart from an empty one, which is a valid result
    // for the pin file.
    if (!plat::os::ReadWholeFile(tolva::test::TempDir() + name, &content)) return "<missing>";
    return content;
  }
};

// Of U12's five pins, the one with number -1 and the one without a name get no record, which with
// C3's pin makes four. Parts sort by padded key, "C  3" before "U 12", and pins within a part
// likewise: "  2", " 10", "A  1".
TEST_F(NetFiles, RecordsHoldNamedPinsOfEachPartInKeyOrder) {
  AddPart("U12", {{"A1", 3, 7}, {"10", 2, 8}, {"2", 1, 9}, {"NEG", -1, 4}, {"", 5, 4}});
  AddPart("C3", {{"1", 1, 9}});
  ASSERT_EQ(WriteRecords(), 4u);
  std::string bytes;
  ASSERT_TRUE(plat::os::ReadWholeFile(DrcNet_TmpPath(), &bytes));
  ASSERT_EQ(bytes.size(), 4 * sizeof(NetTmpRec));
  // The file is a bare array of records without a header, so record k starts at k times the record
  // size.
  const auto* recs = reinterpret_cast<const NetTmpRec*>(bytes.data());
  const struct {
    const char* pin;
    int16_t pinNo;
    int32_t net;
    const char* part;
  } want[] = {{"1", 1, 9, "C  3"}, {"2", 1, 9, "U 12"}, {"10", 2, 8, "U 12"}, {"A1", 3, 7, "U 12"}};
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_STREQ(recs[k].pinName, want[k].pin) << k;
    EXPECT_EQ(recs[k].pinNo, want[k].pinNo) << k;
    EXPECT_EQ(recs[k].selectedNet, want[k].net) << k;
    EXPECT_EQ(recs[k].logicalNet, want[k].net) << k;
    EXPECT_STREQ(recs[k].partKey, want[k].part) << k;
  }
  // Entry k of the list is the net of record k in the file; the text writers depend on the two
  // staying in step.
  EXPECT_EQ(DrcNet_RecNets(), (std::vector<int32_t>{9, 9, 8, 7}));
}

// The 67,584 records exceed what a 16-bit count can hold, so counts and file offsets must be
// wider.
TEST_F(NetFiles, MoreThan65535PinsAreAllWritten) {
  std::vector<drc_test::PinPlan> defs;
  std::vector<std::string> names;
  for (int i = 0; i < kDrcPinsPerPageMax; ++i) names.push_back(std::to_string(i + 1));
  // The names are complete before any c_str is taken, since a growing vector moves its strings and
  // would leave earlier pointers dangling. The refs below are built in two loops for the same
  // reason.
  for (int i = 0; i < kDrcPinsPerPageMax; ++i) defs.push_back({names[i].c_str(), 1, 1, i * 1000, 0});
  DataPH* shape = NewShape(defs);
  const int parts = 33;  // 67,584 pins
  std::vector<std::string> refs;
  for (int p = 0; p < parts; ++p) refs.push_back("U" + std::to_string(p + 1));
  for (int p = 0; p < parts; ++p) Place(shape, 0, 0, 0, refs[p].c_str());
  const uint32_t count = WriteRecords();
  ASSERT_EQ(count, static_cast<uint32_t>(parts * kDrcPinsPerPageMax));
  EXPECT_EQ(DrcNet_RecNets().size(), count);
  const int fd = plat::os::OpenRead(DrcNet_TmpPath());
  ASSERT_GE(fd, 0);
  NetTmpRec last{};
  // Only the last record is read, at offset 67,583 * 66 = 4,460,478.
  EXPECT_EQ(plat::os::ReadAt(fd, (count - 1) * uint64_t{sizeof last}, &last, sizeof last), 66);
  plat::os::CloseFile(fd);
  EXPECT_STREQ(last.partKey, "U 33");
  EXPECT_STREQ(last.pinName, "999") << "keys of three digits and more sort as text";
}

TEST_F(NetFiles, APinPageOfMoreThan2048NamedPinsStopsTheWriter) {
  std::vector<drc_test::PinPlan> defs;
  std::vector<std::string> names;
  // The loop includes the limit itself, giving 2049 pins, one more than a page may hold.
  for (int i = 0; i <= kDrcPinsPerPageMax; ++i) names.push_back(std::to_string(i + 1));
  for (int i = 0; i <= kDrcPinsPerPageMax; ++i) defs.push_back({names[i].c_str(), 1, 1, i * 1000, 0});
  Place(NewShape(defs), 0, 0, 0, "U1");
  // The expected message has to be announced before the call that shows it.
  tolva::test::MsgBoxScript::Expect("SORT_PINMAX ERROR");
  EXPECT_EQ(WriteRecords(), 0u);
  ASSERT_EQ(tolva::test::MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown()[0].caption, "DRC");
}

TEST_F(NetFiles, TheRecordFileIsAPrivateFileOfTheProgramFolderAndGoesAway) {
  AddPart("U1", {{"1", 1, 5}});
  ASSERT_EQ(WriteRecords(), 1u);
  const std::string path = DrcNet_TmpPath();
  // A find from the right limited to position 0 tests whether the path starts with the folder.
  EXPECT_EQ(path.rfind(plat::ProgramFolder(), 0), 0u) << path;
  struct stat st {};
  // lstat does not follow links, so the check below fails if the path is a symbolic link to a
  // regular file.
  ASSERT_EQ(lstat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  // Readable and writable by the owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  DrcNet_RemoveTmp();
  EXPECT_NE(lstat(path.c_str(), &st), 0);
  EXPECT_NE(DrcNet_TmpPath(), path) << "a new file gets a new name";
}

TEST_F(NetFiles, NetFileLinesWrapsAndDuplicates) {
  const struct {
    const char* what;
    int32_t wrap;
    // Passed with a width of 50 still set, so it has to override the width.
    int16_t noWrap;
    int skipDuplicates;
    // Nets of 0 and -1 get no line. In the first case pins 3 and 5 are left out, net 7 takes pins
    // 1 and 6, and net 5 the rest.
    std::vector<int32_t> nets;  // per record, records in key order
    const char* want;
  } cases[] = {
      {"one line per net above 0, in name order", 0, 0, 0, {7, 5, 0, 5, -1, 7, 5, 5, 5, 5, 5, 5, 5, 5, 5},
       "5[U1-2,U1-4,U1-7,U1-8,U1-9,U1-10,U1-11,U1-12,U1-13,U1-14,U1-15]\r\n7[U1-1,U1-6]\r\n"},
      {"W 50 breaks before the item that would start at column 50", 50, 0, 0,
       {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 0, 0, 0},
       "5[U1-1,U1-2,U1-3,U1-4,U1-5,U1-6,U1-7,U1-8,U1-9,U1-10,\r\nU1-11,U1-12]\r\n"},
      {"the net-file command does not wrap", 50, 1, 0, {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 0, 0, 0},
       "5[U1-1,U1-2,U1-3,U1-4,U1-5,U1-6,U1-7,U1-8,U1-9,U1-10,U1-11,U1-12]\r\n"},
  };
  std::vector<PinDef> pins;
  static const char* kNames[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"};
  for (int16_t i = 0; i < 15; ++i) pins.push_back({kNames[i], static_cast<int16_t>(i + 1), 1});
  AddPart("U1", pins);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(WriteRecords(), 15u);
    // With width 50, "5[U1-1," is 7 columns and each further item adds 5, so U1-10 starts at 47
    // and still fits the rule; it ends at 53, and U1-11 goes to the next line.
    DrcNet_RecNets() = c.nets;
    DrcNet_SetWrapWidth(c.wrap);
    DrcNet_WriteNetFile(nullptr, c.noWrap, 15, Path("a.net").c_str(), c.skipDuplicates, 0);
    EXPECT_EQ(File("a.net"), c.want);
    for (int32_t n : DrcNet_RecNets()) EXPECT_LE(n, 0) << "every written pin is consumed";
  }
}

// Records stay grouped by part, so the order is U1-1, U1-2, U1-1, U1-2. A pin counts as a
// duplicate once it was written under any net: with nets 5, 6, 7, 7 both pins of net 7 are already
// listed under 5 and 6.
TEST_F(NetFiles, DuplicatePinsArePassedOverWhenAsked) {
  AddPart("U1", {{"1", 1, 1}, {"2", 2, 1}});
  AddPart("U1", {{"1", 1, 1}, {"2", 2, 1}});
  const struct {
    const char* what;
    int32_t wrap;
    std::vector<int32_t> nets;
    const char* want;
  } cases[] = {
      {"a net of duplicates only keeps its name", 0, {5, 6, 7, 7}, "5[U1-1]\r\n6[U1-2]\r\n7]\r\n"},
      {"a wrap before a final duplicate is taken back with its comma", 5, {5, 6, 5, 6},
       "5[U1-1]\r\n6[U1-2]\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(WriteRecords(), 4u);
    DrcNet_RecNets() = c.nets;
    DrcNet_SetWrapWidth(c.wrap);
    DrcNet_WriteNetFile(nullptr, 0, 4, Path("d.net").c_str(), 1, 0);
    EXPECT_EQ(File("d.net"), c.want);
  }
  ASSERT_EQ(WriteRecords(), 4u);
  DrcNet_RecNets() = {5, 6, 5, 6};
  DrcNet_SetWrapWidth(0);
  DrcNet_WriteNetFile(nullptr, 0, 4, Path("d.net").c_str(), 0, 0);
  EXPECT_EQ(File("d.net"), "5[U1-1,U1-1]\r\n6[U1-2,U1-2]\r\n") << "kept without the option";
}

TEST_F(NetFiles, NetNamesComeFromTheNetGroups) {
  AddPart("U1", {{"1", 1, 5}, {"2", 2, 9}});
  board.AddVia(5, 0, 900000);  // makes net group 5 "N"
  ASSERT_EQ(WriteRecords(), 2u);
  DrcNet_RecNets() = {5, 9};
  // The last argument of 1 asks for group names. Lines are ordered by the text shown, so "9" comes
  // before "N" although net 5 is the lower number.
  DrcNet_WriteNetFile(nullptr, 1, 2, Path("n.net").c_str(), 0, 1);
  EXPECT_EQ(File("n.net"), "9[U1-2]\r\nN[U1-1]\r\n") << "a net without a group is named by its number";
}

TEST_F(NetFiles, IndexFileListsEachPartsPinsWithTheirNets) {
  AddPart("U1", {{"1", 1, 5}, {"2", 2, 7}, {"3", 3, 0}, {"4", 4, 0}});
  AddPart("u1", {{"9", 1, 5}});
  AddPart("C3", {{"1", 1, 5}, {"2", 2, 5}});
  ASSERT_EQ(WriteRecords(), 7u);
  // Here nets of 0 and below are listed too: "4--1" is pin 4, the separating hyphen and net -1.
  DrcNet_RecNets() = {5, 5, 5, 7, 0, -1, 5};
  DrcNet_WriteIdxFile(0, 7, nullptr, Path("a.idx").c_str());
  EXPECT_EQ(File("a.idx"), "C3[1-5,2-5]\r\nU1[1-5,2-7,3-0,4--1,9-5]\r\n")
      << "u1 after U1 continues U1's line";
  ASSERT_EQ(WriteRecords(), 7u);
  DrcNet_RecNets() = {5, 5, 5, 7, 0, -1, 5};
  // "U1[1-5,2-7," has reached 11 columns, so the next item wraps; "3-0,4--1," is only 9, so 9-5
  // stays on that line.
  DrcNet_SetWrapWidth(10);
  DrcNet_WriteIdxFile(0, 7, nullptr, Path("a.idx").c_str());
  EXPECT_EQ(File("a.idx"), "C3[1-5,2-5]\r\nU1[1-5,2-7,\r\n3-0,4--1,9-5]\r\n");
}

// Pins with net -1 go under NCPIN and those with net 0 under BRKLINE; pins with a positive net are
// left out. A section without pins leaves out its heading too.
TEST_F(NetFiles, PinFileSectionsWrapOnEitherSideOfTheComma) {
  AddPart("U1", {{"1", 1, 1}, {"2", 2, 1}, {"3", 3, 1}, {"4", 4, 1}, {"5", 5, 1}, {"6", 6, 1}});
  const struct {
    const char* what;
    int32_t wrap;
    std::vector<int32_t> nets;
    const char* want;
  } cases[] = {
      {"NCPIN after the comma, BRKLINE before it", 12, {-1, -1, -1, 0, 0, 0},
       "NCPIN[U1-1,\r\nU1-2,U1-3]\r\nBRKLINE[U1-4\r\n,U1-5,U1-6]\r\n"},
      {"only break pins", 0, {5, 5, 0, 5, 0, 5}, "BRKLINE[U1-3,U1-5]\r\n"},
      {"no unconnected or break pin: an empty file", 0, {5, 5, 6, 6, 7, 7}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(WriteRecords(), 6u);
    DrcNet_RecNets() = c.nets;
    DrcNet_SetWrapWidth(c.wrap);
    DrcNet_WritePinFile(0, 6, nullptr, Path("a.pin").c_str(), 0);
    EXPECT_EQ(File("a.pin"), c.want);
  }
}

TEST_F(NetFiles, ADuplicateAtTheEndOfNcpinLeavesItsComma) {
  AddPart("U1", {{"1", 1, 1}});
  AddPart("U1", {{"1", 1, 1}});
  ASSERT_EQ(WriteRecords(), 2u);
  DrcNet_RecNets() = {-1, -1};
  DrcNet_WritePinFile(0, 2, nullptr, Path("b.pin").c_str(), 1);
  EXPECT_EQ(File("b.pin"), "NCPIN[U1-1,]\r\n");
}

TEST_F(NetFiles, AFileThatCannotBeMadeIsReportedAndNothingElseChanges) {
  AddPart("U1", {{"1", 1, 1}});
  ASSERT_EQ(WriteRecords(), 1u);
  DrcNet_RecNets() = {5};
  tolva::test::MsgBoxScript::Expect("");
  // The folder "missing" does not exist under the test folder, so the file cannot be created.
  DrcNet_WriteNetFile(nullptr, 0, 1, Path("missing/a.net").c_str(), 0, 0);
  ASSERT_EQ(tolva::test::MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown()[0].caption, "DRC Net FileOpenError");
  // Nets are marked as used only once the file is open, so the list can still serve another
  // attempt.
  EXPECT_EQ(DrcNet_RecNets()[0], 5) << "nothing consumed";
}

TEST_F(NetFiles, ANetFileIsOursOnlyAsTheCheckLeftIt) {
  const std::string path = Path("own.net");
  EXPECT_EQ(DrcNet_NetFileIsOurs(path.c_str()), 1) << "no file: nothing to keep";
  ASSERT_TRUE(plat::os::ReplaceFileContent(tolva::test::TempDir() + "own.net", "USER[A-1]\r\n"));
  EXPECT_EQ(DrcNet_NetFileIsOurs(path.c_str()), 0) << "a user's netlist";
  // Remembering ties the path to the file's present state, not to its name alone, so the later
  // rewrite under the same name is no longer taken as the check's own.
  DrcNet_RememberNetFile(path.c_str());
  EXPECT_EQ(DrcNet_NetFileIsOurs(path.c_str()), 1);
  ASSERT_TRUE(plat::os::ReplaceFileContent(tolva::test::TempDir() + "own.net", "USER[A-1,B-2]\r\n"));
  EXPECT_EQ(DrcNet_NetFileIsOurs(path.c_str()), 0) << "changed since";
}

}  // namespace
