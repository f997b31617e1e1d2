// HPGL command output (see the header).
//
// NOTES ON THE DESIGN
//
// (1) A text that holds no ";" that lets a head fit into an empty record is
//     cut at the record's length: otherwise it would be handed back
//     unchanged for ever.
// (2) The count table grows as needed; the summary sorts it.
// (3) Records end only between instructions, in both modes: a number cut by
//     a record end is two numbers to a reader that takes the line end for a
//     separator. A fixed record is filled up with blanks, which readers pass
//     over between instructions, so that it still holds 128 characters.
#include "editor/plot/hp_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/plot/out_run_state.h"
#include "editor/shell/editor_strings.h"

namespace {

// Turns design points into HPGL text, gathers it in hpCmd and writes it to the file in records of
// at most 128 characters. HpPointText leaves a point's two numbers in hpXText and hpYText, HpPA
// and HpAA append instructions made from them, and HpWrite cuts the text into records and empties
// hpCmd. Scale, mirror, rotation, origin and offsets live in the run state and must be set before
// a point is converted. The other functions choose half widths, count elements, look up pens and
// measure angles in the point buffer.
constexpr double kDeg = 57.29577952;

// Converting a double outside the int32_t range is undefined, so the value is bounded before the
// cast.
int32_t Clamp(double v) {
  if (v > 2147483647.0) return 2147483647;
  if (v < -2147483647.0) return -2147483647;
  return static_cast<int32_t>(v);
}

// A design coordinate as plotter units.
int32_t ToPlotter(HpRunState& run, int32_t v) {
  const HpRunState& r = run;
  double d = v * r.hpScale;
  // Without the nudge a product such as 4994.9999999 would be cut to 4994 and then round down
  // instead of up.
  d += d > 0 ? 0.000001 : (d < 0 ? -0.000001 : 0);
  int64_t n = Clamp(d);
  // Rounds to the nearest ten, halves away from zero, before the division cuts: 4996 becomes 5000
  // and gives 2, while 4994 becomes 4990 and gives 1.
  n = n > 0 ? (n + 5) / 10 * 10 : (n - 5) / 10 * 10;
  return static_cast<int32_t>(n / kHpUnit);
}

const char* LineEnd(int16_t lineEnd) {
  return lineEnd == 1 ? "\r\n" : lineEnd == 2 ? "\n" : "";
}

double Slope(const HpPoint& a, const HpPoint& b) {
  const double dx = static_cast<double>(b.x) - a.x;
  const double dy = static_cast<double>(b.y) - a.y;
  return dx == 0 ? (dy >= 0 ? 1e300 : -1e300) : dy / dx;
}

}  // namespace

void HpPointText(HpRunState& run, int32_t x, int32_t y) {
  HpRunState& r = run;
  int64_t px = static_cast<int64_t>(x) - r.hpOriginX;
  int64_t py = static_cast<int64_t>(y) - r.hpOriginY;
  if (r.hpMirror == 1) py = -py;
  else if (r.hpMirror == 2) px = -px;
  // Mirroring comes before rotation, and each turn needs both old values: rotation 1 takes (10,20)
  // to (-20,10).
  const int64_t ox = px, oy = py;
  switch (r.hpRotation) {
    case 1: px = -oy; py = ox; break;
    case 2: px = -ox; py = -oy; break;
    case 3: px = oy; py = -ox; break;
    default: break;
  }
  px -= r.hpOffsetX;
  py -= r.hpOffsetY;
  r.hpXText = std::to_string(ToPlotter(run, Clamp(static_cast<double>(px))));
  r.hpYText = std::to_string(ToPlotter(run, Clamp(static_cast<double>(py))));
}

int HpWrite(HpRunState& run, OutHandle file, plat::Hwnd owner, const PlotSet& set, const std::string& text) {
  HpRunState& r = run;
  const char* eol = LineEnd(set.lineEnd);
  std::string out;
  std::string rest = text;
  int fill = r.hpRecordFill;
  // See notes (1) and (3).
  while (static_cast<int>(rest.size()) + fill > kHpRecord) {
    size_t head = 0;
    // Looks back for the last ';' that still fits: with fill 100 and ';' at indexes 19 and 49,
    // head is 20 and 8 blanks complete a fixed record.
    for (size_t i = rest.size(); i-- > 0;)
      if (rest[i] == ';' && static_cast<int>(i) + 1 + fill <= kHpRecord) {
        head = i + 1;
        break;
      }
    // Behind a partly filled record head may stay 0: that record is then ended and the text tried
    // again on an empty one.
    if (head == 0 && fill == 0) head = kHpRecord;
    out += rest.substr(0, head);
    if (set.recordMode == 0) out.append(static_cast<size_t>(kHpRecord - fill) - head, ' ');
    out += eol;
    rest.erase(0, head);
    fill = 0;
  }
  out += rest;
  fill += static_cast<int>(rest.size());
  if (!out.empty() && !OutWriteFile(run, owner, file, out.c_str(), 1)) {
    GbReportError(run, kGbErrDisk, 1);
    return 0;
  }
  r.hpRecordFill = static_cast<int16_t>(fill);
  r.hpCmd.clear();
  return 1;
}

void HpPA(HpRunState& run, int32_t x, int32_t y) {
  HpRunState& r = run;
  HpPointText(run, x, y);
  r.hpCmd += "PA" + r.hpXText + "," + r.hpYText + ";";
}

