/*
 * Turns the bytes of a DXF file into group codes, numbers and design coordinates, and keeps the
 * tally of a counting pass. Next moves the cursor and fills both line buffers; Is compares the
 * trimmed one, while Number, Whole and Text read the raw one, so they describe the latest line
 * read. Coordinates too large for 32 bits become kDxfBad, which stays far outside the work area
 * through later sums. Top-level points depend on the grid origin in the shared run state.
 */
#include "editor/exchange/dxf_in_state.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/base/geometry/geometry_types.h"
#include "core/base/geometry/rotation.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_kind.h"

DxfInState& DxfInRun() {
  static DxfInState state;
  return state;
}

int DxfTrimLine(char* line) {
  char* out = line;
  for (const char* in = line; *in; ++in)
    if (*in != ' ' && *in != '\t') *out++ = *in;
  if (out > line) --out;
  *out = '\0';
  return 0;
}

std::string DxfTextModeBytes(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '\x1A') break;
    // Only the CR directly before an LF goes, so CR CR LF still leaves one CR in the data.
    if (c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    out += c;
  }
  return out;
}

int64_t DxfToDesign(double v) {
  const double p = v * kUnitsPerMm;
  // The negated test also catches NaN, and the open bounds admit fractions such as 2147483647.5,
  // which truncates to a value that fits.
  if (!(p > -2147483649.0 && p < 2147483648.0)) return kDxfBad;
  return static_cast<int64_t>(p);
}

int64_t DxfAdd(int64_t a, int64_t b) {
  const int64_t s = a + b;  // both within ±2^60: no overflow
  return s > kDxfBad ? kDxfBad : s < -kDxfBad ? -kDxfBad : s;
}

int32_t DxfMilliDegrees(double degrees) {
  if (!std::isfinite(degrees)) return 0;
  double m = degrees * 1000.0;
  // 3000000 degrees would give 3000000000; modulo 360 it is 120, so 120000.
  if (!(m > -2147483648.0 && m < 2147483648.0)) m = std::fmod(degrees, 360.0) * 1000.0;
  return static_cast<int32_t>(m);
}

int64_t DxfInMeasure::Bytes() const {
  // Every page of a level may be new, and the last one of each kind half empty.
  constexpr int64_t kPage = kFigShortPageBytes + 256;
  // Page counts round up, then one is added per kind: a single figure counts as two pages, no
  // texts as one.
  const int64_t pages = (figures + kFigShortPageCapacity - 1) / kFigShortPageCapacity + 1 +
                        (texts + kTextPageCapacity - 1) / kTextPageCapacity + 1;
  return pages * kPage;
}

bool DxfInMeasure::Add(bool text) {
  ++(text ? texts : figures);
  if (Bytes() <= room) return true;
  Refuse(DxfInRefusal::kRoom);
  return false;
}

bool DxfSource::Next() {
  const std::string& d = file->data;
  if (pos >= d.size()) return false;
  if (measure && place && ++measure->blockLines > kDxfBlockLineLimit) {
    measure->Refuse(DxfInRefusal::kInserts);
    return false;
  }
  size_t n = 0;
  // A longer line is not lost: the next call continues with its remainder, and the counter rises
  // again.
  while (n < sizeof line - 1 && pos < d.size()) {
    const char c = d[pos++];
    line[n++] = c;
    if (c == '\n') break;
  }
  line[n] = '\0';
  std::memcpy(code, line, n + 1);
  DxfTrimLine(code);
  if (counter) ++*counter;
  return true;
}

double DxfSource::Number() const { return std::strtod(line, nullptr); }

int32_t DxfSource::Whole() const {
  const long v = std::strtol(line, nullptr, 10);
  return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}

std::string DxfSource::Text() const {
  const size_t n = std::strlen(line);
  return std::string(line, n ? n - 1 : 0);
}

bool DxfSource::Is(const char* c) const { return std::strcmp(code, c) == 0; }

DxfPt DxfSource::Point(double x, double y) const {
  DxfPt p{DxfToDesign(x), DxfToDesign(y)};
  if (!place) return {DxfAdd(p.x, DxfInRun().originX), DxfAdd(p.y, DxfInRun().originY)};
  return Place(p);
}

DxfPt DxfSource::Place(DxfPt p) const {
  // Rotation grows a value by at most √2: beyond this it leaves 32 bits.
  constexpr int64_t kRotatable = 1500000000;
  // At the limit a turn gives about 2121320344, still below 2147483647. kDxfBad also stops here,
  // before the narrowing casts.
  if (std::llabs(p.x) > kRotatable || std::llabs(p.y) > kRotatable) return {kDxfBad, kDxfBad};
  int32_t x = static_cast<int32_t>(p.x), y = static_cast<int32_t>(p.y);
  sym_mir_rot(0, DxfMilliDegrees(place->angle), 0, 0, &x, &y);
  return {DxfAdd(x, place->ox), DxfAdd(y, place->oy)};
}

bool DxfCodeIn(const char* code, std::initializer_list<const char*> codes) {
  for (const char* c : codes)
    if (std::strcmp(code, c) == 0) return true;
  return false;
}
