// Writing generated part files: the bytes on disk, the temporary file and
// what a failure leaves (nothing new, an older part untouched), the folder
// and name rules, and reading every generator's file back through the
// part-library reader and through an outside struct reader.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "core/db/parts/chi_shape_load.h"
#include "core/db/parts/parts_internal.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/replace_file.h"
#include "tests/core/db/parts/parts_fixture.h"
#include "tests/dialogs/footprint/chi_gen_fixture.h"
#include "tests/support/test_env.h"

namespace {

using namespace chigen_test;
using tolva::test::MsgBoxScript;
using tolva::test::TempDir;
namespace fs = std::filesystem;

// The writer takes its folder in the backslash form, while the checks open files through the
// native TempDir() path; both name one folder and both end in a separator, so a file name can be
// appended directly.
std::string Folder() { return plat::WindowsPath(TempDir()); }

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, so a missing file fails a content comparison rather than stopping the test.
std::string ReadAll(const std::string& native) {
  std::ifstream in(native, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
// Lists whatever is in the folder, not just *.chi, so a temporary file left behind shows up in the
// comparison. Sorted because directory_iterator promises no order.
std::vector<std::string> Files() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(TempDir())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The byte limits in the failed-write test are worked out from this part: 40 vias of 32 bytes,
// then five line records of 40 bytes, then the planes of the filled pads. Changing the pin counts,
// the pad mode or the silk here moves those boundaries.
ChiGenParam QfpFill() {
  ChiGenParam p = Qfp(10, 10, 0.5, 1, 12);
  p.padMode = 1, p.termWidth = 0.3, p.resistLevel = 2, p.resistWidth = 0.4;
  p.silkLevel = 3, p.silkX = p.silkY = 14, p.silkChamfer = 1;
  return p;
}

// Writes one prebuilt part and compares the file with ChiGenBytes, then lets ChiGenMakePart build
// and write over an existing file whose name has other letter case.
TEST(ChiGenWriter, TheFileHoldsTheEnginesBytesAndNoTemporaryIsLeft) {
  ChiGenPart part = Build(ChiGenKind::Qfp, QfpFill());
  ASSERT_EQ(ChiGenWritePart(nullptr, ChiGenKind::Qfp, part, Folder().c_str(), "QFP40"), 1);
  const std::vector<unsigned char> bytes = ChiGenBytes(part);
  EXPECT_EQ(ReadAll(TempDir() + "QFP40.chi"), std::string(bytes.begin(), bytes.end()));
  EXPECT_EQ(Files(), (std::vector<std::string>{"QFP40.chi"}));
  EXPECT_TRUE(ChiGenPartExists(Folder().c_str(), "qfp40"));  // case ignored
  // The beginning of an existing name must not count as a match.
  EXPECT_FALSE(ChiGenPartExists(Folder().c_str(), "QFP4"));

  // A part whose name differs only in case is the one replaced.
  ASSERT_TRUE(plat::os::ReplaceFileContent(TempDir() + "ZEVDUMMYCHI)(.CHI", "old"));
  // This call starts from the parameters and the tables rather than from a built part, so building
  // and writing are covered in one go.
  ASSERT_EQ(ChiGenMakePart(nullptr, ChiGenKind::Qfp, QfpFill(), Tables(), Folder().c_str(), "ZEVDummyCHI)("), 1);
  // The length is read under the old upper-case name: three bytes of "old" must have become a
  // whole part.
  EXPECT_EQ(ReadAll(TempDir() + "ZEVDUMMYCHI)(.CHI").size(), bytes.size());
  // QFP40.chi and the replaced file. A second file that differed only in case would make three.
  EXPECT_EQ(Files().size(), 2u);
}

// While alive, files of this process cannot grow beyond 'bytes'.
struct FileSizeLimit {
  // Holds the limits found on entry, so that the destructor can put them back exactly.
  rlimit old{};
  explicit FileSizeLimit(rlim_t bytes) {
    // A write past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored the write fails with an error instead, and that error is what the writer has to
    // handle.
    plat::os::IgnoreFileSizeSignal();
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit lim = old;
    // Only the soft limit is lowered. The hard limit stays as it was, because a process without
    // privileges could not raise it again afterwards.
    lim.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lim);
  }
  // The limit holds for the whole process, so it has to end with the scope; otherwise later cases
  // and tests would fail on their own files.
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old); }
};

