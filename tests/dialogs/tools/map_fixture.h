// The window map's tests: a design with levels (the level editors' fixture)
// handed to the map as its work file, and an owner that records what the map
// asks of the editor.
#pragma once
#include "tests/dialogs/tables/level_fixture.h"

#include <vector>

#include "dialogs/tools/map_init.h"
#include "dialogs/tools/map_model.h"

namespace tolva::test {

struct MapOwner : zev::MapOwnerPort {
  struct Shown {
    zev::MapRect r;
    bool noHistory;
  };
  std::vector<Shown> shown;
  zev::MapRect area{0, 3000, 4000, 1000};  // the view's area, upper edge first
  int closes = 0, focus = 0, invalidations = 0;
  void ShowArea(const zev::MapRect& r, bool noHistory) override { shown.push_back({r, noHistory}); }
  zev::MapRect GetArea() override { return area; }
  void PostClose() override { ++closes; }
  void FocusOwner() override { ++focus; }
  void InvalidateOwner() override { ++invalidations; }
};

class MapDesignTest : public LevelDesignTest {
 protected:
  void SetUp() override {
    LevelDesignTest::SetUp();
    MAP_DlgInitialize(nullptr, store_);
  }
  void TearDown() override {
    MAP_DlgInitialize(nullptr, nullptr);
    LevelDesignTest::TearDown();
  }
  // The page as the map will find it (created on first use).
  WindowMapPage* MapPage() {
    if (!DDM_Open_WindowMap(ctx_)) DDM_Create_WindowMap(nullptr, ctx_);
    return DDM_Open_WindowMap(ctx_);
  }

  MapOwner owner_;
  ViewWndState view_{};
};

}  // namespace tolva::test
