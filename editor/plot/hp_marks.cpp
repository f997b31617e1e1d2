// VIA marks and thermals of the plot output (see the header).
//
// NOTES ON THE DESIGN
//
// (1) The mark table is data: one row of pieces per mark, drawn in row order.
// (2) The thermals give the half sizes back on every path, a failed write
//     included, so a later element never sees the thermal's ring width.
#include "editor/plot/hp_marks.h"

#include <initializer_list>

#include "core/base/geometry/rotation.h"
#include "editor/plot/hp_chains.h"

namespace {

HpRunState& R() { return HpRun(); }

// h x 1732 / per: the square root of 3 times h (per 1000) or half of it
// (per 2000), in 64 bits so that a large pad cannot overflow.
int32_t Root3(int32_t h, int32_t per) { return static_cast<int32_t>(int64_t{h} * 1732 / per); }

// P(a, b) of the pieces: the point (x + a, y + b).
void P(int32_t x, int32_t y, int32_t a, int32_t b) { HpPA(x + a, y + b); }
void Cmd(const char* text) { R().hpCmd += text; }

// A chain of points: P(first) PD P(rest...) PU.
void Chain(int32_t x, int32_t y, std::initializer_list<HpPoint> points) {
  bool first = true;
  for (const HpPoint& q : points) {
    P(x, y, q.x, q.y);
    if (first) Cmd("PD;");
    first = false;
  }
  Cmd("PU;");
}

// The arc command of a filled pad about (cx, cy): its sweep text is given
// and its chord angle is 5.
void FillArc(int32_t cx, int32_t cy, const char* sweep) {
  HpRunState& r = R();
  HpPointText(cx, cy);
  r.hpCmd += "AA" + r.hpXText + "," + r.hpYText + "," + sweep + ",5;";
}
const char* HalfSweep() { return R().hpMirror == 1 || R().hpMirror == 2 ? "-180" : "180"; }

template <typename... Piece>
constexpr HpMarkRow Row(Piece... p) {
  return {static_cast<uint8_t>(sizeof...(p)), {p...}};
}

using enum HpMarkPiece;
constexpr HpMarkPiece C = kCircle, CH = kCircleHalf, PL = kPlus, X = kCross, T = kTick, S = kSquare, SH = kSquareHalf,
                      TR = kTriangle, TU = kTriangleUp, TD = kTriangleDown, TH = kTriangleHalf, D = kDiamond,
                      B = kBars, H = kHexagon, SL = kSlash, BS = kBackslash, V = kVLine, HL = kHLine;

// Row m - 1 holds mark m.
constexpr HpMarkRow kMarks[kHpMarkCount] = {
    Row(C, PL),        Row(S, PL),        Row(C, X),          Row(S, X),         Row(C, T),           // 1-5
    Row(S, T),         Row(TR, T),        Row(D, T),          Row(PL),           Row(X),              // 6-10
    Row(X, PL),        Row(X, B),         Row(TU),            Row(TU, TD),       Row(TU, TH),         // 11-15
    Row(S, CH),        Row(C, SH),        Row(C, TH),         Row(S, TH),        Row(C, V),           // 16-20
    Row(C, HL),        Row(C, SL),        Row(C, BS),         Row(C, X, V),      Row(C, X, HL),       // 21-25
    Row(C, X, PL),     Row(C, CH),        Row(C, CH, V),      Row(C, CH, HL),    Row(C, CH, SL),      // 26-30
    Row(C, CH, BS),    Row(C, CH, PL),    Row(C, CH, X),      Row(C, CH, X, V),  Row(C, CH, X, HL),   // 31-35
    Row(C, CH, X, PL), Row(S, V),         Row(S, HL),         Row(S, SL),        Row(S, BS),          // 36-40
    Row(S, X, V),      Row(S, X, HL),     Row(S, X, PL),      Row(S, SH),        Row(S, SH, V),       // 41-45
    Row(S, SH, HL),    Row(S, SH, SL),    Row(S, SH, BS),     Row(S, SH, PL),    Row(S, SH, X),       // 46-50
    Row(S, SH, X, V),  Row(S, SH, X, HL), Row(S, SH, X, PL),  Row(D),            Row(D, V),           // 51-55
    Row(D, HL),        Row(D, SL),        Row(D, BS),         Row(D, PL),        Row(D, X),           // 56-60
    Row(D, X, V),      Row(D, X, HL),     Row(D, X, PL),      Row(D, SH),        Row(D, SH, V),       // 61-65
    Row(D, SH, HL),    Row(D, SH, SL),    Row(D, SH, BS),     Row(D, SH, PL),    Row(D, SH, X),       // 66-70
    Row(D, SH, X, V),  Row(D, SH, X, HL), Row(D, SH, X, PL),  Row(H),            Row(H, V),           // 71-75
    Row(H, HL),        Row(H, SL),        Row(H, BS),         Row(H, PL),        Row(H, X),           // 76-80
    Row(H, X, V),      Row(H, X, HL),     Row(H, X, PL),      Row(H, CH),        Row(H, CH, V),       // 81-85
    Row(H, CH, HL),    Row(H, CH, SL),    Row(H, CH, BS),     Row(H, CH, PL),    Row(H, CH, X),       // 86-90
    Row(H, CH, X, V),  Row(H, CH, X, HL), Row(H, CH, X, PL),                                          // 91-93
};

// The half sizes of the element, given back when the thermal ends.
class KeepHalfSizes {
 public:
  KeepHalfSizes() : x_(R().hpHalfX), y_(R().hpHalfY), off_(R().hpHalfOff) {}
  ~KeepHalfSizes() {
    R().hpHalfX = x_;
    R().hpHalfY = y_;
    R().hpHalfOff = off_;
  }
  KeepHalfSizes(const KeepHalfSizes&) = delete;
  KeepHalfSizes& operator=(const KeepHalfSizes&) = delete;

