// The Gerber summaries: the Japanese one (".gbs") and, when set 0 asks for
// it, the English one (".ges") beside it. Each gets a head once per run, a
// settings section per output file and an aperture table at each file's end.
// Lines are CP932 and end with the run's outEol.
#pragma once
#include <string>

#include "dialogs/options/gb_out_param.h"
#include "editor/plot/gb_aperture.h"
#include "editor/plot/out_run_state.h"

int GbSummaryBegin(OutRunState& run, GbOutParam* param);
int GbSummaryBeginEn(OutRunState& run, GbOutParam* param);
int GbSummaryFileHead(OutRunState& run, const GbOutSet* set, const GbOutFile* file, const GbLevelTbl* levelTbl);
int GbSummaryFileHeadEn(OutRunState& run, const GbOutSet* set, const GbOutFile* file, const GbLevelTbl* levelTbl);
int GbSumApertures(OutRunState& run, const GbApertureTbl* apertureTbl, GbDcodeUse* use, int16_t fileFormat);
int GbSumAperturesEn(OutRunState& run, const GbApertureTbl* apertureTbl, GbDcodeUse* use, int16_t fileFormat);

// The English summary's path: the Japanese one with "ges" for its last three
// characters.
std::string GbEnglishSummaryPath(const OutRunState& run);
