/*
 * Connects the option panels of nine part and silk templates to two shared blocks of settings,
 * g_part and g_silk, that other code reads through PART_Settings and SILK_Settings. Each panel
 * event enters through Proc, which wraps the controls so that shown texts are recorded, and goes
 * on to PartPanel, which picks its branch by template number. A command there stores the new value
 * first and then, where the panel is meant to report it, sends an answer through DIN_Answer. The
 * rats-level choice takes a second path: it lives as marks in the design's level table, with the
 * number of chosen levels in the settings and a copy of the list kept per template. A list has to
 * be filled before a selection can be applied, because the selection finds its levels through the
 * marks the fill leaves.
 */
#include "editor/parts/part_panels.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#include "core/base/geometry/geometry_types.h"
#include "core/base/heap/heap.h"
#include "core/db/store/design_context.h"
#include "core/tables/defvia_table.h"
#include "core/tables/level_table.h"
#include "editor/common/panel_design.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "keyin/quillet.h"
#include "platform/sjis.h"

namespace {

// Two separate parts of a level's status word: bit 30 says the level is a line of the list, the
// low 16 bits hold its line number when chosen. A position of 0 means listed but not chosen, so
// line numbers start at 1.
constexpr uint32_t kRatsListed = 0x40000000u;
constexpr uint32_t kListPosition = 0xFFFFu;
constexpr uint32_t kRatsDataType = 14;

// Controls.
enum : int {
  // Numbers repeat between templates: 1688 is kAngleFree on the move panel and kBoxFigLines on the
  // box-move panel, and 1691 and 1701 are shared in the same way. An id therefore means something
  // only together with the template, so test the template first.
  kPlaceAngle = 1089, kArrowUp = 1088, kArrowDown = 10880, kPlaceMirror = 1090, kReal = 1091, kHeightText = 1911,
  kDefVia = 1701, kMoveAngle = 1686, kMoveMirror = 1687, kAngleFree = 1688, kAngleFixed = 1689, kMirrorFree = 1680,
  kMirrorFixed = 1681, kRatsOpti = 1690, kRatsList = 1698, kMoveFigLines = 1691,
  kBoxFigLines = 1688, kBoxPlanes = 1700, kBoxTexts = 1701, kBoxRect = 1697, kBoxPolygon = 1699, kBoxWhole = 1691,
  kRegistHeight = 1910, kNextAssign = 1931, kNextAssignLabel = 1924, kAssignPlus = 1922, kAssignMinus = 1923,
  kSilkLines = 1321, kSilkTexts = 1326, kSilkPlanes = 1322, kCutViaPin = 1323, kCutTexts = 1320,
  kCutClearance = 1325, kSmdClearance = 1416,
};

PartSettings g_part;
SilkSettings g_silk;

// Guards g_nextAssign, which AssignPanel_SetNext replaces and the assign edit panel's refresh
// reads.
std::mutex g_nextLock;
std::string g_nextAssign = " ";  // what the assign edit panel shows

// Guards g_lists. It is taken only around the map access, not while the design is being used, so
// the two are never held together here.
std::mutex g_listLock;
std::map<int, RatsLevelList> g_lists;  // by template, what the move panels' lists show

// The value tells apart answers that need it: 1 goes out for the real-shape box and for the assign
// plus button, 0 for the other changes.
void Changed(int value = 0) { DIN_Answer(DIN_ANS_PANEL, value, nullptr); }

// Leaves *out untouched unless the value box returns 1, so callers store and redraw only on true.
bool AskReal(PanelControls& c, double minimum, double maximum, double* out) {
  double v = 0.0;
  if (QuilletFloat(c.Window(), &v, minimum, maximum, 1, 0) != 1) return false;
  *out = v;
  return true;
}

std::string Angle(double v) { return PartPanel_Format("%3.3lf", v); }
std::string HeightMm(int32_t h) { return PartPanel_Format("%3.4lf", h / kUnitsPerMm); }
// partHeight is one field shared by the placing, move and registration panels. The known flag
// decides whether this panel may show it as the height of its own part.
std::string PlaceHeight(const PartSettings& s) {
  return s.placeHeightKnown.load(std::memory_order_relaxed) ? HeightMm(s.partHeight.load(std::memory_order_relaxed))
                                                            : "\u3000------";
}
std::string MoveHeight(const PartSettings& s) {
  return s.moveHeightKnown.load(std::memory_order_relaxed) ? HeightMm(s.partHeight.load(std::memory_order_relaxed))
                                                           : "-------";
}

template <typename T>
void Put(std::atomic<T>& f, T v) {
  // Relaxed order makes each field whole by itself but ties no two together: a reader can meet a
  // new angle with the old mirror.
  f.store(v, std::memory_order_relaxed);
}
template <typename T>
T Got(const std::atomic<T>& f) {
  return f.load(std::memory_order_relaxed);
}

// One angle field with its arrows and value box.
struct AngleField {
  int id;
  std::atomic<double>* value;
  // True means the event belonged to this field, even if the value box was not confirmed and
  // nothing changed. The caller then stops looking for another control to match.
  bool Command(PanelControls& c, int control, int code, const std::string& shown) {
    double v = 0.0;
    if (code == kPanelClicked && (control == kArrowUp || control == kArrowDown)) {
      // The step starts from the text on the panel, not from the stored value, so it works on the
      // three decimals the user sees.
      v = PartPanel_RotationStep(shown, control == kArrowUp);
    } else if (code == kPanelFocused && control == id) {
      if (!AskReal(c, 0.0, 359.999, &v)) return true;
    } else {
      return false;
    }
    Put(*value, v);
    c.SetText(id, Angle(v));
    Changed();
    return true;
  }
};

// A check box stored in a field; answers when asked to.
template <typename T>
bool Check(PanelControls& c, int control, int code, int id, std::atomic<T>& field, bool answer) {
  // The result says whether the event was this box's, not whether the box is on. Callers chain
  // these with || so that the first match ends the search.
  if (control != id || code != kPanelClicked) return false;
  // The cast lets one template serve both the 16-bit and the 32-bit fields.
  Put(field, static_cast<T>(c.Checked(id) ? 1 : 0));
  if (answer) Changed();
  return true;
}

// Fills the move panel's list from the design (nothing listed without one).
void ShowRatsList(PanelControls& c, int templateId) {
  // Stays empty if no design is available, and the control is then emptied as well.
  RatsLevelList list;
  PanelWithDesign([&](DDMContext* ctx) { list = RatsLevelListFill(ctx); });
  std::vector<std::string> lines;
  // Only the control gets converted text; the copy kept in g_lists stays in CP932.
  for (const std::string& l : list.lines) lines.push_back(plat::FromSjis(l));
  c.SetList(kRatsList, lines, list.selected);
  std::lock_guard<std::mutex> g(g_listLock);
  g_lists[templateId] = std::move(list);
}

// One class serves all the templates; t_ is fixed at construction and selects the branch in every
// method.
class PartPanel : public PanelProc {
 public:
  explicit PartPanel(int templateId) : t_(templateId) {}

