// The footprint generators' shared pieces: unit conversion, table look-ups,
// the record forms, names and the part's bytes.
#include "dialogs/footprint/chi_gen_engine.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/base/geometry/geometry_types.h"
#include "dialogs/footprint/chi_gen_shapes.h"
#include "dialogs/zevdlg_strings.h"
#include "platform/sjis.h"

// Gathers what the shape builders share and turns a finished part into bytes. ChiGenBuild picks a
// builder by kind, and the helpers in chigen make its vias, lines and planes from the record's
// elements. The record's line and fill indices are 0-based, while the numbers put in the records
// are one higher. Finish has to come after the groups are filled, because it takes the header
// counts from their sizes, and ChiGenBytes then writes the header ahead of those same groups.
int32_t ChiGenU(double mm) {
  // A NaN fails the first test below and is not negative either, so it comes out as 0.
  const double v = mm * kUnitsPerMm;
  // Values a parameter file brings in are not bounded by the dialog's ranges:
  // beyond 32 bits the conversion saturates instead of being undefined.
  if (!(v > -2147483648.0)) return v < 0 ? INT32_MIN : 0;
  if (v >= 2147483648.0) return INT32_MAX;
  return static_cast<int32_t>(v);
}

// The index is 0-based but apertureNo is 1-based, so a row with apertureNo 5 reads apertures[4].
// Callers must test for -1 before doing arithmetic with the result.
int32_t ChiGenRowSize(const ChiGenTables& tables, const std::vector<ChiGenLineRow>& rows, int32_t index) {
  if (index < 0 || size_t(index) >= rows.size()) return -1;
  const int32_t a = rows[size_t(index)].apertureNo;
  if (a < 1 || size_t(a) > tables.apertures.size()) return -1;
  return tables.apertures[size_t(a - 1)].size;
}

int ChiGenBuild(ChiGenKind kind, const ChiGenParam& p, const ChiGenTables& t, ChiGenPart* out) {
  switch (kind) {
    case ChiGenKind::Qfp: return ChiGenQfp(p, t, out);
    case ChiGenKind::Sop: return ChiGenSop(p, t, out);
    case ChiGenKind::Chip: return ChiGenChip(p, t, out);
    case ChiGenKind::Bga: return ChiGenBga(p, t, out);
  }
  return zev::kStrChiMissing;
}

namespace chigen {

// The terminal is listed even at level 0, while the others drop out at level 0. Kinds stay fixed
// whatever is left out: with only the mask on, the list holds kinds 0 and 2, and PadLineSpan
// relies on 2 being the mask.
std::vector<Element> ElementsOn(const ChiGenParam& p) {
  std::vector<Element> on;
  on.push_back({0, int16_t(p.termLevel), p.termLine, p.termFill, p.termWidth});
  if (p.resistLevel) on.push_back({1, int16_t(p.resistLevel), p.resistLine, p.resistFill, p.resistWidth});
  if (p.maskLevel) on.push_back({2, int16_t(p.maskLevel), p.maskLine, p.maskFill, p.maskWidth});
  if (p.otherLevel) on.push_back({3, int16_t(p.otherLevel), p.otherLine, p.otherFill, p.otherWidth});
  return on;
}

// Copies the full name field, so the caller must pass a buffer of that whole size, as
// ChiGenPinName fills it.
ChiViaRec Via(int32_t x, int32_t y, int32_t viaNo, int16_t pin, const char name[kChiPinNameBytes]) {
  ChiViaRec v{};
  v.flags = 1;
  v.x = x;
  v.y = y;
  v.viaNo = uint16_t(viaNo & 0xFFFF);
  v.defViaNo = -1;
  v.pinNo = pin;
  std::memcpy(v.pinName, name, kChiPinNameBytes);
  return v;
}

namespace {
ChiLinRec Lin(uint16_t flags, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t a, int32_t b, int32_t length,
              int32_t level, int32_t lineNo, int16_t last) {
  // Zeroed first, so a field not set below goes to the file as 0.
  ChiLinRec r{};
  r.flags = flags;
  r.x1 = x1;
  r.y1 = y1;
  r.x2 = x2;
  r.y2 = y2;
  r.a = a;
  r.b = b;
  r.length = length;
  r.level = int16_t(level);
  r.lineNo = uint16_t(lineNo);
  r.minus1 = -1;
  r.pinNo = last;
  return r;
}
}  // namespace

ChiLinRec PadLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t dx, int32_t dy, int32_t length,
                  const Element& e, int16_t pin) {
  return Lin(1, x1, y1, x2, y2, dx, dy, length, e.level, e.line + 1, pin);
}

