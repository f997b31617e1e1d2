// RS-274X file assembly (see the header).
//
// NOTES ON THE DESIGN
//
// (1) The temporary file is a new unique file beside the Gerber file, so a
//     user's file of any name there is never overwritten; it is renamed over
//     the Gerber file at the end and removed on every failure.
// (2) The body is copied by byte counts: a zero byte in it is copied too.
// (3) An aperture of the special shape is defined as a circle of its outer
//     size, so the body never uses an undefined D-code.
// (4) The name of "%IN" is a user's text: the two characters that would end
//     the parameter early are left out of that line.
#include "editor/plot/gb_rs274x.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/base/heap/heap.h"
#include "editor/plot/gb_codes.h"
#include "editor/plot/out_files.h"
#include "editor/plot/out_run_state.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/func_engine.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/replace_file.h"

namespace {

// Opens the temporary file (native path) for appending.
OutHandle OpenTemp(const std::string& tmpPath, int caption) {
  const int fd = plat::os::OpenReadWrite(tmpPath, false);
  if (fd < 0) ErrMsgFormat(nullptr, errno, EDT_LoadString(caption));
  return fd < 0 ? kOutNoFile : fd;
}

int CloseOrFlag(OutRunState& run, OutHandle h) {
  if (OutCloseFile(run, nullptr, h, 0)) return 1;
  run.gbError |= kGbErrClose;
  return 0;
}

double Value(int16_t unit, int32_t v) { return GbToInch(unit, v) / 100000.0; }

struct Definition {
  std::string line;
  std::vector<std::pair<const char*, uint16_t>> notes;  // format (row, m, eol), warning bit
};

Definition Define(const GbApertureRow& a, int m, int16_t unit) {
  const double ox = Value(unit, a.outX), oy = Value(unit, a.outY);
  const double ix = Value(unit, a.inX), slit = Value(unit, a.slit);
  const bool thermalClass = ((a.flags >> 2) & 7) == 2;
  const bool iyOdd = a.inY != 0 && a.inY != a.inX;
  Definition d;
  char buf[160];
  switch (a.shape) {
    case 0:
      if (a.outY == 0) std::snprintf(buf, sizeof buf, "%%ADD%dC,%.4lf*%%", m, ox);
      else std::snprintf(buf, sizeof buf, "%%ADD%dO,%.4lfX%.4lf*%%", m, ox, oy);
      if (thermalClass)
        d.notes.push_back({"基準ｻｲｽﾞ[%ld]番（Dｺｰﾄﾞ[%ld]）の[種別]はｻｰﾏﾙですが、通常の円形状（内径、ｽﾘｯﾄ無し）で出力します。%s", 0x1000});
      break;
    case 1:
      std::snprintf(buf, sizeof buf, "%%ADD%dR,%.4lfX%.4lf*%%", m, ox, a.outY == 0 ? ox : oy);
      if (thermalClass)
        d.notes.push_back({"基準ｻｲｽﾞ[%ld]番（Dｺｰﾄﾞ[%ld]）の[種別]はｻｰﾏﾙですが、通常の角形状（内径、ｽﾘｯﾄ無し）で出力します。%s", 0x1000});
      break;
    case 2:
      if (a.outY == 0) std::snprintf(buf, sizeof buf, "%%ADD%dC,%.4lfX%.4lf*%%", m, ox, ix);
      else std::snprintf(buf, sizeof buf, "%%ADD%dO,%.4lfX%.4lfX%.4lf*%%", m, ox, oy, ix);
      if (a.inX == 0) d.notes.push_back({"基準ｻｲｽﾞ[%ld]番（Dｺｰﾄﾞ[%ld]、円中抜き）の内径が設定されていません。%s", 0x100});
      if (iyOdd) d.notes.push_back({"基準ｻｲｽﾞ[%ld]番（Dｺｰﾄﾞ[%ld]、円中抜き）の内径Ｙの設定は出力できません。%s", 0x100});
      if (thermalClass)
        d.notes.push_back({"基準ｻｲｽﾞ[%ld]番（Dｺｰﾄﾞ[%ld]）の[種別]はｻｰﾏﾙですが、円中抜き形状（ｽﾘｯﾄ無し）で出力します。%s", 0x1000});
      break;
    case 3:
      std::snprintf(buf, sizeof buf, "%%ADD%dR,%.4lfX%.4lfX%.4lf*%%", m, ox, a.outY == 0 ? ox : oy, ix);
      d.notes.push_back({a.inX != 0 ? "基準ｻｲｽﾞ[%ld]番（Dｺｰﾄﾞ[%ld]、角中抜き）の中抜きは真円で出力します。%s"
                                    : "基準ｻｲｽﾞ[%ld]番（Dｺｰﾄﾞ[%ld]、角中抜き）の内径が設定されていません。%s",
                         0x80});
      if (iyOdd) d.notes.push_back({"基準ｻｲｽﾞ[%ld]番（Dｺｰﾄﾞ[%ld]、角中抜き）の内径Ｙの設定は出力できません。%s", 0x80});
      if (thermalClass)
        d.notes.push_back({"基準ｻｲｽﾞ[%ld]番（Dｺｰﾄﾞ[%ld]）の[種別]はｻｰﾏﾙですが、角中抜き形状（ｽﾘｯﾄ無し）で出力します。%s", 0x1000});
      break;
    case 4:
    case 6: {
      const bool is90 = a.shape == 4;
      std::snprintf(buf, sizeof buf, "%%ADD%dTHERMAL%s,%.4lfX%.4lfX%.4lf*%%", m, is90 ? "90" : "45", ox, ix, slit);
      if (a.slit == 0)
        d.notes.push_back({is90 ? "基準ｻｲｽﾞ[%ld]番（Dｺｰﾄﾞ[%ld]、円ｻｰﾏﾙ90）はｽﾘｯﾄ幅が設定されていません。%s"
                                : "基準ｻｲｽﾞ[%ld]番（Dｺｰﾄﾞ[%ld]、円ｻｰﾏﾙ45）はｽﾘｯﾄ幅が設定されていません。%s",
                           0x10});
      if (a.inX == 0)
        d.notes.push_back({is90 ? "基準ｻｲｽﾞ[%ld]番（Dｺｰﾄﾞ[%ld]、円ｻｰﾏﾙ90）は内径が設定されていません。%s"
                                : "基準ｻｲｽﾞ[%ld]番（Dｺｰﾄﾞ[%ld]、円ｻｰﾏﾙ45）は内径が設定されていません。%s",
                           0x20});
      if (a.outX <= a.inX)
        d.notes.push_back({is90 ? "基準ｻｲｽﾞ[%ld]番（Dｺｰﾄﾞ[%ld]、円ｻｰﾏﾙ90）は内径の設定が不正です。（外径より大きい）%s"
                                : "基準ｻｲｽﾞ[%ld]番（Dｺｰﾄﾞ[%ld]、円ｻｰﾏﾙ45）は内径の設定が不正です。（外径より大きい）%s",
                           0x20});
      if ((a.outY != 0 && a.outY != a.outX) || iyOdd)
        d.notes.push_back({is90 ? "基準ｻｲｽﾞ[%ld]番（Dｺｰﾄﾞ[%ld]、円ｻｰﾏﾙ90）の外径Ｙ、内径Ｙの設定は出力できません。%s"
                                : "基準ｻｲｽﾞ[%ld]番（Dｺｰﾄﾞ[%ld]、円ｻｰﾏﾙ45）の外径Ｙ、内径Ｙの設定は出力できません。%s",
                           0x20});
      break;
    }
    case 5:
    case 7:
      std::snprintf(buf, sizeof buf, "%%ADD%dR,%.4lfX%.4lf*%%", m, ox, a.outY == 0 ? ox : oy);
      d.notes.push_back({a.shape == 5 ? "基準ｻｲｽﾞ[%ld]番（Dｺｰﾄﾞ[%ld]、角ｻｰﾏﾙ90）の内径とｽﾘｯﾄは出力できません。%s"
                                      : "基準ｻｲｽﾞ[%ld]番（Dｺｰﾄﾞ[%ld]、角ｻｰﾏﾙ45）の内径とｽﾘｯﾄは出力できません。%s",
                         0x40});
      break;
    default:
      std::snprintf(buf, sizeof buf, "%%ADD%dC,%.4lf*%%", m, ox);
      break;
  }
  d.line = buf;
  return d;
}

}  // namespace