  void Create(PanelControls& c) override {
    PartSettings& s = g_part;
    SilkSettings& k = g_silk;
    switch (t_) {
      case kPartPlaceTemplate:  // the first of the group: the whole block to its defaults
        // Also clears the angles, mirrors and rats settings of the move panels, so creating the
        // placing panel after them would discard their values.
        ResetPart();
        break;
      case kPartReadTemplate:
        // Here the setting follows the box's initial state, the reverse of the other cases, which
        // set the box.
        Put(s.defViaConv, int32_t(c.Checked(kDefVia) ? 1 : 0));
        break;
      case kPartMoveTemplate:
        // The int16_t cast is required: Put deduces its type from the field and from the value,
        // and a plain 1 would deduce int and not compile. The level count is 0 only until the
        // panel is shown and its list is filled.
        Put(s.moveAngleMode, 0), Put(s.moveMirrorMode, 0), Put(s.moveFigLines, int16_t(1)), Put(s.ratsLevelCount, 0);
        c.SetCheck(kAngleFree, true), c.SetCheck(kMirrorFree, true), c.SetCheck(kMoveFigLines, true);
        break;
      case kPartBoxMoveTemplate:
        // boxWholePart is not reset here, so the whole-part choice carries over to a newly created
        // panel.
        Put(s.boxFigLines, int16_t(1)), Put(s.boxPlanes, 1), Put(s.boxTexts, 1), Put(s.boxSelectMode, int16_t(1));
        Put(s.ratsLevelCount, 0);
        c.SetCheck(kBoxFigLines, true), c.SetCheck(kBoxPlanes, true), c.SetCheck(kBoxTexts, true);
        c.SetCheck(kBoxRect, true);
        break;
      case kPartRegistTemplate:
        Put(s.partHeight, 0);
        break;
      case kSilkExpandTemplate:
        Put(k.lines, 1), Put(k.texts, 0), Put(k.planes, 0);
        c.SetCheck(kSilkLines, true);
        break;
      case kSilkCutTemplate:
        // smdMode follows whichever silk-cut panel was created last: 0 here, 1 in the SMD panel.
        // That panel keeps its earlier clearance, while this one starts again from 0.
        Put(k.smdMode, 0), Put(k.viaPin, 1), Put(k.cutTexts, 0), Put(k.clearance, 0.0);
        c.SetCheck(kCutViaPin, true);
        c.SetText(kCutClearance, PartPanel_Format("%7.3lf", 0.0));
        break;
      case kSilkCutSmdTemplate:
        Put(k.smdMode, 1);
        c.SetText(kSmdClearance, PartPanel_Format("%7.3lf", Got(k.smdClearance)));
        break;
      default:
        break;
    }
  }