// Each case caps the file size so that the write breaks off inside a chosen group of records, then
// checks the message, the caption and that the folder is as it was before.
TEST(ChiGenWriter, AFailedGroupLeavesNoFileAndTheOlderPartWhole) {
  // Written before a limit is in force, under the name the cases will try to replace.
  ASSERT_TRUE(plat::os::ReplaceFileContent(TempDir() + "P.chi", "older part"));
  struct Case {
    ChiGenKind kind;
    ChiGenParam param;
    // The size in bytes at which writing stops; it must fall inside the group that 'text' names.
    rlim_t limit;
    const char* text;
    const char* caption;
  };
  ChiGenParam bgaSilk = Param();
  // The limits of the BGA cases count four vias for this grid, so the line records start at byte
  // 30 + 4 * 32 = 158.
  bgaSilk.bga = {0, 1, 1, 2, 2, 1, {}};
  bgaSilk.silkLevel = 2, bgaSilk.silkX = bgaSilk.silkY = 4, bgaSilk.silkChamfer = 0.5;
  ChiGenParam bgaPlain = bgaSilk;
  // The chamfer is the only difference between the two BGA parts, and it alone changes the
  // expected caption from BGA to BGAP.
  bgaPlain.silkChamfer = 0;
  // A file is a 30-byte header, 32-byte vias, 40-byte lines, then planes. For the QFP the vias end
  // at 30 + 40 * 32 = 1310 and the five lines at 1510. So 20 stops in the header, 100 in the vias,
  // 1410 in the lines and 1610 in the planes. For the BGA, 208 lies 50 bytes into the lines.
  const Case cases[] = {
      {ChiGenKind::Qfp, QfpFill(), 20, "QFP File Write Error.", "QFP自動作成"},
      {ChiGenKind::Qfp, QfpFill(), 100, "QFP File Via Write Error.", "QFP自動作成"},
      {ChiGenKind::Qfp, QfpFill(), 30 + 40 * 32 + 100, "QFP File Lin Write Error.", "QFP自動作成"},
      {ChiGenKind::Qfp, QfpFill(), 30 + 40 * 32 + 5 * 40 + 100, "QFP File Pln Write Error.", "QFP自動作成"},
      {ChiGenKind::Bga, bgaSilk, 30 + 4 * 32 + 50, "BGA File Lin Write Error.", "BGAP自動作成"},
      {ChiGenKind::Bga, bgaPlain, 30 + 4 * 32 + 50, "BGA File Lin Write Error.", "BGA自動作成"},
  };
  for (const Case& c : cases) {
    ChiGenPart part = Build(c.kind, c.param);
    // The box has to be announced before the call that shows it.
    MsgBoxScript::Expect(c.text);
    {
      // The inner block ends the limit before the results are looked at.
      FileSizeLimit limit(c.limit);
      EXPECT_EQ(ChiGenWritePart(nullptr, c.kind, part, Folder().c_str(), "P"), 0) << c.text;
    }
    // Fatal, because the next lines use back(), which is undefined on an empty list.
    ASSERT_FALSE(MsgBoxScript::Shown().empty());
    EXPECT_EQ(MsgBoxScript::Shown().back().text, c.text);
    EXPECT_EQ(MsgBoxScript::Shown().back().caption, c.caption);
    EXPECT_EQ(ReadAll(TempDir() + "P.chi"), "older part") << c.text;
    // One name only: neither a temporary file nor a second part may remain from this case or an
    // earlier one.
    EXPECT_EQ(Files(), (std::vector<std::string>{"P.chi"})) << c.text;
  }
}

TEST(ChiGenWriter, CreateAndCloseFailuresShowTheSystemError) {
  ChiGenPart part = Build(ChiGenKind::Sop, [] {
    ChiGenParam p = Qfp(4, 0, 1.27, 1.5, 6);
    return p;
  }());
  MsgBoxScript::Expect("");
  // The folder "missing" is never created, so the failure comes when the file is opened, before a
  // byte is written.
  EXPECT_EQ(ChiGenWritePart(nullptr, ChiGenKind::Sop, part, (Folder() + "missing\\").c_str(), "S"), 0);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "SOP作成");

  MsgBoxScript::Expect("");
  // The switch is global and must be reset before anything else is written. The check in between
  // is an EXPECT, which does not leave the test, so the reset is reached even if it fails.
  plat::os::SetSyncFailsForTests(true);
  EXPECT_EQ(ChiGenWritePart(nullptr, ChiGenKind::Sop, part, Folder().c_str(), "S"), 0);
  plat::os::SetSyncFailsForTests(false);
  // back() picks the second box; the one from the missing folder is still in the list.
  EXPECT_EQ(MsgBoxScript::Shown().back().caption, "SOP作成");
  // At the time of the sync failure the content had been produced, yet neither the part nor a
  // temporary file may remain.
  EXPECT_TRUE(Files().empty());

  // A name that would leave the folder is not written at all.
  MsgBoxScript::Expect("部品ファイル名に使えない文字が含まれています");
  EXPECT_EQ(ChiGenWritePart(nullptr, ChiGenKind::Sop, part, Folder().c_str(), "..\\S"), 0);
  EXPECT_TRUE(Files().empty());
}

