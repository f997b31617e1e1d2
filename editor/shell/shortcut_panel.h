// The shortcut panel: 16 command buttons on each of four pages, a page
// button and an edit button. The logic is here; the panel window shows what
// it says and reports presses.
#pragma once
#include <cstdint>
#include <string>

#include "editor/shell/main_state.h"
#include "editor/shell/shortcut_pool.h"

inline constexpr int kShortcutPageId = 1760;
inline constexpr int kShortcutEditId = 1762;
inline constexpr int kShortcutSlotIds[kShortcutShownSlots] = {1745, 1746, 1749, 1747, 1775, 1755, 1757, 1759,
                                                              1761, 1838, 1748, 1750, 1752, 1754, 1756, 1758};

struct ShortcutPlace {
  int x, y, width, height;
};
// Where the page button, the edit button and the 16 slots lie in the client
// area, and the window's size.
struct ShortcutLayout {
  ShortcutPlace page, edit, cells[kShortcutShownSlots];
  int windowWidth, windowHeight;
};
// size: 0 small, 2 large, otherwise medium; arrangement 0 horizontal,
// otherwise vertical; caption: the height of the window's caption.
ShortcutLayout SHORTCUT_Layout(int size, int arrangement, int caption);

// The panel window maker (the Qt side installs it); null: no window.
using ShortcutWindowMaker = plat::Hwnd (*)(plat::Hwnd view);
void SHORTCUT_SetWindowMaker(ShortcutWindowMaker maker);
// Whether a command runs as a dialog on the UI thread (null: never).
void SHORTCUT_SetDialogQuery(int (*running)());

// Opens the panel (settings, pool, slots, window): 1, or 0 when the pool
// cannot be loaded.
int ShortcutPanelOpen();
// Opens the panel when it was open at the last save and is not open now.
void ShortcutPanelReopen(MainWndState* st);
// The settings bar's button: an open panel keeps its place in the settings
// and closes; a closed one opens.
void ShortcutPanelToggle();

int SHORTCUT_Page();
std::string SHORTCUT_PageCaption(int page);
// What slot s of the shown page shows: caption and tip (UTF-8); empty for an
// empty slot or one beyond the pool. Reads the pool file.
struct ShortcutSlotText {
  std::string caption, tip;
};
void SHORTCUT_SlotTexts(ShortcutSlotText out[kShortcutShownSlots]);
// The page button: the next page, after the fourth the first.
void SHORTCUT_NextPage();
// A slot button: the slot's command is posted to the main window when the
// level rules let it run. Returns the command id posted, or 0.
int SHORTCUT_PressSlot(int slot, intptr_t button);
// The edit button: the customisation, then the three files written again.
// 1 when all were written.
int SHORTCUT_Edit(MainWndState* st);
// The slot table as loaded (pool indices).
const ShortcutSlotTable& SHORTCUT_Slots();
