// A small IDF 3.0 reader for the tests, written from the format's public
// definition and not from the writer: a file is a header section and then
// sections that each end with their own ".END_" line; records are fields
// split at blanks, a double-quoted string being one field. Outlines are
// loops of (label, x, y, included angle) records; a loop closes when it comes
// back to its first point or, as a circle, when its second record carries an
// angle of 360. The board outline's first loop has label 0, its cutouts are
// labelled 1, 2, ... in order. Every problem found is given back as text.
#pragma once
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace idf_test {

struct IdfPoint {
  int label;
  // Zero on a straight edge; Loops accepts -360 to 360, and the first point of a loop must have 0
  // because no edge leads up to it.
  double x, y, angle;
};
struct IdfLoop {
  int label;
  std::vector<IdfPoint> points;
  // Set by Loops when the second record has an angle of 360 or -360; such a loop holds exactly two
  // points. In other loops the last point repeats the first within 1e-9.
  bool circle = false;
};
struct IdfHole {
  double diameter, x, y;
  std::string plating, part, type, owner;
};
struct IdfPlacement {
  // CheckPackages matches package and partNumber together against geometry and partNumber in the
  // library.
  std::string package, partNumber, refdes;
  double x, y, offset, rotation;
  std::string side, status;
};
struct IdfHeader {
  std::string fileType, version, source, date, fileVersion;
};
struct IdfBoard {
  IdfHeader header;
  std::string boardName, units;
  std::string outlineOwner;
  double thickness = 0;
  std::vector<IdfLoop> outline;
  // True once a .DRILLED_HOLES section is met, even an empty one, so a test can tell an empty
  // section from an absent one.
  bool hasHoles = false;
  std::vector<IdfHole> holes;
  std::vector<IdfPlacement> placement;
};
struct IdfElectrical {
  std::string geometry, partNumber, units;
  double height = 0;
  std::vector<IdfLoop> loops;
};
struct IdfLibrary {
  IdfHeader header;
  std::vector<IdfElectrical> parts;
};

namespace detail {

struct Record {
  // Counted from 1 over all lines of the text, blank and comment lines included, so messages point
  // at the real line.
  int line;
  // Never empty once Split has stored the record; the parsers rely on that when they read
  // fields[0] unchecked.
  std::vector<std::string> fields;
};

// The records of the text: blank lines and '#' comment lines left out.
inline std::string Split(const std::string& text, std::vector<Record>* out) {
  size_t at = 0;
  int lineNo = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    // For a last line without a line feed this goes one past the size, which ends the loop.
    at = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    Record r{lineNo, {}};
    for (size_t i = 0; i < line.size();) {
      if (line[i] == ' ' || line[i] == '\t') {
        ++i;
        continue;
      }
      // A quote opens a string only where a field starts, and the quotes themselves are dropped:
      // "my board" MM gives the two fields my board and MM. Inside an unquoted field a quote is an
      // ordinary character.
      if (line[i] == '"') {
        const size_t close = line.find('"', i + 1);
        if (close == std::string::npos) return "line " + std::to_string(lineNo) + ": unclosed string";
        r.fields.push_back(line.substr(i + 1, close - i - 1));
        i = close + 1;
        continue;
      }
      size_t j = i;
      while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
      r.fields.push_back(line.substr(i, j - i));
      i = j;
    }
    if (r.fields.empty() || r.fields[0][0] == '#') continue;
    out->push_back(std::move(r));
  }
  return "";
}

inline bool Number(const std::string& s, double* v) {
  // Needed because strtod on an empty text stops at its start, which is also its end, so the test
  // below would accept it as a number.
  if (s.empty()) return false;
  char* end = nullptr;
  // strtod sets errno on a range error but never clears it, so an earlier failure would otherwise
  // spoil this result.
  errno = 0;
  *v = std::strtod(s.c_str(), &end);
  // The end test refuses trailing text such as 1.5mm, and isfinite refuses inf and nan, which
  // strtod itself accepts.
  return errno == 0 && end == s.c_str() + s.size() && std::isfinite(*v);
}
inline bool Integer(const std::string& s, int* v) {
  double d = 0;
  // The text decides and not the value: 3 passes, while 3.0 and 3e0 are refused although both
  // equal 3.
  if (!Number(s, &d) || s.find_first_of(".eE") != std::string::npos) return false;
  *v = int(d);
  return true;
}
inline bool OneOf(const std::string& s, std::initializer_list<const char*> set) {
  for (const char* x : set)
    if (s == x) return true;
  return false;
}
// "YYYY/MM/DD.HH:MM:SS": every field its full width, zero-padded.
inline bool Date(const std::string& s) {
  int v[6] = {0, 0, 0, 0, 0, 0};
  // seps[i] is the character that must follow field i; the sixth field has none and must end the
  // string.
  const char seps[] = "//.::";
  size_t at = 0;
  for (int i = 0; i < 6; ++i) {
    size_t j = at;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
    // The width is checked before atoi runs, so the value has at most four digits. For
    // 2024/05/07.08:09:10 the first pass takes 0 to 4, finds the slash and goes on at 5.
    if (j - at != (i == 0 ? 4u : 2u)) return false;
    v[i] = std::atoi(s.substr(at, j - at).c_str());
    if (i < 5) {
      if (j >= s.size() || s[j] != seps[i]) return false;
      ++j;
    } else if (j != s.size()) {
      return false;
    }
    at = j;
  }
  // Ranges only, with no calendar: 31 passes as the day of any month. Hours, minutes and seconds
  // need no lower bound since only digits were taken.
  return v[1] >= 1 && v[1] <= 12 && v[2] >= 1 && v[2] <= 31 && v[3] <= 23 && v[4] <= 59 && v[5] <= 59;
}

struct Cursor {
  // Held by reference, so the record vector must outlive the cursor and stay unchanged; references
  // taken from Peek then remain valid while the cursor moves on.
  const std::vector<Record>& recs;
  size_t at = 0;
  bool Done() const { return at >= recs.size(); }
  // Call only when Done is false; every caller tests Done first in the same condition or has just
  // done so.
  const Record& Peek() const { return recs[at]; }
  std::string Where() const {
    return Done() ? std::string("end of file") : "line " + std::to_string(recs[at].line);
  }
};

inline std::string Header(Cursor& c, const char* fileType, IdfHeader* h, std::vector<std::string>* third) {
  if (c.Done() || c.Peek().fields[0] != ".HEADER") return c.Where() + ": .HEADER expected";
  ++c.at;
  if (c.Done() || c.Peek().fields.size() != 5) return c.Where() + ": header record of five fields expected";
  const auto& f = c.Peek().fields;
  if (f[0] != fileType) return c.Where() + ": file type " + f[0] + ", " + fileType + " expected";
  if (f[1] != "3.0") return c.Where() + ": version " + f[1];
  if (!Date(f[3])) return c.Where() + ": bad date " + f[3];
  int version = 0;
  if (!Integer(f[4], &version)) return c.Where() + ": bad file version " + f[4];
  *h = {f[0], f[1], f[2], f[3], f[4]};
  ++c.at;
  // The board passes a vector here and gets its name and units record; the library passes null, so
  // its header must end straight after the file version record.
  if (third) {
    if (c.Done() || c.Peek().fields.size() != 2) return c.Where() + ": name and units expected";
    *third = c.Peek().fields;
    if (!OneOf((*third)[1], {"MM", "THOU"})) return c.Where() + ": units " + (*third)[1];
    ++c.at;
  }
  if (c.Done() || c.Peek().fields[0] != ".END_HEADER") return c.Where() + ": .END_HEADER expected";
  ++c.at;
  return "";
}

// Loop records up to the section's end line; every loop closed.
inline std::string Loops(Cursor& c, const std::string& end, std::vector<IdfLoop>* loops) {
  IdfLoop cur{-1, {}};
  bool open = false;
  // The step also runs on continue, so c.at always moves exactly one record per pass. The end line
  // stops the loop without being consumed.
  for (; !c.Done() && c.Peek().fields[0] != end; ++c.at) {
    const auto& f = c.Peek().fields;
    IdfPoint p{};
    if (f.size() != 4 || !Integer(f[0], &p.label) || !Number(f[1], &p.x) || !Number(f[2], &p.y) ||
        !Number(f[3], &p.angle))
      return c.Where() + ": loop record of four numbers expected";
    if (p.label < 0) return c.Where() + ": negative loop label";
    if (std::fabs(p.angle) > 360) return c.Where() + ": angle beyond 360";
    if (!open) {
      if (p.angle != 0) return c.Where() + ": a loop's first point carries an angle";
      // Assigning a whole new loop also resets the circle flag left by the one before.
      cur = IdfLoop{p.label, {p}};
      open = true;
      continue;
    }
    if (p.label != cur.label) return c.Where() + ": loop label changes before the loop closed";
    cur.points.push_back(p);
    // Tested before the closing distance because a circle's second record need not return to the
    // first point. Other loops run on: (0,0), (10,0), (10,10), (0,0) closes at the fourth record
    // and keeps all four points.
    if (std::fabs(p.angle) == 360) {
      if (cur.points.size() != 2) return c.Where() + ": a 360-degree record that is not a circle's second";
      cur.circle = true;
    } else if (std::fabs(p.x - cur.points[0].x) > 1e-9 || std::fabs(p.y - cur.points[0].y) > 1e-9) {
      continue;
    } else if (cur.points.size() < 3) {
      // The repeated first point counts, so A, B, A is enough, as with two arcs, while A, A is
      // refused.
      return c.Where() + ": a loop closed with fewer than three points";
    }
    loops->push_back(cur);
    open = false;
  }
  // Checked before the end of file so that an unfinished loop is named whether the end line came
  // too early or the text ran out.
  if (open) return c.Where() + ": loop with label " + std::to_string(cur.label) + " not closed";
  if (c.Done()) return "end of file: " + end + " expected";
  ++c.at;
  return "";
}

}  // namespace detail

