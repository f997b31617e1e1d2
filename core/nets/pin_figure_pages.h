// The pin figure pages of every placed part, in the order the pin searches
// walk them.
#pragma once
#include <vector>

#include "core/db/store/design_context.h"

std::vector<DAMPageNo> PinFigurePageList(DDMContext* ctx);
