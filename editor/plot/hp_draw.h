// The drawing steps of the plot passes: for the pen now selected each step
// draws the elements whose pen the pass's pre-passes chose, then the VIA and
// pin pass and the special texts that become VIAs.
#pragma once
#include "core/db/figures/text_record.h"
#include "dialogs/options/plot_param.h"
#include "editor/plot/hp_commands.h"
#include "platform/msgbox.h"

// Each step: 1, or 0 when writing failed.
using HpDrawStep = int (*)(HpRunState& run, OutHandle file, plat::Hwnd owner, PlotParam* param, PlotCountTbl* countTbl);
int HpLineTapersFig(HpRunState& run, OutHandle file, plat::Hwnd owner, PlotParam* param, PlotCountTbl* countTbl);
int HpLinesFig(HpRunState& run, OutHandle file, plat::Hwnd owner, PlotParam* param, PlotCountTbl* countTbl);
int HpLineTapersSig(HpRunState& run, OutHandle file, plat::Hwnd owner, PlotParam* param, PlotCountTbl* countTbl);
int HpLinesSig(HpRunState& run, OutHandle file, plat::Hwnd owner, PlotParam* param, PlotCountTbl* countTbl);
int HpLinesPart(HpRunState& run, OutHandle file, plat::Hwnd owner, PlotParam* param, PlotCountTbl* countTbl);
int HpArcTapersFig(HpRunState& run, OutHandle file, plat::Hwnd owner, PlotParam* param, PlotCountTbl* countTbl);
int HpArcsFig(HpRunState& run, OutHandle file, plat::Hwnd owner, PlotParam* param, PlotCountTbl* countTbl);
int HpArcTapersSig(HpRunState& run, OutHandle file, plat::Hwnd owner, PlotParam* param, PlotCountTbl* countTbl);
int HpArcsSig(HpRunState& run, OutHandle file, plat::Hwnd owner, PlotParam* param, PlotCountTbl* countTbl);
int HpArcsPart(HpRunState& run, OutHandle file, plat::Hwnd owner, PlotParam* param, PlotCountTbl* countTbl);
int HpTextsFig(HpRunState& run, OutHandle file, plat::Hwnd owner, PlotParam* param, PlotCountTbl* countTbl);
int HpTextsPart(HpRunState& run, OutHandle file, plat::Hwnd owner, PlotParam* param, PlotCountTbl* countTbl);
int HpPlanesSingle(HpRunState& run, OutHandle file, plat::Hwnd owner, PlotParam* param, PlotCountTbl* countTbl);
int HpPlanesPart(HpRunState& run, OutHandle file, plat::Hwnd owner, PlotParam* param, PlotCountTbl* countTbl);

// The VIA and pin pass of the current file: 1, or 0 on a failure (test
// hook: HpViaOutTest_SetHook in hp_vias.h).
int HpViaOut(HpRunState& run, PlotParam* param, PlotCountTbl* countTbl);
// The VIA number a special text stands for (above 0), 0 for a text in
// parentheses without digits, or -1 for an ordinary text.
int HpTextViaParse(const TextRec& text);
