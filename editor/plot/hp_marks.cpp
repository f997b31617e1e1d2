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

// h x 1732 / per: the square root of 3 times h (per 1000) or half of it
// (per 2000), in 64 bits so that a large pad cannot overflow.
int32_t Root3(int32_t h, int32_t per) { return static_cast<int32_t>(int64_t{h} * 1732 / per); }

// P(a, b) of the pieces: the point (x + a, y + b).
void P(HpRunState& run, int32_t x, int32_t y, int32_t a, int32_t b) { HpPA(run, x + a, y + b); }
// Text gathers in hpCmd and goes out when a caller hands it to HpWrite, so the pieces of a mark
// can be added one after another.
void Cmd(HpRunState& run, const char* text) { run.hpCmd += text; }

// A chain of points: P(first) PD P(rest...) PU.
void Chain(HpRunState& run, int32_t x, int32_t y, std::initializer_list<HpPoint> points) {
  // The first point is reached before PD, so the way to it leaves no line. A closed figure must
  // name its first point again at the end; nothing here closes it.
  bool first = true;
  for (const HpPoint& q : points) {
    P(run, x, y, q.x, q.y);
    if (first) Cmd(run, "PD;");
    first = false;
  }
  Cmd(run, "PU;");
}

// The arc command of a filled pad about (cx, cy): its sweep text is given
// and its chord angle is 5.
void FillArc(HpRunState& run, int32_t cx, int32_t cy, const char* sweep) {
  HpRunState& r = run;
  // Fills hpXText and hpYText, which the next line reads, so it must come first.
  HpPointText(run, cx, cy);
  r.hpCmd += "AA" + r.hpXText + "," + r.hpYText + "," + sweep + ",5;";
}
// Mirror modes 1 and 2 turn the sense of rotation, and a half circle would bulge to the wrong side
// without the minus. A full circle needs no such choice.
const char* HalfSweep(HpRunState& run) { return run.hpMirror == 1 || run.hpMirror == 2 ? "-180" : "180"; }

template <typename... Piece>
constexpr HpMarkRow Row(Piece... p) {
  // The count comes from the arguments, so a row cannot disagree with its own length.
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
  // Must be made before the thermal changes the half sizes, since it saves what it finds at that
  // moment.
  explicit KeepHalfSizes(HpRunState& run) : run_(run), x_(run.hpHalfX), y_(run.hpHalfY), off_(run.hpHalfOff) {}
  ~KeepHalfSizes() {
    run_.hpHalfX = x_;
    run_.hpHalfY = y_;
    run_.hpHalfOff = off_;
  }
  // A copy would write the saved sizes back a second time, at the end of its own life.
  KeepHalfSizes(const KeepHalfSizes&) = delete;
  KeepHalfSizes& operator=(const KeepHalfSizes&) = delete;

 private:
  HpRunState& run_;
  int32_t x_, y_, off_;
};

// The ring's half width of a thermal of outer half size big and inner
// diameter innerX: half the ring, or 0 (thin) without an inner size inside.
int32_t RingHalf(int32_t big, int32_t innerX) {
  const int32_t ri = innerX / 2;
  // Outer half size 100 with inner diameter 120 gives (100 - 60) / 2 = 20. A stroke at 100 - 20 =
  // 80 with that half width then covers the ring from 60 to 100.
  return ri != 0 && ri < big ? (big - ri) / 2 : 0;
}

int Stroke(HpRunState& run, OutHandle file, plat::Hwnd owner, const PlotSet& set,
           std::initializer_list<HpPoint> points) {
  // Counts down so that the last point gets 0 and closes the chain: three points are added with 1,
  // 1, 0.
  size_t left = points.size();
  for (const HpPoint& q : points)
    if (!HpPolyAdd(run, file, owner, set, q.x, q.y, --left != 0 ? 1 : 0)) return 0;
  return 1;
}

}  // namespace

