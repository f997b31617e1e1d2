/*
 * Turns a figure line, an arc or a signal line's work record into the dialog's text lines, and
 * edits the record behind a chosen line. Lines fixes the order of the texts, and HasEditor and
 * Edit pick the field by that same index, so the three must change together. An editor asks for a
 * value, tests the resulting geometry and only then writes through ElemFrame_RedrawChange; a level
 * change instead moves the record to another page through the edit batch. The model works on the
 * caller's pair, and a level change makes that pair point to the new record.
 */
#include "editor/info/figline_dlg_model.h"

#include <cmath>
#include <cstring>

#include "core/base/geometry/arc.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/geometry_types.h"
#include "core/base/geometry/lines.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/page_store.h"
#include "core/editops/edit_batch.h"
#include "core/nets/net_group_query.h"
#include "core/nets/sig_lin_nets.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "editor/figure/fig_paint.h"
#include "editor/shell/engine_env.h"
#include "keyin/quillet.h"
#include "platform/clipboard.h"
#include "platform/sjis.h"

namespace {

constexpr double kPi = 3.141592653589794;
// Limit on the absolute coordinate; AskCoord shifts it by the grid origin for the value the user
// types.
constexpr double kMaxAbsMm = 1500.0;

// A short-lived opening of the work store that gives the level and line tables; both are null when
// there is no context, and the callers test for that.
struct Design : ElemDesign {
  DataPH* Levels() const { return ctx ? DDM_Open_LevelTable(ctx) : nullptr; }
  void* Lines() const { return ctx ? DDM_Open_LineLineTable(ctx) : nullptr; }
};

int32_t LineWidth(const Design& d, int32_t tableNo) {
  void* t = d.Lines();
  return t ? TLL_Get_ZLinWidth(d.ctx, t, tableNo) : 0;
}

std::string NetName(const Design& d, int32_t net) {
  char buf[256] = {};
  if (!d.ctx) return {};
  return plat::FromSjis(SigLin_GetNetNo2NetName(d.ctx, net, buf));
}


// Shortest length an edit may leave, in design units. Without an environment it is 0, and the
// length checks then refuse nothing.
int32_t LineLenMin() {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  return env ? ENV_GetLineLenMin(env) : 0;
}

// An arc's ends in the order the geometry functions take them: counter-
// clockwise arcs from start to end, clockwise ones from end to start.
struct ArcEnds {
  FmtXY first, second;
};
ArcEnds Ordered(int16_t kind, FmtXY start, FmtXY end) {
  return kind == kFigKindArcCw ? ArcEnds{end, start} : ArcEnds{start, end};
}

double AngleAt(const QNFigRec& r, int32_t x, int32_t y) { return GetAngle(r.p.centre.x, r.p.centre.y, x, y); }

// Point on the circle round the arc's centre at an angle in degrees: centre (1000, 2000), radius
// 500 and 90 degrees give (1000, 2500).
FmtXY PointAt(const QNFigRec& r, double radius, double degrees) {
  const double a = degrees * kPi / 180.0;
  return {dtol(r.p.centre.x + radius * std::cos(a)), dtol(r.p.centre.y + radius * std::sin(a))};
}

// Length of the arc with the given radius between its ends' angles.
double ArcLength(int16_t kind, double radius, double startDeg, double endDeg) {
  // The result has the unit of the radius: Lines passes millimetres, the editors pass design units
  // to compare with LineLenMin.
  return kind == kFigKindArcCw ? GetArcDistance(radius, endDeg, startDeg) : GetArcDistance(radius, startDeg, endDeg);
}

// Tests the arc's bounding box and not just its ends, because an arc can reach further than they
// do: a half circle from 0 to 180 degrees rises a full radius above both. The limits themselves
// count as inside.
bool InsideWorkArea(int16_t kind, FmtXY start, FmtXY end, FmtXY centre, int32_t radius) {
  const ArcEnds e = Ordered(kind, start, end);
  FmtXY min{}, max{};
  Arc_MinMaxPointGet(e.first.x, e.first.y, e.second.x, e.second.y, centre.x, centre.y, radius, &min, &max);
  auto in = [](int32_t v) { return v >= -kFigLineWorkArea && v <= kFigLineWorkArea; };
  return in(min.x) && in(min.y) && in(max.x) && in(max.y);
}

bool AskFloat(plat::Hwnd owner, double* v, double min, double max) {
  return QuilletFloat(owner, v, min, max, 1, 0) == 1;
}

// A coordinate box that keeps the absolute value within ±1500 mm.
bool AskCoord(plat::Hwnd owner, int32_t origin, int32_t* out) {
  double v = 0;
  const double o = origin / kUnitsPerMm;
  // The typed value is relative to the origin, so the limits move the other way. With the origin
  // at 100 mm the box accepts -1600 to 1400, which is -1500 to 1500 absolute.
  if (!AskFloat(owner, &v, -kMaxAbsMm - o, kMaxAbsMm - o)) return false;
  const int64_t units = ElemFrame_FromShownMm(v, origin);
  // Tested in 64 bits, before the cast below could cut the value.
  if (units < INT32_MIN || units > INT32_MAX) return false;
  *out = static_cast<int32_t>(units);
  return true;
}

}  // namespace

