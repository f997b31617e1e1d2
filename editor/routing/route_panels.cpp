// The routing panels (see route_panels.h).
//
// NOTES ON THE DESIGN
// (1) The panels reach the design only through PanelWithDesign, that is while
//     the command thread waits for an answer; a switch clicked while the
//     command works changes the record, and its page copy is written at the
//     panel's next event that reaches the design.
// (2) The record is shared by the three panels (and the other signal
//     panels): each creation reads the page again. A panel made before a
//     design is open keeps the defaults: ratsnest switch 1, counts 0.
// (3) The fields the commands write (net names, lengths, hole span, the
//     level list a working command filled) are kept here per panel and
//     shown by the panel's refresh on the UI thread.
#include "editor/routing/route_panels.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/via_kind.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/tables/defvia_table.h"
#include "core/tables/hole_table.h"
#include "core/tables/level_table.h"
#include "core/tables/via_table.h"
#include "editor/common/panel_design.h"
#include "editor/figure/level_design_panel.h"
#include "editor/shell/atr_bar.h"
#include "editor/shell/din_request.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/panel_template.h"
#include "editor/shell/status_bar.h"
#include "keyin/quillet.h"
#include "platform/sjis.h"
#include "platform/ui_thread.h"

namespace {

// The level list's rows as the narrow panel shows them: the number's padding
// that every row shares and the name's trailing blanks left out, so that a
// name is not cut off behind a scroll bar.
std::vector<std::string> ShownLevelLines(const std::vector<std::string>& sjis) {
  // The rows "  1 TOP" and " 12 GND" have two and one leading blanks, so common ends as 1 and they
  // are shown as " 1 TOP" and "12 GND", the numbers still right-aligned.
  std::vector<std::string> lines;
  size_t common = std::string::npos;
  for (const std::string& l : sjis) {
    std::string u = plat::FromSjis(l);
    // For a row of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
    // row is erased; its size 0 then makes common 0 and no row loses its padding.
    u.erase(u.find_last_not_of(' ') + 1);
    common = std::min(common, u.find_first_not_of(' ') == std::string::npos ? u.size() : u.find_first_not_of(' '));
    lines.push_back(std::move(u));
  }
  for (std::string& l : lines) l.erase(0, std::min(common, l.size()));
  return lines;
}

constexpr double kClearanceMax = 99.9999;

std::string Mm(const char* f, double v) {
  char b[48];
  std::snprintf(b, sizeof b, f, v);
  return b;
}

// What the commands wrote into a panel's fields.
struct Fields {
  std::string netName, netName2, length, length2, viaSpan = "       ";
  bool lengthOn = true;
  // Set only until it is shown once: Shown or SigPanel_ShowFields takes it out, so that a later
  // refresh does not put an old selection over the user's.
  std::optional<RouteLevelList> list;
  bool dirty = false;
};
std::mutex g_lock;
std::map<int, Fields> g_fields;
plat::Rect g_tip{}, g_tip2{};

// Runs f on the panel's entry under g_lock, then asks for a refresh. f must not call another field
// operation, since the mutex is not recursive. The refresh comes after the lock is released,
// because SigPanel_ShowFields takes the same lock.
template <typename F>
void EditFields(int panelNo, F&& f) {
  {
    std::lock_guard<std::mutex> g(g_lock);
    Fields& fl = g_fields[panelNo];
    f(fl);
    fl.dirty = true;
  }
  PANEL_Refresh(panelNo);
}

void Answer(int value) { DIN_Answer(DIN_ANS_PANEL, value, nullptr); }

void SavePds(SigRoutePds which) {
  PanelWithDesign([&](DDMContext* ctx) { SigRoutePdsSave(DDM_Open_PDSCommon(ctx), *SigRoute_Settings(), which); });
}

void Toggle(int32_t& field) { SigStore(field, SigLoad(field) ? 0 : 1); }

// One class serves the three templates: tmpl_ decides where they differ, and number_ is the key of
// the panel's entry in g_fields. The switches live in the shared record, and ShowSwitches reads
// them from there.
class RoutePanel : public PanelProc {
 public:
  RoutePanel(int templateId, int number) : tmpl_(templateId), number_(number) {}

  void Create(PanelControls& c) override {
    SigRouteSettings* s = SigRoute_Settings();
    PanelWithDesign([&](DDMContext* ctx) { SigRoutePdsLoad(DDM_Open_PDSCommon(ctx), s); });
    // Stored after the page is read, so that these two start at their defaults whatever the load
    // put there; the count is set again when Shown fills the level list from the design.
    SigStore(s->ratsGenerate, 1);
    SigStore(s->routeLevelCount, 0);
    SigPanel_ClearFields(number_);
    c.SetText(kRouteNetName, "");
    c.SetText(kRouteLength, "");
    if (tmpl_ == kContRouteTemplate) {
      c.Enable(kRouteAutoScale, false);
      c.Enable(kRouteHoldMode, false);
    }
    if (tmpl_ == kPairRouteTemplate) {
      c.SetText(kRouteNetName2, "");
      c.SetText(kRouteLength2, "");
      c.SetText(kRoutePairClearance, Mm("%7.4lf", SigLoad(s->pairClearance) / kUnitsPerMm));
    }
    ShowSwitches(c);
  }