TEST(ChiGenWriter, FolderAndPartNameRules) {
  struct Case {
    const char* typed;
    // 0 for an accepted folder, otherwise the id of the message that refuses it.
    int refusal;
    const char* stored;
  };
  // 3 + 257 = 260 bytes, before a closing backslash is added.
  const std::string tooLong = "c:\\" + std::string(257, 'a');
  // A missing closing backslash is added and a present one is not doubled. ".." is refused as a
  // whole path component but allowed inside a name, as in "a..b".
  for (const Case c : {Case{"c:\\parts", 0, "c:\\parts\\"}, Case{"c:\\parts\\", 0, "c:\\parts\\"},
                       Case{"c:\\\x95\x5C", 0, "c:\\\x95\x5C\\"},  // a trail byte 0x5C closes nothing
                       Case{"c:\\a\\..\\b\\", zev::kStrChiBadFolder, ""}, Case{"..", zev::kStrChiBadFolder, ""},
                       Case{"c:\\a..b\\", 0, "c:\\a..b\\"}, Case{"", zev::kStrChiBadFolder, ""},
                       Case{tooLong.c_str(), zev::kStrChiBadFolder, ""}}) {
    // Filled beforehand so that a refusal can be shown to leave the caller's buffer untouched.
    char out[kChiGenFolderBytes] = "unchanged";
    EXPECT_EQ(ChiGenFolderNormalise(c.typed, out), c.refusal) << c.typed;
    EXPECT_STREQ(out, c.refusal ? "unchanged" : c.stored) << c.typed;
  }
  // Either separator, the two dot names and an empty name are refused; dots inside a longer name
  // are fine.
  for (const char* bad : {"a\\b", "a/b", "..", ".", ""}) EXPECT_EQ(ChiGenPartNameCheck(bad), zev::kStrChiBadPartName);
  for (const char* good : {"QFP-40", "a..b", "ZEVDummyCHI)("}) EXPECT_EQ(ChiGenPartNameCheck(good), 0) << good;
}

// --- Reading back.

struct ChiGenReadBack : parts_test::PartsDesign {
  // Collects the records of one kind and key across their pages, in page order. They are copied
  // out, so the result does not point into the pages.
  std::vector<QNFigRec> Records(int kind, int32_t key) {
    std::vector<QNFigRec> out;
    PdpForEachKeyPage(kind, key, [&](DataPH* page) {
      for (int32_t i = 0; i < page->cnt; ++i) out.push_back(PdpRecords<QNFigRec>(page)[i]);
    });
    return out;
  }
};

// The label names the set in failure messages. The read-back test builds its file names from the
// kind and from padMode, so two sets of one kind need different pad modes or the second file would
// replace the first.
std::vector<std::pair<const char*, std::pair<ChiGenKind, ChiGenParam>>> EveryGenerator() {
  ChiGenParam sop = Qfp(6, 0, 1.27, 1.5, 6);
  sop.maskLevel = 4, sop.maskLine = 0, sop.silkLevel = 3, sop.silkX = 8, sop.silkY = 4, sop.silkChamfer = 1;
  ChiGenParam chip = Param();
  chip.termLen = 0.8, chip.termSpanX = 3.2, chip.termLine = kRowOf04, chip.padMode = 1, chip.termWidth = 0.6;
  chip.outlineLevel = 5, chip.outlineX = 2, chip.outlineY = 1.2;
  ChiGenParam bga = Param();
  bga.bga = {0, 1, 0.8, 5, 4, 1, {'I'}};
  bga.padMode = 1, bga.termWidth = 0.5, bga.maskLevel = 6, bga.maskWidth = 0.6;
  bga.silkLevel = 3, bga.silkX = bga.silkY = 6, bga.silkChamfer = 0.5;
  ChiGenParam qfpLines = Qfp(8, 6, 0.65, 1, 10);
  qfpLines.resistLevel = 2, qfpLines.outlineLevel = 5, qfpLines.outlineX = qfpLines.outlineY = 9;
  qfpLines.outlineChamfer = 0.7;
  return {{"QFP fill", {ChiGenKind::Qfp, QfpFill()}},
          {"QFP lines", {ChiGenKind::Qfp, qfpLines}},
          {"SOP", {ChiGenKind::Sop, sop}},
          {"chip", {ChiGenKind::Chip, chip}},
          {"BGA", {ChiGenKind::Bga, bga}}};
}

