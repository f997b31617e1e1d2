// Fuzz target of the Gerber input: the first bytes of an input choose the
// file's settings (character code, mode, unit, digits, zero suppression,
// mirror, rotation, scale, offset, via omission, end-of-block text), the
// rest is the Gerber file, read by both passes of a run into a fresh design
// on level 1. Message boxes are answered at once.
#include <QApplication>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "core/db/files/db_init.h"
#include "core/db/pages/common_settings.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/work_file_internal.h"
#include "editor/plot/gb_aperture.h"
#include "editor/plot/gb_in_param.h"
#include "editor/plot/gb_in_run.h"
#include "editor/plot/gb_param.h"
#include "platform/paths.h"
#include "tests/fuzz/fuzz_design.h"

namespace {

constexpr size_t kSettingBytes = 12;
std::string g_folder;  // native, ending with '/'

DDMContext* FreshDesign() {
  DDMContext* ctx = FuzzDesign();
  dam_Clear();
  DDM_ClearContext(ctx);
  CCC_Reset();
  DDM_Initialize(ctx, nullptr);
  return ctx;
}

void Settings(const uint8_t* b, GbInSet* s) {
  GbInSet_Default(s, 1);
  s->charCode = b[0] & 1;
  s->coordMode = (b[0] >> 1) & 1;
  s->unit = (b[0] >> 2) & 1;
  s->viaOmit = (b[0] >> 3) & 1;
  s->zeroSuppress = (b[0] >> 4) % 3;
  s->intDigits = static_cast<int16_t>(1 + b[1] % 5);
  s->decDigits = static_cast<int16_t>(1 + (b[1] >> 4) % 5);
  s->mirror = b[2] & 3;
  s->rotation = (b[2] >> 2) & 3;
  s->scale = 10000 + static_cast<int32_t>(b[3] | b[4] << 8) * 300;  // 0.1 to about 200
  s->offsetX = static_cast<int16_t>(b[5] | b[6] << 8) * 1000;
  s->offsetY = static_cast<int16_t>(b[7] | b[8] << 8) * 1000;
  s->eobStar = b[9] & 1;
  s->eobDollar = (b[9] >> 1) & 1;
  s->eobCR = (b[9] >> 2) & 1;
  s->eobLF = (b[9] >> 3) & 1;
  s->eobOther = (b[9] >> 4) & 1;
  s->eobOtherText[0] = static_cast<char>(b[10]);
  s->eobOtherText[1] = static_cast<char>(b[11]);
  s->eobOtherText[2] = '\0';
  std::snprintf(s->fileName, sizeof s->fileName, "fuzz.g01");
  s->level = 1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication app(*argc, *argv);
  char dir[] = "/tmp/gerber_in_fuzzXXXXXX";
  if (!mkdtemp(dir)) std::abort();
  g_folder = std::string(dir) + "/";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kSettingBytes) return 0;
  std::ofstream(g_folder + "fuzz.g01", std::ios::binary)
      .write(reinterpret_cast<const char*>(data + kSettingBytes), std::streamsize(size - kSettingBytes));
  DDMContext* ctx = FreshDesign();
  GbInParam p{};
  p.runProc = GbInExec;
  std::snprintf(p.boardName, sizeof p.boardName, "fuzz");
  std::snprintf(p.boardFolder, sizeof p.boardFolder, "%s", plat::WindowsPath(g_folder).c_str());
  std::snprintf(p.summaryPath, sizeof p.summaryPath, "%sfuzz.gis", p.boardFolder);
  GbInSet s;
  Settings(data, &s);
  p.cur = s;
  p.sets = GbInSetTbl_Create(s);
  p.fileCount = 1;
  p.levelTbl = GbLevelTblNew(ctx);
  p.apertureTbl = GbApertureTblNew(ctx);
  p.viaTbl = GbViaTblNew(ctx);
  GbInExec(nullptr, &p);
  GbInParam_Free(&p);
  return 0;
}
