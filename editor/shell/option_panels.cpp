// The panel table, and showing, hiding and re-making the option panels.
//
// NOTES ON THE DESIGN
// (1) The table is built from one constant list of (number, template,
//     record group); the slots and records it points to are those of the
//     main window's record, so clearing the panel part clears every record.
// (2) Showing a panel while another is shown first hides the shown one, so
//     the side menu list is never shortened twice.
#include "editor/shell/option_panels.h"

#include <cstring>

#include "core/base/heap/heap.h"
#include "editor/shell/main_ops.h"

namespace {

// Record groups of panels that share one record; 0 for a record of its own.
enum Group : int8_t { OWN = 0, A, B, C, D, E, F, G, H, I, kGroups = I };

// Maps panel numbers to dialog templates and state records, and keeps one panel at most docked
// under the side menu list. Panels are created together, after which showing and hiding only moves
// windows and trades height between list and panel. The work on windows goes through MAIN_Ops, and
// the shared state is activePanel, menuListRect and the panels part of MainWndState.
// PANEL_CreateAll has to run before PANEL_Show can find a window.
struct PanelDef {
  int16_t number;
  uint16_t templateId;
  Group group;
};

// Position in this list is the entry index used for slots and passed to CreatePanel; it differs
// from the panel number, as 55, 56, 91 and 94 are absent. The last two entries have number 0 and
// can be reached by index only. Reordering also moves the records that entries of group OWN get.
constexpr PanelDef kPanels[kPanelCount] = {
    {1, 274, OWN},  {2, 183, OWN},  {3, 183, OWN},  {4, 288, A},    {5, 292, B},    {6, 194, B},
    {7, 154, C},    {8, 152, C},    {9, 153, C},    {10, 158, OWN}, {11, 280, OWN}, {12, 154, C},
    {13, 177, OWN}, {14, 178, OWN}, {15, 182, OWN}, {16, 179, D},   {17, 202, D},   {18, 181, C},
    {19, 195, E},   {20, 180, F},   {21, 200, F},   {22, 205, OWN}, {23, 207, OWN}, {24, 208, OWN},
    {25, 209, OWN}, {26, 217, F},   {27, 218, OWN}, {28, 226, OWN}, {29, 210, G},   {30, 239, G},
    {31, 212, G},   {32, 213, G},   {33, 230, G},   {34, 211, OWN}, {35, 219, OWN}, {36, 418, OWN},
    {37, 229, OWN}, {38, 231, OWN}, {39, 232, OWN}, {40, 233, OWN}, {41, 234, OWN}, {42, 236, G},
    {43, 237, G},   {44, 238, G},   {45, 249, OWN}, {46, 248, OWN}, {47, 281, OWN}, {48, 257, OWN},
    {49, 253, OWN}, {50, 254, OWN}, {51, 259, OWN}, {52, 258, OWN}, {53, 266, OWN}, {54, 256, OWN},
    {57, 268, E},   {58, 269, E},   {59, 270, E},   {60, 271, H},   {61, 272, H},   {62, 273, H},
    {63, 148, OWN}, {64, 275, A},   {65, 276, OWN}, {66, 277, G},   {67, 278, G},   {68, 279, OWN},
    {69, 282, A},   {70, 283, C},   {71, 297, C},   {72, 285, C},   {73, 286, C},   {74, 287, D},
    {75, 149, A},   {76, 291, OWN}, {77, 291, OWN}, {78, 294, G},   {79, 295, OWN}, {80, 298, G},
    {81, 299, G},   {82, 300, I},   {83, 301, I},   {84, 305, G},   {85, 306, OWN}, {86, 308, OWN},
    {87, 313, OWN}, {88, 315, B},   {89, 383, OWN}, {90, 390, OWN}, {92, 392, OWN}, {93, 394, OWN},
    {95, 404, G},   {96, 405, OWN}, {97, 441, G},   {98, 412, B},   {99, 424, A},   {100, 425, G},
    {101, 427, G},  {102, 428, OWN}, {103, 449, D}, {0, 250, OWN},  {0, 398, G},
};

// Index of each entry's record: groups first (0..8), then own records in
// table order.
constexpr int RecordIndex(int entry) {
  if (kPanels[entry].group != OWN) return kPanels[entry].group - 1;
  int own = 0;
  for (int i = 0; i < entry; ++i)
    if (kPanels[i].group == OWN) ++own;
  return kGroups + own;
}

constexpr int CountRecords() {
  int own = 0;
  for (const PanelDef& p : kPanels)
    if (p.group == OWN) ++own;
  return kGroups + own;
}
// A new OWN panel needs kPanelRecordCount raised by one or the build stops here; one that joins an
// existing group does not.
static_assert(CountRecords() == kPanelRecordCount);

int EntryOf(int n) {
  // Rejects 0 before the search, which would otherwise match the unnumbered entries at the end.
  // Zero can therefore mean that no panel is active.
  if (n <= 0) return -1;
  for (int i = 0; i < kPanelCount; ++i)
    if (kPanels[i].number == n) return i;
  return -1;
}

void MoveList(MainWndState* st) {
  if (MainWindowOps* ops = MAIN_Ops()) ops->MoveChild(st->menuList, st->menuListRect, true);
}

// Writes through the slot pointers into the window's state; with no operations set, the slots
// become null.
void CreateFromTable(const PanelTblRec* table) {
  MainWindowOps* ops = MAIN_Ops();
  for (int i = 0; i < kPanelCount; ++i)
    *table[i].slot = ops ? ops->CreatePanel(table[i].templateId, i, table[i].record) : nullptr;
}

}  // namespace

