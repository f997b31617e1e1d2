// The net edit panel (see net_edit_panel.h).
//
// NOTES ON THE DESIGN
// (1) The rats level, rats line number and aperture-size index start from
//     the design's common settings page when the panel is made; a design
//     without the page leaves them 0.
// (2) The combos are filled from the design when the panel is shown (the
//     command lends its design for the show); a stored rats level that is
//     no ratsnest level becomes -1, and the line number becomes the number
//     of the row shown.
// (3) The pick radios are not exclusive by themselves: the clicked one is
//     on, the other cleared.
#include "editor/routing/net_edit_panel.h"

#include <cstdio>
#include <cstring>

#include "core/db/figures/via_kind.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "editor/figure/fig_panels.h"
#include "editor/routing/route_panels.h"
#include "editor/shell/din_request.h"
#include "editor/shell/main_ops.h"
#include "platform/sjis.h"

namespace {

// Keeps the net edit panel's choices in one record that the panel writes on user input and other
// code reads as a snapshot. Create resets the record, Shown fills the combos and may correct the
// stored level and line number, and Command stores each choice, with a pick button also answering
// the running command. The name is guarded by a lock, while the single words go through SigLoad
// and SigStore. The two combo fills at the end give empty rows when there is no design context.
NetEditPanelRec g_own{};
int32_t g_ownLock = 0;

// Chooses by the same test as NetEditPanel_Rec, so the lock taken belongs to the record in use;
// change the two together.
int32_t& LockWord() {
  MainWndState* st = MAIN_GetState();
  return st ? st->panels.smallLock : g_ownLock;
}

std::vector<std::string> Utf8Lines(const SigComboRows& rows) {
  std::vector<std::string> out;
  for (const std::string& l : rows.lines) out.push_back(plat::FromSjis(l));
  return out;
}
// A selected row of -1, or one past the end, leaves every flag false, so the combo shows no
// choice.
std::vector<bool> Selecting(const SigComboRows& rows) {
  std::vector<bool> sel(rows.lines.size(), false);
  if (rows.selected >= 0 && static_cast<size_t>(rows.selected) < sel.size()) sel[size_t(rows.selected)] = true;
  return sel;
}

class NetEditPanel : public PanelProc {
 public:
  void Create(PanelControls& c) override {
    NetEditPanelRec* r = NetEditPanel_Rec();
    NetEditPanel_SetNetName(0, "");
    PdsCommon pds{};
    // The page must hold the whole block after its header before it is copied; otherwise pds stays
    // zeroed and the three settings start at 0.
    if (const DataPH* page = PDS_Get_PdsClass(); page && page->pageSize >= kDataPHBytes + sizeof pds)
      std::memcpy(&pds, reinterpret_cast<const char*>(page) + kDataPHBytes, sizeof pds);
    SigStore(r->ratsLevel, pds.value2602[0]);
    SigStore(r->ratsLineNo, pds.value2612[3]);
    SigStore(r->tszIndex, pds.value2628);
    SigStore(r->log, 1);
    SigStore(r->pickMode, 0);
    c.SetCheck(kNetEditPickPins, true);
    c.SetCheck(kNetEditPickParts, false);
    c.SetText(kNetEditName, "");
    c.SetCheck(kNetEditLog, true);
  }

  void Shown(PanelControls& c, bool on) override {
    if (!on) return;
    NetEditPanelRec* r = NetEditPanel_Rec();
    c.SetText(kNetEditName, plat::FromSjis(NetEditPanel_NetName()));
    FigPanelWithDesign([&](DDMContext* ctx) {
      // The fill may overwrite the level through a plain pointer, so it works on a local copy that
      // is then stored back.
      int16_t level = SigLoad(r->ratsLevel);
      levels_ = SigPanel_FillRatsLevelCombo(ctx, &level);
      SigStore(r->ratsLevel, level);
      lines_ = SigPanel_FillLineCombo(ctx, SigLoad(r->ratsLineNo), 0);
      SigStore(r->ratsLineNo, lines_.selected + 1);
    });
    c.SetList(kNetEditRatsLevel, Utf8Lines(levels_), Selecting(levels_));
    c.SetList(kNetEditRatsLine, Utf8Lines(lines_), Selecting(lines_));
    c.SetCheck(kNetEditLog, SigLoad(r->log) != 0);
  }

  void Refresh(PanelControls& c) override { c.SetText(kNetEditName, plat::FromSjis(NetEditPanel_NetName())); }

