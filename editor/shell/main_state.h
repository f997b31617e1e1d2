// The main window's record: the children, their laid-out rectangles, the
// screen metrics and the option panels' windows and value records.
//
// One zero-filled block per main window, made when it is created and freed
// when it is destroyed. Everything from `panels` to the end of the block is
// the panel part, cleared as a whole whenever the option panels are made
// again after a design load.
#pragma once
#include <cstddef>
#include <cstdint>

struct WpsHeader;
#include "core/editops/sig_route_settings.h"
#include "editor/shell/plane_panel_records.h"
#include "editor/shell/sig_panel_records.h"
#include "platform/msgbox.h"

// A child's place in client pixels of the main window.
struct MainRect {
  int32_t x, y, width, height;
};

// Entries of the panel table: 99 numbered panels and two unnumbered ones.
inline constexpr int kPanelCount = 101;
// Panels that share one value record share one slot of this many.
inline constexpr int kPanelRecordCount = 57;

// The values one option panel edits and its commands read. The commands that
// use a panel give its fields their meaning; here it is a block of words.
// 8-aligned: some records keep doubles, read and written as one 64-bit word.
struct alignas(8) PanelRecord {
  int32_t words[32];
};

// The number-update panels' shared record: per panel the target flag (1:
// only elements carrying the number before), the numbers before and after
// the update and the pick mode (1 single, 2 box; lines also 3 chain, 4 whole
// net). Written by the panels, read by the commands, as relaxed atomics.
struct SigNoUpdateGroup {
  int32_t target, before, after, mode;
};
struct SigNoUpdateSettings {
  SigNoUpdateGroup via;     // via numbers of vias and pins
  SigNoUpdateGroup line;    // line numbers of signal lines
  SigNoUpdateGroup defVia;  // defined-via numbers of vias, pins and figure vias
};
static_assert(sizeof(SigNoUpdateSettings) == 48);
static_assert(offsetof(SigNoUpdateSettings, line) == 16);
static_assert(offsetof(SigNoUpdateSettings, defVia) == 32);

struct MainPanelPart {
  plat::Hwnd panelSlots[kPanelCount];
  PanelRecord records[kPanelRecordCount];
  int32_t contrastCopy;             // the environment's contrast switch, as the panels show it
  int32_t elementDlgX, elementDlgY; // where the element dialogs open (screen)
  int32_t previewA, previewB;       // part-file preview settings
  int16_t previewC;
  int32_t commandPanelShown;        // the shortcut panel was open at the last save
  int32_t commandPanelSetting1, commandPanelSetting2;
  plat::Hwnd groupLengthList;
  int32_t groupLengthListBusy;
  plat::Hwnd bulletinBoard;
  double mainGridLimit, subGridLimit;
  SigRouteSettings sigRoute;  // the signal panels' shared record
  // The VIA layer and net edit panels' records, and the small lock of the
  // net edit record's name.
  ViaLayerPanelRec viaLayer;
  NetEditPanelRec netEdit;
  int32_t smallLock;
  // The signal number-update panels.
  SigNoUpdateSettings sigNoUpdate;
  // The plane and void panels.
  PlanePanelRecords planes;
};

struct MainWndState {
  plat::Hwnd view;
  MainRect viewRect;
  plat::Hwnd btnBar;
  MainRect btnBarRect;
  plat::Hwnd menuList;
  MainRect menuListRect;
  plat::Hwnd setBar;
  MainRect setBarRect;
  plat::Hwnd statusBar;
  MainRect statusBarRect;
  plat::Hwnd atrBar;
  MainRect atrBarRect;
  plat::Hwnd windowMap;
  void* popupMenu;
  int32_t charWidth;
  int32_t lineHeight;
  int32_t screenMmWidth, screenMmHeight;
  int32_t screenWidth, screenHeight;
  void* edgeCursors[8];
  WpsHeader* workFile;  // the work file every design context is opened on
  int32_t active;
  int32_t cursorKind;
  int32_t lockContext;
  int32_t activePanel;
  plat::Hwnd commandPanel;
  int32_t commandPanelX, commandPanelY;
  MainPanelPart panels;
};

// Size types of a resize, as the window system reports them.
enum MainSizeType : int { MAIN_SIZE_RESTORED = 0, MAIN_SIZE_MINIMIZED = 1, MAIN_SIZE_MAXIMIZED = 2 };