ElemDesign::ElemDesign() : ctx(ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr) {}
ElemDesign::~ElemDesign() {
  if (ctx) DDM_Close(ctx);
}

std::string ElemLevelText(int16_t level) {
  Design d;
  DataPH* t = d.Levels();
  const char* name = t ? TLV_Get_LevelName(t, level) : nullptr;
  // The name is padded to 16 bytes while still Shift-JIS, and the whole text is converted
  // afterwards; padding the UTF-8 form would give full-width names a different width.
  return plat::FromSjis(ElemFormat("%3d  %-16s", level, name ? name : ""));
}

int16_t ElemLayerOf(int16_t level) {
  Design d;
  DataPH* t = d.Levels();
  return t ? TLV_Get_Layer(t, level) : 0;
}

// The pair and the batch are borrowed and must outlive the model. EditLevel needs both askLevel
// and batch and refuses without them; the other editors use neither.
FigLineDlgModel::FigLineDlgModel(ElemPair* pair, bool change, ElemAskLevel askLevel, EditBatch* batch)
    : pair_(pair), change_(change), askLevel_(askLevel), batch_(batch) {}

bool FigLineDlgModel::IsLine() const { return pair_->rec->kind == kFigKindLine; }

// A signal's work record carries its level in the work field, while a figure's level is key 1 of
// the page that holds it. That is why moving a figure to another level means moving it to another
// page.
int16_t FigLineDlgModel::Level() const {
  return IsSignal() ? static_cast<int16_t>(pair_->rec->work)
                    : static_cast<int16_t>(dam_Get_key_of_DataPH(pair_->page, 1));
}

std::string FigLineDlgModel::Caption() const {
  if (!change_) return "図形線";
  if (!IsSignal()) return "図形線変更";
  // Without a logical net there is no lock to look up, so the signal line keeps the plain title.
  const int32_t net = pair_->rec->lgNet;
  if (net <= 0) return "図形線";
  Design d;
  const bool locked = d.ctx && DDM_GetNetLock_lgnet(d.ctx, net) == 1;
  return locked ? std::string("信号線変更 ：") + kElemNetLocked : "信号線変更";
}

