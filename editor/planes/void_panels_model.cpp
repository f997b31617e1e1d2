// The void panels' procedures.
//
// NOTES ON THE DESIGN
// (1) The record a panel keeps is the byte image of the class page's
//     automatic-void block, so a field goes to the page at the same offset
//     it has in the record.
// (2) The panels read the class page and the net list under the design the
//     waiting command lends; their writes to the page are kept until it can
//     be reached (PanelDesignWork). The modal dialogs work on copies read
//     before they open, never on the page while they run.
#include "editor/planes/void_panels_model.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "core/db/planes/plane_class.h"
#include "core/tables/system_table.h"
#include "editor/figure/fig_panels.h"
#include "editor/planes/plane_edit_work.h"
#include "editor/planes/plane_panels_model.h"
#include "editor/planes/void_dialogs_model.h"
#include "editor/shell/din_request.h"
#include "editor/shell/notice_dialog.h"
#include "editor/shell/notice_model.h"
#include "editor/shell/panel_proc.h"
#include "keyin/quillet.h"
#include "platform/sjis.h"

namespace {

constexpr int kClearanceFields[5] = {kVpClearPins, kVpClearVias, kVpClearLines, kVpClearPlanes, kVpClearHoles};
constexpr int kModeButtons[3] = {kMvBox, kMvChain, kMvPolygon};
constexpr int kLineKind = 2, kViaKind = 1;
constexpr double kDefaultMinPerimeter = 5.0;
// A new design's system table leaves the fill point maximum 0, which would
// let no void be made: the panels then offer up to the largest fill the other
// members can take.
constexpr int32_t kUnsetPointMax = 1445;

int32_t PointMax(DDMContext* ctx) {
  const int32_t stored = SYS_GetFigPlaneMethod_PointMax(ctx);
  return stored > 0 ? stored : kUnsetPointMax;
}

void Answer(int value) { DIN_Answer(DIN_ANS_PANEL, value, nullptr); }

// The class page's automatic-void block, whose layout the record shares.
char* PageBlock(DataPH* cls) { return static_cast<char*>(PzbGetAutoVoidParam(cls)); }
template <typename T>
void PutPage(size_t offset, const T& v) {
  if (char* b = PageBlock(PZB_Get_PzbClass())) std::memcpy(b + offset, &v, sizeof v);
}

class VoidProc : public PanelProc {
 public:
  explicit VoidProc(bool manual) : manual_(manual) {}

  void Create(PanelControls& c) override {
    VoidClearanceSets sets{};
    const bool reached = FigPanelWithDesign([&](DDMContext*) {
      VoidClearanceSets_TakeCurrent(PZB_Get_PzbClass());
      sets = VoidClearanceSets_Read(PZB_Get_PzbClass());
    });
    if (reached) {
      VoidPanelParam p = VoidPanels_Read(manual_);
      for (int k = 0; k < 5; ++k) p.clearances[k] = sets.mm[k][sets.active];
      VoidPanels_Write(manual_, p);
    }
    c.SetText(kVpSetLetter, VoidSetLetter(sets.active));
    if (!manual_) return;
    int32_t mode = 0, add = 0, target = 0;
    FigPanelWithDesign([&](DDMContext*) {
      mode = PzbGetVoidSelectMode(PZB_Get_PzbClass());
      add = PzbGetVoidAddSelect(PZB_Get_PzbClass());
      target = PzbGetVoidTarget(PZB_Get_PzbClass());
    });
    ShowMode(c, mode);
    c.SetCheck(kMvAddSelect, add != 0);
    c.SetCheck(kMvParts, target == 0);
    c.SetCheck(kMvPins, target != 0);
  }

