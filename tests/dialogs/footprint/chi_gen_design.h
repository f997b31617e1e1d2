// A design for the footprint generators' dialogs: the level fixture's tables
// with the line and plane-line tables, whose row k names aperture k, and
// apertures 1-4 of 0.2 (round), 0.4 (round), 1.0 (square) and 0.5 mm
// (round); the design file "board" in the test's folder, a parts folder
// "parts" beside it; the generators' context source naming this design.
#pragma once
#include "core/db/pages/env_paths.h"
#include "core/tables/line_table.h"
#include "core/tables/plane_line_table.h"
#include "tests/dialogs/tables/level_fixture.h"

#include <filesystem>
#include <string>

#include "dialogs/footprint/chi_gen_model.h"
#include "dialogs/footprint/footprint_dialogs.h"
#include "platform/paths.h"

namespace tolva::test {

inline DDMContext*& ChiGenTestContext() {
  static DDMContext* ctx = nullptr;
  return ctx;
}

class ChiGenDesignTest : public LevelDesignTest {
 protected:
  void SetUp() override {
    LevelDesignTest::SetUp();
    ASSERT_EQ(TLL_ModuleInit(ctx_, 0), 1);
    ASSERT_EQ(TPL_ModuleInit(ctx_, 0), 1);
    const struct {
      int32_t size;
      uint16_t shape;
    } sizes[] = {{20000, 0}, {40000, 0}, {100000, 1}, {50000, 0}};
    DataPH* apertures = DDM_Open_APSizeTable(ctx_);
    for (int k = 1; k <= 4; ++k) {
      TszTblRec* r = TSZ_Get_TszTblRec(apertures, k);
      r->outX = r->outY = sizes[k - 1].size;
      r->shape = sizes[k - 1].shape;
    }
    std::filesystem::create_directories(TempDir() + "parts");
    EnvironTable* env = DDM_Open_EnvironTable(ctx_);
    EnvPathFile pcb{};
    std::snprintf(pcb.folder, sizeof pcb.folder, "%s", plat::WindowsPath(TempDir()).c_str());
    std::snprintf(pcb.file, sizeof pcb.file, "board");
    ENV_SetPCBpathfile(env, &pcb);
    EnvPathFile plb{};
    std::snprintf(plb.folder, sizeof plb.folder, "%s", PartsFolder().c_str());
    std::snprintf(plb.file, sizeof plb.file, "*.plb");
    ENV_SetPLBpathfile(env, &plb);
    ChiGenTestContext() = ctx_;
    DLG_CHISetContextSource([](uint32_t token) { return token == 1 ? ChiGenTestContext() : nullptr; });
    param_ = ChiGenParam{};
    param_.contextToken = 1;
  }
  void TearDown() override {
    DLG_CHISetContextSource(nullptr);
    zev::ChiGenSetDialogHook(nullptr);
    ChiGenTestContext() = nullptr;
    LevelDesignTest::TearDown();
  }

  // The parts folder in stored form, with its closing separator.
  static std::string PartsFolder() { return plat::WindowsPath(TempDir() + "parts") + "\\"; }
  static std::string PartFile(const std::string& name) { return TempDir() + "parts/" + name + ".chi"; }
  // The QFP of the edge cases: 10 x 10 pins at 0.5, L = 1, X = Y = 12, the
  // terminal on level 1 with line row 1 (0.2 mm), dummy via 1.
  void QfpValues() {
    param_.termLen = 1;
    param_.pitch = 0.5;
    param_.termSpanX = param_.termSpanY = 12;
    param_.pinCountX = param_.pinCountY = 10;
    param_.termLevel = 1;
    param_.termLine = 0;
    param_.dummyViaNo = 1;
  }
  void Type(const std::string& line) { quillet::ScriptAnswer({{line}}); }

  ChiGenParam param_{};
};

}  // namespace tolva::test