std::string HpSweepText(HpRunState& run, const char* fullCircle) {
  HpRunState& r = run;
  if (r.hpArcSweep == 360.0) return fullCircle;
  // Changes the run state itself, so hpArcSweep must be set anew before each arc.
  if (r.hpMirror == 1 || r.hpMirror == 2) r.hpArcSweep = -r.hpArcSweep;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", r.hpArcSweep);
  return buf;
}

int HpChordAngle(HpRunState& run, double radius) {
  const double r = radius * run.hpScale;
  return r < 1000000 ? 5 : r < 50000000 ? 3 : r < 100000000 ? 2 : 1;
}

void HpAA(HpRunState& run, int32_t sx, int32_t sy, int32_t cx, int32_t cy, int penFlag) {
  HpRunState& r = run;
  HpPA(run, sx, sy);
  if (penFlag) r.hpCmd += "PD;";
  const std::string sweep = HpSweepText(run, "360.00");
  const int chord = HpChordAngle(run, std::hypot(static_cast<double>(sx) - cx, static_cast<double>(sy) - cy));
  // Overwrites the coordinate texts, which HpPA has already used for the start. With scale 1, no
  // shift or mirror, start (10000,0), centre (0,0), sweep 90 and penFlag set, the result is
  // PA4,0;PD;AA0,0,90.000,5;PU;
  HpPointText(run, cx, cy);
  r.hpCmd += "AA" + r.hpXText + "," + r.hpYText + "," + sweep + "," + std::to_string(chord) + ";";
  if (penFlag) r.hpCmd += "PU;";
}

void HpSizeSelect(HpRunState& run, const PlotSizeTbl* sizeTbl, int32_t sizeNo) {
  HpRunState& r = run;
  // Cleared first so that a size outside the table leaves zero widths, not those of the element
  // before.
  r.hpHalfX = r.hpHalfY = r.hpHalfOff = 0;
  if (!sizeTbl || sizeNo < 0 || sizeNo > sizeTbl->count) return;
  const PlotSizeRow& row = sizeTbl->rows[sizeNo];
  r.hpHalfX = row.outX / 2;
  const bool square = row.shape == 1 || row.shape == 3 || row.shape == 5 || row.shape == 7;
  r.hpHalfY = square && row.outY == 0 ? row.outX / 2 : row.outY / 2;
  r.hpHalfOff = r.hpHalfX;
}

void HpCountAdd(HpRunState& run, PlotCountTbl* countTbl, int32_t sizeNo, int16_t kind) {
  const int16_t pen = run.hpPen;
  for (HpCountEntry& e : countTbl->entries)
    if (e.pen == pen && e.sizeNo == sizeNo && e.kind == kind) {
      ++e.count;
      return;
    }
  countTbl->entries.push_back({pen, sizeNo, 1, kind});
}

void HpPenListAdd(HpRunState& run, int16_t pen) {
  std::vector<int16_t>& list = run.hpPenList;
  if (std::find(list.begin(), list.end(), pen) == list.end()) list.push_back(pen);
}

void HpPenListSort(HpRunState& run) {
  std::vector<int16_t>& list = run.hpPenList;
  std::sort(list.begin(), list.end());
}

int32_t HpNetPenLookup(const PlotNetTbl* netPens, int32_t net) {
  if (!netPens) return 0;
  int32_t seen = 0;
  // The count covers used entries only: with count 2 and entry 1 free, the loop reaches entry 3.
  // The table must really hold that many used entries, since apart from a match nothing else ends
  // the loop.
  for (int32_t i = 1; seen < netPens->count; ++i) {
    const PlotNetEntry& e = netPens->entries[i];
    if (e.pen <= 0) continue;
    ++seen;
    if (e.net == net) return e.penFlag == 1 ? e.pen + 1000 : e.pen;
  }
  return 0;
}

double HpSegSlope(HpRunState& run, int i) {
  const HpPoint* p = run.hpPoly;
  const double dx = static_cast<double>(p[i + 1].x) - p[i].x;
  if (dx == 0) return 90.0;
  return std::fabs(std::atan((static_cast<double>(p[i + 1].y) - p[i].y) / dx)) * kDeg;
}

double HpSegTurn(HpRunState& run, int i) {
  const HpPoint* p = run.hpPoly;
  const double m1 = Slope(p[i - 1], p[i]);
  const double m2 = Slope(p[i], p[i + 1]);
  // The y at x[i+1] of the line through P[i] at right angles to the incoming
  // segment.
  const double yp = m1 == 0 ? (p[i + 1].x == p[i].x ? p[i + 1].y : 1e300)
                            : p[i].y + (-1.0 / m1) * (static_cast<double>(p[i + 1].x) - p[i].x);
  // At a right angle m1 * m2 is -1, and the quotient below would divide by zero.
  if (yp == p[i + 1].y) return 90.0;
  const double a = std::fabs(std::atan((m1 - m2) / (m1 * m2 + 1))) * kDeg;
  const double rise = static_cast<double>(p[i].y) - p[i - 1].y;
  // The slopes give only the angle between the lines; a next point behind the right-angle line
  // means a turn past 90. From (0,0) over (10,10) to (0,10), a is 45 and the result 135.
  if ((rise > 0 && p[i + 1].y < yp) || (rise < 0 && p[i + 1].y > yp)) return 180.0 - a;
  return a;
}

int HpSegBend(HpRunState& run, int i) {
  const HpPoint* p = run.hpPoly;
  const double l = std::fabs(Slope(p[i - 1], p[i]));
  const double m = std::fabs(Slope(p[i], p[i + 1]));
  if (std::fabs(l - m) < 0.002) return 0;
  return m > l ? 2 : 1;
}
