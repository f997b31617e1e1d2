// The band (rubber list) of the request on top, replaced while a command
// waits for its next point: the part and text commands whose band follows a
// panel value or a picked element.
#pragma once
#include "core/base/rubber/rubber_list.h"

// The top request takes the band and its old one is freed; without a request
// the band itself is freed.
void SwapTopBand(RubberList* band);
