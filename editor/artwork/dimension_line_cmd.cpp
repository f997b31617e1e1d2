// The dimension line command: distance dimensions between two points, two
// line ends or across one line's width, and angle dimensions, drawn as
// figure lines and a text on the active level. Every dimension of a run is
// kept so the last ones can be taken back or turned between horizontal and
// vertical.
//
// NOTES ON THE DESIGN
// (1) A dimension's records are inserted as deleted placeholders (numbered
//     and registered) before the geometry is known, then filled in place;
//     each filled record is reported as an update with the record, so the
//     other members see the dimension. An edit batch shows a made dimension
//     and deletes a taken back one: it repaints the records once and asks
//     the other members to redraw.
// (2) The records are kept as {page number, index}: pages never move a
//     record to another slot while the command waits.
// (3) A turn rebuilds the dimension with the mode it was made with: its
//     points and widths came from that mode. It is the dimension taken back
//     and made again, each an edit of its own.
#include "editor/artwork/dimension_line_cmd.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/base/font/font.h"
#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_line.h"
#include "core/display/display_context.h"
#include "core/display/display_list.h"
#include "core/display/paint.h"
#include "core/select/net_line_catch.h"
#include "core/select/sel_getters.h"
#include "core/select/select_obj.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "core/tables/text_line_table.h"
#include "editor/artwork/artwork_commands.h"
#include "editor/artwork/dim_geometry.h"
#include "editor/artwork/dim_records.h"
#include "editor/figure/dim_pin_net_panels.h"
#include "editor/figure/fig_command.h"
#include "editor/figure/fig_corner_cmd.h"
#include "editor/figure/fig_line_search.h"
#include "editor/figure/pin_net_records.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/main_state.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"
#include "platform/sjis.h"

namespace {

using pin_net::Get;

constexpr int kStepTurn = 100;
constexpr int kStyleSlant = 1, kStyleAngle = 2;
constexpr int kDistanceLines = 7, kAngleLines = 8;

struct Entry {
  bool angle = false;
  int orient = kDimAligned;
  int mode = kDimPoints;
  FmtXY p1{}, centre{}, p2{}, text{};
  int32_t w1 = 0, w2 = 0;
  double h = 0;
  bool centred = false;
  int digits = 2;
  DimRecords recs;
};

// What a run keeps between its steps (FUNC_RunState).
struct DimState {
  std::vector<Entry> made;  // the dimensions of this run, oldest first
  Entry cur;                // the one being given
};

struct Settings {
  int style = 0, mode = 0, digits = 2;
  double h = 0;  // design units
  bool centred = false;
};

PanelRecord* DimPanel() {
  MainWndState* st = MAIN_GetState();
  return st ? PANEL_Record(st, kDimLinePanelNo) : nullptr;
}

Settings Read() {
  Settings s;
  if (PanelRecord* r = DimPanel()) {
    s.style = Get(r, &DimTextRec::textMode);
    s.mode = Get(r, &DimTextRec::dimMode);
    s.digits = Get(r, &DimTextRec::decimals);
    s.h = Get(r, &DimTextRec::height) * kUnitsPerMm;
    s.centred = Get(r, &DimTextRec::centred) != 0;
  }
  return s;
}

bool Same(FmtXY a, FmtXY b) { return a.x == b.x && a.y == b.y; }

// The end of the segment nearer to p: the end only when nearer by more than 5.
bool EndIsNearer(FmtXY p, FmtXY s, FmtXY e) {
  return std::hypot(double(e.x) - p.x, double(e.y) - p.y) + 5 < std::hypot(double(s.x) - p.x, double(s.y) - p.y);
}

struct Dim {
  Dim(FigCmd& c) : c_(c), s_(FUNC_RunState<DimState>(c.row)) {}

  void Start() {
    PanelRecord* r = DimPanel();
    EnvironTable* env = c_.ctx ? DDM_Open_EnvironTable(c_.ctx) : nullptr;
    if (r && env) {
      pin_net::Set(r, &DimTextRec::decimals, static_cast<int32_t>(ENV_GetFraction(env)));
      pin_net::Set(r, &DimTextRec::height, ENV_GetTextHeight(env) / kUnitsPerMm);
    }
    FigPanelShow(c_.ctx, kDimLinePanelNo);
    PushFirst();
  }

  // Back at the first point takes the last dimension back (asking first
  // whether one drawn straight is to have its other form); with none the
  // command ends.
  StepNext BackAtFirst() {
    if (s_.made.empty()) return StepNext::kEnd;
    if (!s_.made.back().angle && s_.made.back().orient != kDimAligned)
      c_.Push(DIN_REQ_CLICK, PROMPT_CONFIRM_OTHER_FORM, kStepTurn);
    else
      DropLast();
    return StepNext::kStay;
  }

