// The two modal dialogs of the void panels, Qt-free: the non-target net and
// data (which net's elements and which kinds of data the void leaves alone)
// and the five clearance sets A to E with the active one.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/shell/plane_panel_records.h"
#include "platform/msgbox.h"

struct DDMContext;
struct DataPH;

// "設定なし" (no net), as stored (CP932).
const char* VoidNoNetName();

// The design's net names (CP932), sorted by name; absent without a net list.
struct VoidNetList {
  bool present = false;
  std::vector<std::string> names;
};
VoidNetList VoidNetList_Read(DDMContext* ctx);
bool VoidNetList_Has(const VoidNetList& list, const char* name);

// The non-target net dialog: "設定なし" and then the nets, the entry chosen
// for the block's name, the five non-target boxes.
class VoidNetDlgModel {
 public:
  VoidNetDlgModel(VoidPanelParam* block, const VoidNetList& nets);
  // The list's lines (CP932), "設定なし" first.
  const std::vector<std::string>& Rows() const { return rows_; }
  bool ListEnabled() const { return listEnabled_; }
  // The row selected at the start, and the name the field starts with.
  int Selected() const { return selected_; }
  const std::string& Name() const { return name_; }
  // Bits 0-4 of the block's non-target data, as the boxes start.
  int32_t Bits() const { return block_->nonTargetBits & 0x1f; }
  // True when OK with that row and those boxes is to warn first (a net
  // chosen but no kind of data checked); the choice is stored either way.
  bool Warns(int row, int32_t bits) const;
  // OK: the boxes become bits 0-4 of the block's data, a chosen row's text
  // its name.
  void Ok(int row, int32_t bits);

 private:
  VoidPanelParam* block_;
  std::vector<std::string> rows_;
  bool listEnabled_;
  int selected_ = 0;
  std::string name_;
};

// The clearance sets of the plane class page: rows pins, VIAs, lines,
// planes, holes; columns sets A to E.
struct VoidClearanceSets {
  double mm[5][5];
  int32_t active;  // 0-4
};
VoidClearanceSets VoidClearanceSets_Read(DataPH* cls);
// Writes the sets and the active one, and the active column as the page's
// five current clearances.
void VoidClearanceSets_Write(DataPH* cls, const VoidClearanceSets& sets);
// Before the panels show it: the page's current clearances into the active
// column (they are always that column).
void VoidClearanceSets_TakeCurrent(DataPH* cls);

// A clearance as shown: "%.3lf", or "%.0lf" when negative ("-1").
std::string VoidClearanceText(double mm);
// A clearance entered: any negative value is -1 (not voided).
double VoidClearanceEntered(double mm);
// "A" to "E".
std::string VoidSetLetter(int32_t active);

// The dialogs' windows, installed by the panels' windows (the owner is the
// panel). Each answers 1 (OK) or 0 and changes its argument only on 1.
using VoidNetDlgRun = std::function<int(plat::Hwnd owner, VoidPanelParam* block, const VoidNetList& nets)>;
using VoidClearanceDlgRun = std::function<int(plat::Hwnd owner, VoidClearanceSets* sets)>;
void VoidDialogs_SetWindows(VoidNetDlgRun net, VoidClearanceDlgRun sets);
int VoidNetDlg_Open(plat::Hwnd owner, VoidPanelParam* block, const VoidNetList& nets);
int VoidClearanceDlg_Open(plat::Hwnd owner, VoidClearanceSets* sets);