  void Shown(PanelControls& c, bool on) override {
    // Hiding needs no work, since each change was stored when it was made. Showing reloads the
    // controls, because commands may have changed the settings meanwhile.
    if (!on) return;
    PartSettings& s = g_part;
    SilkSettings& k = g_silk;
    switch (t_) {
      case kPartPlaceTemplate:
      case kPartReadTemplate:
        c.SetText(kPlaceAngle, Angle(Got(s.placeAngle)));
        c.SetCheck(kPlaceMirror, Got(s.placeMirror) != 0);
        if (t_ == kPartPlaceTemplate) c.SetCheck(kReal, Got(s.realShape) != 0);
        if (t_ == kPartPlaceTemplate) c.SetText(kHeightText, PlaceHeight(s));
        if (t_ == kPartReadTemplate) {
          // Remains false when there is no design, which leaves the box disabled and its check
          // mark as it was.
          bool defVias = false;
          PanelWithDesign([&](DDMContext* ctx) { defVias = DDM_GetDefViaUse(ctx) != 0; });
          c.Enable(kDefVia, defVias);
          if (defVias) c.SetCheck(kDefVia, Got(s.defViaConv) == 1);
        }
        break;
      case kPartMoveTemplate:
        c.SetText(kMoveAngle, Angle(Got(s.moveAngle)));
        c.SetCheck(kMoveMirror, Got(s.moveMirror) != 0);
        c.SetCheck(kRatsOpti, Got(s.ratsOpti) != 0);
        c.SetCheck(kMoveFigLines, Got(s.moveFigLines) != 0);
        c.SetCheck(kReal, Got(s.realShape) != 0);
        c.SetText(kHeightText, MoveHeight(s));
        // Refilling on each show picks up level changes in the design and, with ratsOpti on and
        // nothing chosen, selects every line.
        ShowRatsList(c, t_);
        break;
      case kPartBoxMoveTemplate:
        // Uses the same control number as the move panel but a field of its own, so the two angles
        // stay independent.
        c.SetText(kMoveAngle, Angle(Got(s.boxAngle)));
        c.SetCheck(kRatsOpti, Got(s.ratsOpti) != 0);
        c.SetCheck(kBoxFigLines, Got(s.boxFigLines) != 0);
        c.SetCheck(kBoxWhole, Got(s.boxWholePart) != 0);
        ShowRatsList(c, t_);
        break;
      case kPartRegistTemplate:
        c.SetText(kRegistHeight, HeightMm(Got(s.partHeight)));
        break;
      case kAssignEditTemplate:
        Refresh(c);
        break;
      case kSilkExpandTemplate:
        c.SetCheck(kSilkLines, Got(k.lines) != 0), c.SetCheck(kSilkTexts, Got(k.texts) != 0);
        c.SetCheck(kSilkPlanes, Got(k.planes) != 0);
        break;
      case kSilkCutTemplate:
        c.SetCheck(kCutViaPin, Got(k.viaPin) != 0), c.SetCheck(kCutTexts, Got(k.cutTexts) != 0);
        c.SetText(kCutClearance, PartPanel_Format("%7.3lf", Got(k.clearance)));
        break;
      case kSilkCutSmdTemplate:
        c.SetText(kSmdClearance, PartPanel_Format("%7.3lf", Got(k.smdClearance)));
        break;
      default:
        break;
    }
  }