  // Before the command ends.
  void End() { s_.made.clear(); }

  FigCmd& c_;
  DimState& s_;

  void Beep() { c_.Beep(plat::MB_ICONERROR); }
  void Say(int id) { SHELL_Port().SetStatusText(plat::ToSjis(EDT_LoadString(id)).c_str()); }

  void PushFirst() {
    const Settings st = Read();
    s_.cur = {};
    if (st.style == kStyleAngle)
      c_.Push(DIN_REQ_POINT, PROMPT_ANGLE_CENTRE, 0);
    else
      c_.Push(DIN_REQ_POINT, st.mode == kDimLineEnds ? PROMPT_DIMENSION_END_LINE : st.mode == kDimLineWidth ? PROMPT_WIDTH_LINE_END
                                                                                                : PROMPT_DIMENSION_END,
              0);
  }
  void PushNext(int prompt, int step, FmtXY p1, FmtXY p2, int n) {
    c_.Push(DIN_REQ_POINT, prompt, step, 0, DimMakeRubber(p1, p2, n), &p1);
  }
  // Closes the requests after the first one, which is then asked again.
  void BackToFirst() {
    while (c_.depth > 1) c_.CloseTop();
  }

  // A figure line under the point, else a signal or rats line: its nearer
  // end (and far end) and width.
  bool CatchLine(FmtXY at, FmtXY* near, FmtXY* far, int32_t* width) {
    FmtXY s{}, e{};
    DataPH* page = nullptr;
    if (const QNFigRec* line = PdlCatchLine(c_.ctx, 0, kPdlKindBoth, at, 0, &page)) {
      s = {line->u.ends.x1, line->u.ends.y1}, e = {line->u.ends.x2, line->u.ends.y2};
      *width = PDL_GetLineWidth(line);
    } else if (!CatchSignal(at, &s, &e, width)) {
      Say(EDS_DIM_NO_LINE);
      Beep();
      return false;
    }
    const bool end = EndIsNearer(at, s, e);
    *near = end ? e : s;
    *far = end ? s : e;
    return true;
  }
  bool CatchSignal(FmtXY at, FmtXY* s, FmtXY* e, int32_t* width) {
    SelCondition* cond = DDM_CleateSelCondition(c_.ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
    if (!cond) return false;
    const PdlViewMapping m;
    const FmtXY tol = m.get() ? DSP_DWtoLWz(m.get(), 3, 3) : FmtXY{1, 1};
    SelectObj* sel = DDM_NetLineOrRatsCatch(c_.ctx, cond, at.x, at.y, tol.x, tol.y);
    const bool hit = sel && DDM_GetSelectGrpNum(c_.ctx, sel) > 0 && DDM_GetSelectGrpDataNum(c_.ctx, sel, 0) > 0;
    if (hit) {
      DDM_GetSelSigLinPoint(c_.ctx, sel, 0, 0, s, e);
      *width = DDM_GetSelStringWidth(c_.ctx, sel, 0, 0);
    }
    if (sel) DDM_SelectObjFree(c_.ctx, sel);
    DDM_DelSelCondition(c_.ctx, cond);
    return hit;
  }
  bool Refuse(FmtXY a, FmtXY b) {
    if (!Same(a, b)) return false;
    Say(EDS_DIM_ZERO_DISTANCE);
    Beep();
    return true;
  }

  void Input(DinRequest* req, int step) {
    const Settings st = Read();
    const FmtXY snap = FigSnapPoint(req), raw = FigCursorPoint(req);
    DIN_DropLastItem(req);
    Entry& e = s_.cur;
    if (st.style == kStyleAngle) return AngleInput(st, step, snap);
    if (st.mode == kDimPoints || step == 2) {
      const FmtXY p = snap;
      if (step == 0) {
        e.p1 = p;
        PushNext(PROMPT_OTHER_END, 1, p, {}, 1);
      } else if (step == 1) {
        if (Refuse(e.p1, p)) return;
        e.p2 = p;
        PushNext(PROMPT_DIMENSION_TEXT_POSITION, 2, e.p1, e.p2, 2);
      } else {
        e.text = p;
        Make(st);
      }
      return;
    }
    FmtXY near{}, far{};
    int32_t w = 0;
    if (!CatchLine(raw, &near, &far, &w)) return;
    if (st.mode == kDimLineWidth) {
      e.p1 = near, e.p2 = far, e.w1 = e.w2 = w;
      PushNext(PROMPT_DIMENSION_TEXT_POSITION, 2, e.p1, e.p2, 2);
    } else if (step == 0) {
      e.p1 = near, e.w1 = w;
      PushNext(PROMPT_OTHER_END_LINE, 1, near, {}, 1);
    } else {
      if (Refuse(e.p1, near)) return;
      e.p2 = near, e.w2 = w;
      PushNext(PROMPT_DIMENSION_TEXT_POSITION, 2, e.p1, e.p2, 2);
    }
  }

  void AngleInput(const Settings& st, int step, FmtXY p) {
    Entry& e = s_.cur;
    if (step == 0) {
      e.centre = p;
      const PaintMarker mark{0, p.x, p.y, 8, 0xFFCCCC};
      DSP_Marking(SHELL_Port().ViewWindow(), &mark, 1);
      PushNext(PROMPT_START_ANGLE, 1, p, {}, 1);
    } else if (step == 1 || step == 2) {
      if (Refuse(e.centre, p)) return;
      (step == 1 ? e.p1 : e.p2) = p;
      if (step == 1)
        PushNext(PROMPT_END_ANGLE, 2, e.centre, {}, 1);
      else
        PushNext(PROMPT_ARC_RADIUS, 3, e.p1, e.centre, 2);
    } else {
      if (Refuse(e.centre, p)) return;
      e.text = p;
      Make(st);
    }
  }

  void Make(const Settings& st) {
    Entry e = s_.cur;
    e.angle = st.style == kStyleAngle;
    e.mode = st.mode;
    e.h = st.h;
    e.centred = st.centred;
    e.digits = st.digits;
    if (!e.angle)
      e.orient = st.mode == kDimLineWidth ? kDimAligned
                 : st.style == kStyleSlant ? kDimAligned
                 : std::abs(int64_t{e.p1.x} - e.p2.x) < std::abs(int64_t{e.p1.y} - e.p2.y) ? kDimVertical
                                                                                             : kDimHorizontal;
    if (!DimInsertPlaceholders(DimActiveLevel(c_.ctx), e.angle ? kAngleLines : kDistanceLines, &e.recs)) {
      Beep();
      BackToFirst();
      return;
    }
    if (e.angle) {
      BuildAngle(e);
    } else if (!BuildDistance(e)) {
      // Nothing to measure (a line of no width): the placeholders stay
      // deleted and nothing is counted that back could take.
      Beep();
      BackToFirst();
      return;
    }
    s_.made.push_back(e);
    Show(e);
    BackToFirst();
  }

  bool BuildDistance(Entry& e) {
    DimDistanceIn in;
    in.p1 = e.p1, in.p2 = e.p2, in.w1 = e.w1, in.w2 = e.w2, in.text = e.text;
    in.orient = e.orient, in.mode = e.mode, in.h = e.h, in.centred = e.centred, in.digits = e.digits;
    const int32_t textLine = DimActiveTextLine(c_.ctx);
    const int32_t height = static_cast<int32_t>(std::lround(e.h));
    DimDistanceOut out;
    const bool built = DimBuildDistanceGeom(
        in,
        [&](const std::string& text) {
          std::vector<uint16_t> codes(text.begin(), text.end());
          return double(FNT_CalcStrWidth(c_.ctx, textLine, codes.data(), height, int(codes.size())).x);
        },
        &out);
    if (!built) return false;
    const int32_t lineNo = DimActiveLineNo(c_.ctx);
    for (int i = 0; i < kDistanceLines; ++i) DimFillLine(e.recs.lines[i], lineNo, out.lines[i].a, out.lines[i].b);
    DimFillText(c_.ctx, e.recs.text, out.value, out.origin, textLine, out.angle, height);
    e.text = out.origin;
    return true;
  }

  void BuildAngle(Entry& e) {
    DimAngleOut out;
    DimBuildAngleGeom(e.centre, e.p1, e.p2, e.text, e.h, e.digits, &out);
    const int32_t lineNo = DimActiveLineNo(c_.ctx);
    DimFillLine(e.recs.lines[0], lineNo, out.lines[0].a, out.lines[0].b);
    DimFillLine(e.recs.lines[1], lineNo, out.lines[1].a, out.lines[1].b);
    DimFillArc(e.recs.lines[2], lineNo, out.arcStart, out.arcEnd, out.centre, out.radius);
    for (int i = 2; i < 6; ++i) DimFillLine(e.recs.lines[i + 1], lineNo, out.lines[i].a, out.lines[i].b);
    DimFillText(c_.ctx, e.recs.text, plat::ToSjis(out.value + "°"), out.origin, DimActiveTextLine(c_.ctx), 0,
                static_cast<int32_t>(std::lround(e.h)));
    e.text = out.origin;
  }

  void Show(const Entry& e) { DimShowRecords(c_.ctx, c_.view, e.recs); }
  void Erase(const Entry& e) { DimEraseRecords(c_.ctx, c_.view, e.recs); }

  void DropLast() {
    if (s_.made.empty()) return;
    Erase(s_.made.back());
    s_.made.pop_back();
  }

  void Turn() {
    if (s_.made.empty()) return;
    Entry& e = s_.made.back();
    const bool toVertical = e.orient == kDimHorizontal;
    if (toVertical ? e.p1.y == e.p2.y : e.p1.x == e.p2.x) {
      Beep();
      return;
    }
    Erase(e);
    e.orient = toVertical ? kDimVertical : kDimHorizontal;
    if (BuildDistance(e)) Show(e);
  }

  void Panel(int id) {
    if (id == kDimSlant || id == kDimAngle || id == kDimData || id == kDimPoint || id == kDimWidth) {
      c_.CloseAll();
      PushFirst();
      return;
    }
    PanelRecord* r = DimPanel();
    EnvironTable* env = c_.ctx ? DDM_Open_EnvironTable(c_.ctx) : nullptr;
    if (!r || !env) return;
    if (id == kDimDecimals || id == kDimDecimalsUp || id == kDimDecimalsDown)
      ENV_SetFraction(env, Get(r, &DimTextRec::decimals));
    else if (id == kDimHeight)
      ENV_SetTextHeight(env, static_cast<int32_t>(std::lround(Get(r, &DimTextRec::height) * kUnitsPerMm)));
  }
};

template <int step>
StepNext Input(StepCmd& c, const StepAns& a) {
  Dim{c}.Input(a.req, step);
  return StepNext::kStay;
}

// Points 0 to 3 as the style asks, and the question whether a straight
// dimension is to take its other form. Back and finish after the first point
// go back one point; back at the first takes the last dimension back.
StepCommand DimensionLine() {
  const StepHook backOne = [](StepCmd& c, const StepAns&) {
    c.CloseTop();
    return StepNext::kStay;
  };
  StepCommand d;
  d.steps = {{.step = 0, .input = Input<0>, .back = [](StepCmd& c, const StepAns&) { return Dim{c}.BackAtFirst(); }},
             {.step = 1,
              .input = Input<1>,
              .finish = backOne,
              .back =
                  [](StepCmd& c, const StepAns&) {
                    c.CloseTop();
                    if (Read().style == kStyleAngle) FigRepaintView();  // the centre's mark goes
                    return StepNext::kStay;
                  }},
             {.step = 2, .input = Input<2>, .finishBacks = true},
             {.step = 3, .input = Input<3>, .finishBacks = true},
             {.step = kStepTurn,
              .yes =
                  [](StepCmd& c, const StepAns&) {
                    Dim{c}.Turn();
                    c.CloseTop();
                    return StepNext::kStay;
                  },
              .no =
                  [](StepCmd& c, const StepAns&) {
                    Dim{c}.DropLast();
                    c.CloseTop();
                    return StepNext::kStay;
                  },
              .finishBacks = true}};
  for (StepDecl& s : d.steps)
    s.panel = [](StepCmd& c, const StepAns& a) {
      if (a.kind == DIN_ANS_LINE) return StepNext::kPass;
      Dim{c}.Panel(a.Value());
      return StepNext::kStay;
    };
  d.start = [](StepCmd& c, int) {
    Dim{c}.Start();
    return StepNext::kStay;
  };
  d.finish = [](StepCmd& c) { Dim{c}.End(); };
  d.panel = true;
  return d;
}

}  // namespace

RubberList* DimMakeRubber(FmtXY p1, FmtXY p2, int n) {
  const int steps = 1 + n;
  auto* list = static_cast<RubberList*>(MemAlloc(nullptr, RubberListBytes(steps), "DimMakeRubber"));
  if (!list) return nullptr;
  list->colour = RUBBER_COLOUR_WHITE;
  list->stepCount = steps;
  RubberStep st[3]{};
  st[0].kind = RUBBER_MOVE, st[0].x = p1.x, st[0].y = p1.y;
  st[1].kind = RUBBER_REL_LINE;
  st[2].kind = RUBBER_LINE, st[2].x = p2.x, st[2].y = p2.y;
  std::memcpy(RubberListSteps(list), st, sizeof(RubberStep) * steps);
  return list;
}

int CMD_DimensionLine(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand d = DimensionLine();
  return StepCommandCall(row, flag, req, d);
}
