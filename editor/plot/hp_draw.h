// The drawing steps of the plot passes: for the pen now selected each step
// draws the elements whose pen the pass's pre-passes chose, then the VIA and
// pin pass and the special texts that become VIAs.
#pragma once
#include "core/db/figures/text_record.h"
#include "dialogs/options/plot_param.h"
#include "editor/plot/hp_commands.h"
#include "platform/msgbox.h"

// Each step: 1, or 0 when writing failed.
using HpDrawStep = int (*)(OutHandle file, plat::Hwnd owner, PlotParam* param, PlotCountTbl* countTbl);
int HpLineTapersFig(OutHandle file, plat::Hwnd owner, PlotParam* param, PlotCountTbl* countTbl);
int HpLinesFig(OutHandle file, plat::Hwnd owner, PlotParam* param, PlotCountTbl* countTbl);
int HpLineTapersSig(OutHandle file, plat::Hwnd owner, PlotParam* param, PlotCountTbl* countTbl);
int HpLinesSig(OutHandle file, plat::Hwnd owner, PlotParam* param, PlotCountTbl* countTbl);
int HpLinesPart(OutHandle file, plat::Hwnd owner, PlotParam* param, PlotCountTbl* countTbl);
int HpArcTapersFig(OutHandle file, plat::Hwnd owner, PlotParam* param, PlotCountTbl* countTbl);
int HpArcsFig(OutHandle file, plat::Hwnd owner, PlotParam* param, PlotCountTbl* countTbl);
int HpArcTapersSig(OutHandle file, plat::Hwnd owner, PlotParam* param, PlotCountTbl* countTbl);
int HpArcsSig(OutHandle file, plat::Hwnd owner, PlotParam* param, PlotCountTbl* countTbl);
int HpArcsPart(OutHandle file, plat::Hwnd owner, PlotParam* param, PlotCountTbl* countTbl);
int HpTextsFig(OutHandle file, plat::Hwnd owner, PlotParam* param, PlotCountTbl* countTbl);
int HpTextsPart(OutHandle file, plat::Hwnd owner, PlotParam* param, PlotCountTbl* countTbl);
int HpPlanesSingle(OutHandle file, plat::Hwnd owner, PlotParam* param, PlotCountTbl* countTbl);
int HpPlanesPart(OutHandle file, plat::Hwnd owner, PlotParam* param, PlotCountTbl* countTbl);

// The VIA and pin pass of the current file: 1, or 0 on a failure (test
// hook: HpViaOutTest_SetHook in hp_vias.h).
int HpViaOut(PlotParam* param, PlotCountTbl* countTbl);
// The VIA number a special text stands for (above 0), 0 for a text in
// parentheses without digits, or -1 for an ordinary text.
int HpTextViaParse(const TextRec& text);