  // What the commands change while the panel is up: the placement and the
  // part height.
  void Refresh(PanelControls& c) override {
    // Rewrites only these few controls. The rats list is left alone, so a refresh neither rereads
    // the level table nor disturbs the selection.
    PartSettings& s = g_part;
    switch (t_) {
      case kPartPlaceTemplate:
      case kPartReadTemplate:
        c.SetText(kPlaceAngle, Angle(Got(s.placeAngle)));
        c.SetCheck(kPlaceMirror, Got(s.placeMirror) != 0);
        if (t_ == kPartPlaceTemplate) c.SetText(kHeightText, PlaceHeight(s));
        break;
      case kPartMoveTemplate:
        c.SetText(kMoveAngle, Angle(Got(s.moveAngle)));
        c.SetCheck(kMoveMirror, Got(s.moveMirror) != 0);
        c.SetText(kHeightText, MoveHeight(s));
        break;
      case kAssignEditTemplate: {
        std::lock_guard<std::mutex> g(g_nextLock);
        c.SetText(kNextAssign, g_nextAssign);
        break;
      }
      default:
        break;
    }
  }

  void Command(PanelControls& c, int id, int code) override {
    PartSettings& s = g_part;
    SilkSettings& k = g_silk;
    double v = 0.0;
    switch (t_) {
      case kPartPlaceTemplate:
      case kPartReadTemplate:
        // If no text has been remembered yet, shown_ yields an empty string, which counts as 0:
        // the up arrow gives 90 and the down arrow 270.
        if (AngleField{kPlaceAngle, &s.placeAngle}.Command(c, id, code, shown_[kPlaceAngle])) break;
        if (Check(c, id, code, kPlaceMirror, s.placeMirror, true)) break;
        if (t_ == kPartPlaceTemplate && id == kReal && code == kPanelClicked) Changed(1);
        if (t_ == kPartReadTemplate) Check(c, id, code, kDefVia, s.defViaConv, true);
        break;
      case kPartMoveTemplate:
        // A new selection sends no answer. It takes effect through the level marks and
        // ratsLevelCount, which PartRatsOptiLevels reads when called.
        if (id == kRatsList && code == kPanelSelChanged) PartPanel_RatsSelect(t_, c.ListSelection(kRatsList));
        if (AngleField{kMoveAngle, &s.moveAngle}.Command(c, id, code, shown_[kMoveAngle])) break;
        if (Check(c, id, code, kMoveMirror, s.moveMirror, true) || Check(c, id, code, kRatsOpti, s.ratsOpti, true) ||
            Check(c, id, code, kMoveFigLines, s.moveFigLines, true))
          break;
        if (code != kPanelClicked) break;
        // The comparison gives the stored mode directly: 0 for free, which keeps the angle as
        // picked, and 1 for fixed.
        if (id == kAngleFree || id == kAngleFixed) Put(s.moveAngleMode, int32_t(id == kAngleFixed)), Changed();
        if (id == kMirrorFree || id == kMirrorFixed) Put(s.moveMirrorMode, int32_t(id == kMirrorFixed)), Changed();
        if (id == kReal) {
          Put(s.realShape, int32_t(c.Checked(kReal) ? 1 : 0));
          Changed(1);
        }
        break;
      case kPartBoxMoveTemplate:
        if (id == kRatsList && code == kPanelSelChanged) PartPanel_RatsSelect(t_, c.ListSelection(kRatsList));
        if (AngleField{kMoveAngle, &s.boxAngle}.Command(c, id, code, shown_[kMoveAngle])) break;
        // The first four boxes are stored silently; only ratsOpti sends an answer.
        if (Check(c, id, code, kBoxFigLines, s.boxFigLines, false) || Check(c, id, code, kBoxPlanes, s.boxPlanes, false) ||
            Check(c, id, code, kBoxTexts, s.boxTexts, false) || Check(c, id, code, kBoxWhole, s.boxWholePart, false) ||
            Check(c, id, code, kRatsOpti, s.ratsOpti, true))
          break;
        if (code == kPanelClicked && (id == kBoxRect || id == kBoxPolygon)) {
          Put(s.boxSelectMode, int16_t(id == kBoxRect ? 1 : 2));
          Changed();
        }
        break;
      case kPartRegistTemplate:
        // The box takes millimetres and the field holds 1/100000 mm, so 1.5 is stored as 150000.
        // The upper limit of 999 gives 99900000, which still fits in 32 bits.
        if (id == kRegistHeight && code == kPanelFocused && AskReal(c, 0.0, 999.0, &v)) {
          Put(s.partHeight, static_cast<int32_t>(v * kUnitsPerMm));
          c.SetText(kRegistHeight, PartPanel_Format("%3.4lf", v));
          Changed();
        }
        break;
      case kAssignEditTemplate:
        // Nothing is stored here: the answer alone carries the direction, and the text shown next
        // arrives through AssignPanel_SetNext.
        if (code == kPanelClicked && (id == kAssignPlus || id == kAssignMinus)) Changed(id == kAssignPlus ? 1 : 0);
        break;
      case kSilkExpandTemplate:
        (void)(Check(c, id, code, kSilkLines, k.lines, false) || Check(c, id, code, kSilkTexts, k.texts, false) ||
               Check(c, id, code, kSilkPlanes, k.planes, false));
        break;
      case kSilkCutTemplate:
        if (Check(c, id, code, kCutViaPin, k.viaPin, false) || Check(c, id, code, kCutTexts, k.cutTexts, false)) break;
        // The clearance is stored in millimetres without conversion and without an answer.
        if (id == kCutClearance && code == kPanelFocused && AskReal(c, 0.0, 100.0, &v)) {
          Put(k.clearance, v);
          c.SetText(kCutClearance, PartPanel_Format("%7.3lf", v));
        }
        break;
      case kSilkCutSmdTemplate:
        if (id == kSmdClearance && code == kPanelFocused && AskReal(c, 0.0, 100.0, &v)) {
          Put(k.smdClearance, v);
          c.SetText(kSmdClearance, PartPanel_Format("%7.3lf", v));
        }
        break;
      default:
        break;
    }
  }