ChiLinRec BodyLine(uint16_t flags, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t a, int32_t b, int32_t length,
                   int32_t level, int32_t line) {
  return Lin(flags, x1, y1, x2, y2, a, b, length, level, line + 1, -1);
}

// Takes its line number from the element's fill, not its line, and leaves the pin at 0 because the
// plane's head carries it.
ChiLinRec PlanePoint(uint16_t flags, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t a, int32_t b,
                     int32_t length, const Element& e) {
  return Lin(flags, x1, y1, x2, y2, a, b, length, e.level, e.fill + 1, 0);
}

ChiPlnHead PlaneHead(int16_t fillDirection, uint16_t last, const Element& e, int16_t pin) {
  ChiPlnHead h{};
  h.flags = 1;
  h.hatch = fillDirection;
  h.first = 0;
  h.last = last;
  h.level = e.level;
  h.planeLineNo = uint16_t(e.fill + 1);
  h.net = -1;
  h.pinNo = pin;
  h.holes = 0;
  return h;
}

// The side lengths come from the caller and are not worked out from the corners. For corners (0,0)
// and (10,4) the sides run (0,0)-(10,0), (10,0)-(10,4), (0,4)-(10,4), then (0,0)-(0,4), or
// (0,4)-(0,0) with leftDown.
ChiGenPlane RectPlane(int32_t xa, int32_t ya, int32_t xb, int32_t yb, int32_t hx, int32_t vy, int16_t fillDirection,
                      const Element& e, int16_t pin, bool leftDown) {
  ChiGenPlane pl;
  pl.head = PlaneHead(fillDirection, 3, e, pin);
  pl.points.push_back(PlanePoint(0x2000, xa, ya, xb, ya, hx, 0, hx, e));
  pl.points.push_back(PlanePoint(0x2000, xb, ya, xb, yb, 0, vy, vy, e));
  pl.points.push_back(PlanePoint(0x3000, xa, yb, xb, yb, hx, 0, hx, e));
  if (leftDown)
    pl.points.push_back(PlanePoint(0x3600, xa, yb, xa, ya, 0, vy, vy, e));
  else
    pl.points.push_back(PlanePoint(0x3600, xa, ya, xa, yb, 0, vy, vy, e));
  return pl;
}

int32_t ChamferLength(int32_t c) {
  // Squared in double, since 32-bit integers would overflow from c = 46341 on. A chamfer of 1000
  // gives 1414.
  const double cc = double(c);
  return static_cast<int32_t>(std::sqrt(2.0 * cc * cc));
}

int Finish(ChiGenPart* part, int32_t minX, int32_t minY, int32_t maxX, int32_t maxY) {
  const size_t lines = part->padLines.size() + part->silkLines.size() + part->outlineLines.size();
  // The header holds these counts in signed 16 bits. Plane points are not part of the line count.
  if (part->vias.size() > 32767 || lines > 32767 || part->planes.size() > 32767) {
    return Refuse(part, zev::kStrChiTooManyPins);
  }
  ChiHeader& h = part->header;
  h = ChiHeader{};
  h.version = kChiVersion;
  h.viaCount = int16_t(part->vias.size());
  h.lineCount = int16_t(lines);
  h.textCount = 0;
  h.planeCount = int16_t(part->planes.size());
  h.body[0] = minX;
  h.body[1] = minY;
  h.body[2] = maxX;
  h.body[3] = maxY;
  h.height = -1;
  return 0;
}

// Takes the line width off the terminal length, so the line's round or square ends stay within it.
// A 1.5 mm terminal with w = 30000 gives len 120000 and inset 15000. A shortened mask uses its own
// line's size instead of w: with 20000 and a shortening of 10000, len is 110000 and inset 20000.
int PadLineSpan(const ChiGenParam& p, const ChiGenTables& t, const Element& e, int32_t w, int32_t* len,
                int32_t* inset) {
  *len = ChiGenU(p.termLen) - w;
  *inset = ChiGenH(w);
  if (e.kind != 2 || !p.maskShortenOn) return 0;
  const int32_t wm = ChiGenRowSize(t, t.lines, e.line), s = ChiGenU(p.maskShorten);
  if (wm < 0) return zev::kStrChiMissing;
  *len = ChiGenU(p.termLen) - wm - 2 * s;
  *inset = ChiGenH(wm) + s;
  return *len > 0 ? 0 : zev::kStrChiMaskLineShorten;
}