const HpMarkRow& HpMarkPieces(int m) {
  static constexpr HpMarkRow kNone{};
  // Numbers outside 1 to kHpMarkCount give the empty row instead of reading past the table.
  return m >= 1 && m <= kHpMarkCount ? kMarks[m - 1] : kNone;
}

void HpMarkPieceAdd(HpRunState& run, HpMarkPiece k, int32_t x, int32_t y) {
  using Fn = void (*)(HpRunState&, int32_t, int32_t);
  // Indexed by the value of HpMarkPiece, so the order must match the enumerators. A new piece
  // needs its function at the same position, as the index is not checked.
  static constexpr Fn kPieces[] = {
      HpMarkCircle,     HpMarkCircleHalf,   HpMarkPlus,         HpMarkCross,   HpMarkTick,    HpMarkSquare,
      HpMarkSquareHalf, HpMarkTriangle,     HpMarkTriangleUp,   HpMarkTriangleDown, HpMarkTriangleHalf,
      HpMarkDiamond,    HpMarkBars,         HpMarkHexagon,      HpMarkSlash,   HpMarkBackslash, HpMarkVLine,
      HpMarkHLine,
  };
  kPieces[static_cast<int>(k)](run, x, y);
}

void HpMarkCircle(HpRunState& run, int32_t x, int32_t y) {
  // HpAA takes no sweep argument, so the angle has to be in hpArcSweep before the call. The circle
  // starts at its rightmost point.
  run.hpArcSweep = 360.0;
  HpAA(run, x + run.hpHalfX, y, x, y, 1);
}

void HpMarkCircleHalf(HpRunState& run, int32_t x, int32_t y) {
  run.hpArcSweep = 360.0;
  HpAA(run, x + run.hpHalfX / 2, y, x, y, 1);
}

// Builds the circle as an HP-GL polygon: PM0 opens the polygon buffer, PM2 closes it, FP fills it
// and EP draws its edge. The start point is set before PM0, because the arc begins at the current
// position.
void HpMarkCircleFill(HpRunState& run, int32_t x, int32_t y) {
  Cmd(run, "PW0;");
  P(run, x, y, run.hpHalfX, 0);
  Cmd(run, "PM0;PD;");
  FillArc(run, x, y, "360");
  Cmd(run, "PM2;FP;EP;PU;");
}

// Two half circles joined by two straight sides. The smaller half size is the radius, and the
// centres lie the difference of the two away from (x, y) along the longer axis.
void HpMarkOval(HpRunState& run, int32_t x, int32_t y) {
  const int32_t r = run.hpHalfX, s = run.hpHalfY;
  // With equal half sizes both centres fall on (x, y), and the oval is a circle.
  if (r == s) return HpMarkCircle(run, x, y);
  if (s < r) {  // lying
    // For half sizes 30 and 10 the first arc runs about (x + 20, y) from (x + 20, y - 10) to (x +
    // 20, y + 10). The side then goes to (x - 20, y + 10), where the second arc begins.
    run.hpArcSweep = 180.0;
    HpAA(run, x + r - s, y - s, x + r - s, y, 1);
    Cmd(run, "PD;");
    P(run, x, y, s - r, s);
    run.hpArcSweep = 180.0;
    HpAA(run, x + s - r, y + s, x + s - r, y, 0);
    Cmd(run, "PD;");
    P(run, x, y, r - s, -s);
  } else {  // standing
    // The same path turned upright: for 10 and 30 the arcs lie about (x, y + 20) and (x, y - 20),
    // and the sides run down on the left and up on the right.
    run.hpArcSweep = 180.0;
    HpAA(run, x + r, y + s - r, x, y + s - r, 1);
    Cmd(run, "PD;");
    P(run, x, y, -r, r - s);
    run.hpArcSweep = 180.0;
    HpAA(run, x - r, y + r - s, x, y + r - s, 0);
    Cmd(run, "PD;");
    P(run, x, y, r, s - r);
  }
  Cmd(run, "PU;");
}