  void Command(PanelControls& c, int id, int code) override {
    NetEditPanelRec* r = NetEditPanel_Rec();
    if (code == kPanelSelChanged && (id == kNetEditRatsLevel || id == kNetEditRatsLine)) {
      const int row = SelectedRow(c.ListSelection(id));
      // Listed levels can have gaps, so the row is looked up in the values of the last fill
      // instead of being computed. Without a selected row the stored level stays.
      if (id == kNetEditRatsLevel && row >= 0 && static_cast<size_t>(row) < levels_.values.size())
        SigStore(r->ratsLevel, static_cast<int16_t>(levels_.values[size_t(row)]));
      if (id == kNetEditRatsLine) SigStore(r->ratsLineNo, row + 1);
      return;
    }
    if (code != kPanelClicked) return;
    switch (id) {
      case kNetEditPickPins:
      case kNetEditPickParts: {
        const int32_t mode = id == kNetEditPickParts ? 1 : 0;
        // Stored before the answer goes out, so a command that takes a snapshot on that answer
        // finds the new mode.
        SigStore(r->pickMode, mode);
        c.SetCheck(kNetEditPickPins, mode == 0);
        c.SetCheck(kNetEditPickParts, mode == 1);
        DIN_Answer(DIN_ANS_PANEL, mode, nullptr);
        return;
      }
      case kNetEditLog:
        SigStore(r->log, SigLoad(r->log) ? 0 : 1);
        c.SetCheck(kNetEditLog, SigLoad(r->log) != 0);
        return;
      default: return;
    }
  }

 private:
  static int SelectedRow(const std::vector<bool>& sel) {
    for (size_t i = 0; i < sel.size(); ++i)
      if (sel[i]) return static_cast<int>(i);
    return -1;
  }
  SigComboRows levels_, lines_;
};

}  // namespace

NetEditPanelRec* NetEditPanel_Rec() {
  MainWndState* st = MAIN_GetState();
  return st ? &st->panels.netEdit : &g_own;
}

NetEditPanelRec NetEditPanel_Snapshot() {
  const NetEditPanelRec* r = NetEditPanel_Rec();
  NetEditPanelRec out{};
  {
    // The lock covers the name only. The words are loaded one by one afterwards, so they need not
    // date from the same moment as the name.
    PanelPartLock lock(LockWord());
    std::memcpy(out.netName, r->netName, sizeof out.netName);
  }
  out.ratsLevel = SigLoad(r->ratsLevel);
  out.ratsLineNo = SigLoad(r->ratsLineNo);
  out.tszIndex = SigLoad(r->tszIndex);
  out.log = SigLoad(r->log);
  out.pickMode = SigLoad(r->pickMode);
  return out;
}

void NetEditPanel_SetNetName(int, const char* name) {
  NetEditPanelRec* r = NetEditPanel_Rec();
  {
    // The inner block gives the lock back before PANEL_Refresh, because the panel's Refresh reads
    // the name through the snapshot, which takes the same lock.
    PanelPartLock lock(LockWord());
    std::memset(r->netName, 0, sizeof r->netName);
    // A name that fills the whole field has no terminating zero, which is why readers bound its
    // length with strnlen. A null name leaves the field blank.
    if (name) std::memcpy(r->netName, name, strnlen(name, sizeof r->netName));
  }
  PANEL_Refresh(kNetEditPanelNo);
}

std::string NetEditPanel_NetName() {
  const NetEditPanelRec r = NetEditPanel_Snapshot();
  return std::string(r.netName, strnlen(r.netName, sizeof r.netName));
}

SigComboRows SigPanel_FillRatsLevelCombo(DDMContext* ctx, int16_t* level) {
  SigComboRows out;
  DataPH* levels = ctx ? DDM_Open_LevelTable(ctx) : nullptr;
  const int32_t count = levels ? TLV_Get_Level_UseNum(levels) : 0;
  for (int16_t k = 1; k <= count; ++k) {
    if (TLV_GetLevCode_DatType(levels, k) != 14 || TLV_GetLayerOfLevel(ctx, k) <= 0) continue;
    const char* name = TLV_Get_LevelName(levels, k);
    char line[80];
    std::snprintf(line, sizeof line, "%4d  %-s ", k, std::string(name, strnlen(name, sizeof(LevelRec::name))).c_str());
    // Taken before the push, the size is the index this row will get: with levels 3 and 7 listed,
    // a *level of 7 selects row 1.
    if (level && *level == k) out.selected = static_cast<int>(out.lines.size());
    out.lines.push_back(line);
    out.values.push_back(k);
  }
  if (level && out.selected < 0) *level = -1;
  return out;
}

SigComboRows SigPanel_FillLineCombo(DDMContext* ctx, int32_t current, int startFlag) {
  SigComboRows out;
  void* table = ctx ? DDM_Open_LineLineTable(ctx) : nullptr;
  const int32_t count = table ? TLL_Get_ZLinTbl_UseNum(table) : 0;
  const int32_t first = startFlag ? 0 : 1;
  for (int32_t n = first; n <= count; ++n) {
    char line[24];
    std::snprintf(line, sizeof line, " %3d ", static_cast<int>(n));
    out.lines.push_back(line);
    out.values.push_back(n);
  }
  // With startFlag 0, a current of 0 becomes 1 and selects row 0; with startFlag 1 it stays 0,
  // also row 0, while -1 becomes 1 and selects row 1. A number above count selects nothing.
  const int32_t want = startFlag ? (current < 0 ? 1 : current) : (current > 0 ? current : 1);
  if (want >= first && want <= count) out.selected = static_cast<int>(want - first);
  return out;
}

std::unique_ptr<PanelProc> NetEditPanelProc() { return std::make_unique<NetEditPanel>(); }