// The caller frees the table with MemFree, but its pointers lead into st, which must stay in place
// while the table is used. The size returned is in bytes, not entries.
PanelTblRec* PanelTable(MainWndState* st, int* out_size) {
  const int bytes = static_cast<int>(sizeof(PanelTblRec)) * kPanelCount;
  auto* table = static_cast<PanelTblRec*>(MemAlloc(nullptr, bytes, "PanelTable"));
  if (!table) return nullptr;
  for (int i = 0; i < kPanelCount; ++i)
    table[i] = {&st->panels.panelSlots[i], kPanels[i].templateId, kPanels[i].number,
                &st->panels.records[RecordIndex(i)]};
  if (out_size) *out_size = bytes;
  return table;
}

int PANEL_CreateAll(MainWndState* st) {
  PanelTblRec* table = PanelTable(st, nullptr);
  if (!table) return 0;
  CreateFromTable(table);
  MemFree(nullptr, table, "PanelTable");
  return 1;
}

plat::Hwnd PANEL_ActiveWindow(const MainWndState* st) {
  if (!st) return nullptr;
  return PANEL_Window(st, st->activePanel);
}

plat::Hwnd PANEL_Window(const MainWndState* st, int n) {
  const int entry = EntryOf(n);
  return st && entry >= 0 ? st->panels.panelSlots[entry] : nullptr;
}

// An index out of range gives 0, the same as the two unnumbered entries.
int PANEL_NumberAt(int entry) { return entry >= 0 && entry < kPanelCount ? kPanels[entry].number : 0; }

// Panels of one group get the same pointer, so a change made for panel 5 is seen by 6, 88 and 98.
PanelRecord* PANEL_Record(MainWndState* st, int n) {
  const int entry = EntryOf(n);
  return entry < 0 ? nullptr : &st->panels.records[RecordIndex(entry)];
}

// Showing the panel that is already active hides it and docks it again.
int PANEL_Show(int n) {
  MainWndState* st = MAIN_GetState();
  if (!st) return 0;
  // Must run before activePanel changes, because PANEL_Hide finds the window to hide and the
  // height to give back through it.
  if (PANEL_ActiveWindow(st)) PANEL_Hide();
  st->activePanel = n;
  plat::Hwnd panel = PANEL_ActiveWindow(st);
  MainWindowOps* ops = MAIN_Ops();
  if (!panel || !ops) return 0;
  const int h = ops->PanelHeight(panel);
  // List and panel overlap by one unit. With a list 600 high and a panel of 201, the list shrinks
  // to 400 and the panel starts at 399, so the lower edge stays at 600.
  st->menuListRect.height -= h - 1;
  MoveList(st);
  const MainRect& list = st->menuListRect;
  ops->MoveChild(panel, {list.x, list.y + list.height - 1, list.width, h}, false);
  ops->ShowPanel(panel, true);
  return 1;
}

int PANEL_Hide() {
  MainWndState* st = MAIN_GetState();
  plat::Hwnd panel = PANEL_ActiveWindow(st);
  MainWindowOps* ops = MAIN_Ops();
  if (!panel || !ops) return 0;
  ops->ShowPanel(panel, false);
  // Gives back exactly what PANEL_Show took, which holds only if the panel's height has not
  // changed in between.
  st->menuListRect.height += ops->PanelHeight(panel) - 1;
  MoveList(st);
  st->activePanel = 0;
  return 1;
}

// Returns 0 without touching anything when the table cannot be allocated. Neither activePanel nor
// menuListRect is changed here.
int PANEL_RecreateAll(MainWndState* st) {
  PanelTblRec* table = PanelTable(st, nullptr);
  if (!table) return 0;
  MainWindowOps* ops = MAIN_Ops();
  bool ok = true;
  // The old windows have to go before the clearing below, which wipes the slots that hold their
  // handles.
  for (int i = 0; i < kPanelCount && ok; ++i)
    if (*table[i].slot && ops && !ops->DestroyPanel(*table[i].slot)) ok = false;
  // Resets the records too, so settings kept in them are lost; the table's pointers stay valid
  // because st itself does not move.
  std::memset(&st->panels, 0, sizeof(st->panels));
  CreateFromTable(table);
  int x = 0, y = 0;
  if (ops) ops->MainTopLeft(&x, &y);
  // Set after the clearing, which would zero it: a main window at (50, 30) gives (150, 130), and
  // without operations it is (100, 100).
  st->panels.elementDlgX = x + 100;
  st->panels.elementDlgY = y + 100;
  st->panels.previewA = 0;
  st->panels.previewB = 0;
  st->panels.previewC = 1;
  MemFree(nullptr, table, "PanelTable");
  return ok ? 1 : 0;
}