std::string GbRs274xName(const OutRunState& run, const GbOutParam* p) {
  const GbOutFile& file = p->files[run.gbFileIndex];
  const char* name = file.gbName[0] ? file.gbName : p->boardName;
  std::string out;
  for (const char* c = name; *c; ++c)
    if (*c != '*' && *c != '%') out += *c;
  return out;
}

int GbRs274xHeader(OutRunState& run, const GbOutParam* p, const std::string& tmpPath) {
  const OutHandle h = OpenTemp(tmpPath, EDS_GB_X274_CREATE_CAP);
  if (h == kOutNoFile) return 0;
  const GbOutSet& s = p->cur;
  const char* e = run.outEol;
  const double sc = s.scale / 100000.0;
  const std::string lines[] = {
      OutFormat("%%IN%s*%%%s", GbRs274xName(run, p).c_str(), e),
      OutFormat("%%ASAXBY*%%%s", e),
      OutFormat("%%FS%s%sX%d%dY%d%d*%%%s", s.zeroSuppress == 2 ? "T" : "L", s.coordMode == 1 ? "I" : "A", s.intDigits,
                s.decDigits, s.intDigits, s.decDigits, e),
      OutFormat("%%MO%s*%%%s", s.unit == 1 ? "IN" : "MM", e),
      OutFormat("%%SFA%.4lfB%.4lf*%%%s", sc, sc, e),
  };
  for (const std::string& line : lines)
    if (!OutWriteFile(run, nullptr, h, line.c_str(), 0)) return 0;
  return CloseOrFlag(run, h);
}

