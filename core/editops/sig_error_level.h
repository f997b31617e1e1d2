// The error level of the routing checks: the via-layer index at which the
// last via hit or pad conflict was found, for the editor's messages. One
// value for the process, written and read on the command thread only.
#pragma once
#include <cstdint>

#include "core/qnt_api.h"

QNT_API int32_t GetSigEntErrorLevel();
void SetSigEntErrorLevel(int32_t viaLayer);