// Both figure kinds share indexes 0 to 4 (number, width, length, level, layer). A line then has
// its ends at 5 to 8, the nets at 9 and 10 and, in change mode, the pin number at 11. An arc has
// its centre at 5 and 6, angles at 7 and 8, radius at 9 and nets at 10 and 11.
std::vector<std::string> FigLineDlgModel::Lines() const {
  const QNFigRec& r = *pair_->rec;
  const ElemOrigin o = ElemFrame_Origin();
  Design d;
  std::vector<std::string> out;
  auto add = [&](const char* label, const std::string& value) { out.push_back(ElemLine(label, value)); };
  auto nets = [&] {
    add("物理ネット", NetName(d, r.phNet));
    add("論理ネット", NetName(d, r.lgNet));
  };
  auto ends = [&] {
    add("始点Ｘ", ElemCoord(r.u.ends.x1, o.x));
    add("始点Ｙ", ElemCoord(r.u.ends.y1, o.y));
    add("終点Ｘ", ElemCoord(r.u.ends.x2, o.x));
    add("終点Ｙ", ElemCoord(r.u.ends.y2, o.y));
  };
  const int16_t level = Level();
  const int32_t distance = Distance_Pnt_to_Pnt(r.u.ends.x1, r.u.ends.y1, r.u.ends.x2, r.u.ends.y2);
  if (IsSignal()) {
    if (r.kind != 0) return out;
    add("ライン番号", ElemFormat("%3d", r.tableNo));
    add("ライン幅", ElemMm3(LineWidth(d, r.tableNo)));
    add("ライン長", ElemMm4(distance));
    add("レベル", ElemLevelText(level));
    add("レイヤ", ElemFormat("%3d", ElemLayerOf(level)));
    ends();
    nets();
    return out;
  }
  add("ライン番号", ElemFormat("%3d", r.tableNo));
  add("ライン幅", ElemMm3(LineWidth(d, r.tableNo)));
  if (IsLine()) {
    // Change mode shows the stored length, which EditEnd keeps in step with the ends; information
    // mode measures between the ends.
    add("ライン長", ElemMm4(change_ ? r.length : distance));
  } else {
    const double a1 = AngleAt(r, r.u.ends.x1, r.u.ends.y1), a2 = AngleAt(r, r.u.ends.x2, r.u.ends.y2);
    // For an arc the length field holds the radius, so the line length has to be worked out from
    // the two angles.
    add("ライン長", ElemFormat("%7.4f", ArcLength(r.kind, r.length / kUnitsPerMm, a1, a2)));
  }
  add("論理レベル", ElemLevelText(level));
  add("物理レベル", ElemFormat("%3d", ElemLayerOf(level)));
  if (IsLine()) {
    ends();
  } else {
    add("中心Ｘ", ElemCoord(r.p.centre.x, o.x));
    add("中心Ｙ", ElemCoord(r.p.centre.y, o.y));
    add("始角", ElemDeg(AngleAt(r, r.u.ends.x1, r.u.ends.y1)));
    add("終角", ElemDeg(AngleAt(r, r.u.ends.x2, r.u.ends.y2)));
    add("半径", ElemMm4(r.length));
  }
  nets();
  if (change_ && IsLine()) add("ピン番号  ", ElemFormat("%3d", r.pinNo));
  return out;
}

// A signal line offers its line number alone. For figures the indexes are those of Lines, and 9 is
// editable just for arcs, where it is the radius; on a line the same index shows a net.
bool FigLineDlgModel::HasEditor(int line) const {
  if (!change_) return false;
  const QNFigRec& r = *pair_->rec;
  if (IsSignal()) return r.kind == 0 && line == 0;
  // A line that belongs to a taper page is edited through the taper only.
  if (!IsPagenoEmpty(r.taperPage)) return false;
  switch (line) {
    case 0: case 3: case 5: case 6: case 7: case 8: return true;
    case 9: return !IsLine();
    default: return false;
  }
}

bool FigLineDlgModel::Guard(plat::Hwnd owner) {
  // The level is tested first and the net only if the level is free, so one refusal box appears at
  // most.
  return ElemFrame_LevelFree(owner, Level()) && ElemFrame_NetFree(owner, pair_->rec->lgNet);
}

bool FigLineDlgModel::Edit(int line, plat::Hwnd owner) {
  if (!HasEditor(line)) return false;
  if (IsSignal()) return EditSignalLineNo(owner);
  switch (line) {
    case 0: return EditLineNo(owner);
    case 3: return EditLevel(owner);
    // Indexes 5 to 8 mean end coordinates on a line, but centre and angles on an arc.
    case 5: case 6: return IsLine() ? EditEnd(line, owner) : EditCentre(line == 5, owner);
    case 7: case 8: return IsLine() ? EditEnd(line, owner) : EditAngle(line == 7, owner);
    case 9: return EditRadius(owner);
    default: return false;
  }
}

