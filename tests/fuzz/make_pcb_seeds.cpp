// Writes the seed files of the board-import fuzz target into the folder given
// as its argument: one board per section kind (the tables, the figure data,
// shapes with every inline record and parts with pins, flash data), one in
// the shared-aperture mode, one of every section together and a large one
// whose sections lie far into the file, so mutations reach every reader and
// boards bigger than the first kilobyte.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/editor/files/pcb_board_writer.h"

namespace {

using namespace pcb_test;

std::string Zeros(size_t n) { return std::string(n, '\0'); }

void Tables(Board& b) {
  // The section is 200 two-byte words, so word n starts at byte 2 * n. Setting that one byte is
  // enough for values below 256, stored low byte first.
  std::string ci = Zeros(400);
  ci[2 * 176] = 90;  // width scale of the text lines
  ci[2 * 177] = 3;   // font gap
  // The element size times the count matches the bytes handed over: 2 * 200 = 400, 4 * 200 = 800,
  // 16 * 100 = 1600. Change a count and its buffer together.
  b.Raw(kPcbCI, 2, 200, ci).Raw(kPcbCL, 4, 200, Zeros(800)).Raw(kPcbCC, 16, 100, Zeros(1600));
  std::vector<PcbFlashTblRec> flashes(4);
  for (size_t i = 0; i < flashes.size(); ++i) flashes[i] = {int32_t(10000 * (i + 1)), 20000, uint16_t(i % 3), 0, 10, {}};
  b.Add<PcbFlashTblRec>(kPcbFlashTbl, flashes);
  std::vector<PcbLineTblRec> lines(4);
  for (size_t i = 0; i < lines.size(); ++i) lines[i] = {int32_t(5000 * (i + 1)), int16_t(20 + i), 1, {}};
  b.Add<PcbLineTblRec>(kPcbLineTbl, lines);
  PcbViaTblRec via{};
  via.drill = 30000;
  // Index 0 keeps its zero; indexes 1 to 4 name flashes 1 to 4, and the table above has four rows.
  for (int l = 1; l < 5; ++l) via.padFlash[l][0] = uint8_t(l);
  b.Add<PcbViaTblRec>(kPcbViaTbl, {via, via});
  std::vector<PcbLevelRec> levels(4);
  for (size_t i = 0; i < levels.size(); ++i) {
    // The layer counts from 1 while the kind and the digit in the name count from 0, so the first
    // row is layer 1, kind 0, "L0".
    levels[i].layer = int16_t(i + 1);
    levels[i].levelKind = uint16_t(i);
    levels[i].name[0] = 'L';
    levels[i].name[1] = char('0' + i);
  }
  b.Add<PcbLevelRec>(kPcbLevelTbl, levels);
  PcbFontRec glyph{};
  glyph.code = 'A';
  glyph.n = glyph.n2 = 3;
  // With the zeros left at index 0, the three points are (0, 0), (5, 20) and (10, 0).
  glyph.x[1] = 5, glyph.x[2] = 10, glyph.y[1] = 20;
  b.Add<PcbFontRec>(kPcbFontTbl, {glyph});
  PcbInnerRec inner{};
  inner.innA = 1;
  std::snprintf(inner.netName, sizeof inner.netName, "GND");
  b.Add<PcbInnerRec>(kPcbInnerTbl, {inner});
}

// Returns the head followed directly by the sides of two squares, the outer one first. The inner
// one is shifted by a quarter of the size and is a quarter as large: size 40000 gives a shift of
// 10000 and a side of 10000. The head's count covers both squares, so it is taken after the inner
// sides are appended.
std::string Plane(int16_t level, int32_t x, int32_t y, int32_t size) {
  std::vector<PcbLineRec> sides = Square(level, x, y, size);
  for (const PcbLineRec& r : Square(level, x + size / 4, y + size / 4, size / 4)) sides.push_back(r);
  PcbPlaneRec head = PlaneHead(uint16_t(level), int32_t(sides.size()));
  head.islandCount = 1;
  return Bytes(head) + Bytes(sides);
}

// A copy adds one via, three line records, one text, one plane and one record for the second line
// section. Copies lie 100000 apart and cycle through levels 1, 2 and 3, so three copies reach all
// of them.
void Figures(Board& b, int copies) {
  std::vector<PcbViaRec> vias;
  std::vector<PcbLineRec> lines, more;
  std::vector<PcbTextRec> texts;
  std::string planes;
  for (int i = 0; i < copies; ++i) {
    const int32_t at = 100000 * i;
    const int16_t level = int16_t(1 + i % 3);
    vias.push_back(Via(at, at));
    lines.push_back(Line(level, at, 0, at + 50000, 0, 8 | 0x800));
    PcbLineRec taper{};
    taper.mode = kPcbTaperRec;
    taper.level = level;
    lines.push_back(taper);
    PcbLineRec arc = Line(level, at, 0, at, 20000, 8 | kPcbArc);
    // The point (at, 10000) is 10000 away from both ends, (at, 0) and (at, 20000), which agrees
    // with the length: a half circle.
    arc.dx = at, arc.dy = 10000, arc.length = 10000;
    lines.push_back(arc);
    more.push_back(Line(level, 0, at, 0, at + 1000));
    texts.push_back(Text(level, uint16_t(900 * (i % 4)), u"TOLVA"));
    planes += Plane(level, at, at, 40000);
  }
  b.Add<PcbViaRec>(kPcbVias, vias).Add<PcbLineRec>(kPcbLines, lines).Add<PcbTextRec>(kPcbTexts, texts);
  // The count is the number of planes, not of 32-byte pieces, since the sides follow their head
  // inside the same bytes.
  b.Raw(kPcbPlanes, 32, copies, planes).Add<PcbLineRec>(kPcbMoreLines, more);
}

void ShapesAndParts(Board& b, int copies) {
  std::string shapes, parts;
  int pinIndex = 0;
  std::vector<PcbFlashRec> flashes;
  for (int i = 0; i < copies; ++i) {
    const std::string name = "S" + std::to_string(i);
    PcbShapeRec s = Shape(name.c_str());
    // First and last are inclusive and start again at 0 for each shape: 0 to 1 covers the two vias
    // appended below, 0 to 0 the single line, text or plane. Adding an inline record means
    // widening its range too.
    s.viaFirst = 0, s.viaLast = 1;
    s.lineFirst = 0, s.lineLast = 0;
    s.textFirst = 0, s.textLast = 0;
    s.planeFirst = 0, s.planeLast = 0;
    s.shapeWords[2] = 10000, s.shapeWords[3] = 10000;
    shapes += Bytes(s) + Bytes(std::vector<PcbViaRec>{Via(0, 0), Via(5000, 0)}) + Bytes(Line(2, 0, 0, 5000, 0)) +
              Bytes(Text(2, 0, u"R")) + Plane(2, 0, 0, 2000);
    // Pins are numbered through the whole board, two to a part: part 2 takes pins 4 and 5. The
    // name is the one given to the shape made in the same pass.
    PcbPartRec p = Part(uint16_t(i), uint16_t(pinIndex), uint16_t(pinIndex + 1), name.c_str());
    p.origin[0] = 200000 * i;
    p.angle = uint16_t(900 * (i % 4));
    parts += Bytes(p) + Bytes(std::vector<PcbViaRec>{Via(0, 0), Via(5000, 0)});
    for (int pin = 0; pin < 2; ++pin) {
      PcbFlashRec f{};
      f.owner = 2;
      // Uses the same running number as the part's pin range, so the flash falls on one of its two
      // pins.
      f.pinIndex = uint16_t(pinIndex + pin);
      f.level = 1;
      f.flashNo = 1;
      flashes.push_back(f);
    }
    pinIndex += 2;
  }
  // One more flash with a different owner value and no pin index set, so n copies give 2 * n + 1
  // flashes.
  PcbFlashRec free{};
  free.owner = 1;
  free.level = 2;
  free.flashNo = 2;
  flashes.push_back(free);
  b.Raw(kPcbShapes, int32_t(sizeof(PcbShapeRec)), copies, shapes).Raw(kPcbParts, 100, copies, parts);
  b.Add<PcbFlashRec>(kPcbFlashData, flashes);
}

// Takes the bytes by value, so changing the mode byte leaves the caller's board as it was. The
// folder must already exist, because opening the stream does not create it.
bool Write(const std::string& folder, const char* name, std::string bytes, bool sharedApertures = false) {
  if (sharedApertures) bytes[0] = 1;  // the head entry's unread id picks the mode
  std::ofstream out(folder + "/" + name, std::ios::binary);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  Board tables, figures, shapes, all, large;
  Tables(tables);
  Figures(figures, 2);
  ShapesAndParts(shapes, 2);
  Tables(all);
  Figures(all, 3);
  ShapesAndParts(all, 3);
  Tables(large);
  Figures(large, 300);
  ShapesAndParts(large, 40);
  // The chain stops at the first file that fails, leaving the later ones unwritten, and the exit
  // code is then 1. The shared-aperture seed is the tables board again with its first byte
  // changed.
  const bool ok = Write(folder, "tables.pcb", tables.File()) && Write(folder, "figures.pcb", figures.File()) &&
                  Write(folder, "shapes_parts.pcb", shapes.File()) && Write(folder, "all.pcb", all.File()) &&
                  Write(folder, "apt_common.pcb", tables.File(), true) && Write(folder, "large.pcb", large.File());
  return ok ? 0 : 1;
}
