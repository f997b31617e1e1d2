// What tests script of the merge services while the reading of another
// design and the merge itself are not there: each set function answers in
// place of its service.
#pragma once
#include <functional>

#include "core/exchange/tpw_merge.h"

struct TpwMergeScript {
  std::function<int(TpwMergeInfo*)> readInfo;
  std::function<int(int32_t x, int32_t y, const TpwMergeOptions*, TpwMergeInfo*, int mode)> merge;
  std::function<int()> levelCheck;
  std::function<int(TpwMergeInfo*)> partName;
};
// Null goes back to the plain answers.
void TPWMerge_TestScript(const TpwMergeScript* script);
// The script set last, or null.
const TpwMergeScript* TPWMerge_Script();
