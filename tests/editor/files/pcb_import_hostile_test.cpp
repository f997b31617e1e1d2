// Board files that break the format's limits: each bad section is refused
// with its read-error message, the sections before and after it are read.
#include <functional>

#include "tests/editor/files/pcb_import_fixture.h"

namespace {

using namespace pcb_test;
using tolva::test::MsgBoxScript;

// One way to break a section: a label for the trace, the exact box text expected, and a function
// that appends the bad section to a board which already holds a good one.
struct Case {
  const char* what;
  const char* message;
  std::function<void(Board&)> add;
};

std::string Zeros(size_t n) { return std::string(n, '\0'); }

// One character more than a record can hold. The count is set afterwards, because Text would
// derive it from the string.
PcbTextRec LongText() {
  PcbTextRec t = Text(2, 0, u"A");
  t.charCount = 20;
  return t;
}
// 129 is one above the highest flash number allowed.
PcbViaTblRec BadPad() {
  PcbViaTblRec v{};
  v.padFlash[4][0] = 129;
  return v;
}
PcbFontRec BadFont() {
  PcbFontRec f{};
  f.code = 'Q';
  f.n = 50;
  return f;
}
// The head's inclusive index pair and the number of sides that really follow are set apart from
// each other, so a pair can be reversed (3 to 1) or reach past the file (0 to 60000) over the same
// four sides.
std::string PlaneOf(uint16_t first, uint16_t last, size_t sides) {
  PcbPlaneRec h = PlaneHead(3, 1);
  h.firstPoint = first;
  h.lastPoint = last;
  std::vector<PcbLineRec> s = Square(3, 0, 0, 10);
  s.resize(sides, s.back());
  return Bytes(h) + Bytes(s);
}
// Two lines follow whatever the pair claims: 1 to 0 is reversed, and 0 to 500 asks for 501
// records.
std::string ShapeLines(uint16_t first, uint16_t last) {
  PcbShapeRec s = Shape("BAD");
  s.lineFirst = first;
  s.lineLast = last;
  return Bytes(s) + Bytes(std::vector<PcbLineRec>(2, Line(2, 0, 0, 1, 1)));
}
// One pin follows the part, so a range of 0 to 900 runs past the file.
std::string PartPins(uint16_t first, uint16_t last) {
  return Bytes(Part(0, first, last, "R1")) + Bytes(Via(0, 0));
}

const std::vector<Case>& Cases() {
  // Cases on a table's size mostly go one past the limit and supply the bytes in full, such as 201
  // CI words in 402 bytes, so the limit itself refuses them and not the end of the file. For the
  // 32-bit case, 44 x 2147483647 is 94489280468, which would wrap to -44 in 32 bits and slip under
  // a plain check against the file size.
  static const std::vector<Case> cases = {
      {"negative offset", "CL Read Error.", [](Board& b) { b.RawAt(kPcbLines, 44, 1, -5); }},
      {"records past the file", "CL Read Error.",
       [](Board& b) { b.Raw(kPcbLines, 44, 1000, Bytes(Line(2, 0, 0, 1, 1))); }},
      {"size times count beyond 32 bits", "CL Read Error.",
       [](Board& b) { b.Raw(kPcbLines, 44, INT32_MAX, Bytes(Line(2, 0, 0, 1, 1))); }},
      {"negative count", "CL Read Error.", [](Board& b) { b.Raw(kPcbVias, 32, -1, ""); }},
      {"record size not the section's", "CL Read Error.", [](Board& b) { b.Raw(kPcbLines, 40, 1, Zeros(40)); }},
      {"CI past its part", "CI Read Error.", [](Board& b) { b.Raw(kPcbCI, 2, 201, Zeros(402)); }},
      {"CL past its part", "CL Read Error.", [](Board& b) { b.Raw(kPcbCL, 4, 201, Zeros(804)); }},
      {"CC past its part", "CC Read Error.", [](Board& b) { b.Raw(kPcbCC, 16, 101, Zeros(1616)); }},
      {"short CC", "CC Read Error.", [](Board& b) { b.RawAt(kPcbCC, 16, 100, 1 << 30); }},
      {"line table past 128", "CL Read Error.", [](Board& b) { b.Raw(kPcbLineTbl, 12, 129, Zeros(12 * 129)); }},
      {"flash table past 128", "CL Read Error.", [](Board& b) { b.Raw(kPcbFlashTbl, 16, 129, Zeros(16 * 129)); }},
      {"via table past 1023", "CL Read Error.", [](Board& b) { b.Raw(kPcbViaTbl, 268, 1024, Zeros(268 * 1024)); }},
      {"pad flash past 128", "CL Read Error.", [](Board& b) { b.Add<PcbViaTblRec>(kPcbViaTbl, {BadPad()}); }},
      {"level table past its rows", "CL Read Error.",
       [](Board& b) { b.Raw(kPcbLevelTbl, 16, 70000, Zeros(16 * 70000)); }},
      {"inner table past 65", "InnerTbl Read Error.", [](Board& b) { b.Raw(kPcbInnerTbl, 54, 66, Zeros(54 * 66)); }},
      {"font of 50 points", "FontTbl Read Error.", [](Board& b) { b.Add<PcbFontRec>(kPcbFontTbl, {BadFont()}); }},
      {"text of 20 characters", "CL Read Error.", [](Board& b) { b.Add<PcbTextRec>(kPcbTexts, {LongText()}); }},
      {"line on no level", "CL Read Error.",
       [](Board& b) { b.Add<PcbLineRec>(kPcbLines, {Line(30000, 0, 0, 1, 1)}); }},
      {"plane on no level", "CL Read Error.", [](Board& b) {
         // The sides keep level 3, so the head's level is the one thing wrong.
         PcbPlaneRec h = PlaneHead(30000, 4);
         b.Raw(kPcbPlanes, 32, 1, Bytes(h) + Bytes(Square(3, 0, 0, 10)));
       }},
      {"plane points reversed", "CL Read Error.", [](Board& b) { b.Raw(kPcbPlanes, 32, 1, PlaneOf(3, 1, 4)); }},
      {"plane points past the file", "CL Read Error.",
       [](Board& b) { b.Raw(kPcbPlanes, 32, 1, PlaneOf(0, 60000, 4)); }},
      {"shape head of 49 bytes", "CL Read Error.", [](Board& b) { b.Raw(kPcbShapes, 49, 1, Zeros(49)); }},
      {"shape head of 53 bytes", "CL Read Error.", [](Board& b) { b.Raw(kPcbShapes, 53, 1, Zeros(53)); }},
      {"shape pair reversed", "CL Read Error.", [](Board& b) { b.Raw(kPcbShapes, 52, 1, ShapeLines(1, 0)); }},
      {"shape records past the file", "CL Read Error.",
       [](Board& b) { b.Raw(kPcbShapes, 52, 1, ShapeLines(0, 500)); }},
      {"shape text of 20 characters", "CL Read Error.", [](Board& b) {
         PcbShapeRec s = Shape("T");
         // First and last both 0 mean one inline text, the overlong one that follows.
         s.textFirst = s.textLast = 0;
         b.Raw(kPcbShapes, 52, 1, Bytes(s) + Bytes(LongText()));
       }},
      {"part pins reversed", "CL Read Error.", [](Board& b) {
         // A valid shape comes first, because parts read before any shape are passed over without
         // a message and the bad pin range would go unnoticed.
         b.Raw(kPcbShapes, 52, 1, Bytes(Shape("S")));
         b.Raw(kPcbParts, 100, 1, PartPins(2, 1));
       }},
      {"part pins past the file", "CL Read Error.", [](Board& b) {
         b.Raw(kPcbShapes, 52, 1, Bytes(Shape("S")));
         b.Raw(kPcbParts, 100, 1, PartPins(0, 900));
       }},
      {"flash on no level", "QNflash Read Error.", [](Board& b) {
         PcbFlashRec f{};
         // Owner 1 files the flash by its level, which brings the bad level into play.
         f.owner = 1;
         f.level = 30000;
         b.Add<PcbFlashRec>(kPcbFlashData, {f});
       }},
  };
  return cases;
}

using PcbHostile = PcbImportFixture;

TEST_F(PcbHostile, EachBrokenLimitIsTheSectionsReadErrorAndTheImportGoesOn) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    // The design is not reset between cases, so lines pile up from one to the next and each case
    // compares against its own starting count.
    const int32_t before = [] {
      int32_t n = 0;
      for (DataPH* h : Pages(kKindFigLines, 1, 2)) n += h->cnt;
      return n;
    }();
    Board b;
    b.Add<PcbLineRec>(kPcbLines, {Line(2, 0, 0, 1, 1)});
    c.add(b);
    b.Add<PcbLineRec>(kPcbLines, {Line(2, 0, 0, 2, 2)});
    // Drops the boxes of the previous case; otherwise the check for exactly one box would fail
    // from the second case on.
    MsgBoxScript::Clear();
    MsgBoxScript::AllowAll();
    EXPECT_EQ(Import(b), 1);
    ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
    EXPECT_EQ(MsgBoxScript::Shown()[0].text, c.message);
    EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "PCB 合成");
    int32_t after = 0;
    for (DataPH* h : Pages(kKindFigLines, 1, 2)) after += h->cnt;
    // One line from before the bad section and one from after it. A reader that stopped at the
    // error, or lost its place, would add fewer.
    EXPECT_EQ(after, before + 2);
  }
}