bool FigLineDlgModel::EditLineNo(plat::Hwnd owner) {
  int32_t rows = 0;
  {
    // The design is opened just to count the table's rows and is closed again before the input box
    // appears.
    Design d;
    rows = d.Lines() ? TLL_Get_ZLinTbl_UseNum(d.Lines()) : 0;
  }
  int32_t v = 0;
  if (rows < 1 || QuilletInteger(owner, &v, 1, rows, 1, 0) != 1) return false;
  QNFigRec* r = pair_->rec;
  ElemFrame_RedrawChange(pair_->page, r, Level(), [&] { r->tableNo = v; });
  return true;
}

bool FigLineDlgModel::EditSignalLineNo(plat::Hwnd owner) {
  int32_t rows = 0;
  {
    Design d;
    rows = d.Lines() ? TLL_Get_ZLinTbl_UseNum(d.Lines()) : 0;
  }
  if (rows < 1) return false;
  // Asks again after a number whose width is 0; only a usable number or leaving the input box ends
  // the loop.
  for (;;) {
    int32_t v = 0;
    if (QuilletInteger(owner, &v, 1, rows, 1, 0) != 1) return false;
    int32_t width = 0;
    {
      Design d;
      width = LineWidth(d, v);
    }
    if (width == 0) {
      plat::MessageBeep(plat::MB_ICONASTERISK);
      plat::MessageBox(owner, kFigLineZeroWidth, kFigLineZeroWidthCaption, plat::MB_OK);
      continue;
    }
    QNFigRec* r = pair_->rec;
    // The work record has no page: it is painted as the picked segment, old
    // number selected, new number highlighted.
    ElemFrame_RedrawChange(nullptr, r, Level(), [&] { r->tableNo = v; });
    // Assigned, not or-ed: the other status bits are dropped and the record is left marked as
    // held.
    r->status = kFigHeld;
    return true;
  }
}

// Moves the line to the page of another level: wipe the old drawing, insert a copy, delete the old
// record through the batch, hold the new one and draw it. The pair changes only after the insert
// has succeeded.
bool FigLineDlgModel::EditLevel(plat::Hwnd owner) {
  if (!askLevel_ || !batch_) return false;
  Design d;
  if (!d.ctx) return false;
  // The batch entry holding the line now (the picked one, or the one an
  // earlier level move made).
  QNFigRec* old = pair_->rec;
  // Count() stands for "not found": with three entries the valid indexes are 0 to 2, and held
  // staying at 3 refuses the edit before anything is asked or painted.
  size_t held = batch_->Count();
  for (size_t i = 0; i < batch_->Count(); ++i)
    if (batch_->Record(d.ctx, i) == old) held = i;
  if (held == batch_->Count()) return false;
  const int16_t from = Level();
  const int to = askLevel_(owner, from);
  if (to <= 0) return false;
  DataPH* oldPage = pair_->page;
  // The wipe is done by hand because the record drawn afterwards is a different one, on a
  // different page, which ElemFrame_RedrawChange does not handle.
  old->status |= kFigInUse;
  PdlPaintLine(oldPage, old, from, 0);
  // The copy goes in first (the store tells it registered), without the old
  // record's marks, so that its registration describes a live record and a
  // failed insert loses nothing.
  QNFigRec copy = *old;
  copy.status &= ~(kFigInUse | kFigHeld | kFigDeleted);
  DataPH* newPage = nullptr;
  QNFigRec* moved = PDL_InsertNewData(static_cast<int16_t>(to), &copy, &newPage);
  if (!moved) {
    // Nothing was inserted, so the mark is taken off and the old line drawn again on its old
    // level.
    old->status &= ~kFigInUse;
    PdlPaintLine(oldPage, old, from, 1);
    return false;
  }
  batch_->Delete(d.ctx, held);
  // The new line is held in its place until the edit ends: later lines
  // change it, and the commit tells that and lets it go.
  batch_->Touch(d.ctx, newPage, moved, 0, EditBatch::Hold::kMarked);
  // From here Lines, Level and the other editors work on the new record, and a second level change
  // finds it in the batch.
  pair_->page = newPage;
  pair_->rec = moved;
  PdlPaintLine(newPage, moved, static_cast<int16_t>(to), 1);
  return true;
}

