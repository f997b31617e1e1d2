// Parts from part files for the program tests: a part file of pads in a row
// written into the test folder, that folder made the design's part library,
// parts placed from it into the running program's design as the placement
// makes them, and the part table dialog answered.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <string>

#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/parts/chi_shape_load.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_build.h"
#include "core/db/parts/part_emulation.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/design_context.h"
#include "editor/shell/engine_env.h"
#include "platform/paths.h"
#include "platform/replace_file.h"
#include "tests/core/db/parts/chi_builder.h"
#include "tests/support/test_env.h"

namespace tolva::program {

// The test folder in stored form, ending in a backslash.
inline std::string LibraryFolder() {
  std::string f = plat::WindowsPath(tolva::test::TempDir());
  if (f.empty() || f.back() != '\\') f += '\\';
  return f;
}

// "<name>.chi" in the test folder: n pads "1".."n" on via row viaNo, 2 mm
// apart along x from the origin.
inline bool WriteLibraryPart(const std::string& name, int n, int32_t viaNo) {
  constexpr int32_t mm = 100000;
  chi_test::ChiImage img;
  img.body[0] = -mm, img.body[1] = -mm, img.body[2] = n * 2 * mm, img.body[3] = mm;
  for (int i = 0; i < n; ++i) {
    chi_test::Pad p;
    p.x = i * 2 * mm;
    p.viaNo = viaNo;
    p.pinNo = int16_t(i + 1);
    p.name = std::to_string(i + 1);
    img.pads.push_back(p);
  }
  return plat::os::ReplaceFileContent(tolva::test::TempDir() + name + ".chi", img.Build());
}

// A part placed in the running program's design from the part file of the
// library folder, which becomes the design's part library; the part's page or null.
inline DataPH* PlaceLibraryPart(const char* symbol, const char* assign, const char* partName, int32_t x, int32_t y) {
  ENV_SetPLBpathname(ENV_Of(DDM_SessionContext()), LibraryFolder().c_str());
  // The sample board's part was built with keys of its own (its part's and
  // the shape it names): the keys handed out start past every key in use.
  PdpClass* cls = PdpRecords<PdpClass>(PDP_Get_PdpClass());
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0)) {
    cls->nextPartKey = std::max(cls->nextPartKey, p->key[3].value + 1);
    cls->nextShapeKey = std::max(cls->nextShapeKey, PdpRecords<SymbolRec>(p)->shapeKey + 1);
  }
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return nullptr;
  DataPH* part = nullptr;
  if (DataPH* shape = ChiShapeLoad(ctx, LibraryFolder().c_str(), symbol, 1, nullptr)) {
    part = PDP_AllocNewDataArea_Sym();
    PDP_MakeQnSymbolData(ctx, part, shape, partName, assign, x, y, 0, kPdpSideFront);
    PDP_MakeQnSymbolViaData(ctx, part, shape, x, y, 0);
    if (DDM_OneSymAndShpEmulationQN(ctx, part) != 1) part = nullptr;
  }
  DDM_Close(ctx);
  return part;
}

// Answers the part table dialog while alive: the first time its one row is
// picked, every later time it is cancelled.
class PartTableAnswers {
 public:
  PartTableAnswers() {
    QObject::connect(&poll_, &QTimer::timeout, [this] { Answer(); });
    poll_.start(10);
  }
  int Shown() const { return shown_; }

 private:
  void Answer() {
    QWidget* d = QApplication::activeModalWidget();
    if (!d || d->objectName() != "166") return;
    if (shown_++ == 0) {
      auto* list = d->findChild<QListWidget*>("1116");
      EXPECT_EQ(list->count(), 1);
      list->setCurrentRow(0);
      d->findChild<QPushButton*>("1")->click();
    } else {
      d->findChild<QPushButton*>("2")->click();
    }
  }
  QTimer poll_;
  int shown_ = 0;
};

}  // namespace tolva::program
