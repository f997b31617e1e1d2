// The fan parameters of a signal taper record, shared by its drawing and the
// edits' fill check.
#pragma once
#include <cstdint>

#include "core/db/figures/taper_fan_internal.h"
#include "core/nets/sig_taper.h"

TaperFan SigTaperFan(const SigTaper* t, int32_t lgNet);