// Follows the path of HpMarkOval inside a polygon, so each arc must end where the next side
// begins. The sweep comes from HalfSweep, which allows for mirroring.
void HpMarkOvalFill(HpRunState& run, int32_t x, int32_t y) {
  const int32_t r = run.hpHalfX, s = run.hpHalfY;
  if (r == s) return HpMarkCircleFill(run, x, y);
  Cmd(run, "PW0;");
  if (s < r) {
    P(run, x, y, r - s, -s);
    Cmd(run, "PM0;PD;");
    FillArc(run, x + r - s, y, HalfSweep(run));
    P(run, x, y, s - r, s);
    FillArc(run, x + s - r, y, HalfSweep(run));
    // Back to the point set before PM0, so that the outline is closed before it is filled.
    P(run, x, y, r - s, -s);
  } else {
    P(run, x, y, r, s - r);
    Cmd(run, "PM0;PD;");
    FillArc(run, x, y + s - r, HalfSweep(run));
    P(run, x, y, -r, r - s);
    FillArc(run, x, y + r - s, HalfSweep(run));
    P(run, x, y, r, s - r);
  }
  Cmd(run, "PM2;FP;EP;PU;");
}

void HpMarkRect(HpRunState& run, int32_t x, int32_t y) {
  const int32_t r = run.hpHalfX, s = run.hpHalfY;
  // Starts and ends at the lower right corner; the fifth point draws the last side.
  Chain(run, x, y, {{r, -s}, {r, s}, {-r, s}, {-r, -s}, {r, -s}});
}

void HpMarkRectFill(HpRunState& run, int32_t x, int32_t y) {
  const int32_t r = run.hpHalfX, s = run.hpHalfY;
  Cmd(run, "PW0;");
  P(run, x, y, r, -s);
  Cmd(run, "PM0;PD;");
  for (const HpPoint q : {HpPoint{r, s}, HpPoint{-r, s}, HpPoint{-r, -s}, HpPoint{r, -s}}) P(run, x, y, q.x, q.y);
  Cmd(run, "PM2;FP;EP;PU;");
}

void HpMarkPlus(HpRunState& run, int32_t x, int32_t y) {
  const int32_t r = run.hpHalfX;
  // Each bar is a chain of its own, which lifts the pen between them.
  Chain(run, x, y, {{r, 0}, {-r, 0}});
  Chain(run, x, y, {{0, r}, {0, -r}});
}

void HpMarkCross(HpRunState& run, int32_t x, int32_t y) {
  const int32_t r = run.hpHalfX;
  Chain(run, x, y, {{r, -r}, {-r, r}});
  Chain(run, x, y, {{-r, -r}, {r, r}});
}

// Runs from the centre straight up to the half size, not through the centre as the plus does.
void HpMarkTick(HpRunState& run, int32_t x, int32_t y) { Chain(run, x, y, {{0, 0}, {0, run.hpHalfX}}); }

void HpMarkSquare(HpRunState& run, int32_t x, int32_t y) {
  const int32_t r = run.hpHalfX;
  Chain(run, x, y, {{r, -r}, {r, r}, {-r, r}, {-r, -r}, {r, -r}});
}

void HpMarkSquareHalf(HpRunState& run, int32_t x, int32_t y) {
  // Integer halving: a half size of 5 gives 2.
  const int32_t h = run.hpHalfX / 2;
  Chain(run, x, y, {{h, -h}, {h, h}, {-h, h}, {-h, -h}, {h, -h}});
}

void HpMarkTriangle(HpRunState& run, int32_t x, int32_t y) {
  const int32_t r = run.hpHalfX;
  // As wide as it is high, with its point at the top, unlike the equilateral triangles below.
  Chain(run, x, y, {{r, -r}, {0, r}, {-r, -r}, {r, -r}});
}

void HpMarkTriangleUp(HpRunState& run, int32_t x, int32_t y) {
  // An equilateral triangle with its corners on the circle of radius r: r = 1000 gives h = 500 and
  // c = 866, so the corners are (0, 1000), (-866, -500) and (866, -500).
  const int32_t r = run.hpHalfX, h = r / 2, c = Root3(h, 1000);
  Chain(run, x, y, {{0, r}, {-c, -h}, {c, -h}, {0, r}});
}