 private:
  int32_t x_, y_, off_;
};

// The ring's half width of a thermal of outer half size big and inner
// diameter innerX: half the ring, or 0 (thin) without an inner size inside.
int32_t RingHalf(int32_t big, int32_t innerX) {
  const int32_t ri = innerX / 2;
  return ri != 0 && ri < big ? (big - ri) / 2 : 0;
}

int Stroke(OutHandle file, plat::Hwnd owner, const PlotSet& set, std::initializer_list<HpPoint> points) {
  size_t left = points.size();
  for (const HpPoint& q : points)
    if (!HpPolyAdd(file, owner, set, q.x, q.y, --left != 0 ? 1 : 0)) return 0;
  return 1;
}

}  // namespace

const HpMarkRow& HpMarkPieces(int m) {
  static constexpr HpMarkRow kNone{};
  return m >= 1 && m <= kHpMarkCount ? kMarks[m - 1] : kNone;
}

void HpMarkPieceAdd(HpMarkPiece k, int32_t x, int32_t y) {
  using Fn = void (*)(int32_t, int32_t);
  static constexpr Fn kPieces[] = {
      HpMarkCircle,     HpMarkCircleHalf,   HpMarkPlus,         HpMarkCross,   HpMarkTick,    HpMarkSquare,
      HpMarkSquareHalf, HpMarkTriangle,     HpMarkTriangleUp,   HpMarkTriangleDown, HpMarkTriangleHalf,
      HpMarkDiamond,    HpMarkBars,         HpMarkHexagon,      HpMarkSlash,   HpMarkBackslash, HpMarkVLine,
      HpMarkHLine,
  };
  kPieces[static_cast<int>(k)](x, y);
}

void HpMarkCircle(int32_t x, int32_t y) {
  R().hpArcSweep = 360.0;
  HpAA(x + R().hpHalfX, y, x, y, 1);
}

void HpMarkCircleHalf(int32_t x, int32_t y) {
  R().hpArcSweep = 360.0;
  HpAA(x + R().hpHalfX / 2, y, x, y, 1);
}

void HpMarkCircleFill(int32_t x, int32_t y) {
  Cmd("PW0;");
  P(x, y, R().hpHalfX, 0);
  Cmd("PM0;PD;");
  FillArc(x, y, "360");
  Cmd("PM2;FP;EP;PU;");
}

