/*
 * Gathers the facts shown about a CHI part file: date, size, version, height, pins, pin distance
 * and the widest pad and line. The file is read whole, and the parser walks the header, then the
 * via records, then the line records, checking the remaining size before each block. Widths are
 * not in the file, only table numbers, so they come through lookup functions that can be bound to
 * a design's tables. The facts are finally turned into text fields in a fixed order.
 */
#include "editor/info/chi_facts.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "core/base/geometry/distance.h"
#include "core/base/geometry/geometry_types.h"
#include "core/db/parts/chi_format.h"
#include "core/tables/aperture_table.h"
#include "core/tables/line_table.h"
#include "core/tables/via_table.h"
#include "editor/info/elem_frame.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace {

// Copies the record out, as the bytes need not be aligned for T. The caller has to check that
// offset plus size lies inside the bytes.
template <class T>
T At(std::string_view bytes, size_t offset) {
  T v{};
  std::memcpy(&v, bytes.data() + offset, sizeof v);
  return v;
}

// A missing lookup and a negative width both count as 0.
int32_t Width(const std::function<int32_t(int32_t)>& fn, int32_t no) { return fn ? std::max(0, fn(no)) : 0; }

}  // namespace

// Returns 1 on success, or 0 with *error set. On a short block, facts keeps what was read up to
// there.
int ChiFacts_Read(std::string_view bytes, const ChiWidthLookup& widths, ChiFileFacts* facts, std::string* error) {
  if (bytes.size() < sizeof(ChiHeader)) {
    *error = "CHIfile Read Error.";
    return 0;
  }
  const auto head = At<ChiHeader>(bytes, 0);
  facts->version = head.version;
  facts->pins = head.viaCount;
  facts->height = head.height;
  facts->distance = 0;
  facts->padWidth = 0;
  facts->lineWidth = 0;
  // Still a success: version, pins and height are filled in, while distance and widths stay 0.
  if (head.version == kChiRefusedVersion) return 1;
  size_t at = sizeof(ChiHeader);
  if (head.viaCount >= 1) {
    const size_t n = size_t(head.viaCount);
    if (bytes.size() - at < n * sizeof(ChiViaRec)) {
      *error = "CL  Read Error.";
      return 0;
    }
    bool one = false, two = false;
    ChiViaRec p1{}, p2{};
    for (size_t i = 0; i < n; ++i) {
      const auto v = At<ChiViaRec>(bytes, at + i * sizeof(ChiViaRec));
      // Names are compared only until both pins are found; the pad widths go on over all vias.
      if (!(one && two)) {
        const std::string name(v.pinName, strnlen(v.pinName, sizeof v.pinName));
        if (name == "1") one = true, p1 = v;
        if (name == "2") two = true, p2 = v;
      }
      facts->padWidth = std::max(facts->padWidth, Width(widths.pad, v.viaNo));
    }
    // The distance stays 0 unless pins "1" and "2" both exist.
    if (one && two)
      facts->distance = Distance_Pnt_to_Pnt(p1.x, p1.y, p2.x, p2.y);
    at += n * sizeof(ChiViaRec);
  }
  if (head.lineCount >= 1) {
    const size_t n = size_t(head.lineCount);
    if (bytes.size() - at < n * sizeof(ChiLinRec)) {
      *error = "CL  Read Error.";
      return 0;
    }
    for (size_t i = 0; i < n; ++i)
      facts->lineWidth =
          std::max(facts->lineWidth, Width(widths.line, At<ChiLinRec>(bytes, at + i * sizeof(ChiLinRec)).lineNo));
  }
  return 1;
}

int ChiFacts_ReadFile(const std::string& path, const ChiWidthLookup& widths, ChiFileFacts* facts,
                      std::string* error) {
  namespace fs = std::filesystem;
  const fs::path native(plat::NativePath(path));
  std::error_code ec;
  std::string bytes;
  if (!fs::is_regular_file(native, ec)) {
    *error = (ec ? ec : std::make_error_code(std::errc::is_a_directory)).message();
    return 0;
  }
  const auto written = fs::last_write_time(native, ec);
  // When ec is clear the read itself failed, so the reason is taken from errno.
  if (ec || !plat::os::ReadWholeFile(native.string(), &bytes)) {
    *error = (ec ? ec : std::error_code(errno, std::generic_category())).message();
    return 0;
  }
  // The file clock may count from another epoch, so it is converted to system time first. The date
  // is in UTC.
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
  std::tm utc{};
  gmtime_r(&t, &utc);
  facts->date = ElemFormat("%d/%d/%d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
  facts->size = static_cast<uint32_t>(bytes.size());
  return ChiFacts_Read(bytes, widths, facts, error);
}

// The functions keep the bare ctx pointer and open the tables on each call, so they may be used
// only while the context is open.
ChiWidthLookup ChiFacts_DesignWidths(DDMContext* ctx) {
  ChiWidthLookup w;
  w.pad = [ctx](int32_t viaNo) -> int32_t {
    void* vias = TVT_Of(ctx);
    DataPH* apts = TSZ_Of(ctx);
    if (!vias || !apts || viaNo < 1) return 0;
    const QNViaTblRec* row = TVT_Get_QNViaTblRec(vias, viaNo);
    if (!row) return 0;
    // A via or line number leads to an aperture number, and the aperture's outer x width is the
    // result; a gap on the way gives 0.
    const int32_t apt = TVT_Get_AptNo(row, 1);
    const TszTblRec* r = apt > 0 ? TSZ_Get_TszTblRec(apts, apt) : nullptr;
    return r ? TSZ_Get_OutWidthXY(r).x : 0;
  };
  w.line = [ctx](int32_t lineNo) -> int32_t {
    void* lines = TLL_Of(ctx);
    DataPH* apts = TSZ_Of(ctx);
    if (!lines || !apts || lineNo < 1) return 0;
    const int32_t apt = TLL_Get_AptNo(lines, lineNo);
    const TszTblRec* r = apt > 0 ? TSZ_Get_TszTblRec(apts, apt) : nullptr;
    return r ? TSZ_Get_OutWidthXY(r).x : 0;
  };
  return w;
}

// Order matters to the reader of the list. A height of -1 shows as "0", and a distance of 0 as
// "--".
std::vector<std::string> ChiFacts_Fields(const ChiFileFacts& f) {
  return {f.date,
          ElemFormat("%d byte", static_cast<int>(f.size)),
          ElemFormat("%d", f.version),
          f.height == -1 ? std::string("0") : ElemFormat("%.3lf", f.height / kUnitsPerMm),
          ElemFormat("%d", f.pins),
          f.distance ? ElemFormat("%.3lf", f.distance / kUnitsPerMm) : std::string("--")};
}

bool ChiFacts_IsPartFile(std::string_view path) {
  if (path.size() < 4 || path[path.size() - 4] != '.') return false;
  std::string ext(path.substr(path.size() - 3));
  // The cast matters: toupper is undefined for negative values, which bytes of Japanese text can
  // be.
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext == "CHI";
}
