// The DXF output dialog's parameter file.
#include "dialogs/options/dxfout_files.h"

#include <cstring>
#include <string_view>

#include "dialogs/options/option_files.h"

namespace zev {
namespace {

constexpr const char* kHead = "// %Y/%m/%d %H:%M";
constexpr std::string_view kEnd = "//END";

// The next value line: comment lines are passed over.
std::string Next(OptionFileReader& r) {
  for (;;) {
    std::string line = r.Line();
    if (line.rfind("//", 0) != 0 || line == kEnd) return line;
  }
}

}  // namespace

bool DxfOutSaveFile(const DxfOutParam& p, const std::string& storedPath) {
  OptionFileWriter w;
  w.Line(OptionTimeLine(kHead));
  for (const DxfFileEntry& e : p.files) {
    w.Line(std::string_view(e.fileName, strnlen(e.fileName, sizeof e.fileName)));
    for (int16_t level : e.levels) w.Number(level);
  }
  w.Line(kEnd);
  return w.Save(storedPath) == OptionFileWriter::kSaved;
}

DxfOutLoadResult DxfOutLoadFile(DxfOutParam* p, const std::string& storedPath) {
  OptionFileReader r;
  if (r.Open(storedPath) != 0) return kDxfOutNotOpened;
  for (DxfFileEntry& e : p->files) {
    const std::string name = Next(r);
    if (name == kEnd) return kDxfOutLoaded;
    // A row is taken whole or not at all: a file cut inside a row leaves it.
    int16_t levels[8];
    for (int16_t& level : levels) level = OptionLow16(OptionNumber(Next(r)));
    if (r.CheckSection() != 0) return kDxfOutLoadFailed;
    OptionCopyText(e.fileName, sizeof e.fileName, name);
    std::memcpy(e.levels, levels, sizeof levels);
  }
  if (Next(r) != kEnd) {
    if (r.CheckSection() == 0) r.ReportBadFormat();
    return kDxfOutLoadFailed;
  }
  return kDxfOutLoaded;
}

}  // namespace zev