// Changes one coordinate in a copy of the ends, so a refused value leaves the record and its
// drawing untouched. Ends (0,0) and (300,400) with x2 set to 0 give length 400.
bool FigLineDlgModel::EditEnd(int line, plat::Hwnd owner) {
  const ElemOrigin o = ElemFrame_Origin();
  const bool xAxis = line == 5 || line == 7;
  int32_t v = 0;
  if (!AskCoord(owner, xAxis ? o.x : o.y, &v)) return false;
  QNFigRec* r = pair_->rec;
  auto e = r->u.ends;
  int32_t* field = line == 5 ? &e.x1 : line == 6 ? &e.y1 : line == 7 ? &e.x2 : &e.y2;
  *field = v;
  const int32_t length = Distance_Pnt_to_Pnt(e.x1, e.y1, e.x2, e.y2);
  if (length < LineLenMin()) return false;
  ElemFrame_RedrawChange(pair_->page, r, Level(), [&] {
    r->u.ends = e;
    // The offset from start to end and the length are derived from the ends and must be written
    // with them.
    r->p.d = {e.x2 - e.x1, e.y2 - e.y1};
    r->length = length;
  });
  return true;
}

// Shifts the whole arc along one axis, so its radius and angles stay. With the centre at x 1000
// and 1500 typed, dx is 500 and a start at x 3000 goes to 3500.
bool FigLineDlgModel::EditCentre(bool xAxis, plat::Hwnd owner) {
  const ElemOrigin o = ElemFrame_Origin();
  int32_t v = 0;
  if (!AskCoord(owner, xAxis ? o.x : o.y, &v)) return false;
  QNFigRec* r = pair_->rec;
  const int64_t dx = xAxis ? int64_t{v} - r->p.centre.x : 0, dy = xAxis ? 0 : int64_t{v} - r->p.centre.y;
  // Held in 64 bits as x, y pairs: centre at 0, start at 2, end at 4. The range test must come
  // before at() narrows them to 32 bits.
  const int64_t moved[] = {r->p.centre.x + dx, r->p.centre.y + dy, r->u.ends.x1 + dx,
                           r->u.ends.y1 + dy,  r->u.ends.x2 + dx,  r->u.ends.y2 + dy};
  for (int64_t m : moved)
    if (m < -kFigLineWorkArea || m > kFigLineWorkArea) return false;
  auto at = [&](int i) { return FmtXY{static_cast<int32_t>(moved[i]), static_cast<int32_t>(moved[i + 1])}; };
  // The centre and ends being inside is not enough, since the curve between the ends may still
  // leave the work area.
  if (!InsideWorkArea(r->kind, at(2), at(4), at(0), r->length)) return false;
  ElemFrame_RedrawChange(pair_->page, r, Level(), [&] {
    r->p.centre = {at(0).x, at(0).y};
    r->u.ends = {at(2).x, at(2).y, at(4).x, at(4).y};
  });
  return true;
}

