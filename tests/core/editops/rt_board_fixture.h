// The routed board of rt_board.h on an initialised design, as a test fixture.
#pragma once
#include "tests/core/db/files/design_fixture.h"
#include "tests/core/editops/rt_board.h"

namespace rt_board {

struct BoardDesign : tolva::test::DesignStore {
  Board board{};
  void SetUp() override {
    DesignStore::SetUp();
    board.ctx = ctx;
    board.Build();
  }
};

}  // namespace rt_board