void HpMarkTriangleDown(HpRunState& run, int32_t x, int32_t y) {
  const int32_t r = run.hpHalfX, h = r / 2, c = Root3(h, 1000);
  Chain(run, x, y, {{0, -r}, {-c, h}, {c, h}, {0, -r}});
}

void HpMarkTriangleHalf(HpRunState& run, int32_t x, int32_t y) {
  // The upward triangle at half scale: r = 1000 gives the corners (0, 500), (-433, -250) and (433,
  // -250).
  const int32_t r = run.hpHalfX, h = r / 2, c2 = Root3(h, 2000);
  Chain(run, x, y, {{0, h}, {-c2, -r / 4}, {c2, -r / 4}, {0, h}});
}

void HpMarkDiamond(HpRunState& run, int32_t x, int32_t y) {
  const int32_t r = run.hpHalfX;
  Chain(run, x, y, {{r, 0}, {0, r}, {-r, 0}, {0, -r}, {r, 0}});
}

void HpMarkBars(HpRunState& run, int32_t x, int32_t y) {
  const int32_t r = run.hpHalfX;
  Chain(run, x, y, {{r, r}, {-r, r}});
  Chain(run, x, y, {{r, -r}, {-r, -r}});
}

void HpMarkHexagon(HpRunState& run, int32_t x, int32_t y) {
  // Corners on the circle of radius r with one at the top: for r = 1000 they are (0, 1000), (-866,
  // 500), (-866, -500) and their opposites.
  const int32_t r = run.hpHalfX, h = r / 2, c = Root3(h, 1000);
  Chain(run, x, y, {{0, r}, {-c, h}, {-c, -h}, {0, -r}, {c, -h}, {c, h}, {0, r}});
}

void HpMarkSlash(HpRunState& run, int32_t x, int32_t y) {
  const int32_t r = run.hpHalfX;
  Chain(run, x, y, {{r, r}, {-r, -r}});
}

void HpMarkBackslash(HpRunState& run, int32_t x, int32_t y) {
  const int32_t r = run.hpHalfX;
  Chain(run, x, y, {{-r, r}, {r, -r}});
}

void HpMarkVLine(HpRunState& run, int32_t x, int32_t y) {
  const int32_t r = run.hpHalfX;
  Chain(run, x, y, {{0, r}, {0, -r}});
}

void HpMarkHLine(HpRunState& run, int32_t x, int32_t y) {
  const int32_t r = run.hpHalfX;
  Chain(run, x, y, {{-r, 0}, {r, 0}});
}

