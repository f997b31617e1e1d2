// The Gerber summaries: the Japanese one (".gbs") and, when set 0 asks for
// it, the English one (".ges") beside it. Each gets a head once per run, a
// settings section per output file and an aperture table at each file's end.
// Lines are CP932 and end with the run's outEol.
#pragma once
#include <string>

#include "dialogs/options/gb_out_param.h"
#include "editor/plot/gb_aperture.h"

int GbSummaryBegin(GbOutParam* param);
int GbSummaryBeginEn(GbOutParam* param);
int GbSummaryFileHead(const GbOutSet* set, const GbOutFile* file, const GbLevelTbl* levelTbl);
int GbSummaryFileHeadEn(const GbOutSet* set, const GbOutFile* file, const GbLevelTbl* levelTbl);
int GbSumApertures(const GbApertureTbl* apertureTbl, GbDcodeUse* use, int16_t fileFormat);
int GbSumAperturesEn(const GbApertureTbl* apertureTbl, GbDcodeUse* use, int16_t fileFormat);

// The English summary's path: the Japanese one with "ges" for its last three
// characters.
std::string GbEnglishSummaryPath();
