// A small reader of RS-274X files for the tests: the apertures it defines
// (circles, rectangles, obrounds) and every flash and draw (lines and arcs,
// absolute or incremental, leading or trailing zeros omitted, millimetres or
// inches), in design units (1/100 um). Anything else it meets (macro
// apertures in use, polarity changes, regions, step and repeat) is an error:
// the tests read only what they can measure.
#pragma once
#include <cmath>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace gerber_read {

struct Aperture {
  char shape = 0;  // 'C', 'R', 'O'
  double w = 0, h = 0;
};

struct Object {
  bool flash = false;
  bool arc = false;
  bool clockwise = false;
  int dcode = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // a flash at (x2, y2)
  double cx = 0, cy = 0;                  // an arc's centre
};

struct File {
  std::map<int, Aperture> apertures;
  std::vector<Object> objects;
};

// How coordinates are written: an RS-274X file states it in %FS and %MO, an
// RS-274D file leaves it to the settings it was written with.
struct Format {
  bool trailing = false, incremental = false;
  int xInt = 3, xDec = 4, yInt = 3, yDec = 4;
  double unit = 100000;  // design units a file unit
};

namespace detail {

inline double Number(const std::string& digits, int intDigits, int decDigits, bool trailing) {
  std::string s = digits;
  bool negative = false;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
    negative = s[0] == '-';
    s.erase(0, 1);
  }
  if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos)
    throw std::runtime_error("bad coordinate '" + digits + "'");
  if (trailing)
    while (int(s.size()) < intDigits + decDigits) s += '0';
  const double v = std::strtod(s.c_str(), nullptr) / std::pow(10.0, decDigits);
  return negative ? -v : v;
}

// The value after letter 'key' in a word block ("X123Y-45D01"), if any.
inline bool Field(const std::string& block, char key, std::string* out) {
  const size_t k = block.find(key);
  if (k == std::string::npos) return false;
  size_t e = k + 1;
  while (e < block.size() && (std::isdigit(static_cast<unsigned char>(block[e])) || block[e] == '-' || block[e] == '+'))
    ++e;
  *out = block.substr(k + 1, e - k - 1);
  return true;
}

inline void Extended(const std::string& cmd, Format* f, File* file) {
  if (cmd.rfind("FS", 0) == 0) {
    f->trailing = cmd.size() > 2 && cmd[2] == 'T';
    f->incremental = cmd.size() > 3 && cmd[3] == 'I';
    const size_t x = cmd.find('X'), y = cmd.find('Y');
    if (x == std::string::npos || y == std::string::npos) throw std::runtime_error("bad %FS");
    f->xInt = cmd[x + 1] - '0', f->xDec = cmd[x + 2] - '0';
    f->yInt = cmd[y + 1] - '0', f->yDec = cmd[y + 2] - '0';
  } else if (cmd.rfind("MO", 0) == 0) {
    f->unit = cmd.substr(2, 2) == "IN" ? 2540000 : 100000;
  } else if (cmd.rfind("ADD", 0) == 0) {
    size_t i = 3;
    while (i < cmd.size() && std::isdigit(static_cast<unsigned char>(cmd[i]))) ++i;
    const int d = std::atoi(cmd.substr(3, i - 3).c_str());
    const size_t comma = cmd.find(',', i);
    const std::string shape = cmd.substr(i, comma == std::string::npos ? std::string::npos : comma - i);
    Aperture a;
    if (shape == "C" || shape == "R" || shape == "O") {
      a.shape = shape[0];
      const char* p = cmd.c_str() + comma + 1;
      char* end = nullptr;
      a.w = std::strtod(p, &end) * f->unit;
      a.h = *end == 'X' ? std::strtod(end + 1, nullptr) * f->unit : a.w;
      if (a.shape == 'C') a.h = a.w;
    }
    file->apertures[d] = a;  // a macro aperture keeps shape 0
  } else if (cmd.rfind("SF", 0) == 0) {
    if (cmd != "SFA1.0000B1.0000" && cmd != "SFA1B1") throw std::runtime_error("scaled file: %" + cmd);
  } else if (cmd.rfind("LP", 0) == 0) {
    if (cmd != "LPD") throw std::runtime_error("polarity: %" + cmd);
  } else if (cmd.rfind("SR", 0) == 0 && cmd != "SR" && cmd != "SRX1Y1I0J0") {
    throw std::runtime_error("step and repeat: %" + cmd);
  }
}

}  // namespace detail

