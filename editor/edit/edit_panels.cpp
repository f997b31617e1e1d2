/*
 * Connects the copy, move and delete commands with their option panels. The edit type is the key
 * throughout: it selects the panel number, the template whose layout locates fields in the panel's
 * record, and the control ids. A command loads its option record first, which also stores the
 * panel window that the later enabling needs, then shows the panel, switches its controls off and
 * on around a selection, and closes it. The hold flags are shared by all runs, and let a panel's
 * own refresh see that its controls must stay off.
 */
#include "editor/edit/edit_panels.h"

#include <atomic>

#include "editor/edit/sel_panel_model.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/shell_port.h"
#include "platform/ui_thread.h"

using namespace edit_panel;

namespace {

// Control ids of a panel: kind boxes, level edit, the four mode radios
// (single, box, chain, polygon), add-select, ALL; 0 where it has none.
struct PanelControls {
  int kinds[kSelKinds];
  int level;
  int modes[4];
  int add;
  int all;
};

// The panels for everything offer only box and polygon; the zero ids make Enable skip the rest.
constexpr PanelControls kCopyAllControls{{}, 0, {0, 1628, 0, 1629}, 1630, 0};
constexpr PanelControls kMoveAllControls{{}, 0, {0, 1632, 0, 1633}, 1634, 0};
constexpr PanelControls kDeleteAllControls{{}, 0, {0, 1636, 0, 1637}, 1638, 0};
constexpr PanelControls kCopyKindControls{{1605, 1606, 1607, 1608, 1609}, 1611, {1612, 1613, 1614, 1615}, 1616, 1779};
constexpr PanelControls kMoveKindControls{{1582, 1583, 1584, 1585, 1586}, 1593, {1622, 1623, 1624, 1625}, 1626, 1779};
// Shares its kind box ids with the move panel, so an id means something only together with its
// panel window.
constexpr PanelControls kDeleteKindControls{{1582, 1583, 1584, 1585, 1586}, 0, {1617, 1618, 1619, 1620}, 1621, 1779};

const PanelControls* ControlsOf(int32_t type) {
  switch (type) {
    case kEditCopyAll: return &kCopyAllControls;
    case kEditCopyKind: return &kCopyKindControls;
    case kEditMoveAll: return &kMoveAllControls;
    case kEditMoveKind: return &kMoveKindControls;
    case kEditDeleteAll: return &kDeleteAllControls;
    case kEditDeleteKind: return &kDeleteKindControls;
    default: return nullptr;
  }
}

bool IsAllType(int32_t type) { return type == kEditCopyAll || type == kEditMoveAll || type == kEditDeleteAll; }

// Null without a state or for a type outside the six; callers must check.
PanelRecord* RecordOf(MainWndState* st, int32_t type) {
  const int n = EditPanelNumber(type);
  return st && n ? PANEL_Record(st, n) : nullptr;
}

// A zero mode or count is a record cleared by the re-creation of the panels:
// it reads as the panel's creation default.
int32_t OrDefault(int32_t v, int32_t def) { return v ? v : def; }

// By edit type from kEditCopyAll: the command holds its selection.
std::atomic<bool> g_held[kEditDeleteKind - kEditCopyAll + 1];

void Enable(plat::Hwnd panel, int id, bool on) {
  if (id && gSelPanelEnableControl) gSelPanelEnableControl(panel, id, on ? 1 : 0);
}

}  // namespace

// atomic_ref needs a non-const object, hence the cast, though the word is only loaded. Each word
// is read whole, but several reads in a row may mix values from before and after a change on the
// panel.
int32_t edit_panel::Get(const PanelRecord* rec, int word) {
  return std::atomic_ref<int32_t>(const_cast<int32_t&>(rec->words[word])).load(std::memory_order_relaxed);
}

void edit_panel::Set(PanelRecord* rec, int word, int32_t value) {
  std::atomic_ref<int32_t>(rec->words[word]).store(value, std::memory_order_relaxed);
}

void (*gSelPanelEnableControl)(plat::Hwnd panel, int controlId, int on) = nullptr;

// The table follows the order of the edit types: type 4, copy by kind, has index 1 and gives
// template 254, and panel 50 in the table below. Both tables must change together with the enum.
int EditPanelTemplate(int32_t type) {
  static constexpr int kTemplates[] = {253, 254, 281, 257, 259, 258};
  return type >= kEditCopyAll && type <= kEditDeleteKind ? kTemplates[type - kEditCopyAll] : 0;
}

int EditPanelNumber(int32_t type) {
  static constexpr int kNumbers[] = {49, 50, 47, 48, 51, 52};
  return type >= kEditCopyAll && type <= kEditDeleteKind ? kNumbers[type - kEditCopyAll] : 0;
}

