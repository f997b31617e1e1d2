// The plot dialog's parameter, level and pen files.
#include "dialogs/options/plot_files.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "dialogs/options/option_files.h"
#include "dialogs/options/plot_model.h"
#include "dialogs/tables/zev_message.h"
#include "dialogs/zevdlg_strings.h"
#include "platform/msgbox.h"

namespace zev {
namespace {

// Writes and reads the three plot files in one text layout: a time line, one numbered heading per
// setting, the setting's values, and an end line. Parameter files use "//FILE1" and "//END", while
// level and pen files use "%FILE1" and "%END". The savers build the text in an OptionFileWriter
// and report success only when its Save returns kSaved. The loaders take lines in order from an
// OptionFileReader, so sections belong to settings by position and the number in a heading is not
// used. Parameter and level loads write as they read and keep what was read before a failure; the
// pen load checks the file in two passes before a third one writes.
constexpr const char* kHead = "// %Y/%m/%d %H:%M";
constexpr const char* kParamSection = "//FILE";
constexpr const char* kParamEnd = "//END";
constexpr const char* kSection = "%FILE";
constexpr const char* kEnd = "%END";
constexpr int kMaxSettings = 99;

// A line shorter than the head compares unequal, so an empty line is never taken for a heading.
bool StartsWith(const std::string& line, std::string_view head) { return line.compare(0, head.size(), head) == 0; }

// The values of a setting in file order, 16 or 32 bits wide.
struct Value {
  // Byte position inside PlotSet, which Get and Put add to the start of the setting.
  size_t offset;
  // True for a four-byte field, false for a two-byte one. It must match the field's real width, or
  // Put would write over the neighbouring field or leave half of the value unset.
  bool wide;
};
#define V16(f) Value{offsetof(PlotSet, f), false}
#define V32(f) Value{offsetof(PlotSet, f), true}
// This order is the file layout: saving and loading both walk the table from the front. A value
// put in the middle would shift each later one when existing files are read, so new values belong
// at the end, together with a change to the optional part of PlotLoadParamFile.
const Value kValues[] = {V16(format),    V16(mirror),     V32(rotation),        V32(scale),
                         V16(recordMode), V16(singleLine), V16(viaOverlapCheck), V16(fillOutline),
                         V32(offsetX),    V32(offsetY),    V16(sortAxis),        V32(sortWidth),
                         V16(lineEnd),    V16(netPen),     V16(thermalShape),    V16(hatch)};
#undef V16
#undef V32
// Counts the values from format up to netPen. The two after them, thermalShape at index 14 and
// hatch at index 15, may be absent from a file.
constexpr int kOldValues = 14;  // files of the older layout end here

// Copies the bytes with memcpy, so neither alignment nor aliasing matters. A 16-bit value is
// sign-extended on return: a stored -1 comes back as -1, not 65535.
int32_t Get(const PlotSet& s, const Value& v) {
  const char* at = reinterpret_cast<const char*>(&s) + v.offset;
  if (v.wide) {
    int32_t x;
    std::memcpy(&x, at, sizeof x);
    return x;
  }
  int16_t x;
  std::memcpy(&x, at, sizeof x);
  return x;
}

// The counterpart of Get. A narrow field takes the value through OptionLow16 and exactly two bytes
// are written, so the field behind it keeps its content.
void Put(PlotSet* s, const Value& v, int32_t x) {
  char* at = reinterpret_cast<char*>(s) + v.offset;
  if (v.wide) {
    std::memcpy(at, &x, sizeof x);
  } else {
    const int16_t x16 = OptionLow16(x);
    std::memcpy(at, &x16, sizeof x16);
  }
}

// Replaces only the first "%d" of the text. With the default empty argument the placeholder is
// simply removed, and a text without one is shown as it is.
void Notice(int textId, const std::string& arg = {}) {
  std::string text = ZevLoadString(textId);
  const size_t at = text.find("%d");
  if (at != std::string::npos) text.replace(at, 2, arg);
  plat::MessageBox(nullptr, text.c_str(), kZevCaption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

// The comma-separated fields of a pen line, at most five.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> f;
  size_t start = 0;
  // The fifth field ends at its comma and the rest of the line is dropped. "3,,2" gives "3", ""
  // and "2", and an empty line gives one empty field, so the result has at least one entry.
  while (f.size() < 5) {
    const size_t comma = line.find(',', start);
    f.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return f;
}

// Counts the sizes without row 0. The pen tables also use row 0, so they have one row more than
// this: 10 sizes mean rows 0 to 10. A missing table or a negative count gives 0.
int SizeCount(const PlotParam& p) { return p.sizeTbl ? std::max(0, p.sizeTbl->count) : 0; }
// Limits the setting count to 0 to 99, so the loops over settings and the section numbers stay in
// that range.
int Settings(const PlotParam& p) { return std::clamp<int>(p.setCapacity, 0, kMaxSettings); }

}  // namespace

// Without a sets block the file still gets its time line and "//END", which PlotLoadParamFile
// reads as a file with no sections.
bool PlotSaveParamFile(const PlotParam& p, const std::string& storedPath) {
  OptionFileWriter w;
  w.Line(OptionTimeLine(kHead));
  for (int i = 0; p.sets && i < Settings(p); ++i) {
    w.Line(kParamSection + std::to_string(i + 1));
    for (const Value& v : kValues) w.Number(Get(p.sets->sets[i], v));
  }
  w.Line(kParamEnd);
  return w.Save(storedPath) == OptionFileWriter::kSaved;
}

// Fills settings by position until "//END" or the setting count is reached; further sections are
// left unread and no setting is added. The variable last holds the line read ahead, which at the
// top of each round is the heading of the section to read.
PlotLoadResult PlotLoadParamFile(PlotParam* p, const std::string& storedPath, bool quiet) {
  OptionFileReader r;
  if (r.Open(storedPath, quiet) != 0) return kPlotNotOpened;
  r.Line();  // the time of writing
  std::string last = r.Line();
  for (int i = 0; p->sets && i < Settings(*p) && last != kParamEnd; ++i) {
    PlotSet& s = p->sets->sets[i];
    for (int k = 0; k < kOldValues; ++k) Put(&s, kValues[k], r.Number());
    // Older files end a section after 14 or 15 values.
    int32_t extra[2] = {0, 0};
    last = r.Line();
    // Takes a line as a value only if it is not already the next heading. After 14 values last is
    // "//FILE2" at once and both extras stay 0; with 15 the first is filled and the second stays
    // 0; with 16 the loop stops after two and last has moved on to the heading.
    for (int k = 0; k < 2 && !StartsWith(last, "//") && !r.AtEnd(); ++k) {
      extra[k] = OptionNumber(last);
      last = r.Line();
    }
    Put(&s, kValues[kOldValues], extra[0]);
    Put(&s, kValues[kOldValues + 1], extra[1]);
    // The values are already stored here, so a failure leaves this setting and the earlier ones
    // changed.
    if (r.CheckSection() != 0) return kPlotLoadFailed;
  }
  return kPlotLoaded;
}

// Writes the VIA level first and then only the non-zero output levels. Gaps close on the way:
// slots 3, 0, 7 are written as 3 and 7 and load into the first two slots.
bool PlotSaveLevelFile(const PlotParam& p, const std::string& storedPath) {
  OptionFileWriter w;
  w.Line(OptionTimeLine(kHead));
  for (int i = 0; i < Settings(p); ++i) {
    const PlotFile& f = p.files[i];
    w.Line(kSection + std::to_string(i + 1));
    w.Number(f.viaLevel);
    for (int16_t level : f.levels)
      if (level != 0) w.Number(level);
  }
  w.Line(kEnd);
  return w.Save(storedPath) == OptionFileWriter::kSaved;
}

PlotLoadResult PlotLoadLevelFile(PlotModel& host, const std::string& storedPath) {
  OptionFileReader r;
  if (r.Open(storedPath) != 0) return kPlotNotOpened;
  PlotParam* p = host.Record();
  // Skips the time line and the first heading, so that each round below begins at a VIA level.
  r.Line();
  r.Line();
  for (int k = 0; k < kMaxSettings; ++k) {
    // The row is taken only after the host has made sure that setting k exists. A refusal ends the
    // load, with the sections before it already stored.
    if (!host.EnsureSetting(k)) return kPlotLoadFailed;
    PlotFile& row = p->files[k];
    // The file lists only the levels in use, so the old slots must be cleared or a shorter list
    // would keep the tail of the previous one.
    std::memset(row.levels, 0, sizeof row.levels);
    row.viaLevel = OptionLow16(r.Number());
    std::string line;
    int n = 0;
    for (; n < kPlotFileLevels; ++n) {
      line = r.Line();
      if (StartsWith(line, "%") || r.AtEnd()) break;
      row.levels[n] = OptionLow16(OptionNumber(line));
    }
    // With all slots filled the loop ended before reading a heading, so it is fetched here.
    // Otherwise the next round would take the heading for its VIA level.
    if (n == kPlotFileLevels) line = r.Line();
    if (line == kEnd) return kPlotLoaded;
    if (r.CheckSection() != 0) return kPlotLoadFailed;
  }
  return kPlotLoaded;
}

// Writes row 0 as well as one row per size, each starting with its row number. A setting without a
// pen table gets a heading with no lines under it.
bool PlotSavePenFile(const PlotParam& p, const std::string& storedPath) {
  OptionFileWriter w;
  w.Line(OptionTimeLine(kHead));
  for (int i = 0; i < Settings(p); ++i) {
    w.Line(kSection + std::to_string(i + 1));
    const PlotPenTbl* t = p.penTbls[i];
    for (int r = 0; t && r <= SizeCount(p); ++r) {
      const PlotPenRow& e = t->rows[r];
      w.Line(std::to_string(r) + "," + std::to_string(e.linePen) + "," + std::to_string(e.flashPen) + "," +
             std::to_string(e.mark) + "," + std::to_string(e.widthFlag));
    }
  }
  w.Line(kEnd);
  return w.Save(storedPath) == OptionFileWriter::kSaved;
}

// Reads the file three times: the first pass counts the lines of the first section, the second
// checks the pens and the later sections, and the third stores. Each opening starts at the top
// again, so the time line and first heading are skipped each time.
PlotLoadResult PlotLoadPenFile(PlotParam* p, const std::string& storedPath) {
  const int sizes = SizeCount(*p);
  OptionFileReader r;
  if (r.Open(storedPath) != 0) return kPlotNotOpened;
  // The first section must have one line per base size.
  r.Line();
  r.Line();
  int count = 0;
  for (std::string line = r.Line(); !r.AtEnd() && !StartsWith(line, "%"); line = r.Line()) ++count;
  // Row 0 has its own line, so a design with 10 sizes needs 11 lines.
  if (count != sizes + 1) {
    Notice(kStrPlotPenCountMismatch);
    return kPlotRefused;
  }
  // Every line's pens must suit its size's use, and no later section may
  // have more or fewer lines than the sizes: nothing is read otherwise.
  r.Open(storedPath, true);
  r.Line();
  r.Line();
  int row = 0;
  for (std::string line = r.Line(); !r.AtEnd(); line = r.Line()) {
    // A heading closes the section before it, which must have had exactly sizes + 1 lines. The row
    // counter then starts again, except at "%END", where the check is complete.
    if (StartsWith(line, "%")) {
      if (row != sizes + 1) {
        Notice(kStrPlotPenCountMismatch);
        return kPlotRefused;
      }
      if (line == kEnd) break;
      row = 0;
      continue;
    }
    // Tested before row is used as an index into the size table, so an overlong section is refused
    // without reading past the sizes.
    if (row > sizes) {
      Notice(kStrPlotPenCountMismatch);
      return kPlotRefused;
    }
    const std::vector<std::string> f = Fields(line);
    const int32_t linePen = f.size() > 1 ? OptionNumber(f[1]) : 0;
    const int32_t flashPen = f.size() > 2 ? OptionNumber(f[2]) : 0;
    // The low two bits tell which pens a size may have: 0 refuses a flash pen, 1 refuses a line
    // pen, and 2 or 3 accept both. If row 4 has use 1, the line "4,2,0,0,0" is refused and the
    // notice names row 4. A missing field counts as pen 0 and passes.
    const uint32_t use = p->sizeTbl ? p->sizeTbl->rows[row].flags & 3 : 3;
    if ((use == 0 && flashPen != 0) || (use == 1 && linePen != 0)) {
      Notice(kStrPlotPenUseMismatch, std::to_string(row));
      return kPlotRefused;
    }
    ++row;
  }
  r.Open(storedPath, true);
  r.Line();
  r.Line();
  PlotPenTbl* first = p->penTbls[0];
  // Starts from the pen count already in the first table, so loading can raise it but never lower
  // it.
  int32_t pens = first ? first->pens : 0;
  for (int s = 0; s < kMaxSettings; ++s) {
    PlotPenTbl* t = s < Settings(*p) ? p->penTbls[s] : nullptr;
    for (int k = 0; k <= sizes; ++k) {
      std::string line = r.Line();
      while (StartsWith(line, "%") && line != kEnd) line = r.Line();
      if (line == kEnd) return kPlotLoaded;
      if (r.AtEnd()) break;
      if (!t) continue;  // sections beyond the settings change nothing
      const std::vector<std::string> f = Fields(line);
      // The row comes from the line's position, not from its first field. Fields absent from the
      // line leave the present values as they are.
      PlotPenRow& e = t->rows[k];
      if (f.size() > 1) e.linePen = OptionNumber(f[1]);
      if (f.size() > 2) e.flashPen = OptionNumber(f[2]);
      if (f.size() > 3) e.mark = OptionLow16(OptionNumber(f[3]));
      if (f.size() > 4) e.widthFlag = OptionLow16(OptionNumber(f[4]));
      // Keeps the highest pen number met in the settings' rows: with a count of 8, a row using
      // pens 3 and 12 raises it to 12. It is stored in the first setting's table after each row,
      // so that the returns inside the loop leave it up to date.
      pens = std::max({pens, e.linePen, e.flashPen});
      if (first) first->pens = OptionLow16(pens);
    }
    if (r.CheckSection() != 0) return kPlotLoadFailed;
  }
  return kPlotLoaded;
}

}  // namespace zev