// Each part is built, written and loaded into the design through ChiShapeLoad; the loaded records
// are then compared with the part in memory, not with the file's bytes.
TEST_F(ChiGenReadBack, EveryGeneratorsFileLoadsAsTheShapeItDescribes) {
  const std::string folder = Folder();
  for (const auto& [what, gen] : EveryGenerator()) {
    const auto& [kind, param] = gen;
    const ChiGenPart part = Build(kind, param);
    // For example "G" + the kind's number + "F" for padMode 1, "L" for padMode 0.
    const std::string name = std::string("G") + std::to_string(int(kind)) + (param.padMode ? "F" : "L");
    ASSERT_EQ(ChiGenWritePart(nullptr, kind, part, folder.c_str(), name.c_str()), 1) << what;
    MinMaxRect rect{};
    DataPH* shape = ChiShapeLoad(ctx, folder.c_str(), name.c_str(), 1, &rect);
    ASSERT_NE(shape, nullptr) << what;
    EXPECT_EQ((std::vector<int32_t>{rect.minx, rect.miny, rect.maxx, rect.maxy}), Body(part.header)) << what;
    // The fourth key value of the returned page identifies the shape; the counts and the record
    // lookups below all go by it.
    const int32_t key = shape->key[3].value;
    EXPECT_EQ(PDP_GetShpViaCount(key), int32_t(part.vias.size())) << what;
    EXPECT_EQ(PDP_GetShpLinCount(key), LineRecords(part)) << what;
    EXPECT_EQ(PDP_GetShpPlnCount(key), int32_t(part.planes.size())) << what;
    const std::vector<QNFigRec> vias = Records(kKindShapeVia, key);
    // Fatal, since the loop indexes both lists by the same i. Comparing pairwise also requires the
    // loader to keep the file's via order.
    ASSERT_EQ(vias.size(), part.vias.size()) << what;
    for (size_t i = 0; i < vias.size(); ++i) {
      EXPECT_EQ(vias[i].p.pos.x, part.vias[i].x) << what << i;
      EXPECT_EQ(vias[i].p.pos.y, part.vias[i].y) << what << i;
      EXPECT_EQ(vias[i].pinNo, part.vias[i].pinNo) << what << i;
      EXPECT_STREQ(vias[i].u.via.name, part.vias[i].pinName) << what << i;
    }
    // Every straight line of the file is a line of the shape, on its level.
    std::multiset<std::vector<int32_t>> want, got;
    // Lines come back grouped in pages, so their order may differ from the file's. A multiset
    // ignores order but still counts duplicates. Records with flag 0x80 are left out here, as
    // figures of other kinds are left out on the loaded side.
    for (const auto* group : {&part.padLines, &part.silkLines, &part.outlineLines})
      for (const ChiLinRec& l : *group)
        if (!(l.flags & 0x80)) want.insert({l.level, l.x1, l.y1, l.x2, l.y2});
    PdpForEachKeyPage(kKindShapeLine, key, [&](DataPH* page) {
      for (int32_t i = 0; i < page->cnt; ++i) {
        const QNFigRec& r = PdpRecords<QNFigRec>(page)[i];
        // The level is taken from the key of the page; the record itself supplies only the end
        // points.
        if (r.kind == kFigKindLine)
          got.insert({page->key[0].value, r.u.ends.x1, r.u.ends.y1, r.u.ends.x2, r.u.ends.y2});
      }
    });
    EXPECT_EQ(got, want) << what;
  }
}