void HpMarkOval(int32_t x, int32_t y) {
  const int32_t r = R().hpHalfX, s = R().hpHalfY;
  if (r == s) return HpMarkCircle(x, y);
  if (s < r) {  // lying
    R().hpArcSweep = 180.0;
    HpAA(x + r - s, y - s, x + r - s, y, 1);
    Cmd("PD;");
    P(x, y, s - r, s);
    R().hpArcSweep = 180.0;
    HpAA(x + s - r, y + s, x + s - r, y, 0);
    Cmd("PD;");
    P(x, y, r - s, -s);
  } else {  // standing
    R().hpArcSweep = 180.0;
    HpAA(x + r, y + s - r, x, y + s - r, 1);
    Cmd("PD;");
    P(x, y, -r, r - s);
    R().hpArcSweep = 180.0;
    HpAA(x - r, y + r - s, x, y + r - s, 0);
    Cmd("PD;");
    P(x, y, r, s - r);
  }
  Cmd("PU;");
}

void HpMarkOvalFill(int32_t x, int32_t y) {
  const int32_t r = R().hpHalfX, s = R().hpHalfY;
  if (r == s) return HpMarkCircleFill(x, y);
  Cmd("PW0;");
  if (s < r) {
    P(x, y, r - s, -s);
    Cmd("PM0;PD;");
    FillArc(x + r - s, y, HalfSweep());
    P(x, y, s - r, s);
    FillArc(x + s - r, y, HalfSweep());
    P(x, y, r - s, -s);
  } else {
    P(x, y, r, s - r);
    Cmd("PM0;PD;");
    FillArc(x, y + s - r, HalfSweep());
    P(x, y, -r, r - s);
    FillArc(x, y + r - s, HalfSweep());
    P(x, y, r, s - r);
  }
  Cmd("PM2;FP;EP;PU;");
}

void HpMarkRect(int32_t x, int32_t y) {
  const int32_t r = R().hpHalfX, s = R().hpHalfY;
  Chain(x, y, {{r, -s}, {r, s}, {-r, s}, {-r, -s}, {r, -s}});
}

void HpMarkRectFill(int32_t x, int32_t y) {
  const int32_t r = R().hpHalfX, s = R().hpHalfY;
  Cmd("PW0;");
  P(x, y, r, -s);
  Cmd("PM0;PD;");
  for (const HpPoint q : {HpPoint{r, s}, HpPoint{-r, s}, HpPoint{-r, -s}, HpPoint{r, -s}}) P(x, y, q.x, q.y);
  Cmd("PM2;FP;EP;PU;");
}

void HpMarkPlus(int32_t x, int32_t y) {
  const int32_t r = R().hpHalfX;
  Chain(x, y, {{r, 0}, {-r, 0}});
  Chain(x, y, {{0, r}, {0, -r}});
}

void HpMarkCross(int32_t x, int32_t y) {
  const int32_t r = R().hpHalfX;
  Chain(x, y, {{r, -r}, {-r, r}});
  Chain(x, y, {{-r, -r}, {r, r}});
}

void HpMarkTick(int32_t x, int32_t y) { Chain(x, y, {{0, 0}, {0, R().hpHalfX}}); }

void HpMarkSquare(int32_t x, int32_t y) {
  const int32_t r = R().hpHalfX;
  Chain(x, y, {{r, -r}, {r, r}, {-r, r}, {-r, -r}, {r, -r}});
}

void HpMarkSquareHalf(int32_t x, int32_t y) {
  const int32_t h = R().hpHalfX / 2;
  Chain(x, y, {{h, -h}, {h, h}, {-h, h}, {-h, -h}, {h, -h}});
}

void HpMarkTriangle(int32_t x, int32_t y) {
  const int32_t r = R().hpHalfX;
  Chain(x, y, {{r, -r}, {0, r}, {-r, -r}, {r, -r}});
}

void HpMarkTriangleUp(int32_t x, int32_t y) {
  const int32_t r = R().hpHalfX, h = r / 2, c = Root3(h, 1000);
  Chain(x, y, {{0, r}, {-c, -h}, {c, -h}, {0, r}});
}

