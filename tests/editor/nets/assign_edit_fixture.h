// A design with placed parts of one two-pin shape, for the assign edit
// tests: parts placed by assign name at a point, and the assigns read back
// in database order.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "core/db/pages/environ_access.h"
#include "core/db/parts/chi_shape_load.h"
#include "core/db/parts/part_build.h"
#include "core/db/parts/part_emulation.h"
#include "core/db/parts/part_records.h"
#include "editor/nets/assign_edit_model.h"
#include "keyin/quillet.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/replace_file.h"
#include "platform/sjis.h"
#include "tests/core/db/parts/chi_builder.h"
#include "tests/editor/edit/sel_engine_fixture.h"
#include "tests/support/test_env.h"

namespace assign_test {

constexpr int32_t kMm = 100000;

template <typename Base>
struct WithParts : Base {
  DataPH* shape = nullptr;
  void SetUp() override {
    Base::SetUp();
    static QuilletParam keys{};
    QuilletInitialize(nullptr, &keys, nullptr);
    ASSERT_EQ(ENV_Initialize(this->ctx), 1);
    chi_test::ChiImage img;
    img.body[0] = -kMm, img.body[1] = -kMm, img.body[2] = kMm, img.body[3] = kMm;
    for (int i = 0; i < 2; ++i) {
      chi_test::Pad p;
      p.x = -kMm / 2 + i * kMm, p.viaNo = 5, p.pinNo = int16_t(i + 1), p.name = std::to_string(i + 1);
      img.pads.push_back(p);
    }
    ASSERT_TRUE(plat::os::ReplaceFileContent(tolva::test::TempDir() + "RES.chi", img.Build()));
    shape = ChiShapeLoad(this->ctx, plat::WindowsPath(tolva::test::TempDir()).c_str(), "RES", 1, nullptr);
    ASSERT_NE(shape, nullptr);
    TZMC_TestTakeReports();
  }
  // A part with the assign (UTF-8) at the point.
  DataPH* Place(const char* assign, int32_t x = 0, int32_t y = 0) {
    DataPH* part = PDP_AllocNewDataArea_Sym();
    PDP_MakeQnSymbolData(this->ctx, part, shape, "P", plat::ToSjis(assign).c_str(), x, y, 0, kPdpSideFront);
    PDP_MakeQnSymbolViaData(this->ctx, part, shape, x, y, 0);
    TZMC_ReqElementNo(TZMC_GetClient(), &PdpSymRecord(part)->elementNo, 1);
    EXPECT_EQ(DDM_OneSymAndShpEmulationQN(this->ctx, part), 1);
    return part;
  }
  // The assigns (UTF-8, trailing blanks cut) in database order.
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    AssignEdit_ForEachPart(this->ctx, [&](DataPH*, const std::string& a) { out.push_back(plat::FromSjis(AssignTrimmed(a))); });
    return out;
  }
};

}  // namespace assign_test