int GbRs274xApertures(OutRunState& run, const GbApertureTbl* tbl, int16_t unit, GbDcodeUse* use,
                      const std::string& tmpPath) {
  GbDcodeUse_Sort(use);
  bool th90 = false, th45 = false;
  for (const GbDcodeUseRow& r : use->rows) {
    if (!tbl || r.aptRow < 0 || r.aptRow > tbl->count) continue;
    th90 = th90 || tbl->rows[r.aptRow].shape == 4;
    th45 = th45 || tbl->rows[r.aptRow].shape == 6;
  }
  const OutHandle h = OpenTemp(tmpPath, EDS_GB_X274_OPEN_CAP);
  if (h == kOutNoFile) return 0;
  const char* e = run.outEol;
  std::string text = std::string("G04 Define Apertures*") + e;
  if (th90) text += std::string("%AMTHERMAL90*7,0,0,$1,$2,$3,0*%") + e;
  if (th45) text += std::string("%AMTHERMAL45*7,0,0,$1,$2,$3,45*%") + e;
  int16_t previous = 0;
  for (const GbDcodeUseRow& r : use->rows) {
    if (r.dcode == previous) continue;
    previous = r.dcode;
    static const GbApertureRow kNone{};
    const GbApertureRow& a = tbl && r.aptRow >= 0 && r.aptRow <= tbl->count ? tbl->rows[r.aptRow] : kNone;
    const int m = std::abs(static_cast<int>(r.dcode));
    const Definition d = Define(a, m, unit);
    text += d.line + e;
    for (const auto& [format, bit] : d.notes) {
      run.gbWarn |= bit;
      if (!OutSummaryAppend(run, OutFormat(format, static_cast<long>(r.aptRow), static_cast<long>(m), e), 0)) {
        OutCloseFile(run, nullptr, h, 0);
        return 0;
      }
    }
  }
  text += "G75*";
  if (!OutWriteFile(run, nullptr, h, text.c_str(), 0)) return 0;
  return CloseOrFlag(run, h);
}

int GbRs274xAppendBody(OutRunState& run, const std::string& tmpPath) {
  const std::string body = plat::NativePath(run.gbFilePath);
  const int in = plat::os::OpenRead(body);
  if (in < 0) {
    ErrMsgFormat(nullptr, errno, EDT_LoadString(EDS_GB_FILE_OPEN_CAP));
    return 0;
  }
  const OutHandle out = OpenTemp(tmpPath, EDS_GB_X274_OPEN_CAP);
  if (out == kOutNoFile) {
    plat::os::CloseFile(in);
    return 0;
  }
  // Large pieces: the body of a big board is tens of megabytes.
  std::vector<char> chunk(size_t(1) << 20);
  for (unsigned long long at = 0;;) {
    const long long n = plat::os::ReadAt(in, at, chunk.data(), chunk.size());
    if (n == 0) break;
    if (n < 0) {
      VIEW_MessageBox(nullptr, EDT_LoadString(EDS_GB_READ_ERROR), EDT_LoadString(EDS_GB_CAP_ABORT),
                      plat::MB_OK | plat::MB_ICONERROR);
      GbReportError(run, kGbErrOpen);
      plat::os::CloseFile(in);
      OutCloseFile(run, nullptr, out, 0);
      return 0;
    }
    if (!OutWriteBytes(run, nullptr, out, chunk.data(), static_cast<size_t>(n), 0)) {
      plat::os::CloseFile(in);
      return 0;
    }
    at += static_cast<unsigned long long>(n);
  }
  const bool closedIn = plat::os::CloseFile(in);
  if (!CloseOrFlag(run, out) || !closedIn) {
    run.gbError |= kGbErrClose;
    return 0;
  }
  return plat::os::RenameOver(tmpPath, body) ? 1 : 0;
}

int GbRs274xJoin(OutRunState& run, GbOutParam* p, GbDcodeUse* use) {
  const std::string body = plat::NativePath(run.gbFilePath);
  std::string tmpPath;
  const int fd = plat::os::CreateTempBeside(body, &tmpPath);
  if (fd < 0) {
    ErrMsgFormat(nullptr, errno, EDT_LoadString(EDS_GB_X274_CREATE_CAP));
    return 0;
  }
  plat::os::CloseFile(fd);
  if (GbRs274xHeader(run, p, tmpPath) && GbRs274xApertures(run, p->apertureTbl, p->cur.unit, use, tmpPath) &&
      GbRs274xAppendBody(run, tmpPath))
    return 1;
  plat::os::Unlink(tmpPath);
  return 0;
}