int EditPromptNo(int32_t type) {
  if (type == kEditCopyAll || type == kEditCopyKind) return 101;
  if (type == kEditMoveAll || type == kEditMoveKind) return 100;
  return 102;
}

int32_t EditRepeatCount(const SelKindFilter& rec) {
  if (rec.editType == kEditCopyAll || rec.editType == kEditCopyKind) return rec.copyCount;
  if (rec.editType == kEditMoveAll || rec.editType == kEditMoveKind) return 1;
  return 0;
}

// Starts from an empty record, so nothing of an earlier run survives; an unknown type returns with
// only the type set.
void EditParamLoad(MainWndState* st, int32_t type, SelKindFilter& rec) {
  rec = SelKindFilter{};
  rec.editType = type;
  const int n = EditPanelNumber(type);
  const SelPanelLayout* layout = SelPanelLayoutOf(EditPanelTemplate(type));
  if (!layout) return;
  rec.panelWindow = st && n ? PANEL_Window(st, n) : nullptr;
  PanelRecord zero{};
  const PanelRecord* p = RecordOf(st, type);
  // An all-zero record stands in for a missing one, so the defaults below yield single mode, or
  // box for everything, and one copy.
  if (!p) p = &zero;
  // A negative word in the layout means the panel has no such field, which reads as 0.
  auto field = [&](int word) { return word >= 0 ? Get(p, word) : 0; };
  if (IsAllType(type)) {
    for (int32_t& k : rec.kinds) k = 1;
    // Any mode other than polygon, zero included, becomes box.
    rec.method = field(layout->mode) == kSelPolygon ? kSelPolygon : kSelBox;
  } else {
    for (int k = 0; k < kSelKinds; ++k) rec.kinds[k] = field(layout->kinds + k);
    rec.method = OrDefault(field(layout->mode), kSelSingle);
    rec.levelEdit = field(layout->level);
  }
  rec.addSelect = field(layout->add);
  if (layout->count >= 0) rec.copyCount = OrDefault(field(layout->count), 1);
}

void EditPanelShow(SelKindFilter& rec) {
  SHELL_Port().SetButtonBarDataKind(BAR_DATA_LINES);
  const int n = EditPanelNumber(rec.editType);
  plat::CallOnUiThread([n] { PANEL_Show(n); });
  EditPanelEnable(rec, 1);
}

// Takes a template because that is what the panel's refresh knows; a template of no edit type is
// not held.
bool EditPanelHeld(int templateId) {
  for (int32_t type = kEditCopyAll; type <= kEditDeleteKind; ++type)
    if (EditPanelTemplate(type) == templateId) return g_held[type - kEditCopyAll].load();
  return false;
}

void EditPanelEnable(SelKindFilter& rec, int on) {
  // The flag is set before any control is touched and even when no window exists.
  if (rec.editType >= kEditCopyAll && rec.editType <= kEditDeleteKind) g_held[rec.editType - kEditCopyAll] = on == 0;
  const PanelControls* c = ControlsOf(rec.editType);
  if (!c) return;
  const plat::Hwnd w = rec.panelWindow;
  const bool enable = on != 0;
  // Chain, index 2, is left out here because it also depends on the line kind box.
  for (int m = 0; m < 4; ++m)
    if (m != 2) Enable(w, c->modes[m], enable);
  Enable(w, c->add, enable);
  if (IsAllType(rec.editType)) return;
  const bool chain = rec.method == kSelChain;
  // In chain mode only the line box stays usable: with on = 1 the other four kinds are still
  // disabled.
  for (int k = 0; k < kSelKinds; ++k) Enable(w, c->kinds[k], k == kSelLine ? enable : enable && !chain);
  Enable(w, c->modes[2], enable && rec.kinds[kSelLine]);
  Enable(w, c->level, enable);
  Enable(w, c->all, enable);
  if (rec.editType == kEditCopyKind && enable && ENGENV_ConcurrentMode() == 1) {
    // Parts are not copied by kind in concurrent design.
    Enable(w, c->kinds[kSelPart], false);
    // Cleared in the panel's record as well as in the command's, or the next load would bring the
    // part kind back.
    if (PanelRecord* p = RecordOf(MAIN_GetState(), rec.editType))
      Set(p, SelPanelLayoutOf(254)->kinds + kSelPart, 0);
    rec.kinds[kSelPart] = 0;
  }
}

void EditPanelClose(DDMContext* ctx, plat::Hwnd view, SelKindFilter& rec) {
  // Also drops the hold flag, so the panel is not left marked as held once it is hidden.
  EditPanelEnable(rec, 1);
  plat::CallOnUiThread([] { PANEL_Hide(); });
  SelMarkSetAll(ctx, view, 1);
}