  // What the angle fields show, for the arrows (they step from the text).
  void Remember(int id, const std::string& text) { shown_[id] = text; }

 private:
  // Clears only the fields named here. The figure-line, plane, text, selection-mode and real-shape
  // settings keep their values.
  static void ResetPart() {
    PartSettings& s = g_part;
    for (std::atomic<double>* d : {&s.placeAngle, &s.moveAngle, &s.boxAngle}) Put(*d, 0.0);
    for (std::atomic<int32_t>* w : {&s.placeMirror, &s.placeFlag2, &s.moveMirror, &s.moveFlag2, &s.moveAngleMode,
                                    &s.moveMirrorMode, &s.ratsOpti, &s.ratsLevelCount, &s.defViaConv, &s.partHeight, &s.placeHeightKnown,
                                    &s.moveHeightKnown})
      Put(*w, 0);
  }
  int t_;
  std::map<int, std::string> shown_;
};

// The controls as the procedure sees them, with the angle fields' texts
// remembered for the arrows.
class Remembering : public PanelControls {
 public:
  Remembering(PanelControls& c, PartPanel& p) : c_(c), p_(p) {}
  void SetText(int id, const std::string& text) override {
    // Recorded before it is passed on, so each text PartPanel writes can serve as the arrows'
    // starting point.
    p_.Remember(id, text);
    c_.SetText(id, text);
  }
  void SetCheck(int id, bool on) override { c_.SetCheck(id, on); }
  bool Checked(int id) const override { return c_.Checked(id); }
  void Enable(int id, bool on) override { c_.Enable(id, on); }
  void SetList(int id, const std::vector<std::string>& lines, const std::vector<bool>& selected) override {
    c_.SetList(id, lines, selected);
  }
  std::vector<bool> ListSelection(int id) const override { return c_.ListSelection(id); }
  void FocusTo(int id) override { c_.FocusTo(id); }
  plat::Hwnd Window() override { return c_.Window(); }