  void Shown(PanelControls& c, bool show) override {
    if (!show) return;
    work_.Flush();
    VoidPanelParam p = VoidPanels_Read(manual_);
    int32_t active = 0;
    // Without the design the panel shows its record as it is.
    FigPanelWithDesign([&](DDMContext* ctx) {
      DataPH* cls = PZB_Get_PzbClass();
      if (const char* b = PageBlock(cls)) std::memcpy(&p, b, sizeof p);
      active = VoidClearanceSets_Read(cls).active;
      if (p.maxFigures == 0) p.maxFigures = PointMax(ctx);
      if (p.minPerimeter == 0) p.minPerimeter = kDefaultMinPerimeter;
      p.netName[sizeof p.netName - 1] = 0;
      if (!VoidNetList_Has(VoidNetList_Read(ctx), p.netName)) SetName(&p, VoidNoNetName());
    });
    VoidPanels_Write(manual_, p);
    ShowClearances(c, p);
    c.SetText(kVpNetName, plat::FromSjis(p.netName));
    c.SetText(kVpMaxFigures, std::to_string(p.maxFigures));
    c.SetText(kVpMinPerimeter, PlanePanels_Format("%7.3lf", p.minPerimeter));
    c.SetText(kVpSetLetter, VoidSetLetter(active));
    if (manual_) ChainRule(c);
  }

  void Command(PanelControls& c, int id, int code) override {
    work_.Flush();
    if (code == kPanelFocused) return Entry(c, id);
    if (code != kPanelClicked) return;
    switch (id) {
      case kVpNetClear: return ClearNet(c);
      case kVpNetBrowse: return BrowseNet(c);
      case kVpSets: return Sets(c);
      case kVpHelp: NoticeDlg_Run(c.Window(), NOTICE_AUTO_VOID_HELP); return;
      default: break;
    }
    if (!manual_) return;
    for (int k = 0; k < 3; ++k)
      if (id == kModeButtons[k]) {
        SetMode(c, k);
        Answer(kMvBox);
        return;
      }
    if (id == kMvAddSelect) {
      const int32_t on = c.Checked(kMvAddSelect) ? 1 : 0;
      work_.Do([on](DDMContext*) { PzbSetVoidAddSelect(PZB_Get_PzbClass(), on); });
      Answer(kMvBox);
    } else if (id == kMvParts || id == kMvPins) {
      const int32_t target = id == kMvPins ? 1 : 0;
      c.SetCheck(kMvParts, target == 0);
      c.SetCheck(kMvPins, target != 0);
      work_.Do([target](DDMContext*) { PzbSetVoidTarget(PZB_Get_PzbClass(), target); });
      Answer(kMvParts);
    }
  }

 private:
  bool manual_;
  PanelDesignWork work_;

  static void SetName(VoidPanelParam* p, const char* name) {
    std::memset(p->netName, 0, sizeof p->netName);
    std::strncpy(p->netName, name, sizeof p->netName - 1);
  }

  static void ShowClearances(PanelControls& c, const VoidPanelParam& p) {
    for (int k = 0; k < 5; ++k) c.SetText(kClearanceFields[k], VoidClearanceText(p.clearances[k]));
  }

  void Entry(PanelControls& c, int id) {
    for (int k = 0; k < 5; ++k)
      if (id == kClearanceFields[k]) return ClearanceEntry(c, k);
    VoidPanelParam p = VoidPanels_Read(manual_);
    if (id == kVpMaxFigures) {
      int32_t most = 2;
      FigPanelWithDesign([&](DDMContext* ctx) { most = std::max(PointMax(ctx), most); });
      int32_t v = 0;
      if (QuilletInteger(c.Window(), &v, 2, most, 1, 0) != 1) return;
      p.maxFigures = v;
      VoidPanels_Write(manual_, p);
      work_.Do([v](DDMContext*) { PutPage(offsetof(VoidPanelParam, maxFigures), v); });
      c.SetText(kVpMaxFigures, std::to_string(v));
    } else if (id == kVpMinPerimeter) {
      double v = 0;
      if (QuilletFloat(c.Window(), &v, 0, 1000, 1, 0) != 1) return;
      p.minPerimeter = v;
      VoidPanels_Write(manual_, p);
      work_.Do([v](DDMContext*) { PutPage(offsetof(VoidPanelParam, minPerimeter), v); });
      c.SetText(kVpMinPerimeter, PlanePanels_Format("%7.3lf", v));
    }
  }