  // Prefers a list read from the design now. The one RoutePanel_Show left is taken out in either
  // case, but is shown only when the design cannot be reached, as while the command itself is
  // working.
  void Shown(PanelControls& c, bool on) override {
    if (!on) return;
    std::optional<RouteLevelList> prefilled;
    {
      std::lock_guard<std::mutex> g(g_lock);
      prefilled.swap(g_fields[number_].list);
    }
    std::string span;
    const bool reached = PanelWithDesign([&](DDMContext* ctx) {
      ShowList(c, RouteLevelListFill(ctx, SigRoute_Settings()));
      span = RouteViaSpanText(ctx);
    });
    if (!reached && prefilled) ShowList(c, *prefilled);
    if (reached) c.SetText(kRouteViaSpan, span);
    ShowSwitches(c);
  }

  void Refresh(PanelControls& c) override { SigPanel_ShowFields(c, number_, tmpl_ == kPairRouteTemplate); }

  void Command(PanelControls& c, int id, int code) override {
    SigRouteSettings* s = SigRoute_Settings();
    if (id == kRouteLevelList) {
      if (code != kPanelSelChanged) return;
      const std::vector<bool> selected = c.ListSelection(kRouteLevelList);
      PanelWithDesign([&](DDMContext* ctx) { RouteLevelListApply(ctx, selected, s); });
      return;
    }
    if (code == kPanelFocused && (id == kRouteClearance || id == kRoutePairClearance)) {
      c.FocusTo(id);
      double v = 0.0;
      if (QuilletFloat(c.Window(), &v, 0.0, kClearanceMax, 1, 0) != 1) return;
      c.SetText(id, Mm("%7.4lf", v));
      if (id == kRouteClearance) {
        SigStore(s->rubberClrMm, v);
        SavePds(SigRoutePds::kClearanceMm);
      } else {
        // The pair clearance is kept in design units, unlike rubberClrMm above, which stays in
        // millimetres; Create divides by the same factor to show it.
        SigStore(s->pairClearance, dtol(v * kUnitsPerMm));
        SavePds(SigRoutePds::kPairClearance);
      }
      Answer(id);
      return;
    }
    if (code != kPanelClicked) return;
    switch (id) {
      case kRouteAutoScale:
        Toggle(s->autoScale);
        SavePds(SigRoutePds::kAutoScale);
        break;
      case kRouteAsButton:
        // The button answers with the check box's id, while a click on the check box itself sends
        // no answer (see the end of this method). So kRouteAutoScale from this panel means that
        // the button was pressed.
        Answer(kRouteAutoScale);
        return;
      case kRouteHoldMode:
        SigStore(s->routeMode, SigLoad(s->routeMode) ^ kSigRouteModeHold);
        SavePds(SigRoutePds::kMode);
        ShowSwitches(c);
        Answer(id);
        return;
      case kRouteContrast: {
        // The contrast has copies that must agree: the record, the session's environment, the
        // settings page, the main window's copy and the attribute bar's box. The environment and
        // the page are written only while the design can be reached; the others do not depend on
        // it.
        Toggle(s->contrast);
        const int32_t on = SigLoad(s->contrast);
        PanelWithDesign([&](DDMContext* ctx) {
          if (EnvironTable* env = ENV_Of(DDM_SessionContext())) env->contrast = on;
          SigRoutePdsSave(DDM_Open_PDSCommon(ctx), *s, SigRoutePds::kContrast);
        });
        if (MainWndState* st = MAIN_GetState()) st->panels.contrastCopy = on;
        ATRBAR_SetCheck(ATRBAR_CONTRAST, on != 0);
        break;
      }
      case kRouteAngleLock:
        Toggle(s->angleLock);
        SavePds(SigRoutePds::kAngleLock);
        break;
      case kRouteDrc: {
        const int32_t m = SigLoad(s->routeMode);
        // DRC counts as on from kSigRouteModeDrc upward, the same test as in ShowSwitches. Adding
        // or taking off that amount leaves the rest of the mode as it was.
        SigStore(s->routeMode, m < kSigRouteModeDrc ? m + kSigRouteModeDrc : m - kSigRouteModeDrc);
        SavePds(SigRoutePds::kMode);
        break;
      }
      case kRouteHoldButton:
        Answer(id);
        return;
      case kRouteClearanceOn:
        Toggle(s->rubberClr);
        SavePds(SigRoutePds::kClearanceOn);
        break;
      case kRouteRatsGenerate:
        if (tmpl_ != kContRouteTemplate) return;
        // Not saved in the page: Create sets it to 1 again for each new panel.
        Toggle(s->ratsGenerate);
        break;
      default:
        return;
    }
    ShowSwitches(c);
    if (id != kRouteAutoScale) Answer(id);
  }