 private:
  // Both are references, so an object of this class must not outlive the event it was made for.
  PanelControls& c_;
  PartPanel& p_;
};

// The procedure handed to the shell. Every entry wraps the controls anew; calling PartPanel with
// the bare controls would leave its remembered texts out of date and the arrows would step from an
// old angle.
class Proc : public PanelProc {
 public:
  explicit Proc(int templateId) : panel_(templateId) {}
  void Create(PanelControls& c) override {
    Remembering r(c, panel_);
    panel_.Create(r);
  }
  void Shown(PanelControls& c, bool on) override {
    Remembering r(c, panel_);
    panel_.Shown(r, on);
  }
  void Command(PanelControls& c, int id, int code) override {
    Remembering r(c, panel_);
    panel_.Command(r, id, code);
  }
  void Refresh(PanelControls& c) override {
    Remembering r(c, panel_);
    panel_.Refresh(r);
  }

 private:
  PartPanel panel_;
};

// The ordinal is the line number in the list, counted from 1 over the levels marked as listed;
// callers treat a result of 0 or less as no such line.
int16_t RatsLevelOf(DDMContext* ctx, int32_t ordinal) { return TLV_GetSigListLevel(ctx, kRatsListed, ordinal); }

}  // namespace

PartSettings& PART_Settings() { return g_part; }
SilkSettings& SILK_Settings() { return g_silk; }

PdpPlacement PartSettings_Place() {
  // Three separate reads, not one snapshot: a change on the panel between them can mix old and new
  // values.
  return PdpPlacement{Got(g_part.placeAngle), Got(g_part.placeMirror), Got(g_part.placeFlag2)};
}
PdpPlacement PartSettings_Move() {
  return PdpPlacement{Got(g_part.moveAngle), Got(g_part.moveMirror), Got(g_part.moveFlag2)};
}

double PartPanel_RotationStep(const std::string& fieldText, bool up) {
  const std::string text = fieldText.substr(0, 64);
  // Text without a leading number counts as 0. From "270.000" up gives 360, then 0; from "0.000"
  // down gives -90, then 270. One correction is enough for the 0 to 359.999 the value box allows.
  double v = std::strtod(text.c_str(), nullptr) + (up ? 90.0 : -90.0);
  if (up && v >= 360.0) v -= 360.0;
  if (!up && v < 0.0) v += 360.0;
  return v;
}

// The format must consume exactly one double. Results longer than 63 characters are cut, not
// overrun.
std::string PartPanel_Format(const char* format, double v) {
  char b[64];
  std::snprintf(b, sizeof b, format, v);
  return b;
}

RatsLevelList RatsLevelListFill(DDMContext* ctx) {
  RatsLevelList list;
  DataPH* levels = ctx ? DDM_Open_LevelTable(ctx) : nullptr;
  int32_t chosen = 0;
  for (int32_t n = 1; levels && n <= TLV_Get_Level_UseNum(levels); ++n) {
    const auto level = static_cast<int16_t>(n);
    if (TLV_Get_Layer(levels, level) <= 0 || TLV_GetLevCode_DatType(levels, level) != kRatsDataType) continue;
    // Read before the marks are cleared, since the old position is the only record that the level
    // was chosen.
    const uint32_t was = TLV_GetLevStatus(levels, level);
    TLV_ClearLevStatus(levels, level, kRatsListed | kListPosition);
    char line[64];
    std::snprintf(line, sizeof line, "%3ld %-32s", static_cast<long>(n), TLV_Get_LevelName(levels, level));
    list.lines.push_back(line);
    TLV_SetLevStatus(levels, level, kRatsListed);
    const bool on = (was & kListPosition) != 0;
    if (on) TLV_SetLevStatus(levels, level, uint32_t(list.lines.size())), ++chosen;
    list.selected.push_back(on);
  }
  // Set even when there is no design, in which case it becomes 0.
  Put(g_part.ratsLevelCount, chosen);
  // Must follow the loop, because the selection finds levels through the listed marks set there.
  // It also replaces the count just stored with the number of levels it marks.
  if (Got(g_part.ratsOpti) && chosen < 1 && !list.lines.empty())
    RatsLevelListSelect(ctx, std::vector<bool>(list.lines.size(), true)), list.selected.assign(list.lines.size(), true);
  return list;
}