// Reads a board file (".emn"); "" when it keeps the format, else the problem.
inline std::string ReadBoard(const std::string& text, IdfBoard* out) {
  using namespace detail;
  // out must be fresh: loops, holes and placements are appended to it and the cutout labels are
  // checked from index 0. On a problem it keeps what was read up to there.
  std::vector<Record> recs;
  if (std::string e = Split(text, &recs); !e.empty()) return e;
  Cursor c{recs};
  std::vector<std::string> third;
  if (std::string e = Header(c, "BOARD_FILE", &out->header, &third); !e.empty()) return e;
  out->boardName = third[0];
  out->units = third[1];
  // Sections may come in any order but each at most once; only the outline is required, which is
  // checked after the last record.
  bool outline = false, holes = false, placement = false;
  while (!c.Done()) {
    const auto& f = c.Peek().fields;
    if (f[0] == ".BOARD_OUTLINE") {
      if (outline) return c.Where() + ": second .BOARD_OUTLINE";
      outline = true;
      if (f.size() != 2 || !OneOf(f[1], {"ECAD", "MCAD", "UNOWNED"})) return c.Where() + ": outline owner";
      out->outlineOwner = f[1];
      ++c.at;
      if (c.Done() || c.Peek().fields.size() != 1 || !Number(c.Peek().fields[0], &out->thickness) ||
          out->thickness < 0)
        return c.Where() + ": board thickness expected";
      ++c.at;
      if (std::string e = Loops(c, ".END_BOARD_OUTLINE", &out->outline); !e.empty()) return e;
      if (out->outline.empty() || out->outline[0].label != 0) return "board outline: no loop 0 first";
      // The label must equal the position in the file: loops labelled 0, 1, 3 give "cutout 2
      // labelled 3".
      for (size_t i = 1; i < out->outline.size(); ++i)
        if (out->outline[i].label != int(i)) return "board outline: cutout " + std::to_string(i) + " labelled " +
                                                    std::to_string(out->outline[i].label);
    } else if (f[0] == ".DRILLED_HOLES") {
      if (holes) return c.Where() + ": second .DRILLED_HOLES";
      holes = out->hasHoles = true;
      // The loop's start steps over the section line, and its end leaves the cursor on the end
      // line, which is passed further down.
      for (++c.at; !c.Done() && c.Peek().fields[0] != ".END_DRILLED_HOLES"; ++c.at) {
        const auto& h = c.Peek().fields;
        IdfHole hole{};
        if (h.size() != 7 || !Number(h[0], &hole.diameter) || !Number(h[1], &hole.x) || !Number(h[2], &hole.y))
          return c.Where() + ": hole record expected";
        if (hole.diameter <= 0) return c.Where() + ": hole diameter";
        if (!OneOf(h[3], {"PTH", "NPTH"})) return c.Where() + ": plating " + h[3];
        if (!OneOf(h[6], {"ECAD", "MCAD", "UNOWNED"})) return c.Where() + ": hole owner " + h[6];
        hole.plating = h[3], hole.part = h[4], hole.type = h[5], hole.owner = h[6];
        out->holes.push_back(hole);
      }
      if (c.Done()) return "end of file: .END_DRILLED_HOLES expected";
      ++c.at;
    } else if (f[0] == ".PLACEMENT") {
      if (placement) return c.Where() + ": second .PLACEMENT";
      placement = true;
      for (++c.at; !c.Done() && c.Peek().fields[0] != ".END_PLACEMENT"; ++c.at) {
        IdfPlacement pl{};
        const auto& names = c.Peek().fields;
        if (names.size() != 3) return c.Where() + ": package, part number and reference designator expected";
        pl.package = names[0], pl.partNumber = names[1], pl.refdes = names[2];
        // A component takes two records; this step goes to the second and the loop's own step to
        // the next component.
        ++c.at;
        if (c.Done()) return "end of file: placement record expected";
        const auto& r = c.Peek().fields;
        if (r.size() != 6 || !Number(r[0], &pl.x) || !Number(r[1], &pl.y) || !Number(r[2], &pl.offset) ||
            !Number(r[3], &pl.rotation))
          return c.Where() + ": placement record of six fields expected";
        // Half open, so 0 is the one way to write no turn: 359.9 passes, 360 and -90 do not.
        if (pl.rotation < 0 || pl.rotation >= 360) return c.Where() + ": rotation out of range";
        if (!OneOf(r[4], {"TOP", "BOTTOM"})) return c.Where() + ": side " + r[4];
        if (!OneOf(r[5], {"PLACED", "UNPLACED", "MCAD", "ECAD"})) return c.Where() + ": status " + r[5];
        pl.side = r[4], pl.status = r[5];
        out->placement.push_back(pl);
      }
      if (c.Done()) return "end of file: .END_PLACEMENT expected";
      ++c.at;
    } else {
      return c.Where() + ": unexpected " + f[0];
    }
  }
  if (!outline) return "no .BOARD_OUTLINE";
  return "";
}

