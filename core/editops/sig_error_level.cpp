/*
 * Keeps one process-wide number, 0 at start, behind a getter and setter.
 */
#include "core/editops/sig_error_level.h"

namespace {
int32_t g_errorLevel = 0;  // command thread only
}  // namespace

int32_t GetSigEntErrorLevel() { return g_errorLevel; }
void SetSigEntErrorLevel(int32_t viaLayer) { g_errorLevel = viaLayer; }