// Expects the listed marks of an earlier fill. With {true, false, true} the first and third listed
// levels get positions 1 and 3, the second gets none, and the count becomes 2.
void RatsLevelListSelect(DDMContext* ctx, const std::vector<bool>& selected) {
  DataPH* levels = ctx ? DDM_Open_LevelTable(ctx) : nullptr;
  int32_t chosen = 0;
  for (size_t i = 0; levels && i < selected.size(); ++i) {
    const int16_t level = RatsLevelOf(ctx, int32_t(i) + 1);
    // The selection is longer than the list in the table; the remaining entries are ignored and
    // not counted.
    if (level <= 0) break;
    if (selected[i]) {
      // The old position is cleared first so that its bits cannot mix with the new number.
      TLV_ClearLevStatus(levels, level, kListPosition);
      TLV_SetLevStatus(levels, level, uint32_t(i + 1));
      ++chosen;
    } else {
      TLV_ClearLevStatus(levels, level, kListPosition);
    }
  }
  Put(g_part.ratsLevelCount, chosen);
}

// The caller owns the array. It can be non-null with a count of 0, when the design cannot be
// opened or no level carries both marks, and must be freed then too.
int16_t* PartRatsOptiLevels(plat::Hwnd, int32_t* count) {
  if (count) *count = 0;
  // Read once, and used both as the array size and as the loop's limit. A selection made on the
  // panel meanwhile can thus shorten the result but not write past the end.
  const int32_t room = Got(g_part.ratsLevelCount);
  if (room < 1) return nullptr;
  auto* out = static_cast<int16_t*>(MemAlloc(nullptr, sizeof(int16_t) * size_t(room), "PartRatsOptiLevels"));
  if (!out) return nullptr;
  // Called on the command thread: its own design context.
  int32_t n = 0;
  DDMContext* ctx = ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr;
  DataPH* levels = ctx ? DDM_Open_LevelTable(ctx) : nullptr;
  for (int32_t k = 1; levels && k <= TLV_Get_Level_UseNum(levels) && n < room; ++k) {
    const auto level = static_cast<int16_t>(k);
    const uint32_t st = TLV_GetLevStatus(levels, level);
    // Needs the data type and both marks: a listed level without a position was shown but not
    // chosen.
    if (TLV_GetLevCode_DatType(levels, level) == kRatsDataType && (st & kRatsListed) && (st & kListPosition))
      out[n++] = level;
  }
  if (ctx) DDM_Close(ctx);
  if (count) *count = n;
  return out;
}

void PartBoxMovePanel_Enable(plat::Hwnd panel, int on) {
  // The angle field and the rats list are not in this group and stay as they are.
  for (int id : {kBoxRect, kBoxPolygon, kBoxFigLines, kBoxPlanes, kBoxTexts, kRatsOpti, kBoxWhole})
    PANEL_EnableControl(panel, id, on);
}

void AssignPanel_SetNext(const std::string& utf8) {
  std::lock_guard<std::mutex> g(g_nextLock);
  // Only stores the text, so it can be called without a panel; the control changes at the next
  // refresh or show.
  g_nextAssign = utf8;
}

void AssignPanel_Enable(plat::Hwnd panel, int on) {
  for (int id : {kNextAssignLabel, kNextAssign, kAssignPlus, kAssignMinus}) PANEL_EnableControl(panel, id, on);
}

std::unique_ptr<PanelProc> PartPanelProc(int templateId) { return std::make_unique<Proc>(templateId); }

RatsLevelList PartPanel_RatsList(int templateId) {
  // Returns a copy made under the lock, so the caller can use it freely while the panel refills
  // its own. The lookup does not add an entry for an unknown template.
  std::lock_guard<std::mutex> g(g_listLock);
  auto it = g_lists.find(templateId);
  return it == g_lists.end() ? RatsLevelList{} : it->second;
}

void PartPanel_RatsSelect(int templateId, const std::vector<bool>& selected) {
  // The design is updated before the lock is taken, which keeps the two from being held together.
  PanelWithDesign([&](DDMContext* ctx) { RatsLevelListSelect(ctx, selected); });
  std::lock_guard<std::mutex> g(g_listLock);
  // Replaces the selection and keeps the lines. For a template whose list was never filled, this
  // creates an entry with a selection but no lines.
  g_lists[templateId].selected = selected;
}
