/*
 * Turns contours into readable text, one line per vertex, and appends it to a log converted to
 * Shift-JIS. The set dump calls the region dump, which calls the contour dump, and nested calls
 * pass no title. Each piece opens and closes the file itself, so a failure stops the dump with its
 * error but leaves the earlier pieces written.
 */
#include "core/void/dump_log.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "core/base/geometry/distance.h"
#include "core/base/geometry/geometry_types.h"
#include "platform/sjis.h"
#include "platform/text_file.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Angle of (dx, dy) in radians, within [0, 2 pi).
double Direction(double dx, double dy) {
  // atan2 answers within [-pi, pi], so a negative angle gains a full turn: straight down, -pi/2,
  // becomes 3 pi/2.
  double a = std::atan2(dy, dx);
  return a < 0 ? a + 2 * kPi : a;
}

double Degrees(double radians) { return radians * 180.0 / kPi; }

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  // vsnprintf cuts longer text at 255 bytes, so a new field must fit within that.
  char buf[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  return buf;
}

int Append(const std::string& utf8, const char* nativePath) {
  plat::TextWriter out;
  if (int err = out.Open(nativePath, true)) return err;
  out.Write(plat::ToSjis(utf8));
  return out.Close();
}

std::string VertexLine(const Heiro* h, int32_t i) {
  const HeiroVertex& v = (*h)[i];
  // The modulo closes the contour: the last vertex's edge runs back to vertex 0.
  const HeiroVertex& next = (*h)[(i + 1) % h->count];
  const char* kindText = v.kind == kHeiroArcCcw ? "左" : v.kind == kHeiroArcCw ? "右" : "直";
  std::string line = Format("[%3d] %s type=%s dist=%8d ", i, h->role != 0 ? "外" : "ボ", kindText,
                            Distance_Pnt_to_Pnt(v.x, v.y, next.x, next.y));
  if (v.kind == kHeiroLine) {
    double heading = Degrees(Direction(double(next.x) - v.x, double(next.y) - v.y));
    return line + Format("point(%9.5lf,%9.5lf) 方θ=%5.1lf\n", v.x / kUnitsPerMm, v.y / kUnitsPerMm, heading);
  }
  if (v.kind == kHeiroArcCcw || v.kind == kHeiroArcCw) {
    double opening = Degrees(Direction(double(v.x) - v.cx, double(v.y) - v.cy) -
                             Direction(double(next.x) - v.cx, double(next.y) - v.cy));
    // The difference lies between -360 and 360, so one added turn brings it into (0, 360]; equal
    // ends give 0 and print as 360.
    if (opening <= 0) opening += 360;
    return line + Format("point(%9.5lf,%9.5lf) 開θ=%5.1lf center(%9.5lf,%9.5lf) r=%1.5lf\n", v.x / kUnitsPerMm,
                         v.y / kUnitsPerMm, opening, v.cx / kUnitsPerMm, v.cy / kUnitsPerMm,
                         v.radius / kUnitsPerMm);
  }
  return line + Format("[%3d type=%d]** error! **\n", i, v.kind);
}

}  // namespace

int HeiroDumpLog(const Heiro* h, const char* title, const char* nativePath) {
  std::string text = title ? title : "";
  // A null contour still leaves a line in the log, so it differs from an empty one, which prints
  // just its title line.
  if (!h) return Append(text + " - Heiro NULL\n", nativePath);
  text += "\n";
  for (int32_t i = 0; i < h->count; ++i) text += VertexLine(h, i);
  return Append(text, nativePath);
}

int NuriDumpLog(const Nuri* r, const char* title, const char* nativePath) {
  std::string head = title ? std::string(title) + "\n" : "";
  if (!r) head += "Nuri NULL\n";
  // Without a title and with a region present there is nothing to write, so the file is not opened
  // here.
  if (int err = head.empty() ? 0 : Append(head, nativePath)) return err;
  for (int32_t i = 0; r && i < r->count; ++i)
    if (int err = HeiroDumpLog((*r)[i], nullptr, nativePath)) return err;
  return 0;
}

int NurisDumpLog(const Nuris* s, const char* title, const char* nativePath) {
  std::string head = title ? std::string(title) + "\n" : "";
  if (!s) head += "Nuris NULL\n";
  if (int err = head.empty() ? 0 : Append(head, nativePath)) return err;
  for (int32_t i = 0; s && i < s->count; ++i) {
    if (int err = Append(Format("=%d=\n", i), nativePath)) return err;
    if (int err = NuriDumpLog((*s)[i], nullptr, nativePath)) return err;
  }
  return 0;
}
