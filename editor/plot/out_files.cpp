// Output files and summaries (see the header).
//
// NOTES ON THE DESIGN
//
// (1) Summaries are written a line at a time: each append opens, writes and
//     closes the file, so a summary is whole up to the last line written,
//     whatever stops the run.
// (2) A write failure always leaves the handle closed; the callers never
//     close it again.
#include "editor/plot/out_files.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/base/heap/heap.h"
#include "editor/plot/out_run_state.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/func_engine.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace {

int Close(plat::Hwnd owner, OutHandle handle, int captionId) {
  if (handle == kOutNoFile) return 1;
  if (plat::os::CloseFile(handle)) return 1;
  ErrMsgFormat(owner, errno, EDT_LoadString(captionId));
  return 0;
}

bool AppendAll(OutHandle handle, const void* data, size_t n) {
  const long long size = plat::os::FileSize(handle);
  if (size < 0) return false;
  return plat::os::WriteAt(handle, static_cast<uint64_t>(size), data, n) == static_cast<long long>(n);
}

const char* const kErrorLines[] = {
    "指定された整数部桁数で出力できません", "塗り込みのライン幅が設定されていません",
    "使用できないＤコードが設定されています", "ガーバーファイルがオープンできません",
    "ガーバーファイルがクローズできません",
};

}  // namespace

std::string OutFormat(const char* utf8Format, ...) {
  const std::string format = plat::ToSjis(utf8Format);
  va_list args;
  va_start(args, utf8Format);
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format.c_str(), args);
  va_end(args);
  std::string out;
  if (n > 0) {
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), format.c_str(), again);
    out.assign(buf.data(), static_cast<size_t>(n));
  }
  va_end(again);
  return out;
}

namespace {

constexpr size_t kOutBufferBlock = 1 << 20;

}  // namespace

OutHandle OutCreateFile(plat::Hwnd, const char* path, OutAccess access, OutDisposition disposition) {
  if (!path || !*path) return kOutNoFile;
  const std::string native = plat::NativePath(path);
  const bool fresh = disposition == OutDisposition::kCreateAlways;
  if (access == OutAccess::kRead && !fresh) {
    const int fd = plat::os::OpenRead(native);
    if (fd >= 0 || errno != ENOENT) return fd >= 0 ? fd : kOutNoFile;
  }
  const int fd = plat::os::OpenReadWrite(native, fresh);
  return fd >= 0 ? fd : kOutNoFile;
}

int OutCloseFile(OutRunState& run, plat::Hwnd owner, OutHandle handle, int16_t isHp) {
  // What is still buffered for the file goes out first; a failed write has
  // reported itself and closed the file.
  if (handle != kOutNoFile && handle == run.buffered && !OutBufferEnd(run, owner, handle, isHp)) return 0;
  return OutCloseReadFile(owner, handle, isHp);
}

int OutCloseReadFile(plat::Hwnd owner, OutHandle handle, int16_t isHp) {
  return Close(owner, handle, isHp ? EDS_OUT_HP_CLOSE_CAP : EDS_OUT_GB_CLOSE_CAP);
}

int OutCloseSummary(plat::Hwnd owner, OutHandle handle, int16_t isHp) {
  return Close(owner, handle, isHp ? EDS_OUT_HP_SUM_CLOSE_CAP : EDS_OUT_GB_SUM_CLOSE_CAP);
}

int OutWriteSummary(plat::Hwnd owner, OutHandle handle, const char* text, int16_t isHp) {
  if (AppendAll(handle, text, std::strlen(text))) return 1;
  VIEW_MessageBox(owner, EDT_LoadString(EDS_OUT_SUMMARY_WRITE), EDT_LoadString(EDS_GB_CAP_WARN), plat::MB_OK);
  OutCloseSummary(owner, handle, isHp);
  return 0;
}

void OutBufferBegin(OutRunState& run, OutHandle handle) {
  run.buffered = handle;
  run.buffer.clear();
  // The block is reused from one flush to the next instead of growing anew.
  run.buffer.reserve(kOutBufferBlock + (kOutBufferBlock >> 4));
}

int OutBufferEnd(OutRunState& run, plat::Hwnd owner, OutHandle handle, int16_t isHp) {
  if (handle != run.buffered) return 1;
  run.buffered = kOutNoFile;  // so the write below goes to the file
  const int written =
      run.buffer.empty() ? 1 : OutWriteBytes(run, owner, handle, run.buffer.data(), run.buffer.size(), isHp);
  run.buffer.clear();
  return written;
}