// Mark 0 draws the pad's own shape or its thermal, while a mark from the table replaces the shape.
// The half sizes in run must be those of this size number before the call, as they are read here
// and not looked up.
int HpViaDrawMark(HpRunState& run, OutHandle file, plat::Hwnd owner, const PlotParam* p, int32_t x, int32_t y,
                  int32_t sizeNo) {
  const PlotSet& set = p->cur;
  const PlotSizeRow none{};
  const PlotSizeRow& row = p->sizeTbl && sizeNo >= 0 && sizeNo <= p->sizeTbl->count ? p->sizeTbl->rows[sizeNo] : none;
  const int32_t r = run.hpHalfX, s = run.hpHalfY;
  const int m = row.mark;
  enum { kRound, kOval, kRect } pad = kRound;
  // With a half height below 5 the shape is not looked at here and the pad stays round.
  if (m == 0 && s >= 5) {
    switch (row.shape) {
      case 0: case 2: case 4: case 6: pad = kOval; break;
      case 1: case 3: case 8: pad = kRect; break;
      case 5: case 7:
        // A square thermal needs equal half sizes; a pad with unequal ones is drawn as a plain
        // rectangle.
        if (set.thermalShape == 1 && r == s)
          return row.shape == 5 ? HpThermalSquare(run, file, owner, set, x, y, row.inX)
                                : HpThermalSquare45(run, file, owner, set, x, y, row.inX);
        pad = kRect;
        break;
      default: break;
    }
  }
  // Shapes 4 to 7 arrive here just with a half height below 5, since the switch above has turned
  // them into ovals or rectangles, or returned. The thermals write for themselves, hence the
  // returns.
  if (m == 0 && pad == kRound && set.thermalShape == 1) {
    switch (row.shape) {
      case 4:
        return HpThermalRound(run, file, owner, set, x, y, row.inX, 90);
      case 5:
        return HpThermalSquare(run, file, owner, set, x, y, row.inX);
      case 6:
        return HpThermalRound(run, file, owner, set, x, y, row.inX, 45);
      case 7:
        return HpThermalSquare45(run, file, owner, set, x, y, row.inX);
      default: break;
    }
  }
  // A mark number outside the table draws nothing and is no error.
  if (m < 0 || m > kHpMarkCount) return 1;
  if (m == 0) {
    const bool fill = set.format == 1;
    if (pad == kOval)
      fill ? HpMarkOvalFill(run, x, y) : HpMarkOval(run, x, y);
    else if (pad == kRect)
      fill ? HpMarkRectFill(run, x, y) : HpMarkRect(run, x, y);
    else
      fill ? HpMarkCircleFill(run, x, y) : HpMarkCircle(run, x, y);
  } else {
    // In this format the pen width is set to 0 first, so the strokes of the mark come out thin.
    if (set.format == 1) Cmd(run, "PW0;");
    const HpMarkRow& pieces = HpMarkPieces(m);
    for (int k = 0; k < pieces.count; ++k) HpMarkPieceAdd(run, pieces.pieces[k], x, y);
  }
  // The whole pad or mark goes out in one write.
  return HpWrite(run, file, owner, set, run.hpCmd);
}

int HpViaDrawTiny(HpRunState& run, OutHandle file, plat::Hwnd owner, const PlotSet& set, int32_t x, int32_t y) {
  // A fixed reach, independent of the half sizes. Each diagonal is written by itself, and a
  // failure of the first leaves the second out.
  constexpr int32_t d = 40000;
  Chain(run, x, y, {{d, d}, {-d, -d}});
  if (!HpWrite(run, file, owner, set, run.hpCmd)) return 0;
  Chain(run, x, y, {{-d, d}, {d, -d}});
  return HpWrite(run, file, owner, set, run.hpCmd);
}

// Draws four arcs of 50 degrees with gaps of 40, which add up to the full turn. The spokes are the
// gaps.
int HpThermalRound(HpRunState& run, OutHandle file, plat::Hwnd owner, const PlotSet& set, int32_t x, int32_t y,
                   int32_t innerX, int spoke) {
  const KeepHalfSizes keep(run);
  HpRunState& r = run;
  const int32_t big = r.hpHalfX;
  r.hpHalfY = 0;
  r.hpHalfX = RingHalf(big, innerX);
  // The middle line of the ring: the stroke reaches half a ring width to either side, and so ends
  // at the pad's outer edge.
  const int32_t radius = big - r.hpHalfX;
  // Starting at 20 gives arcs 20-70, 110-160, 200-250 and 290-340, with the gaps on the axes.
  // Starting at 335 gives 335-25, 65-115 and so on, with the gaps on the diagonals. Spoke values
  // other than 45 take the first.
  int start = spoke == 45 ? 335 : 20;
  for (int k = 0; k < 4; ++k) {
    // Wraps past 360: 335 + 50 is 385, and 335 - 310 gives the same 25.
    const int end = start + 50 > 360 ? start - 310 : start + 50;
    const FmtXY a = PointRotation(x + radius, y, x, y, start);
    const FmtXY b = PointRotation(x + radius, y, x, y, end);
    if (!HpThermalArc(run, file, owner, set, {a.x, a.y}, {b.x, b.y}, {x, y})) return 0;
    start = end + 40 > 360 ? end - 320 : end + 40;
  }
  return 1;
}