 private:
  void ShowSwitches(PanelControls& c) {
    // One snapshot feeds all the controls. The three templates share this method, so some ids set
    // here are not in every one of them.
    const SigRouteSettings s = SigRouteSnapshot(*SigRoute_Settings());
    c.SetText(kRouteHoldButton, EDT_LoadString((s.routeMode & kSigRouteModeHold) ? EDS_ROUTE_PANEL_CONFIRM
                                                                                   : EDS_LEVEL_PANEL_HOLD));
    c.SetCheck(kRouteAutoScale, s.autoScale != 0);
    c.SetCheck(kRouteHoldMode, (s.routeMode & kSigRouteModeHold) != 0);
    c.SetCheck(kRouteContrast, s.contrast != 0);
    c.SetCheck(kRouteAngleLock, s.angleLock != 0);
    c.SetCheck(kRouteDrc, s.routeMode >= kSigRouteModeDrc);
    c.SetCheck(kRouteClearanceOn, s.rubberClr != 0);
    c.SetText(kRouteClearance, Mm("%7.4lf", s.rubberClrMm));
    c.SetCheck(kRouteRatsGenerate, s.ratsGenerate != 0);
  }
  static void ShowList(PanelControls& c, const RouteLevelList& list) {
    c.SetList(kRouteLevelList, ShownLevelLines(list.lines), list.selected);
  }

  int tmpl_;
  int number_;
};

SigRouteSettings g_ownSettings{};

int32_t Count(const std::vector<bool>& v) {
  int32_t n = 0;
  for (bool b : v) n += b ? 1 : 0;
  return n;
}

int NumberOf(int templateId) {
  return templateId == kContRouteTemplate ? kContRoutePanelNo
         : templateId == kPairRouteTemplate ? kPairRoutePanelNo
                                            : kRoutePanelNo;
}

std::string LengthText(int32_t length) { return Mm("%.4lf", length / kUnitsPerMm); }

// The rectangle one call gives back is handed to the next, so each of the two net names needs its
// own. It is captured by reference, which needs CallOnUiThread to wait until the lambda has run,
// as RoutePanel_Show does too.
void Tip(plat::Rect& rect, int erase, const char* text) {
  plat::CallOnUiThread([&] { rect = VIEW_DrawTipText(erase, text, rect, 0); });
}

}  // namespace

SigRouteSettings* SigRoute_Settings() {
  MainWndState* st = MAIN_GetState();
  return st ? &st->panels.sigRoute : &g_ownSettings;
}

RouteLevelList RouteLevelListFill(DDMContext* ctx, SigRouteSettings* s) {
  LevelDesignList l = LevelDesignListFill(ctx, nullptr);
  if (s) SigStore(s->routeLevelCount, Count(l.selected));
  return {std::move(l.lines), std::move(l.selected)};
}

void RouteLevelListApply(DDMContext* ctx, const std::vector<bool>& selected, SigRouteSettings* s) {
  LevelDesignListApply(ctx, selected, nullptr);
  if (s) SigStore(s->routeLevelCount, Count(selected));
}

std::string RouteViaSpanText(DDMContext* ctx) {
  std::string text = "       ";
  if (!ctx) return text;
  int32_t drill = 0;
  void* defs = DDM_Open_DefViaTable(ctx);
  // When defined vias are in use, a missing record does not fall back to the via table: drill
  // stays 0 and the seven blanks are returned.
  if (defs && DDM_GetDefViaUse(ctx)) {
    if (const DefViaTblRec* d = TDV_Get_DefViaTblRec(defs, TDV_GetActiveDefViaNo(defs))) drill = d->drills[0];
  } else if (void* vias = DDM_Open_ViaTable(ctx)) {
    if (const QNViaTblRec* v = TVT_Get_QNViaTblRec(vias, TVT_Get_ActiveQNViaNo(vias))) drill = TVT_Get_DrlNo(v);
  }
  if (drill == 0) return text;
  if (const HoleTblRec* h = THL_Get_HoleTblRec(ctx, drill)) {
    char b[16];
    // From layer 1 to layer 4 gives "  1-  4", as wide as the seven blanks.
    std::snprintf(b, sizeof b, "%3d-%3d", THL_GetFromLayer(ctx, h), THL_GetToLayer(ctx, h));
    text = b;
  }
  return text;
}

