// The trace logs of concurrent design, "TZM.log" (design manager) and
// "TZC.log" (member client), in the program folder with seven generations,
// each of at most a size limit.
// They are written only while the logging switch of "dozar.are" is on; the
// switch of the last opening holds for both logs.
#pragma once
#include <string>

#include "core/qnt_api.h"

// Starts the log of 'tag' ("TZM" or "TZC") with the logging switch: when on,
// shifts the generations (the current log becomes generation 1, 7 is dropped)
// and writes the start line with the computer name.
QNT_API void TzmLogOpen(const char* tag, int logging);
// Appends one line, time-stamped and ended by CR LF, to the log of 'tag'. 1
// when the line was written whole or logging is off, else 0.
QNT_API int TzmWriteLog(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The size (bytes) past which a log goes on in a new generation; 0 restores
// the default of 10 MiB.
QNT_API void TzmLogSetLimit(long bytes);
// The native path of the current log of 'tag' (generation 0) or a generation.
QNT_API std::string TzmLogPath(const char* tag, int generation = 0);