// The file as an outside reader sees it: every field in order, one record a
// line, from Python's struct module.
constexpr const char* kPython = "/usr/bin/python3";
// '<' means little-endian without padding, which gives 30 bytes for the header, 32 for a via, 40
// for a line and 22 for a plane head. A plane is followed by last - first + 1 point records: first
// 1 and last 5 mean five. The text count is printed, but no text records are read. The END line
// prints True only if the records use up the file exactly.
constexpr const char* kStructReader = R"(import struct, sys
for name in sys.argv[1:]:
    d = open(name, 'rb').read()
    o = 0
    def take(fmt):
        global o
        v = struct.unpack_from('<' + fmt, d, o)
        o += struct.calcsize('<' + fmt)
        return v
    h = take('Hhhhh4ii')
    print('H', *h)
    for _ in range(h[1]):
        v = take('Hhii H h h h 12s')
        print('V', *v[:8], v[8].split(b'\0')[0].decode())
    for _ in range(h[2]):
        print('L', *take('Hh7ihHhh'))
    for _ in range(h[4]):
        p = take('HhhHHhhHhhh')
        print('P', *p)
        for _ in range(p[4] - p[3] + 1):
            print('S', *take('Hh7ihHhh'))
    print('END', o == len(d))
)";

// Must print exactly what the script prints: the same field order, single spaces, one record a
// line. An empty pin name still leaves the space before it, as Python's print does.
std::string Dump(const ChiGenPart& part) {
  std::ostringstream s;
  const ChiHeader& h = part.header;
  s << "H " << h.version << ' ' << h.viaCount << ' ' << h.lineCount << ' ' << h.textCount << ' ' << h.planeCount;
  for (int32_t b : h.body) s << ' ' << b;
  s << ' ' << h.height << '\n';
  for (const ChiViaRec& v : part.vias)
    s << "V " << v.flags << ' ' << v.unused2 << ' ' << v.x << ' ' << v.y << ' ' << v.viaNo << ' ' << v.zero14 << ' '
      << v.defViaNo << ' ' << v.pinNo << ' ' << v.pinName << '\n';
  // Pad, silk and outline lines and the points of a plane share one record layout; only the tag
  // differs.
  auto line = [&s](const char* tag, const ChiLinRec& l) {
    s << tag << ' ' << l.flags << ' ' << l.zero2 << ' ' << l.x1 << ' ' << l.y1 << ' ' << l.x2 << ' ' << l.y2 << ' '
      << l.a << ' ' << l.b << ' ' << l.length << ' ' << l.level << ' ' << l.lineNo << ' ' << l.minus1 << ' ' << l.pinNo
      << '\n';
  };
  // This is the order of the three groups in the file, so it cannot be changed here alone.
  for (const auto* group : {&part.padLines, &part.silkLines, &part.outlineLines})
    for (const ChiLinRec& l : *group) line("L", l);
  for (const ChiGenPlane& pl : part.planes) {
    const ChiPlnHead& p = pl.head;
    s << "P " << p.flags << ' ' << p.zero2 << ' ' << p.hatch << ' ' << p.first << ' ' << p.last << ' ' << p.zero10
      << ' ' << p.level << ' ' << p.planeLineNo << ' ' << p.net << ' ' << p.pinNo << ' ' << p.holes << '\n';
    for (const ChiLinRec& l : pl.points) line("S", l);
  }
  // The script's last line for a file it has read to the exact end.
  s << "END True\n";
  return s.str();
}

// Runs the script once over the files of the whole set and compares its output with the Dump texts
// joined in the same order.
TEST(ChiGenWriter, AnOutsideStructReaderSeesTheEnginesRecords) {
  if (!fs::exists(kPython)) GTEST_SKIP() << kPython << " is not installed: the outside reader is not run";
  const std::string script = TempDir() + "chi_dump.py";
  // The unnamed stream is closed at the end of the statement, so the script is complete on disk
  // before the interpreter starts.
  std::ofstream(script) << kStructReader;
  // Single quotes protect blanks in the paths from the shell; the temporary path itself must not
  // contain a single quote.
  std::string cmd = std::string(kPython) + " '" + script + "'";
  std::string want;
  int n = 0;
  for (const auto& [what, gen] : EveryGenerator()) {
    const auto& [kind, param] = gen;
    const ChiGenPart part = Build(kind, param);
    const std::string name = "DUMP" + std::to_string(n++);
    ASSERT_EQ(ChiGenWritePart(nullptr, kind, part, Folder().c_str(), name.c_str()), 1) << what;
    // Arguments and expected text grow together, which keeps both in the same order.
    cmd += " '" + TempDir() + name + ".chi'";
    want += Dump(part);
  }
  FILE* pipe = popen(cmd.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buf[4096];
  // Read to the end before pclose, so that the child cannot stall on a full pipe.
  for (size_t got; (got = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, got);
  // A file too short for its counts makes unpack_from raise, and Python then exits with a nonzero
  // status.
  EXPECT_EQ(pclose(pipe), 0);
  EXPECT_EQ(out, want);
}

}  // namespace
