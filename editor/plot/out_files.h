// Output files and summaries of the photoplot and plot outputs (shared with
// the DXF output): creating, writing and closing a file with the fixed
// messages, appending a line to the current summary, the Gerber run's error
// lines, and the arc-point functions that put arc ends on their circle.
//
// Paths are stored paths (CP932, Windows form). A handle is a file
// descriptor; kOutNoFile is "no file".
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/msgbox.h"

struct OutRunState;

using OutHandle = int;
constexpr OutHandle kOutNoFile = -1;

enum class OutAccess { kWrite, kRead };
enum class OutDisposition { kCreateAlways, kOpenAlways };

// Error bits of GbReportError.
enum : uint16_t {
  kGbErrDigits = 1, kGbErrOutlineWidth = 2, kGbErrBadDcode = 4, kGbErrOpen = 8, kGbErrClose = 0x10,
  kGbErrDisk = 0x8000,
};

// The file, or kOutNoFile (nothing shown: the caller reports).
OutHandle OutCreateFile(plat::Hwnd owner, const char* path, OutAccess access, OutDisposition disposition);
// 1 for no file or a good close; 0 after showing the system's error.
int OutCloseFile(OutRunState& run, plat::Hwnd owner, OutHandle handle, int16_t isHp);
// The same for a file no run writes (a file read).
int OutCloseReadFile(plat::Hwnd owner, OutHandle handle, int16_t isHp);
int OutCloseSummary(plat::Hwnd owner, OutHandle handle, int16_t isHp);
// Appends the text (up to its terminating zero) at the end of the file: 1,
// or 0 after the fixed message, with the file closed.
int OutWriteSummary(plat::Hwnd owner, OutHandle handle, const char* text, int16_t isHp);
int OutWriteFile(OutRunState& run, plat::Hwnd owner, OutHandle handle, const char* text, int16_t isHp);
// OutWriteFile for n bytes that may hold zero bytes.
int OutWriteBytes(OutRunState& run, plat::Hwnd owner, OutHandle handle, const void* data, size_t n, int16_t isHp);
// While a handle is buffered its writes gather in memory and reach the file
// in blocks of a megabyte, so a pass of many small commands makes few system
// calls; a block that cannot be written is reported as a failed write (its
// text, the file closed, 0x8000), by the write that filled it or by
// OutBufferEnd. One handle of a run at a time; the run holds the block.
void OutBufferBegin(OutRunState& run, OutHandle handle);
// Writes what is held and ends the buffering: 1, or 0 after the failed-write
// report (the file is closed then).
int OutBufferEnd(OutRunState& run, plat::Hwnd owner, OutHandle handle, int16_t isHp);
// Appends the text to the summary named by the run's outSummaryPath: 1, or 0.
int OutSummaryAppend(OutRunState& run, const char* text, int16_t isHp);
inline int OutSummaryAppend(OutRunState& run, const std::string& text, int16_t isHp) {
  return OutSummaryAppend(run, text.c_str(), isHp);
}
// Reports one error bit of a run into the summary, once per run; isHp (the
// plot run) selects the plot's captions should the summary fail.
int GbReportError(OutRunState& run, uint16_t bit, int16_t isHp = 0);

// The direction of p seen from c, 0 to 2 pi.
double OutPointAngle(double cx, double cy, double px, double py);
// The point at the angle on the circle, each value moved 0.0000005 away from
// zero.
void OutPointToReal(double angle, double cx, double cy, double r, double* x, double* y);
// Puts both arc ends on the larger of their two radii, keeping their angles.
void OutArcFitEnds(int32_t cx, int32_t cy, int32_t* sx, int32_t* sy, int32_t* ex, int32_t* ey);

// A printf format given in UTF-8 turned to CP932 and filled (record texts
// passed as arguments stay CP932).
std::string OutFormat(const char* utf8Format, ...);
