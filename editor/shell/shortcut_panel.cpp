// The shortcut panel's logic.
#include "editor/shell/shortcut_panel.h"

#include <cstring>
#include <vector>

#include "dialogs/tools/tools_dialogs.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_table.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/shell_settings.h"
#include "editor/shell/view_widget.h"
#include "platform/sjis.h"

namespace {

// Loads the pool and the slot table, computes the panel's layout, turns pages and posts the
// command of a pressed slot to the main window. The window maker and the dialog query are
// installed from outside, so the logic also runs without a window. The slot table and the page
// stay in memory, while the pool is read from its file again at each use; slots are indices into
// that pool.
ShortcutWindowMaker g_maker = nullptr;
int (*g_dialogRunning)() = nullptr;
int g_page = 0;
// A table never loaded names no pool entry.
ShortcutSlotTable g_slots = [] {
  ShortcutSlotTable t;
  SHORTCUT_ClearSlots(&t);
  return t;
}();

bool DialogRunning() { return g_dialogRunning && g_dialogRunning(); }

void Route(int id, intptr_t button) {
  if (MainWindowOps* m = MAIN_Ops()) m->PostCommand(static_cast<uint32_t>(id & 0xFFFF), button);
}

// strnlen stops at the field's size, so a text that fills its field without a terminator is not
// read past the end.
std::string Text(const char* field, size_t bytes) { return plat::FromSjis(std::string(field, strnlen(field, bytes))); }

}  // namespace

void SHORTCUT_SetWindowMaker(ShortcutWindowMaker maker) { g_maker = maker; }
void SHORTCUT_SetDialogQuery(int (*running)()) { g_dialogRunning = running; }

// Medium, horizontal, caption 20: w = 39, h = 20, window 358 x 67; slot 6 lies at (312, 0) and
// slot 7 starts the second row at (0, 20). Vertical puts slot 3 at (39, 40) and makes the window
// 85 x 207.
ShortcutLayout SHORTCUT_Layout(int size, int arrangement, int caption) {
  const int w = size == 0 ? 33 : size == 2 ? 45 : 39;
  const int h = size == 0 ? 18 : size == 2 ? 23 : 20;
  const int c = caption + 7;
  ShortcutLayout l{};
  if (arrangement != 0) {
    l.page = {0, 0, w, h};
    l.edit = {w, 0, w, h};
    for (int s = 0; s < kShortcutShownSlots; ++s) l.cells[s] = {(s % 2) * w, (1 + s / 2) * h, w, h};
    l.windowWidth = 2 * w + 7;
    l.windowHeight = c + 9 * h;
  } else {
    l.page = {0, 0, w, h};
    l.edit = {w, 0, w, h};
    for (int s = 0; s < kShortcutShownSlots; ++s) {
      const int cell = s + 2;  // row 0: page, edit, slots 0-6; row 1: slots 7-15
      l.cells[s] = s < 7 ? ShortcutPlace{cell * w, 0, w, h} : ShortcutPlace{(s - 7) * w, h, w, h};
    }
    l.windowWidth = 9 * w + 7;
    l.windowHeight = c + 2 * h;
  }
  return l;
}

// The order matters: the window reads the settings and slot texts while it is built, and the slot
// file's command ids can be turned into indices only with the pool at hand. Only a failed pool
// stops the opening; after a failed settings or slot file the panel opens with what memory holds.
int ShortcutPanelOpen() {
  MainWndState* st = MAIN_GetState();
  if (st) CTSETUP_Load(st);
  std::vector<UserButtonRec> pool;
  if (!CTAMNU_Load(&pool)) return 0;
  CTSMNU_Load(&g_slots, pool);
  if (st && g_maker) st->commandPanel = g_maker(VIEW_GetHwnd());
  return 1;
}

void ShortcutPanelReopen(MainWndState* st) {
  // The flag is tested before ShortcutPanelOpen loads the settings, so st must already hold the
  // saved values.
  if (st && st->panels.commandPanelShown && !st->commandPanel) ShortcutPanelOpen();
}