int Refuse(ChiGenPart* part, int id) {
  *part = ChiGenPart{};
  return id;
}

// The highest pin number has the most digits, so if its name fits, those of pins 1 up to it fit
// too.
bool PinNamesFit(const ChiGenParam& p, int32_t pins) {
  char name[kChiPinNameBytes];
  return ChiGenPinName(p, pins, name);
}

}  // namespace chigen

bool ChiGenPinName(const ChiGenParam& p, int32_t pin, char out[kChiPinNameBytes]) {
  // One byte longer than the record's field, so a prefix that fills the field still ends in a
  // zero.
  char prefix[kChiGenPrefixBytes + 1] = {};
  std::memcpy(prefix, p.prefix, kChiGenPrefixBytes);
  char text[64];
  if (p.prefixOn)
    std::snprintf(text, sizeof text, "%s%d", prefix, int(pin));
  else
    std::snprintf(text, sizeof text, "%d", int(pin));
  std::memset(out, 0, kChiPinNameBytes);
  const size_t n = std::strlen(text);
  std::memcpy(out, text, std::min<size_t>(n, kChiPinNameBytes - 1));
  return n < size_t(kChiPinNameBytes);
}

std::string ChiGenBgaLetters(const char* skipped) {
  char s[kChiGenSkippedBytes + 1] = {};
  if (skipped) std::memcpy(s, skipped, kChiGenSkippedBytes);
  std::string letters;
  for (char c = 'A'; c <= 'Z'; ++c)
    if (!std::strchr(s, c)) letters += c;
  return letters;
}

std::string ChiGenBgaRowName(const std::string& letters, int32_t row) {
  const int32_t c = int32_t(letters.size());
  if (row < 0 || c == 0) return {};
  if (row < c) return std::string(1, letters[size_t(row)]);
  // With all 26 letters, row 25 is Z, row 26 is AA and row 701 is ZZ; row 702 would need a third
  // letter and gives an empty name.
  const int32_t first = row / c - 1;
  if (first >= c) return {};
  return std::string{letters[size_t(first)], letters[size_t(row % c)]};
}

bool ChiGenParseSkipped(const char* text, std::string* shown, char stored[kChiGenSkippedBytes]) {
  std::string kept;
  // Reading stops at the seventh kept letter, so characters after it are not checked.
  for (const char* s = text ? text : ""; *s && kept.size() < 7; ++s) {
    const char c = *s;
    if (c == ',') continue;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      kept += char(c >= 'a' ? c - 'a' + 'A' : c);
      continue;
    }
    return false;
  }
  // Sorting brings repeats together, so the loop below needs to compare only neighbours.
  std::sort(kept.begin(), kept.end());
  std::memset(stored, 0, kChiGenSkippedBytes);
  std::memcpy(stored, kept.data(), kept.size());
  if (kept.empty()) {
    *shown = text ? text : "";
    return true;
  }
  shown->clear();
  for (size_t i = 0; i < kept.size(); ++i) {
    if (i && kept[i] == kept[i - 1]) continue;
    if (!shown->empty()) *shown += ',';
    *shown += kept[i];
  }
  return true;
}

std::vector<unsigned char> ChiGenBytes(const ChiGenPart& part) {
  std::vector<unsigned char> out;
  auto put = [&out](const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    out.insert(out.end(), b, b + n);
  };
  put(&part.header, sizeof part.header);
  for (const auto& v : part.vias) put(&v, sizeof v);
  // This order is the file's order, and the three line groups share the header's single line
  // count.
  for (const auto* group : {&part.padLines, &part.silkLines, &part.outlineLines})
    for (const auto& l : *group) put(&l, sizeof l);
  for (const auto& pl : part.planes) {
    put(&pl.head, sizeof pl.head);
    for (const auto& s : pl.points) put(&s, sizeof s);
  }
  return out;
}
