// The signal edit panels (see sig_edit_panels.h).
//
// The corner panels share the rubber-band clearance with the routing panels
// through the one settings record, so a change in either holds for both; it
// is not written into the design's page by these panels.
#include "editor/routing/sig_edit_panels.h"

#include <cstdio>
#include <string>

#include "editor/routing/route_panels.h"
#include "editor/shell/din_request.h"
#include "keyin/quillet.h"

namespace {

// Turns clicks on four kinds of small panel into stored settings, check marks and an answer sent
// through DIN_Answer. Clearance, multiplicity and auto-scale live in the record from
// SigRoute_Settings, reached through SigLoad and SigStore, so they outlast the panel objects,
// which hold at most a panel number and a record pointer. Net name and length are tied to the
// panel number instead: cleared when such a panel is made, then filled in on Refresh. A handler
// stores first, redraws from the stored value and answers last, so whoever receives the answer
// finds the new setting in place.
void Answer(int value) { DIN_Answer(DIN_ANS_PANEL, value, nullptr); }

std::string Mm(double v) {
  char b[48];
  // Width 7 pads on the left: 0.5 gives one blank and 0.5000, while 99.9999, the top value passed
  // to the clearance entry, fills it exactly.
  std::snprintf(b, sizeof b, "%7.4lf", v);
  return b;
}

class CornerPanel : public PanelProc {
 public:
  explicit CornerPanel(int number) : number_(number) {}
  void Create(PanelControls& c) override { Show(c); }
  void Shown(PanelControls& c, bool) override { Show(c); }
  void Refresh(PanelControls& c) override { SigPanel_ShowFields(c, number_, false); }
  void Command(PanelControls& c, int id, int code) override {
    SigRouteSettings* s = SigRoute_Settings();
    if (id == kRouteClearanceOn && code == kPanelClicked) {
      // Any nonzero flag becomes 0, and 0 becomes 1. The check mark is then set from the record,
      // so box and setting can't drift apart.
      SigStore(s->rubberClr, SigLoad(s->rubberClr) ? 0 : 1);
      c.SetCheck(kRouteClearanceOn, SigLoad(s->rubberClr) != 0);
      Answer(kRouteClearanceOn);
    } else if (id == kRouteClearance && code == kPanelFocused) {
      c.FocusTo(kRouteClearance);
      double v = 0.0;
      // Focus on the field opens a number entry. A result other than 1 leaves setting and text
      // untouched and sends no answer.
      if (QuilletFloat(c.Window(), &v, 0.0, 99.9999, 1, 0) != 1) return;
      SigStore(s->rubberClrMm, v);
      c.SetText(kRouteClearance, Mm(v));
      Answer(kRouteClearance);
    }
  }

 private:
  // Runs on Create and on every Shown, whatever its flag, so a clearance changed from another
  // panel is picked up here.
  void Show(PanelControls& c) {
    SigPanel_ClearFields(number_);
    const SigRouteSettings* s = SigRoute_Settings();
    c.SetText(kRouteNetName, "");
    c.SetText(kRouteLength, "");
    c.SetCheck(kRouteClearanceOn, SigLoad(s->rubberClr) != 0);
    c.SetText(kRouteClearance, Mm(SigLoad(s->rubberClrMm)));
  }
  int number_;
};

class ChainPanel : public PanelProc {
 public:
  ChainPanel(int number, PanelRecord* record) : number_(number), rec_(record) {}
  void Create(PanelControls& c) override {
    // Without a record the pick starts as single. A mode other than 0 or 1 would leave both
    // buttons unchecked.
    const int32_t mode = rec_ ? rec_->words[0] : 0;
    c.SetCheck(kChainPickSingle, mode == 0);
    c.SetCheck(kChainPickChain, mode == 1);
    Clear(c);
  }
  void Shown(PanelControls& c, bool) override { Clear(c); }
  void Refresh(PanelControls& c) override { SigPanel_ShowFields(c, number_, false); }
  void Command(PanelControls& c, int id, int code) override {
    if (code != kPanelClicked || (id != kChainPickSingle && id != kChainPickChain)) return;
    c.SetCheck(kChainPickSingle, id == kChainPickSingle);
    c.SetCheck(kChainPickChain, id == kChainPickChain);
    // The answer is the mode plus one: single (0) answers 1, chain (1) answers 2.
    Answer(id == kChainPickSingle ? 1 : 2);  // the commands keep the mode
  }

 private:
  void Clear(PanelControls& c) {
    SigPanel_ClearFields(number_);
    c.SetText(kRouteNetName, "");
    c.SetText(kRouteLength, "");
  }
  int number_;
  // Not owned; read only in Create, so it must still be valid then.
  PanelRecord* rec_;
};

class ParallelPanel : public PanelProc {
 public:
  void Create(PanelControls& c) override {
    // A newly made panel starts at single whatever was chosen before. The store must precede Show,
    // which reads the setting back.
    SigStore(SigRoute_Settings()->parallelMulti, 0);
    Show(c);
  }
  void Command(PanelControls& c, int id, int code) override {
    if (code != kPanelClicked || (id != kParallelSingle && id != kParallelMulti)) return;
    const int32_t multi = id == kParallelMulti ? 1 : 0;
    SigStore(SigRoute_Settings()->parallelMulti, multi);
    Show(c);
    Answer(multi);
  }

 private:
  static void Show(PanelControls& c) {
    const int32_t multi = SigLoad(SigRoute_Settings()->parallelMulti);
    c.SetCheck(kParallelSingle, multi == 0);
    c.SetCheck(kParallelMulti, multi == 1);
  }
};

class NetChangePanel : public PanelProc {
 public:
  explicit NetChangePanel(int number) : number_(number) {}
  void Create(PanelControls& c) override {
    c.SetCheck(kRouteAutoScale, SigLoad(SigRoute_Settings()->autoScale) != 0);
    SigPanel_ClearFields(number_);
    c.SetText(kRouteNetName, "");
  }
  void Shown(PanelControls& c, bool on) override {
    // Net name is left alone here, unlike in Create.
    if (on) c.SetCheck(kRouteAutoScale, SigLoad(SigRoute_Settings()->autoScale) != 0);
  }
  void Refresh(PanelControls& c) override { SigPanel_ShowFields(c, number_, false); }
  void Command(PanelControls& c, int id, int code) override {
    if (id != kRouteAutoScale || code != kPanelClicked) return;
    SigRouteSettings* s = SigRoute_Settings();
    SigStore(s->autoScale, SigLoad(s->autoScale) ? 0 : 1);
    c.SetCheck(kRouteAutoScale, SigLoad(s->autoScale) != 0);
    // The answer is 0 for both on and off, so the new state has to be read from autoScale.
    Answer(0);
  }

 private:
  int number_;
};

}  // namespace

void SigCornerPanel_ShowLength(int panelNo, int32_t length) { SigPanel_ShowLength(panelNo, length); }

std::unique_ptr<PanelProc> SigCornerPanelProc(int number) { return std::make_unique<CornerPanel>(number); }
std::unique_ptr<PanelProc> SigChainPanelProc(int number, PanelRecord* record) {
  return std::make_unique<ChainPanel>(number, record);
}
std::unique_ptr<PanelProc> SigParallelPanelProc() { return std::make_unique<ParallelPanel>(); }
std::unique_ptr<PanelProc> SigNetChangePanelProc(int number) { return std::make_unique<NetChangePanel>(number); }
