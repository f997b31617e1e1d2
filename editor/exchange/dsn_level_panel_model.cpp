// The output-level panel of the routing-tool export (see the header).
//
// NOTES ON THE DESIGN
// (1) The list lives here rather than in the main-window record: it grows
//     with the level table, and the export takes a copy under the lock, so
//     a panel re-made meanwhile (a resize starts a new list) never changes
//     what the writers read.
// (2) The panel reads the level table of the open design without a design
//     context, as the section writers do; it runs while the export waits.
#include "editor/exchange/dsn_level_panel_model.h"

#include <mutex>

#include "core/tables/level_table.h"
#include "core/tables/table_fields.h"
#include "editor/exchange/dsn_level_list_view.h"
#include "editor/exchange/dsn_text.h"
#include "editor/shell/din_request.h"
#include "editor/shell/option_panels.h"
#include "platform/sjis.h"

namespace {

// Keeps one level list and the kind being edited behind a mutex, and runs the panel that changes
// them. The procedure's Create builds the list from the level table and publishes it; Shown and
// the radios pick a kind and call Fill, which turns the list into rows; a selection change then
// goes back into the list through the rows the last Fill kept. The radio ids below stand in kind
// order, so kind k is found at index k - 1.
constexpr int kRadios[6] = {kSpectraSignalRadio,        kSpectraPowerRadio,         kSpectraViaKeepoutRadio,
                            kSpectraWiringKeepoutRadio, kSpectraWiringOutlineRadio, kSpectraBoardOutlineRadio};
constexpr int16_t kUnusedLayer = 128;

// The lock guards both list and kind. std::mutex is not recursive, so code holding it, including
// an edit passed to SpectraLevels_Edit, must not call the SpectraLevels functions or Fill.
struct Shared {
  std::mutex lock;
  DsnLevelList list;
  int kind = kDsnSignal;
};
Shared& TheShared() {
  static Shared s;
  return s;
}

// Signal and Power rows need a layer to go out on. With 4 layers in use, a level on layer 4 is
// offered and one on layer 5 is not; with DB conversion on, a non-zero conversion number is
// enough.
bool Suits(DataPH* t, int32_t row, int kind, const DsnLevelList& list) {
  const int16_t level = LevRec_GetNo(t, row);
  if (kind == kDsnSignal || kind == kDsnPower) {
    if (list.dbConv) return LevRec_GetDBcno(t, row) != 0;
    const int16_t layer = TLV_Get_Layer(t, level);
    return layer != 0 && layer <= TLV_Get_Layer_UseNum(t);
  }
  // The other kinds ask for no layer, just a level whose type code is 0.
  return TLV_GetLevCode_LevType(t, level) == 0;
}

class SpectraLevelProc : public PanelProc {
 public:
  // Publishing the new list drops the choices made in an earlier one and sets the kind back to
  // Signal, which the radios then follow. The rows are left to Shown.
  void Create(PanelControls& c) override {
    DataPH* t = TLV_Get_TlvClass();
    DsnLevelList list = t ? SpectraLevelListBuild(t) : DsnLevelList{};
    c.SetCheck(kSpectraDbConvBox, list.dbConv != 0);
    DsnLevelListView_Fit(c.Window(), kSpectraLevelList);
    SpectraLevels_Set(list);
    Radio(c, kDsnSignal);
  }

  void Shown(PanelControls& c, bool shown) override {
    if (!shown) return;
    Radio(c, kDsnSignal);
    {
      // This block must end before Fill, which takes the same lock. The flag is switched on here
      // but not off, so a box the user ticked stays ticked when the panel is shown again.
      std::lock_guard<std::mutex> g(TheShared().lock);
      TheShared().kind = kDsnSignal;
      DataPH* t = TLV_Get_TlvClass();
      if (t && SpectraLevelsNeedDbConv(t)) TheShared().list.dbConv = 1;
      c.SetCheck(kSpectraDbConvBox, TheShared().list.dbConv != 0);
    }
    c.SetList(kSpectraLevelList, {}, {});
    Fill(c);
    DataPH* t = TLV_Get_TlvClass();
    c.SetText(kSpectraLayerCount, DsnFmt(" %hd", static_cast<short>(t ? TLV_Get_Layer_UseNum(t) : 0)));
  }

  void Command(PanelControls& c, int id, int code) override {
    if (id == kSpectraLevelList) {
      if (code != kPanelSelChanged) return;
      const std::vector<bool> sel = c.ListSelection(kSpectraLevelList);
      std::lock_guard<std::mutex> g(TheShared().lock);
      // Position i of the selection means row i of rows_, so both must stem from the same Fill.
      SpectraLevelSelect(TheShared().list, rows_, sel, TheShared().kind);
      return;
    }
    if (code != kPanelClicked) return;
    if (const int kind = SpectraRadioKind(id)) {
      {
        std::lock_guard<std::mutex> g(TheShared().lock);
        TheShared().kind = kind;
      }
      Radio(c, kind);
      Fill(c);
      return;
    }
    if (id == kSpectraDbConvBox) {
      bool on = false;
      // The box follows the stored flag, not the other way round. Setting the box, answering the
      // export and refilling wait until the edit has released the lock.
      SpectraLevels_Edit([&](DsnLevelList& l) {
        l.dbConv = l.dbConv ? 0 : 1;
        on = l.dbConv != 0;
      });
      c.SetCheck(kSpectraDbConvBox, on);
      DIN_Answer(DIN_ANS_PANEL, 0, nullptr);
      Fill(c);
    }
  }