void HpMarkTriangleDown(int32_t x, int32_t y) {
  const int32_t r = R().hpHalfX, h = r / 2, c = Root3(h, 1000);
  Chain(x, y, {{0, -r}, {-c, h}, {c, h}, {0, -r}});
}

void HpMarkTriangleHalf(int32_t x, int32_t y) {
  const int32_t r = R().hpHalfX, h = r / 2, c2 = Root3(h, 2000);
  Chain(x, y, {{0, h}, {-c2, -r / 4}, {c2, -r / 4}, {0, h}});
}

void HpMarkDiamond(int32_t x, int32_t y) {
  const int32_t r = R().hpHalfX;
  Chain(x, y, {{r, 0}, {0, r}, {-r, 0}, {0, -r}, {r, 0}});
}

void HpMarkBars(int32_t x, int32_t y) {
  const int32_t r = R().hpHalfX;
  Chain(x, y, {{r, r}, {-r, r}});
  Chain(x, y, {{r, -r}, {-r, -r}});
}

void HpMarkHexagon(int32_t x, int32_t y) {
  const int32_t r = R().hpHalfX, h = r / 2, c = Root3(h, 1000);
  Chain(x, y, {{0, r}, {-c, h}, {-c, -h}, {0, -r}, {c, -h}, {c, h}, {0, r}});
}

void HpMarkSlash(int32_t x, int32_t y) {
  const int32_t r = R().hpHalfX;
  Chain(x, y, {{r, r}, {-r, -r}});
}

void HpMarkBackslash(int32_t x, int32_t y) {
  const int32_t r = R().hpHalfX;
  Chain(x, y, {{-r, r}, {r, -r}});
}

void HpMarkVLine(int32_t x, int32_t y) {
  const int32_t r = R().hpHalfX;
  Chain(x, y, {{0, r}, {0, -r}});
}

void HpMarkHLine(int32_t x, int32_t y) {
  const int32_t r = R().hpHalfX;
  Chain(x, y, {{-r, 0}, {r, 0}});
}

int HpViaDrawMark(OutHandle file, plat::Hwnd owner, const PlotParam* p, int32_t x, int32_t y, int32_t sizeNo) {
  const PlotSet& set = p->cur;
  const PlotSizeRow none{};
  const PlotSizeRow& row = p->sizeTbl && sizeNo >= 0 && sizeNo <= p->sizeTbl->count ? p->sizeTbl->rows[sizeNo] : none;
  const int32_t r = R().hpHalfX, s = R().hpHalfY;
  const int m = row.mark;
  enum { kRound, kOval, kRect } pad = kRound;
  if (m == 0 && s >= 5) {
    switch (row.shape) {
      case 0: case 2: case 4: case 6: pad = kOval; break;
      case 1: case 3: case 8: pad = kRect; break;
      case 5: case 7:
        if (set.thermalShape == 1 && r == s)
          return row.shape == 5 ? HpThermalSquare(file, owner, set, x, y, row.inX)
                                : HpThermalSquare45(file, owner, set, x, y, row.inX);
        pad = kRect;
        break;
      default: break;
    }
  }
  if (m == 0 && pad == kRound && set.thermalShape == 1) {
    switch (row.shape) {
      case 4: return HpThermalRound(file, owner, set, x, y, row.inX, 90);
      case 5: return HpThermalSquare(file, owner, set, x, y, row.inX);
      case 6: return HpThermalRound(file, owner, set, x, y, row.inX, 45);
      case 7: return HpThermalSquare45(file, owner, set, x, y, row.inX);
      default: break;
    }
  }
  if (m < 0 || m > kHpMarkCount) return 1;
  if (m == 0) {
    const bool fill = set.format == 1;
    if (pad == kOval) fill ? HpMarkOvalFill(x, y) : HpMarkOval(x, y);
    else if (pad == kRect) fill ? HpMarkRectFill(x, y) : HpMarkRect(x, y);
    else fill ? HpMarkCircleFill(x, y) : HpMarkCircle(x, y);
  } else {
    if (set.format == 1) Cmd("PW0;");
    const HpMarkRow& pieces = HpMarkPieces(m);
    for (int k = 0; k < pieces.count; ++k) HpMarkPieceAdd(pieces.pieces[k], x, y);
  }
  return HpWrite(file, owner, set, R().hpCmd);
}