// Turns one end round the centre while the radius and the other end stay. A counter-clockwise arc
// from 0 to 90 degrees with its start set to 45 keeps half its length.
bool FigLineDlgModel::EditAngle(bool start, plat::Hwnd owner) {
  double deg = 0;
  if (!AskFloat(owner, &deg, 0.0, 359.9)) return false;
  QNFigRec* r = pair_->rec;
  const double other = start ? AngleAt(*r, r->u.ends.x2, r->u.ends.y2) : AngleAt(*r, r->u.ends.x1, r->u.ends.y1);
  const double length = start ? ArcLength(r->kind, r->length, deg, other) : ArcLength(r->kind, r->length, other, deg);
  if (dtol(length) < LineLenMin()) return false;
  const FmtXY p = PointAt(*r, r->length, deg);
  const FmtXY s = start ? p : FmtXY{r->u.ends.x1, r->u.ends.y1};
  const FmtXY e = start ? FmtXY{r->u.ends.x2, r->u.ends.y2} : p;
  if (!InsideWorkArea(r->kind, s, e, {r->p.centre.x, r->p.centre.y}, r->length)) return false;
  ElemFrame_RedrawChange(pair_->page, r, Level(), [&] { r->u.ends = {s.x, s.y, e.x, e.y}; });
  return true;
}

// Keeps the centre and both angles and moves the ends in or out to the new radius. With the centre
// at (0,0) and a start at (100000,0), typing 2 mm puts the start at (200000,0).
bool FigLineDlgModel::EditRadius(plat::Hwnd owner) {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  const double min = env ? ENV_GetSizeLimit(env, 6).min / kUnitsPerMm : 0.0;
  double mm = 0;
  if (!AskFloat(owner, &mm, min, 3000.0)) return false;
  QNFigRec* r = pair_->rec;
  const int32_t radius = dtol(mm * kUnitsPerMm);
  // The angles are read from the old ends before the redraw replaces them.
  const double a1 = AngleAt(*r, r->u.ends.x1, r->u.ends.y1), a2 = AngleAt(*r, r->u.ends.x2, r->u.ends.y2);
  if (dtol(ArcLength(r->kind, radius, a1, a2)) < LineLenMin()) return false;
  const QNFigRec before = *r;
  // The work area is tested after the old drawing has been wiped, so a refusal also has to finish
  // the redraw. The false result then tells the dialog that no line changed.
  bool kept = true;
  ElemFrame_RedrawChange(pair_->page, r, Level(), [&] {
    const FmtXY s = PointAt(*r, radius, a1), e = PointAt(*r, radius, a2);
    if (InsideWorkArea(r->kind, s, e, {r->p.centre.x, r->p.centre.y}, radius)) {
      r->length = radius;
      r->u.ends = {s.x, s.y, e.x, e.y};
    } else {
      // Beyond the work area: the old geometry is put back and drawn again.
      r->length = before.length;
      r->u.ends = before.u.ends;
      kept = false;
    }
  });
  return kept;
}

// In change mode only an arc enables the button; information mode enables it for every record.
bool FigLineDlgModel::CentreEnabled() const {
  if (!change_) return true;
  if (IsSignal()) return false;
  return !IsLine();
}

std::string FigLineDlgModel::CentreText() const {
  const ElemOrigin o = ElemFrame_Origin();
  const QNFigRec& r = *pair_->rec;
  // Widened to 64 bits before the subtraction, which could overflow 32 bits when centre and origin
  // lie far apart. An offset of 12345678 units gives 123.4568.
  return ElemFormat("%.4lf,%.4lf", (int64_t{r.p.centre.x} - o.x) / kUnitsPerMm,
                    (int64_t{r.p.centre.y} - o.y) / kUnitsPerMm);
}

void FigLineDlgModel::CopyCentre(plat::Hwnd owner) const {
  const ElemOrigin o = ElemFrame_Origin();
  const QNFigRec& r = *pair_->rec;
  // The box only announces the copy: its result is not read, so the text goes to the clipboard
  // however it is closed.
  plat::MessageBox(owner,
                   ElemFormat("円弧中心座標[%.4lf,%.4lf] をクリップボードへコピーします。　",
                              (int64_t{r.p.centre.x} - o.x) / kUnitsPerMm, (int64_t{r.p.centre.y} - o.y) / kUnitsPerMm),
                   kFigLineCentreCaption, plat::MB_OK);
  plat::SetClipboardText(CentreText());
}