int HpThermalArc(HpRunState& run, OutHandle file, plat::Hwnd owner, const PlotSet& set, HpPoint start, HpPoint end,
                 HpPoint centre) {
  HpRunState& r = run;
  // Works on the local copies of the two ends through their addresses, so it must run before they
  // are used below.
  OutArcFitEnds(centre.x, centre.y, &start.x, &start.y, &end.x, &end.y);
  // Must equal the step between start and end in HpThermalRound, as the arc calls below take no
  // sweep argument.
  r.hpArcSweep = 50.0;
  // A ring with width is drawn by pen width in format 1 and as an outline otherwise; a thin ring
  // is a plain arc.
  if (r.hpHalfX != 0)
    return set.format == 1 ? HpArcWidePW(run, file, owner, set, centre.x, centre.y, start.x, start.y)
                           : HpArcOutline(run, file, owner, set, centre.x, centre.y, start.x, start.y, end.x, end.y);
  HpAA(run, start.x, start.y, centre.x, centre.y, 1);
  return HpWrite(run, file, owner, set, r.hpCmd);
}

// Draws the four corners as angles and leaves the middle of each side open for the spokes.
int HpThermalSquare(HpRunState& run, OutHandle file, plat::Hwnd owner, const PlotSet& set, int32_t x, int32_t y,
                    int32_t innerX) {
  const KeepHalfSizes keep(run);
  HpRunState& r = run;
  const int32_t big = r.hpHalfX;
  r.hpHalfY = 0;
  r.hpHalfX = r.hpHalfOff = RingHalf(big, innerX);
  const int32_t m = big - r.hpHalfX;
  // Distance from the axes at which a leg stops. Outer half size 100 and inner diameter 120 give
  // half width 20, m = 80 and a = 60, so the first corner runs (80, 60), (80, 80), (60, 80).
  // Without an inner size a is a third of the half size.
  const int32_t a = innerX / 2 != 0 ? 3 * r.hpHalfX : big / 3;
  return Stroke(run, file, owner, set, {{x + m, y + a}, {x + m, y + m}, {x + a, y + m}}) &&
         Stroke(run, file, owner, set, {{x - a, y + m}, {x - m, y + m}, {x - m, y + a}}) &&
         Stroke(run, file, owner, set, {{x - m, y - a}, {x - m, y - m}, {x - a, y - m}}) &&
         Stroke(run, file, owner, set, {{x + a, y - m}, {x + m, y - m}, {x + m, y - a}});
}

// The counterpart of HpThermalSquare: it draws the middle of the four sides and leaves the corners
// open, so the spokes lie on the diagonals.
int HpThermalSquare45(HpRunState& run, OutHandle file, plat::Hwnd owner, const PlotSet& set, int32_t x, int32_t y,
                      int32_t innerX) {
  const KeepHalfSizes keep(run);
  HpRunState& r = run;
  const int32_t big = r.hpHalfX;
  r.hpHalfY = 0;
  r.hpHalfX = r.hpHalfOff = RingHalf(big, innerX);
  const int32_t m = big - r.hpHalfX;
  // Here a is the length cut off at each end of a side. Outer half size 100 and inner diameter 160
  // give half width 10, m = 90 and a = 40, so the right side runs from y - 50 to y + 50.
  const int32_t a = innerX / 2 != 0 ? 4 * r.hpHalfX : big / 3;
  return Stroke(run, file, owner, set, {{x + m, y - m + a}, {x + m, y + m - a}}) &&
         Stroke(run, file, owner, set, {{x + m - a, y + m}, {x - m + a, y + m}}) &&
         Stroke(run, file, owner, set, {{x - m, y + m - a}, {x - m, y - m + a}}) &&
         Stroke(run, file, owner, set, {{x - m + a, y - m}, {x + m - a, y - m}});
}