 private:
  static void Radio(PanelControls& c, int kind) {
    for (int k = 1; k <= 6; ++k) c.SetCheck(SpectraKindRadio(k), k == kind);
  }

  void Fill(PanelControls& c) {
    DataPH* t = TLV_Get_TlvClass();
    {
      // Rows are built under the lock, then converted and shown after it is released. rows_ is
      // kept because Command maps list positions back to levels through it.
      std::lock_guard<std::mutex> g(TheShared().lock);
      rows_ = t ? SpectraLevelRowsFor(t, TheShared().list, TheShared().kind) : SpectraLevelRows{};
    }
    std::vector<std::string> lines;
    lines.reserve(rows_.lines.size());
    for (const std::string& l : rows_.lines) lines.push_back(plat::FromSjis(l));
    c.SetList(kSpectraLevelList, lines, rows_.selected);
  }

  SpectraLevelRows rows_;
};

}  // namespace

int SpectraKindRadio(int kind) { return kind >= 1 && kind <= 6 ? kRadios[kind - 1] : 0; }

int SpectraRadioKind(int id) {
  for (int k = 1; k <= 6; ++k)
    if (kRadios[k - 1] == id) return k;
  return 0;
}

bool SpectraLevelsNeedDbConv(DataPH* t) {
  const int32_t layers = TLV_Get_Layer_UseNum(t);
  for (int32_t i = 1; i <= TLV_Get_Level_UseNum(t); ++i) {
    // With 4 layers in use, a level on layer 6 gives true, while one on layer 128 does not count.
    const int16_t layer = TLV_Get_Layer(t, LevRec_GetNo(t, i));
    if (layer > layers && layer != kUnusedLayer) return true;
  }
  return false;
}

DsnLevelList SpectraLevelListBuild(DataPH* t) {
  DsnLevelList list;
  for (int32_t i = 1; i <= TLV_Get_Level_UseNum(t); ++i)
    list.entries.push_back({kDsnSignal, LevRec_GetNo(t, i), 0});
  list.count = static_cast<int32_t>(list.entries.size());
  list.dbConv = SpectraLevelsNeedDbConv(t) ? 1 : 0;
  return list;
}

SpectraLevelRows SpectraLevelRowsFor(DataPH* t, const DsnLevelList& list, int kind) {
  SpectraLevelRows rows;
  for (int32_t i = 1; i <= TLV_Get_Level_UseNum(t); ++i) {
    if (!Suits(t, i, kind, list)) continue;
    const int16_t level = LevRec_GetNo(t, i);
    const char* name = TLV_Get_LevelName(t, level);
    rows.levels.push_back(level);
    rows.lines.push_back(DsnFmt("%3ld %-32s", static_cast<long>(level), name ? name : ""));
    bool selected = false;
    // A level chosen for another kind shows as unselected here.
    for (const DsnLevelEntry& e : list.entries)
      if (e.level == level) selected = e.kind == kind && e.chosen();
    rows.selected.push_back(selected);
  }
  return rows;
}

void SpectraLevelSelect(DsnLevelList& list, const SpectraLevelRows& rows, const std::vector<bool>& selected,
                        int kind) {
  for (size_t i = 0; i < rows.levels.size(); ++i) {
    for (DsnLevelEntry& e : list.entries) {
      if (e.level != rows.levels[i]) continue;
      // Rows beyond the end of a short selection count as unselected. An entry holds one kind, so
      // selecting a level under Power takes it away from Signal.
      if (i < selected.size() && selected[i]) {
        e.kind = static_cast<int16_t>(kind);
        e.flags |= kDsnChosen;
      } else if (e.kind == kind) {
        // Clearing is limited to entries of the shown kind: a level chosen for Power stays chosen
        // while the Signal rows are edited.
        e.flags &= ~kDsnChosen;
      }
    }
  }
}

DsnLevelList SpectraLevels_Copy() {
  std::lock_guard<std::mutex> g(TheShared().lock);
  return TheShared().list;
}

void SpectraLevels_Set(const DsnLevelList& list) {
  std::lock_guard<std::mutex> g(TheShared().lock);
  TheShared().list = list;
  TheShared().kind = kDsnSignal;
}

void SpectraLevels_Edit(const std::function<void(DsnLevelList&)>& edit) {
  std::lock_guard<std::mutex> g(TheShared().lock);
  edit(TheShared().list);
}

int SpectraLevels_Kind() {
  std::lock_guard<std::mutex> g(TheShared().lock);
  return TheShared().kind;
}

void DsnPanelEnable(plat::Hwnd panel, int on) {
  if (!panel) return;
  PANEL_EnableControl(panel, kSpectraLevelList, on);
  for (int id : kRadios) PANEL_EnableControl(panel, id, on);
  PANEL_EnableControl(panel, kSpectraDbConvBox, on);
}

void DsnPanelEnableSimKinds(plat::Hwnd panel, int on) {
  if (!panel) return;
  for (int id : {kSpectraViaKeepoutRadio, kSpectraWiringKeepoutRadio, kSpectraWiringOutlineRadio})
    PANEL_EnableControl(panel, id, on);
}

std::unique_ptr<PanelProc> SpectraLevelPanelProc(PanelRecord*) { return std::make_unique<SpectraLevelProc>(); }
