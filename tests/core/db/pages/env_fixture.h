// A design with its environment table, for the settings tests.
#pragma once
#include <gtest/gtest.h>

#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"

namespace tolva::test {

// Initialises the design's table (creating it) and returns it.
inline EnvironTable* NewEnvTable(DDMContext* ctx) {
  EXPECT_EQ(ENV_Initialize(ctx), 1);
  return ENV_Of(ctx);
}

}  // namespace tolva::test
