// The plot writer run: one plot file per output file set up in the dialog,
// the element passes of each file, and the summary with each file's
// settings, warnings and counts per base size.
#pragma once
#include "dialogs/options/plot_param.h"
#include "editor/plot/hp_commands.h"
#include "platform/msgbox.h"

// 1 when every file was written, else 0; the boxes are owned by owner.
int HpOutRun(plat::Hwnd owner, PlotParam* param);
int HpSummaryBegin(HpRunState& run, const PlotParam* param);
int HpFileBegin(HpRunState& run, PlotParam* param, PlotCountTbl* countTbl);
int HpSummaryFileHead(HpRunState& run, const PlotParam* param);
int HpFileEnd(HpRunState& run, PlotParam* param, PlotCountTbl* countTbl);
int HpSummaryCounts(HpRunState& run, const PlotSizeTbl* sizeTbl, PlotCountTbl* countTbl);
