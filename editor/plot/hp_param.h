// The plot command and its parameter record: the fill from the design,
// "dozar.are" and the defaults; the registration of the dialog's file names
// in "dozar.are"; the per-file net pens and their file beside the summary.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "dialogs/options/plot_param.h"
#include "platform/msgbox.h"

// The program's one record.
PlotParam* HpParam();

// The command: 1 when a run was made after the dialog and succeeded.
int HpOutMain(plat::Hwnd owner);

void HpParamLoad(PlotParam* param);
void HpParamFree(PlotParam* param);
void HpSetDefaults(PlotSet* set, int fill);
PlotSetBlock* HpSetsNew(const PlotSet* set);
// Paths folder + boardName + ".H01" … ".H99", no VIA level, no levels.
void HpFileNamesInit(PlotFile* files, const char* folder, const char* boardName);
PlotSizeTbl* HpSizeTblNew(DDMContext* ctx);
// The design's pin nets (entry 0 blank, pens 0), or null.
PlotNetTbl* HpNetTblNew(DDMContext* ctx);
// A net list with room for n entries after the blank one, count 0.
PlotNetTbl* HpNetListNew(int32_t n);

// 1, or 0 when "dozar.are" could not be rewritten (shown when the copy could
// not be made).
int HpIniRegister(plat::Hwnd owner, const PlotParam* param);
// The net-pen file: the summary path with "hnp" for its last three letters.
std::string HpNetPenPath(const PlotParam* param);
int HpNetPenWrite(plat::Hwnd owner, const PlotParam* param);
int HpNetPenRead(PlotParam* param);
