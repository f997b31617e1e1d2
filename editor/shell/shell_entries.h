// What the shell calls of the editor's areas, reached through one table that
// the top of the editor fills (editor/shell_entries.cpp), so that no shell
// file depends on an area.
#pragma once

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
};

extern const ShellEntries kShellEntries;
