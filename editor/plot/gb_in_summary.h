// The Gerber input summary (".gis"): the run header, each file's header from
// its settings, the end lines and the tables of D-codes read per file.
#pragma once
#include <cstdint>
#include <string>

#include "dialogs/options/gb_in_param.h"
#include "editor/plot/gb_in_dcodes.h"

// Creates the summary anew with the run header: 1, or 0.
int GbInSummaryOpen(GbInRun& run, GbInParam* param);
// Appends the header of the file with the settings: 1, or 0.
int GbInSummaryFileHead(GbInRun& run, const GbInSet* set, const GbLevelTbl* levels);
// Appends the end line after an error or the area messages: 1, or 0.
int GbInSummaryEndLine(GbInRun& run);
// The final count flush and the file's D-code tables: 1, or 0.
int GbInSummaryDcodes(GbInRun& run, GbInParam* param, GbInDcodeUse* use);
