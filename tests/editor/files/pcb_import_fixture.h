// A fresh initialised design and the board import run on a file written by
// the test, with helpers to look at what the import stored.
#pragma once
#include <gtest/gtest.h>

#include "core/db/figures/figure_record.h"
#include "core/db/figures/text_record.h"
#include "core/db/pages/common_settings.h"
#include "core/db/store/page_lists.h"
#include "editor/files/pcb_import.h"
#include "editor/files/pcb_sections.h"
#include "platform/os_file.h"
#include "tests/core/db/files/design_fixture.h"
#include "tests/editor/files/pcb_board_writer.h"

namespace pcb_test {

struct PcbImportFixture : tolva::test::DesignStore {
  MinMaxRect extent{150000000, 150000000, -150000000, -150000000};

  void SetUp() override {
    DesignStore::SetUp();
    CCC_Reset();
  }
  void TearDown() override {
    CCC_Reset();
    DesignStore::TearDown();
  }

  int Import(const Board& b, bool aptCommon = false) { return ImportBytes(b.File(), aptCommon); }
  int ImportBytes(const std::string& bytes, bool aptCommon = false) {
    const std::string path = Native("board.pcb");
    tolva::test::WriteFileBytes(path, bytes);
    int fd = plat::os::OpenRead(path);
    EXPECT_GE(fd, 0);
    int r = aptCommon ? PcbImportAptCommon(ctx, nullptr, fd, &extent) : PcbImport(ctx, nullptr, fd, &extent);
    plat::os::CloseFile(fd);
    return r;
  }

  // A run over the bytes for calling one reader; the file is positioned at
  // the first section.
  PcbImportRun Run(const std::string& bytes, bool aptCommon = false) {
    held = bytes;
    PcbImportRun run = PcbImportRunOnBytes(ctx, held.data(), held.size(), &extent, aptCommon);
    run.ci = CCC_GetCI(store);
    run.cl = CCC_GetCL(store);
    run.cc = CCC_GetCC(store);
    return run;
  }
  // The first section's directory entry with the file positioned at it.
  static PcbDirEntry First(PcbImportRun& run) {
    PcbDirEntry e;
    std::memcpy(&e, run.file.data + sizeof e, sizeof e);
    run.file.pos = uint64_t(e.offset);
    return e;
  }

  static std::vector<DataPH*> Pages(int kind, int chain = 0, int32_t key = 0) {
    std::vector<DataPH*> out;  // oldest first
    for (DataPH* h = dam_PrevPage(nullptr, kind, chain, key); h; h = dam_PrevPage(h, kind, chain, key))
      out.push_back(h);
    return out;
  }
  template <typename Rec>
  static Rec* Recs(DataPH* h) {
    return reinterpret_cast<Rec*>(reinterpret_cast<char*>(h) + kDataPHBytes);
  }

  std::string held;
};

}  // namespace pcb_test
