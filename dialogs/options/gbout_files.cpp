// The Gerber output dialog's parameter and level files.
#include "dialogs/options/gbout_files.h"

#include <climits>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <string_view>

#include "core/base/res/string_table.h"
#include "dialogs/options/option_files.h"
#include "dialogs/tables/zev_message.h"
#include "platform/msgbox.h"

namespace zev {
namespace {

constexpr const char* kParamHead = "// %Y/%m/%d %H:%M";
constexpr const char* kParamSection = "//FILE";
constexpr const char* kParamEnd = "//END";
constexpr const char* kLevelVersion = "%Ver3010";
constexpr const char* kLevelHead = "%% %Y/%m/%d %H:%M";
constexpr const char* kLevelSection = "%FILE";
constexpr const char* kLevelEnd = "%END";
constexpr const char* kEmptyGbName = "00";
constexpr int kHeapGrowFailed = 102;  // the heap's text for a block that cannot be re-sized

// The fields of a setting in file order: a number (16 or 32 bits) or a text.
struct Field {
  enum Kind { k16, k32, kRot, kText } kind;
  size_t offset;
  size_t size;  // texts: the field's bytes
  int32_t min, max;
};

#define N16(f, lo, hi) Field{Field::k16, offsetof(GbOutSet, f), 0, lo, hi}
#define N32(f, lo, hi) Field{Field::k32, offsetof(GbOutSet, f), 0, lo, hi}
#define TXT(f) Field{Field::kText, offsetof(GbOutSet, f), sizeof(GbOutSet::f), 0, 0}
constexpr int32_t kLenMax = 1270000000;  // 12700 mm, the offsets' and pitches' range
const Field kFields[] = {
    N16(charCode, 0, 1),          N16(coordMode, 0, 1),       N16(recordLen, 0, 32000),
    N16(xyOmit, 0, 1),            N16(unit, 0, 1),            N16(intDigits, 1, 5),
    N16(decDigits, 1, 5),         N16(zeroSuppress, 0, 3),    N16(mirror, 0, 2),
    Field{Field::kRot, offsetof(GbOutSet, rotation), 0, 0, 3},
    N32(scale, 10000, 1000000000), N16(parity, 0, 2),         N16(sortAxis, 0, 1),
    N32(sortWidth, INT32_MIN, INT32_MAX), N16(viaOverlapCheck, 0, 1),
    N32(offsetX, -kLenMax, kLenMax), N32(offsetY, -kLenMax, kLenMax),
    N16(planeOutlineDcode, -1, 9999), N16(autoDcode, 0, 9999),
    N32(repeatPitchX, -kLenMax, kLenMax), N32(repeatPitchY, -kLenMax, kLenMax),
    N16(repeatCountX, 0, 99),     N16(repeatCountY, 0, 99),
    N16(eobStar, 0, 1),           N16(eobDollar, 0, 1),       N16(eobCR, 0, 1),
    N16(eobLF, 0, 1),             N16(eobOther, 0, 1),        TXT(eobOtherText),
    N16(arcMode, 0, 2),           TXT(controlCode),           TXT(apertureCode),
    TXT(stopCode),                TXT(flashCode),             TXT(lineOpenCode),
    TXT(lineCloseCode),           N16(fileFormat, 0, 1),
};
#undef N16
#undef N32
#undef TXT
static_assert(std::size(kFields) == 37);

int32_t Get(const GbOutSet& s, const Field& f) {
  const char* at = reinterpret_cast<const char*>(&s) + f.offset;
  if (f.kind == Field::k16) {
    int16_t v;
    std::memcpy(&v, at, sizeof v);
    return v;
  }
  int32_t v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

void Put(GbOutSet* s, const Field& f, int32_t v) {
  char* at = reinterpret_cast<char*>(s) + f.offset;
  if (f.kind == Field::k16) {
    const int16_t v16 = OptionLow16(v);
    std::memcpy(at, &v16, sizeof v16);
  } else {
    std::memcpy(at, &v, sizeof v);
  }
}

bool TextInRange(const Field& f, const char* text) {
  const size_t n = strnlen(text, f.size);
  if (n == f.size) return false;
  if (f.offset == offsetof(GbOutSet, eobOtherText))
    return n <= 3 && std::string_view(text, n).find_first_of("XYD") == std::string_view::npos;
  return n < static_cast<size_t>(kGbCodeLimit);
}

bool AutoDcodeInRange(int32_t v) { return v == 0 || v == 1 || (v >= 10 && v <= 9999); }

std::string Section(const char* tag, int i) { return tag + std::to_string(i); }

}  // namespace

bool GbSetInRange(const GbOutSet& set) {
  for (const Field& f : kFields) {
    if (f.kind == Field::kText) {
      if (!TextInRange(f, reinterpret_cast<const char*>(&set) + f.offset)) return false;
      continue;
    }
    const int32_t v = Get(set, f);
    if (v < f.min || v > f.max) return false;
    if (f.offset == offsetof(GbOutSet, autoDcode) && !AutoDcodeInRange(v)) return false;
  }
  return true;
}

bool GbEnsureSetting(GbOutParam* p, int k) {
  if (k < p->setCapacity) return true;
  if (k >= kGbMaxSettings || k >= kGbSetSlots) return false;
  if (!p->sets || k <= 0) {
    // The heap's own message for a block that cannot grow; the record stays as it was.
    plat::MessageBox(nullptr, QNT_LoadString(kHeapGrowFailed), "MemReAlloc", plat::MB_OK | plat::MB_ICONSTOP);
    return false;
  }
  p->setCapacity = static_cast<int16_t>(k + 1);
  p->sets->sets[k] = p->sets->sets[k - 1];
  return true;
}

bool GbSaveParamFile(const GbOutParam& p, const std::string& storedPath) {
  OptionFileWriter w;
  w.Line(OptionTimeLine(kParamHead));
  for (int i = 0; p.sets && i < p.setCapacity && i < kGbSetSlots; ++i) {
    w.Line(Section(kParamSection, i + 1));
    const GbOutSet& s = p.sets->sets[i];
    for (const Field& f : kFields) {
      if (f.kind == Field::kText) {
        const char* text = reinterpret_cast<const char*>(&s) + f.offset;
        w.Line(std::string_view(text, strnlen(text, f.size)));
      } else {
        w.Number(Get(s, f));
      }
    }
  }
  w.Line(kParamEnd);
  return w.Save(storedPath) == OptionFileWriter::kSaved;
}

GbLoadResult GbLoadParamFile(GbOutParam* p, const std::string& storedPath, bool quiet) {
  OptionFileReader r;
  if (r.Open(storedPath, quiet) != 0) return kGbNotOpened;
  r.Line();  // the time of writing
  for (int i = 0; p->sets && i < p->setCapacity && i < kGbSetSlots; ++i) {
    if (r.Line() == kParamEnd) break;
    // Read into a copy: a section with a value outside its range leaves the
    // setting as it was.
    GbOutSet s = p->sets->sets[i];
    bool inRange = true;
    for (const Field& f : kFields) {
      if (f.kind == Field::kText) {
        const std::string line = r.Line();
        if (line.size() >= f.size) inRange = false;
        else OptionCopyText(reinterpret_cast<char*>(&s) + f.offset, f.size, line);
      } else {
        const int32_t v = r.Number();
        // 16-bit values (the rotation is one, widened with its sign) cannot
        // hold a number beyond 16 bits as the file says it.
        if (f.kind != Field::k32 && (v < INT16_MIN || v > INT16_MAX)) inRange = false;
        Put(&s, f, f.kind == Field::kRot ? OptionLow16(v) : v);
      }
    }
    if (r.CheckSection() != 0) return kGbLoadFailed;
    if (!inRange || !GbSetInRange(s)) {
      r.ReportBadFormat();
      return kGbLoadFailed;
    }
    s.englishSummary = p->sets->sets[i].englishSummary;  // not part of the file
    p->sets->sets[i] = s;
  }
  return kGbLoaded;
}

bool GbSaveLevelFile(const GbOutParam& p, const std::string& storedPath) {
  OptionFileWriter w;
  w.Line(kLevelVersion);
  w.Line(OptionTimeLine(kLevelHead));
  for (int i = 0; i < p.setCapacity && i < kGbMaxFiles; ++i) {
    const GbOutFile& f = p.files[i];
    w.Line(Section(kLevelSection, i + 1));
    const size_t n = strnlen(f.gbName, sizeof f.gbName);
    w.Line(n ? std::string_view(f.gbName, n) : std::string_view(kEmptyGbName));
    w.Number(f.viaLevel);
    for (int16_t level : f.levels)
      if (level != 0) w.Number(level);
  }
  w.Line(kLevelEnd);
  return w.Save(storedPath) == OptionFileWriter::kSaved;
}

GbLoadResult GbLoadLevelFile(GbOutParam* p, const std::string& storedPath) {
  OptionFileReader r;
  if (r.Open(storedPath) != 0) return kGbNotOpened;
  if (r.Line().rfind("%Ver", 0) == 0) r.Line();  // the time line follows the version
  r.Line();                                      // the first section line
  for (int k = 0; k < kGbMaxSettings; ++k) {
    if (!GbEnsureSetting(p, k)) return kGbLoadFailed;
    GbOutFile& row = p->files[k];
    const std::string name = r.Line();
    const int32_t via = r.Number();
    int16_t levels[kGbFileLevels] = {};
    std::string line;
    int n = 0;
    bool inRange = via >= 0 && via <= INT16_MAX && name.size() < sizeof row.gbName;
    for (; n < kGbFileLevels; ++n) {
      line = r.Line();
      if (!line.empty() && line[0] == '%') break;
      const int32_t level = OptionNumber(line);
      if (level < 0 || level > INT16_MAX) inRange = false;
      levels[n] = OptionLow16(level);
    }
    if (n == kGbFileLevels) line = r.Line();
    if (r.ReadFailed() || (r.AtEnd() && line != kLevelEnd)) {
      r.CheckSection();
      return kGbLoadFailed;
    }
    if (!inRange) {
      r.ReportBadFormat();
      return kGbLoadFailed;
    }
    OptionCopyText(row.gbName, sizeof row.gbName, name == kEmptyGbName ? std::string() : name);
    row.viaLevel = OptionLow16(via);
    std::memcpy(row.levels, levels, sizeof levels);
    if (line == kLevelEnd) break;
  }
  return kGbLoaded;
}

}  // namespace zev
