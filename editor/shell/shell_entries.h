// What the shell calls of the editor's areas and of the dialog library,
// reached through one table that the top of the editor fills
// (editor/shell_entries.cpp), so that no shell file depends on an area.
//
// The top fills every entry. Tests replace entries and put them back; a
// null entry makes the menu command that needs it unavailable (the router
// beeps and refuses it).
#pragma once
#include <cstdint>

#include "platform/msgbox.h"

struct DDMContext;
struct EnvPathFile;
struct WpsHeader;

struct ShellEntries {
  // Readers of "dozar.are" (editor/files): see Ini_* there.
  char* (*iniGetLastDesignPath)(const char* folder, char* buf, int size);
  double (*iniGetZoomMax)(const char* folder);
  int (*iniGetDisplay)(const char* folder);
  double (*iniGetMainGrid)(const char* folder);
  double (*iniGetSubGrid)(const char* folder);
  char* (*iniGetWpsName)(char* buf, int size);
  // Draws the running command's work data that a repaint would lose; null
  // until generic editing registers it.
  int (*displayWorkData)(void* design_context, void* display_context);

  // Writers and the remaining reader of "dozar.are".
  void (*iniSetWpsName)(const char* name);
  void (*iniSetPcbPath)(const char* folder);
  void (*iniSetMainGrid)(double limit);
  void (*iniSetSubGrid)(double limit);
  int (*iniGetQvMode)(const char* folder);

  // File dialogs and the prompts around them (owner, path record): nonzero
  // when a file was chosen, the record then updated.
  int (*designOpenDialog)(plat::Hwnd owner, EnvPathFile* rec);
  int (*designOpenDialogCheck)(plat::Hwnd owner, EnvPathFile* rec);
  int (*pcbOpenDialog2)(plat::Hwnd owner, EnvPathFile* rec);
  int (*designSaveDialog)(plat::Hwnd owner, EnvPathFile* rec);
  int (*templateOpenDialog)(plat::Hwnd owner, EnvPathFile* rec);
  int (*templateSaveDialog)(plat::Hwnd owner, EnvPathFile* rec);
  // The design-file kind: 0 cancel, 1 design, 2 earlier product's board,
  // 3 design of an old version, 4 board with shared apertures.
  int (*fileKindDialog)(plat::Hwnd owner);
  int (*templatePrompt)(plat::Hwnd owner);
  int (*mergeConfirm)(plat::Hwnd owner);         // "ＴＰＷ合成"
  int (*patternMergeConfirm)(plat::Hwnd owner);  // "パターン合成"
  int (*templateOutDialog)(plat::Hwnd owner);    // "テンプレート出力"
  int (*folderDialog)(plat::Hwnd owner, EnvPathFile* rec);

  // Table editors on the work file: 1 confirmed, 0 cancelled.
  int (*dlgLevel)(WpsHeader* wps, int32_t pos[2], int16_t* level);
  int (*dlgEdtLevel)(WpsHeader* wps);
  int (*levStructInfo)(WpsHeader* wps, int32_t* levels_changed, int32_t* via_layers_changed);
  int (*dlgPlaneLine)(WpsHeader* wps);
  int (*dlgLineLine)(WpsHeader* wps);
  int (*dlgTextLine)(WpsHeader* wps);
  int (*dlgDFVia)(WpsHeader* wps);
  int (*dlgQNVia)(WpsHeader* wps);
  int (*dlgHole)(WpsHeader* wps);
  int (*dlgSize)(WpsHeader* wps);
  int (*dlgPalette)(WpsHeader* wps);
  int (*dlgRule)(WpsHeader* wps);
  int (*innModifyDlg)(WpsHeader* wps, plat::Hwnd owner);
  int (*slnModifyDlg)(WpsHeader* wps, plat::Hwnd owner);

  // Windows that take only their owner; their result.
  int (*partTableDlgOpen)(plat::Hwnd owner);
  int (*viaDataInfoDlgOpen)(plat::Hwnd owner);
  int (*printMain)(plat::Hwnd owner);
  // Windows that also take a design context.
  int (*aplParamCp)(EnvPathFile rec, plat::Hwnd owner, DDMContext* dc);
  int (*aplTpwInfo)(EnvPathFile rec, plat::Hwnd owner, DDMContext* dc);
  // Footprint generators (0 QFP, 1 SOP, 2 CHIP, 3 BGA): nonzero on OK.
  int (*chiMake[4])(plat::Hwnd owner, DDMContext* dc, void* params);
  // The routed-result file choice: nonzero when chosen.
  int (*spInSelectSpwFile)(plat::Hwnd owner, void* rec);
  // The part list: its parameter dialog (a 16-bit list kind), its save
  // dialog and the writing.
  int (*partListParamDialog)(plat::Hwnd owner, int16_t* kind);
  int (*partListOutFileDialog)(plat::Hwnd owner, void* rec, int kind);
  void (*partListOutWrite)(void* rec);
  // The window map: opened, or refreshed when open; its window.
  plat::Hwnd (*mapButtonClick)(plat::Hwnd owner, DDMContext* dc, void* view_state, int width, int height,
                               int setting);
  // Opens the equal-length group list (it keeps itself in MainWndState).
  void (*groupLengthListOpen)();
  // Keeps the open list's left and top in the environment table before the
  // toggle closes it.
  void (*groupLengthListKeepPosition)(plat::Hwnd list);
  // Drops the printers the print records keep for the run (at its end).
  void (*releasePrinters)();
};

extern ShellEntries kShellEntries;