// A file of many bad entries: one box per message, with its count, once the
// sections are read; a directory error's own box comes after them.
TEST_F(PcbHostile, ManyBadEntriesGiveOneBoxPerMessageWithItsCount) {
  Board b;
  // File() fills in an offset only where it is 0, so the -5 reaches the directory unchanged.
  for (int i = 0; i < 100000; ++i) b.RawAt(kPcbLines, 44, 1, -5);
  for (int i = 0; i < 3; ++i) b.Raw(kPcbCI, 2, 201, Zeros(402));
  b.Add<PcbFontRec>(kPcbFontTbl, {BadFont()});
  b.Add<PcbLineRec>(kPcbLines, {Line(2, 0, 0, 1, 1)});
  MsgBoxScript::AllowAll();
  EXPECT_EQ(Import(b), 1);
  std::vector<std::string> texts;
  for (const auto& box : MsgBoxScript::Shown()) texts.push_back(box.text);
  // Messages appear in the order in which they first occurred, and a message that occurred once
  // carries no count.
  EXPECT_EQ(texts, (std::vector<std::string>{"CL Read Error.（100000 件）", "CI Read Error.（3 件）",
                                             "FontTbl Read Error."}));
  int32_t lines = 0;
  for (DataPH* h : Pages(kKindFigLines, 1, 2)) lines += h->cnt;
  EXPECT_EQ(lines, 1) << "the good section is read";

  Board cut;
  cut.RawAt(kPcbLines, 44, 1, -5).RawAt(kPcbLines, 44, 1, -5);
  std::string bytes = cut.File();
  // Bytes 4 to 7 of the head hold the number of entries. The two real entries end at byte 48,
  // which is also the end of the file, so reading the third fails. The two errors gathered until
  // then must still be shown, ahead of the directory's own box.
  tolva::test::PutAt<int32_t>(bytes, 4, 1 << 30);  // the directory runs past the file
  MsgBoxScript::Clear();
  MsgBoxScript::AllowAll();
  EXPECT_EQ(ImportBytes(bytes), 0);
  texts.clear();
  for (const auto& box : MsgBoxScript::Shown()) texts.push_back(box.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"CL Read Error.（2 件）", "HDR2 Read Error."}));
}

}  // namespace
