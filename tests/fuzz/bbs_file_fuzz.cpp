// Fuzz target of the bulletin board's file reader: every input is read as a
// board file, overwriting and adding, into a board whose rows are all filled;
// rows with a display then apply it to a small design. Aborts when anything
// outside rows 1..1000 or a row's fields was written, or when applying made
// levels the design does not use.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/db/pages/environ_table.h"
#include "core/tables/level_table.h"
#include "core/tables/system_table.h"
#include "core/tables/via_table.h"
#include "dialogs/tools/bbs_model.h"
#include "tests/fuzz/fuzz_design.h"

namespace {

using zev::BbsRow;

constexpr int kSpareFrom = 1128;  // the five spare words of a row
constexpr int kGuard = zev::kBbsBoardRows + 1;

DDMContext* Design() {
  static DDMContext* ctx = [] {
    DDMContext* c = FuzzDesign();
    for (auto init : {SYS_ModuleInit, TLV_ModuleInit, TVT_ModuleInit})
      if (init(c, 0) != 1) std::abort();
    if (ENV_Initialize(c) != 1) std::abort();
    return c;
  }();
  return ctx;
}

// Rows 1..used filled with texts, numbers and flags; the rest empty; row 0,
// the guard row past the end and every row's spare words hold a pattern.
void Fill(std::vector<BbsRow>& board, int used) {
  std::memset(static_cast<void*>(board.data()), 0, board.size() * sizeof(BbsRow));
  std::memset(static_cast<void*>(&board[0]), 0x5A, sizeof(BbsRow));
  std::memset(static_cast<void*>(&board[kGuard]), 0xA5, sizeof(BbsRow));
  for (int r = 1; r <= zev::kBbsBoardRows; ++r) {
    BbsRow& row = board[size_t(r)];
    for (int w = kSpareFrom; w < kSpareFrom + 5; ++w) row.words[w] = 0x1234;
    if (r > used) continue;
    for (int f = 0; f < 4; ++f) zev::BbsSetText(&row, f, "filled");
    row.width = row.height = 100;
    row.LevelCount() = 2;
  }
}

void Check(const std::vector<BbsRow>& board) {
  BbsRow zero, guard;
  std::memset(static_cast<void*>(&zero), 0x5A, sizeof zero);
  std::memset(static_cast<void*>(&guard), 0xA5, sizeof guard);
  if (std::memcmp(&board[0], &zero, sizeof zero) != 0) std::abort();
  if (std::memcmp(&board[kGuard], &guard, sizeof guard) != 0) std::abort();
  for (int r = 1; r <= zev::kBbsBoardRows; ++r)
    for (int w = kSpareFrom; w < kSpareFrom + 5; ++w)
      if (board[size_t(r)].words[w] != 0x1234) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::vector<BbsRow> board(size_t(kGuard) + 1);
  DDMContext* ctx = Design();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const int32_t levels = TLV_Get_Level_UseNum(DDM_Open_LevelTable(ctx));
  for (int mode : {zev::kBbsOverwrite, zev::kBbsAppend}) {
    Fill(board, mode == zev::kBbsOverwrite ? zev::kBbsBoardRows : static_cast<int>(size % zev::kBbsBoardRows));
    const int base = zev::BbsImportBase(board.data(), mode);
    if (base < 0) continue;
    zev::BbsReadFile(board.data(), bytes, base);
    Check(board);
    // The displays of the first rows read (those the fill left without one).
    int applied = 0;
    for (int r = base + 1; r <= zev::kBbsBoardRows && applied < 2; ++r) {
      ViewArea area{};
      if (zev::BbsApplyDisplay(board.data(), r, ctx, &area)) ++applied;
    }
    if (TLV_Get_Level_UseNum(DDM_Open_LevelTable(ctx)) != levels) std::abort();
    Check(board);
  }
  return 0;
}