// Reads a library file (".emp").
inline std::string ReadLibrary(const std::string& text, IdfLibrary* out) {
  using namespace detail;
  std::vector<Record> recs;
  if (std::string e = Split(text, &recs); !e.empty()) return e;
  Cursor c{recs};
  if (std::string e = Header(c, "LIBRARY_FILE", &out->header, nullptr); !e.empty()) return e;
  while (!c.Done()) {
    // The section name is kept because the end line is built from it: .ELECTRICAL must be closed
    // by .END_ELECTRICAL, and .MECHANICAL by its own.
    const std::string kind = c.Peek().fields[0];
    if (kind != ".ELECTRICAL" && kind != ".MECHANICAL") return c.Where() + ": unexpected " + kind;
    ++c.at;
    IdfElectrical part;
    if (c.Done() || c.Peek().fields.size() != 4) return c.Where() + ": geometry, part number, units, height expected";
    const auto& f = c.Peek().fields;
    part.geometry = f[0], part.partNumber = f[1], part.units = f[2];
    if (!OneOf(part.units, {"MM", "THOU"})) return c.Where() + ": units " + part.units;
    if (!Number(f[3], &part.height) || part.height < 0) return c.Where() + ": height " + f[3];
    ++c.at;
    if (std::string e = Loops(c, ".END_" + kind.substr(1), &part.loops); !e.empty())
      return e;
    if (part.loops.empty()) return part.geometry + ": no outline loop";
    // Unlike the board's cutouts, a part's loops all carry label 0, however many there are.
    for (const IdfLoop& l : part.loops)
      if (l.label != 0) return part.geometry + ": outline loop labelled " + std::to_string(l.label);
    // The pair is the key, so one geometry may appear again under another part number. Since
    // out->parts is searched, a library object filled before would report its old parts as
    // duplicates.
    for (const IdfElectrical& other : out->parts)
      if (other.geometry == part.geometry && other.partNumber == part.partNumber)
        return part.geometry + ": defined twice";
    out->parts.push_back(part);
  }
  return "";
}

// Every placed package defined in the library; "" or the first one missing.
inline std::string CheckPackages(const IdfBoard& board, const IdfLibrary& library) {
  // The status is not looked at, so UNPLACED components need their package too.
  for (const IdfPlacement& p : board.placement) {
    bool found = false;
    for (const IdfElectrical& e : library.parts)
      found = found || (e.geometry == p.package && e.partNumber == p.partNumber);
    if (!found) return "package " + p.package + " / " + p.partNumber + " of " + p.refdes + " not in the library";
  }
  return "";
}

}  // namespace idf_test