// A file read from the start with these apertures and this format (an
// RS-274D file with its aperture list); its own statements change them.
inline File ParseWith(const std::string& text, std::map<int, Aperture> apertures, Format f) {
  using namespace detail;
  File file;
  file.apertures = std::move(apertures);
  int dcode = 0, mode = 1;
  double x = 0, y = 0;
  size_t at = 0;
  while (at < text.size()) {
    if (text[at] == '\r' || text[at] == '\n' || text[at] == ' ') {
      ++at;
      continue;
    }
    if (text[at] == '%') {
      const size_t end = text.find('%', at + 1);
      if (end == std::string::npos) throw std::runtime_error("unclosed %");
      std::string body = text.substr(at + 1, end - at - 1);
      at = end + 1;
      size_t s = 0;
      while (s < body.size()) {
        const size_t star = body.find('*', s);
        std::string cmd = body.substr(s, star == std::string::npos ? std::string::npos : star - s);
        s = star == std::string::npos ? body.size() : star + 1;
        cmd.erase(0, cmd.find_first_not_of("\r\n "));
        if (!cmd.empty()) Extended(cmd, &f, &file);
        if (cmd.rfind("AM", 0) == 0) break;  // a macro's body is not commands
      }
      continue;
    }
    const size_t star = text.find('*', at);
    if (star == std::string::npos) break;
    std::string block = text.substr(at, star - at);
    at = star + 1;
    std::string clean;
    for (char c : block)
      if (c != '\r' && c != '\n' && c != ' ') clean += c;
    block = clean;
    if (block.empty() || block.rfind("G04", 0) == 0) continue;
    if (block == "M02" || block == "M00" || block == "M30") continue;
    if (block.rfind("G54", 0) == 0) block.erase(0, 3);
    if (block.rfind("G01", 0) == 0) mode = 1, block.erase(0, 3);
    if (block.rfind("G02", 0) == 0) mode = 2, block.erase(0, 3);
    if (block.rfind("G03", 0) == 0) mode = 3, block.erase(0, 3);
    if (block == "G90" || block == "G91") f.incremental = block == "G91";
    if (block == "G75" || block == "G74" || block == "G90" || block == "G91" || block == "G70" || block == "G71" ||
        block == "G17" || block.empty())
      continue;
    if (block.rfind("G36", 0) == 0 || block.rfind("G37", 0) == 0) throw std::runtime_error("regions are not read");
    try {
      std::string v;
      const bool hasX = Field(block, 'X', &v);
      double nx = hasX ? Number(v, f.xInt, f.xDec, f.trailing) * f.unit : 0;
      const bool hasY = Field(block, 'Y', &v);
      double ny = hasY ? Number(v, f.yInt, f.yDec, f.trailing) * f.unit : 0;
      double i = Field(block, 'I', &v) ? Number(v, f.xInt, f.xDec, f.trailing) * f.unit : 0;
      double j = Field(block, 'J', &v) ? Number(v, f.yInt, f.yDec, f.trailing) * f.unit : 0;
      if (f.incremental) nx += x, ny += y;
      if (!hasX) nx = x;
      if (!hasY) ny = y;
      int op = 0;
      if (Field(block, 'D', &v)) {
        const int d = std::atoi(v.c_str());
        if (d >= 10) {
          dcode = d;
          continue;
        }
        op = d;
      } else if (hasX || hasY) {
        op = 1;  // modal draw
      }
      if (op == 0) throw std::runtime_error("unread block '" + block + "'");
      if (op == 1 || op == 3) {
        auto it = file.apertures.find(dcode);
        if (it == file.apertures.end() || it->second.shape == 0)
          throw std::runtime_error("D" + std::to_string(dcode) + " is not a standard aperture");
        Object o;
        o.dcode = dcode;
        o.flash = op == 3;
        o.x1 = x, o.y1 = y, o.x2 = nx, o.y2 = ny;
        if (op == 1 && mode != 1) {
          o.arc = true;
          o.clockwise = mode == 2;
          o.cx = x + i, o.cy = y + j;
        }
        file.objects.push_back(o);
      }
      x = nx, y = ny;
    } catch (const std::runtime_error& e) {
      throw std::runtime_error(std::string(e.what()) + " in '" + block + "'");
    }
  }
  return file;
}

inline File Parse(const std::string& text) { return ParseWith(text, {}, Format{}); }

// The points of a draw: its ends, and an arc as chords whose sagitta stays
// within 'sag' units (a whole circle when its ends meet).
inline std::vector<std::pair<double, double>> DrawPoints(const Object& o, double sag = 1) {
  if (!o.arc) return {{o.x1, o.y1}, {o.x2, o.y2}};
  const double r = std::hypot(o.x1 - o.cx, o.y1 - o.cy);
  const double a0 = std::atan2(o.y1 - o.cy, o.x1 - o.cx);
  double a1 = std::atan2(o.y2 - o.cy, o.x2 - o.cx);
  const double twoPi = 6.283185307179586;
  double sweep = o.clockwise ? a0 - a1 : a1 - a0;
  while (sweep <= 1e-12) sweep += twoPi;
  if (std::hypot(o.x2 - o.x1, o.y2 - o.y1) < 0.5) sweep = twoPi;
  const double step = r > sag ? 2 * std::acos(1 - sag / r) : twoPi / 8;
  const int n = std::max(1, int(std::ceil(sweep / step)));
  std::vector<std::pair<double, double>> pts;
  for (int k = 0; k <= n; ++k) {
    const double a = a0 + (o.clockwise ? -1 : 1) * sweep * k / n;
    pts.push_back({o.cx + r * std::cos(a), o.cy + r * std::sin(a)});
  }
  pts.front() = {o.x1, o.y1};
  pts.back() = {o.x2, o.y2};
  return pts;
}

}  // namespace gerber_read
