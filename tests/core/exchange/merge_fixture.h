// An initialised design with parts in a memory store, the other design of a
// merge written from it by the design-file writer, and helpers to read that
// file back as the merge's other design.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/base/progress/progress.h"
#include "core/db/files/db_init.h"
#include "core/db/files/design_file.h"
#include "core/db/files/design_reader_internal.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/text_record.h"
#include "core/db/store/root_pages.h"
#include "core/exchange/merge_info.h"
#include "core/exchange/tpw_merge.h"
#include "core/tables/via_table.h"
#include "tests/core/db/files/design_fixture.h"
#include "tests/core/db/parts/parts_fixture.h"

namespace merge_test {

// Records what the reading tells the progress port.
struct RecordingPort : ProgressPort {
  std::vector<std::string> texts;
  int32_t lastDone = 0, lastTotal = 0;
  void Text(const char* utf8) override { texts.emplace_back(utf8 ? utf8 : ""); }
  void Pos(int32_t done, int32_t total) override {
    lastDone = done;
    lastTotal = total;
  }
  int IsCancel() override { return 0; }
};

struct MergeDesign : parts_test::PartsDesign {
  static constexpr const char* kOther = "other.tpw";
  TpwMergeInfo info{};
  RecordingPort port;

  void SetUp() override {
    PartsDesign::SetUp();
    DDM_Initialize(ctx, nullptr);
  }

  // Writes what is in the store now as the other design and starts a new
  // open design. The file's bytes.
  std::string SaveOtherAndRenew() {
    DdmPathRecord p = tolva::test::DesignStore::PathOf(kOther);
    EXPECT_EQ(DDM_SaveTPW(nullptr, ctx, &p, 0, "save", nullptr), 1);
    TPW_ClearDesign(ctx);
    DDM_Initialize(ctx, nullptr);
    EXPECT_EQ(PDP_ModuleInit(ctx), 1);
    return tolva::test::ReadFileBytes(tolva::test::DesignStore::Native(kOther));
  }
  void WriteOther(const std::string& bytes) {
    tolva::test::WriteFileBytes(tolva::test::DesignStore::Native(kOther), bytes);
  }

  // The reading of the other design (parts and figures, or signal lines).
  int Read(ProgressPort* progress, bool signalLines = false) {
    std::memset(static_cast<void*>(&info), 0, sizeof info);
    DdmPathRecord p = tolva::test::DesignStore::PathOf(kOther);
    return signalLines ? DDM_TPWLGMargeGetTPWinfo(nullptr, ctx, &p, &info, "ＴＰＷ合成", progress)
                       : DDM_TPWMargeGetTPWinfo(nullptr, ctx, &p, &info, "ＴＰＷ合成", progress);
  }
  int Read() { return Read(&port); }

  // A page of n records of 'bytes' each under 'level', counted full.
  void* AddPage(uint32_t damCode, uint32_t pageCode, uint32_t bytes, int32_t n, int32_t level) {
    void* data = DAM_CreatePage(dam(), damCode, pageCode, bytes * uint32_t(n));
    DAM_GetPageHeader(data)->max = n;
    DAM_GetPageHeader(data)->cnt = n;
    DDM_AddPageToLevelPage(ctx, data, level);
    return data;
  }
  // One figure-via page of the given via numbers, at (1000 i, 0).
  void AddFigureVias(const std::vector<int32_t>& numbers) {
    auto* vias = static_cast<QNFigRec*>(AddPage(kDamFigVias, kPageCodeFigViaPage, 60, int32_t(numbers.size()), 0));
    for (size_t i = 0; i < numbers.size(); ++i) {
      vias[i].kind = kFigKindVia;
      vias[i].tableNo = numbers[i];
      vias[i].p.pos = {int32_t(1000 * i), 0};
    }
  }
  // One text page on level 'level' with texts of the given bulletin-board numbers.
  void AddTexts(int32_t level, const std::vector<int16_t>& boards) {
    auto* texts = static_cast<TextRec*>(AddPage(kDamTexts, kPageCodeTextPage, 200, int32_t(boards.size()), level));
    for (size_t i = 0; i < boards.size(); ++i) {
      texts[i].kind = kTextKind;
      texts[i].bbsLine = boards[i];
      for (int k = 0; k < 4; ++k) texts[i].corner[k] = {int32_t(10 * k), int32_t(20 * k)};
    }
  }
  // The open design's via table data (rows follow the head).
  ViaTableHead* Vias() {
    return reinterpret_cast<ViaTableHead*>(static_cast<char*>(DDM_Open_ViaTable(ctx)) + kDataPHBytes);
  }
};

}  // namespace merge_test