int HpViaDrawTiny(OutHandle file, plat::Hwnd owner, const PlotSet& set, int32_t x, int32_t y) {
  constexpr int32_t d = 40000;
  Chain(x, y, {{d, d}, {-d, -d}});
  if (!HpWrite(file, owner, set, R().hpCmd)) return 0;
  Chain(x, y, {{-d, d}, {d, -d}});
  return HpWrite(file, owner, set, R().hpCmd);
}

int HpThermalRound(OutHandle file, plat::Hwnd owner, const PlotSet& set, int32_t x, int32_t y, int32_t innerX,
                   int spoke) {
  const KeepHalfSizes keep;
  HpRunState& r = R();
  const int32_t big = r.hpHalfX;
  r.hpHalfY = 0;
  r.hpHalfX = RingHalf(big, innerX);
  const int32_t radius = big - r.hpHalfX;
  int start = spoke == 45 ? 335 : 20;
  for (int k = 0; k < 4; ++k) {
    const int end = start + 50 > 360 ? start - 310 : start + 50;
    const FmtXY a = PointRotation(x + radius, y, x, y, start);
    const FmtXY b = PointRotation(x + radius, y, x, y, end);
    if (!HpThermalArc(file, owner, set, {a.x, a.y}, {b.x, b.y}, {x, y})) return 0;
    start = end + 40 > 360 ? end - 320 : end + 40;
  }
  return 1;
}

int HpThermalArc(OutHandle file, plat::Hwnd owner, const PlotSet& set, HpPoint start, HpPoint end, HpPoint centre) {
  HpRunState& r = R();
  OutArcFitEnds(centre.x, centre.y, &start.x, &start.y, &end.x, &end.y);
  r.hpArcSweep = 50.0;
  if (r.hpHalfX != 0)
    return set.format == 1 ? HpArcWidePW(file, owner, set, centre.x, centre.y, start.x, start.y)
                           : HpArcOutline(file, owner, set, centre.x, centre.y, start.x, start.y, end.x, end.y);
  HpAA(start.x, start.y, centre.x, centre.y, 1);
  return HpWrite(file, owner, set, r.hpCmd);
}

int HpThermalSquare(OutHandle file, plat::Hwnd owner, const PlotSet& set, int32_t x, int32_t y, int32_t innerX) {
  const KeepHalfSizes keep;
  HpRunState& r = R();
  const int32_t big = r.hpHalfX;
  r.hpHalfY = 0;
  r.hpHalfX = r.hpHalfOff = RingHalf(big, innerX);
  const int32_t m = big - r.hpHalfX;
  const int32_t a = innerX / 2 != 0 ? 3 * r.hpHalfX : big / 3;
  return Stroke(file, owner, set, {{x + m, y + a}, {x + m, y + m}, {x + a, y + m}}) &&
         Stroke(file, owner, set, {{x - a, y + m}, {x - m, y + m}, {x - m, y + a}}) &&
         Stroke(file, owner, set, {{x - m, y - a}, {x - m, y - m}, {x - a, y - m}}) &&
         Stroke(file, owner, set, {{x + a, y - m}, {x + m, y - m}, {x + m, y - a}});
}

int HpThermalSquare45(OutHandle file, plat::Hwnd owner, const PlotSet& set, int32_t x, int32_t y, int32_t innerX) {
  const KeepHalfSizes keep;
  HpRunState& r = R();
  const int32_t big = r.hpHalfX;
  r.hpHalfY = 0;
  r.hpHalfX = r.hpHalfOff = RingHalf(big, innerX);
  const int32_t m = big - r.hpHalfX;
  const int32_t a = innerX / 2 != 0 ? 4 * r.hpHalfX : big / 3;
  return Stroke(file, owner, set, {{x + m, y - m + a}, {x + m, y + m - a}}) &&
         Stroke(file, owner, set, {{x + m - a, y + m}, {x - m + a, y + m}}) &&
         Stroke(file, owner, set, {{x - m, y + m - a}, {x - m, y - m + a}}) &&
         Stroke(file, owner, set, {{x - m + a, y - m}, {x + m - a, y - m}});
}