int OutWriteBytes(OutRunState& run, plat::Hwnd owner, OutHandle handle, const void* data, size_t n, int16_t isHp) {
  if (handle != kOutNoFile && handle == run.buffered) {
    run.buffer.append(static_cast<const char*>(data), n);
    return run.buffer.size() < kOutBufferBlock
               ? 1
               : OutBufferEnd(run, owner, handle, isHp) && (OutBufferBegin(run, handle), 1);
  }
  if (AppendAll(handle, data, n)) return 1;
  VIEW_MessageBox(owner, EDT_LoadString(isHp ? EDS_OUT_HP_WRITE : EDS_OUT_GB_WRITE), EDT_LoadString(EDS_GB_CAP_WARN),
                  plat::MB_OK);
  GbReportError(run, kGbErrDisk, isHp);
  OutCloseFile(run, owner, handle, isHp);
  return 0;
}

int OutWriteFile(OutRunState& run, plat::Hwnd owner, OutHandle handle, const char* text, int16_t isHp) {
  return OutWriteBytes(run, owner, handle, text, std::strlen(text), isHp);
}

int OutSummaryAppend(OutRunState& run, const char* text, int16_t isHp) {
  const plat::Hwnd owner = nullptr;
  const OutHandle h = OutCreateFile(owner, run.outSummaryPath, OutAccess::kWrite, OutDisposition::kOpenAlways);
  if (h == kOutNoFile) {
    ErrMsgFormat(owner, errno, EDT_LoadString(isHp ? EDS_OUT_HP_SUM_OPEN_CAP : EDS_OUT_GB_SUM_OPEN_CAP));
    return 0;
  }
  if (!OutWriteSummary(owner, h, text, isHp)) return 0;
  if (!OutCloseSummary(owner, h, isHp)) {
    run.gbError |= kGbErrClose;
    return 0;
  }
  return 1;
}

int GbReportError(OutRunState& run, uint16_t bit, int16_t isHp) {
  if (run.gbError & bit) return 1;
  run.gbError |= bit;
  const char* text = "ディスクに空き領域がありません";
  for (int i = 0; i < 5; ++i)
    if (bit == (1u << i)) text = kErrorLines[i];
  return OutSummaryAppend(run, plat::ToSjis(text) + run.outEol, isHp);
}

double OutPointAngle(double cx, double cy, double px, double py) {
  if (std::fabs(px - cx) < 0.0001) return py > cy ? 1.570796326794897 : 4.7123889803846915;
  const double a = std::atan((py - cy) / (px - cx));
  if (px < cx) return a + 3.141592653589794;
  if (py < cy) return a + 6.283185307179588;
  return a;
}

void OutPointToReal(double angle, double cx, double cy, double r, double* x, double* y) {
  const auto away = [](double v) { return v >= 0.0 ? v + 0.0000005 : v - 0.0000005; };
  *x = away(cx + r * std::cos(angle));
  *y = away(cy + r * std::sin(angle));
}

void OutArcFitEnds(int32_t cx, int32_t cy, int32_t* sx, int32_t* sy, int32_t* ex, int32_t* ey) {
  // Each end is moved along its own ray from the centre and rounded to the
  // nearest unit: the ends keep every digit the caller's units hold (an
  // angle taken in millimetres would snap ends near the vertical onto it).
  const double dsx = double(*sx) - cx, dsy = double(*sy) - cy;
  const double dex = double(*ex) - cx, dey = double(*ey) - cy;
  const double rs = std::hypot(dsx, dsy), re = std::hypot(dex, dey);
  const double r = std::max(rs, re);
  const auto unit = [](double v) {
    return static_cast<int32_t>(std::clamp(std::llround(v), -2147483647LL, 2147483647LL));
  };
  const auto fit = [&](double dx, double dy, double len, int32_t* x, int32_t* y) {
    if (len == 0) {  // an end on the centre goes straight below it
      *x = cx;
      *y = unit(cy - r);
      return;
    }
    *x = unit(cx + dx * r / len);
    *y = unit(cy + dy * r / len);
  };
  fit(dsx, dsy, rs, sx, sy);
  fit(dex, dey, re, ex, ey);
}