void ShortcutPanelToggle() {
  MainWndState* st = MAIN_GetState();
  if (!st) return;
  if (!st->commandPanel) {
    ShortcutPanelOpen();
    return;
  }
  if (MainScreenOps* screen = MAIN_ScreenOps())
    screen->CloseCommandPanel(st->commandPanel, &st->commandPanelX, &st->commandPanelY);
  st->commandPanel = nullptr;
  // Comes after the close, which fills in the position. It also clears the shown flag, so a panel
  // closed here is not reopened by ShortcutPanelReopen.
  CTSETUP_Save(st);
}

int SHORTCUT_Page() { return g_page; }

std::string SHORTCUT_PageCaption(int page) { return std::to_string(page + 1) + "/4"; }

void SHORTCUT_SlotTexts(ShortcutSlotText out[kShortcutShownSlots]) {
  std::vector<UserButtonRec> pool;
  const bool loaded = CTAMNU_Load(&pool);
  for (int s = 0; s < kShortcutShownSlots; ++s) {
    out[s] = {};
    UserButtonRec r;
    if (loaded && UserButton_GetFrom(g_slots.index[g_page][s], &r, pool)) {
      out[s].caption = Text(r.caption, sizeof r.caption);
      out[s].tip = Text(r.description, sizeof r.description);
    }
  }
}

// The table has five pages but the modulus is the four shown, so page 3 is followed by page 0.
void SHORTCUT_NextPage() { g_page = (g_page + 1) % kShortcutShownPages; }

int SHORTCUT_PressSlot(int slot, intptr_t button) {
  if (slot < 0 || slot >= kShortcutShownSlots || g_slots.index[g_page][slot] < 0) return 0;
  std::vector<UserButtonRec> pool;
  UserButtonRec r;
  if (!CTAMNU_Load(&pool) || !UserButton_GetFrom(g_slots.index[g_page][slot], &r, pool)) return 0;
  const FuncTblRec* running = FUNC_GetCurrent();
  bool go = false;
  if (!running || running->funcNo == FUNC_NO_ROOT) {
    go = !DialogRunning();
  } else if (FUNC_GetLevelById(r.commandId) > running->level) {
    go = true;  // a higher level nests in the running command
  } else {
    int menu = -1;
    // A command of the same or a lower level must first close the running one. With level 2
    // running, a level 3 slot is posted at once, while a level 2 slot waits on FUNC_CloseCurrent
    // and is dropped if that gives 0.
    go = FUNC_CloseCurrent(&menu, 1) && !DialogRunning();
  }
  if (!go) return 0;
  Route(r.commandId, button);
  return r.commandId;
}

int SHORTCUT_Edit(MainWndState* st) {
  std::vector<UserButtonRec> pool;
  if (!CTAMNU_Load(&pool)) return 0;
  if (st) CTSETUP_Load(st);
  int page = g_page;
  int arrangement = st ? st->panels.commandPanelSetting1 : 0;
  int size = st ? st->panels.commandPanelSetting2 : 1;
  DLG_CTMenu(&g_slots.index[0][0], &page, &arrangement, pool.data(), &size);
  // g_page indexes the slot table without a further check, so a page outside 0 to 3 falls back to
  // the first.
  g_page = page >= 0 && page < kShortcutShownPages ? page : 0;
  if (st) {
    st->panels.commandPanelSetting1 = arrangement;
    st->panels.commandPanelSetting2 = size;
  }
  // The pool goes first, and the slots are not written if it fails: their file holds command ids
  // looked up in this pool.
  if (!CTAMNU_Save(pool) || !CTSMNU_Save(g_slots, pool)) return 0;
  if (!st) return 1;
  const int32_t shown = st->panels.commandPanelShown;
  const int saved = CTSETUP_Save(st);
  // CTSETUP_Save clears the flag in st as well as in the file; memory gets its former value back.
  st->panels.commandPanelShown = shown;
  return saved;
}

const ShortcutSlotTable& SHORTCUT_Slots() { return g_slots; }
