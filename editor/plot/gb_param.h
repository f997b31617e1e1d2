// The Gerber output command and its parameter record: the fill from the
// design, "GB.INI", "dozar.are" and the defaults; the work tables of a run;
// the dialog; the settings saved after it.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "dialogs/options/gb_out_param.h"
#include "platform/msgbox.h"

// The program's one record (zero at start; gbName survives the refills).
GbOutParam* GbParam();

// The command: 1 only when the dialog ended with OK and the run after it
// succeeded.
int GbOutMain(plat::Hwnd owner);

// Fills the record: 1, or 0 after "GB.INIをオープンできません" when "GB.INI"
// can neither be read nor created (the record is then left unfilled, its
// heap parts null).
int GbParamLoad(GbOutParam* param, int reset, plat::Hwnd owner);
void GbSetDefaults(GbOutSet* set, int flag);
// The settings block with room for 100 sets, count 1, set 0 a copy of set.
GbOutSetBlock* GbSetsNew(const GbOutSet* set);
// Paths folder + boardName + ".G01" … ".G99", no via level, no levels.
void GbFileNamesInit(GbOutFile* entries, const char* folder, const char* boardName);
GbLevelTbl* GbLevelTblNew(DDMContext* ctx);
GbViaTbl* GbViaTblNew(DDMContext* ctx);
// Rewrites "GB.INI" (LF line ends): 1, or 0 after its message.
int GbIniSave(plat::Hwnd owner, const GbOutParam* param);
void GbParamFree(GbOutParam* param);

// The text with its trailing blanks removed.
void GbCutTrailingBlanks(char* text);