void SigPanel_SetNetName(int panelNo, const char* sjis) {
  const std::string name = sjis ? sjis : "";
  EditFields(panelNo, [&](Fields& f) { f.netName = name; });
  Tip(g_tip, 0, name.c_str());
}
void SigPanel_SetNetName2(int panelNo, const char* sjis) {
  const std::string name = sjis ? sjis : "";
  EditFields(panelNo, [&](Fields& f) { f.netName2 = name; });
  Tip(g_tip2, 0, name.c_str());
}
void SigPanel_SetNetText(int panelNo, const char* sjis) {
  const std::string name = sjis ? sjis : "";
  EditFields(panelNo, [&](Fields& f) { f.netName = name; });
}
void SigPanel_ClearNetTip() { Tip(g_tip, 1, ""); }
void SigPanel_ClearNetTip2() { Tip(g_tip2, 1, ""); }
void SigPanel_EnableLength(int panelNo, int on) { EditFields(panelNo, [&](Fields& f) { f.lengthOn = on != 0; }); }
void SigPanel_ShowLength(int panelNo, int32_t length) {
  EditFields(panelNo, [&](Fields& f) { f.length = LengthText(length); });
}
void SigPanel_ShowLength2(int panelNo, int32_t length) {
  EditFields(panelNo, [&](Fields& f) { f.length2 = LengthText(length); });
}
void SigPanel_BlankLength(int panelNo) {
  EditFields(panelNo, [&](Fields& f) { f.length = std::string(11, ' '); });
}

void SigPanel_ShowViaSpan(DDMContext* ctx, int panelNo) {
  // Both are read before EditFields takes g_lock, so the UI thread does not wait for the lock
  // during a design read. The fill also updates the record's count of designated levels.
  RouteLevelList list = RouteLevelListFill(ctx, SigRoute_Settings());
  const std::string span = RouteViaSpanText(ctx);
  EditFields(panelNo, [&](Fields& f) {
    f.list = std::move(list);
    f.viaSpan = span;
  });
}

// The list is read here, on the command thread, and left for Shown to pick up. The inner block
// ends the lock before PANEL_Show runs, since Shown takes g_lock on the UI thread and the two
// would wait for each other. What Shown did not take is dropped afterwards, so that it cannot turn
// up later with old levels.
int RoutePanel_Show(DDMContext* ctx, int panelNo) {
  {
    RouteLevelList list = RouteLevelListFill(ctx, SigRoute_Settings());
    std::lock_guard<std::mutex> g(g_lock);
    g_fields[panelNo].list = std::move(list);
  }
  int shown = 0;
  plat::CallOnUiThread([&] { shown = PANEL_Show(panelNo); });
  std::lock_guard<std::mutex> g(g_lock);
  g_fields[panelNo].list.reset();
  return shown;
}

// Copies the fields under the lock and writes the controls after it. Without a change since the
// last time nothing is written; otherwise all the texts are, not just the changed one. The list is
// the exception and goes out once.
void SigPanel_ShowFields(PanelControls& c, int panelNo, bool pair) {
  Fields f;
  {
    std::lock_guard<std::mutex> g(g_lock);
    Fields& mine = g_fields[panelNo];
    if (!mine.dirty) return;
    mine.dirty = false;
    f = mine;
    mine.list.reset();
  }
  c.SetText(kRouteNetName, plat::FromSjis(f.netName));
  c.SetText(kRouteLength, f.length);
  c.Enable(kRouteLength, f.lengthOn);
  c.SetText(kRouteViaSpan, f.viaSpan);
  if (pair) {
    c.SetText(kRouteNetName2, plat::FromSjis(f.netName2));
    c.SetText(kRouteLength2, f.length2);
  }
  if (f.list) c.SetList(kRouteLevelList, ShownLevelLines(f.list->lines), f.list->selected);
}

// The list is not cleared: RoutePanel_Show stores it before PANEL_Show, and a panel created during
// that call must still find it in Shown. lengthOn and viaSpan keep their values too.
void SigPanel_ClearFields(int panelNo) {
  std::lock_guard<std::mutex> g(g_lock);
  Fields& f = g_fields[panelNo];
  f.netName.clear();
  f.netName2.clear();
  f.length.clear();
  f.length2.clear();
  f.dirty = false;
}

// A number above 0 is taken as given; otherwise the template's usual one is used, so 0 with
// template 404 gives panel 95.
std::unique_ptr<PanelProc> RoutePanelProc(int templateId, int number) {
  return std::make_unique<RoutePanel>(templateId, number > 0 ? number : NumberOf(templateId));
}