  void ClearanceEntry(PanelControls& c, int kind) {
    double v = 0;
    if (QuilletFloat(c.Window(), &v, -1, 10, 1, 0) != 1) return;
    v = VoidClearanceEntered(v);
    // The manual void keeps a positive VIA clearance a hair above the value
    // entered.
    const double stored = manual_ && kind == kViaKind && v > 0 ? v + 1e-10 : v;
    VoidPanelParam p = VoidPanels_Read(manual_);
    p.clearances[kind] = stored;
    VoidPanels_Write(manual_, p);
    work_.Do([kind, stored](DDMContext*) {
      DataPH* cls = PZB_Get_PzbClass();
      VoidClearanceSets s = VoidClearanceSets_Read(cls);
      s.mm[kind][s.active] = stored;
      VoidClearanceSets_Write(cls, s);
    });
    c.SetText(kClearanceFields[kind], VoidClearanceText(v));
    if (manual_ && kind == kLineKind) ChainRule(c);
  }

  void ClearNet(PanelControls& c) {
    VoidPanelParam p = VoidPanels_Read(manual_);
    SetName(&p, VoidNoNetName());
    VoidPanels_Write(manual_, p);
    c.SetText(kVpNetName, plat::FromSjis(p.netName));
    StoreNet(p);
  }

  void BrowseNet(PanelControls& c) {
    VoidNetList nets;
    FigPanelWithDesign([&](DDMContext* ctx) { nets = VoidNetList_Read(ctx); });
    VoidPanelParam p = VoidPanels_Read(manual_);
    VoidNetDlg_Open(c.Window(), &p, nets);
    VoidPanels_Write(manual_, p);
    c.SetText(kVpNetName, plat::FromSjis(std::string(p.netName, strnlen(p.netName, sizeof p.netName))));
    StoreNet(p);
  }

  // The block's name and its non-target bits 0-4 to the class page.
  void StoreNet(const VoidPanelParam& p) {
    char name[sizeof p.netName];
    std::memcpy(name, p.netName, sizeof name);
    const int32_t bits = p.nonTargetBits & 0x1f;
    work_.Do([name, bits](DDMContext*) {
      char* b = PageBlock(PZB_Get_PzbClass());
      if (!b) return;
      std::memcpy(b + offsetof(VoidPanelParam, netName), name, sizeof name);
      int32_t page = 0;
      std::memcpy(&page, b + offsetof(VoidPanelParam, nonTargetBits), sizeof page);
      page = (page & ~0x1f) | bits;
      std::memcpy(b + offsetof(VoidPanelParam, nonTargetBits), &page, sizeof page);
    });
  }

  void Sets(PanelControls& c) {
    VoidClearanceSets sets{};
    FigPanelWithDesign([&](DDMContext*) { sets = VoidClearanceSets_Read(PZB_Get_PzbClass()); });
    if (VoidClearanceDlg_Open(c.Window(), &sets) == 1)
      work_.Do([sets](DDMContext*) { VoidClearanceSets_Write(PZB_Get_PzbClass(), sets); });
    VoidPanelParam p = VoidPanels_Read(manual_);
    for (int k = 0; k < 5; ++k) p.clearances[k] = sets.mm[k][sets.active];
    VoidPanels_Write(manual_, p);
    ShowClearances(c, p);
    c.SetText(kVpSetLetter, VoidSetLetter(sets.active));
    if (manual_ && ChainRule(c)) Answer(kMvBox);
  }

  void ShowMode(PanelControls& c, int32_t mode) {
    for (int k = 0; k < 3; ++k) c.SetCheck(kModeButtons[k], k == mode);
    c.Enable(kMvParts, mode != kVoidSelectChain);
    c.Enable(kMvPins, mode != kVoidSelectChain);
  }
  void SetMode(PanelControls& c, int32_t mode) {
    ShowMode(c, mode);
    work_.Do([mode](DDMContext*) { PzbSetVoidSelectMode(PZB_Get_PzbClass(), mode); });
  }

  // The chain needs line clearances: without them the chain button is off
  // and a chain selection becomes BOX. True when it did.
  bool ChainRule(PanelControls& c) {
    const bool lines = VoidPanels_Read(manual_).clearances[kLineKind] != -1;
    c.Enable(kMvChain, lines);
    if (lines || !c.Checked(kMvChain)) return false;
    SetMode(c, kVoidSelectBox);
    return true;
  }
};

}  // namespace

std::unique_ptr<PanelProc> VoidPanelProc(bool manual) { return std::make_unique<VoidProc>(manual); }
