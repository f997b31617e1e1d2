// The dialog commands the shell runs itself on the UI thread: the table
// editors and what their changes bring about (lists, view, window map), the
// file dialogs of the file commands the command thread carries out
// afterwards, and the windows the shell keeps. The editor's command definitions
// name them as their UI entries (editor/command_table.cpp); each returns the
// dialog's result (nonzero: confirmed).
#pragma once
#include "editor/shell/command_def.h"

int DLGCMD_LevelTable(const DialogCall& c);
// The level environment (MENU_LEVEL_ENV_CHANGE) and the layer structure
// (MENU_LAYER_STRUCTURE): the via layers are rebuilt when they changed.
int DLGCMD_LevelsAndViaLayers(const DialogCall& c);
// The plane-line, line and text-line tables, by the call's id.
int DLGCMD_LineTables(const DialogCall& c);
int DLGCMD_ViaTable(const DialogCall& c);
int DLGCMD_DefViaTable(const DialogCall& c);
int DLGCMD_HoleTable(const DialogCall& c);
int DLGCMD_SizeTable(const DialogCall& c);
int DLGCMD_InnerLayerTable(const DialogCall& c);
int DLGCMD_SigLineTable(const DialogCall& c);
int DLGCMD_RuleTable(const DialogCall& c);
int DLGCMD_InputGrid(const DialogCall& c);
int DLGCMD_Palette(const DialogCall& c);
int DLGCMD_PcbInfo(const DialogCall& c);
// The confirmations and file choices of the command thread's file commands.
int DLGCMD_TpwMerge(const DialogCall& c);
int DLGCMD_SigLineMerge(const DialogCall& c);
int DLGCMD_SaveAs(const DialogCall& c);
int DLGCMD_TemplateOut(const DialogCall& c);
int DLGCMD_SpectraIn(const DialogCall& c);
// The footprint generators (MENU_FOOTPRINT_QFP to MENU_FOOTPRINT_BGA).
int DLGCMD_Footprint(const DialogCall& c);
template <int I>
bool DLGCMD_HasFootprintMaker() {
  return kShellEntries.chiMake[I] != nullptr;
}
int DLGCMD_PartList(const DialogCall& c);
int DLGCMD_ViaDataInfo(const DialogCall& c);
int DLGCMD_ParamCompare(const DialogCall& c);
int DLGCMD_FileInfo(const DialogCall& c);
// Windows opened or closed by their command: 0.
int DLGCMD_BulletinBoard(const DialogCall& c);
int DLGCMD_GroupLengthList(const DialogCall& c);
int DLGCMD_ShortcutPanel(const DialogCall& c);
