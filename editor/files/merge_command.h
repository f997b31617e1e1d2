// The merge commands' option record (the merge panel's values): one for the
// program, kept from one merge to the next.
#pragma once
#include "core/exchange/merge_info.h"

TpwMergeOptions* MERGE_Options();
