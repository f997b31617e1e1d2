// The figure paint design (levels 1-8, level 3 hidden, a recording view of
// 200 x 100 pixels at one unit a pixel) with three glyphs of the stroke font
// ('A' a tent, 'B' two strokes with a pen lift between, 'I' a bar) in a
// height of 32 units, so one font unit is one design unit at height 32;
// texts of the design are placed by helpers and found by element number.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/base/font/font.h"
#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_kind.h"
#include "core/db/pages/environ_access.h"
#include "core/base/heap/heap.h"
#include "core/db/pages/environ_lookup.h"
#include "editor/parts/elem_pick_list.h"
#include "editor/parts/text_kind_marks.h"
#include "editor/parts/text_search.h"
#include "tests/editor/figure/fig_paint_fixture.h"
#include "tests/support/test_env.h"

namespace tolva::test {

struct TextFixture : FigPaintFixture {
  TzmcReportRecorder recorder;

  void SetUp() override {
    FigPaintFixture::SetUp();
    const FontPoint a[] = {{20, 0}, {0, 0}, {10, 32}, {20, 0}};
    const FontPoint b[] = {{20, 0}, {0, 0}, {0, 32}, {45, 45}, {10, 0}, {10, 32}};
    const FontPoint i[] = {{10, 0}, {0, 0}, {0, 32}};
    ASSERT_EQ(FNT_Entry('A', 4, a), 1);
    ASSERT_EQ(FNT_Entry('B', 6, b), 1);
    ASSERT_EQ(FNT_Entry('I', 3, i), 1);
    ASSERT_EQ(PDT_ModuleInit(ctx), 1);
    *ENV_GetPdtSearchPointer(ENV_Of(DDM_SessionContext())) = EnvSearchCursor{};
    PdtSearchResetMarks();
    TZMC_TestSetElementCounter(100);
    TZMC_TestTakeReports();
  }

  // A text record as the text place command fills it.
  TextRec Make(const char* s, int32_t x, int32_t y, int32_t height = 32, uint32_t flags = 0) {
    TextRec t{};
    PDT_SetNewData(ctx, &t, s, x, y, 1, flags, height);
    return t;
  }
  // Inserted on the level; its element number.
  int32_t Put(int16_t level, const TextRec& t) {
    TextRec copy = t;
    DataPH* page = nullptr;
    EXPECT_NE(PDT_InsertNewData(level, &copy, &page), nullptr);
    return copy.elementNo;
  }
  int32_t Put(int16_t level, const char* s, int32_t x, int32_t y, int32_t height = 32) {
    return Put(level, Make(s, x, y, height));
  }
  // A box text of w x h at (x, y) with the string.
  int32_t Box(int16_t level, int32_t x, int32_t y, int32_t w, int32_t h, const char* s = "A") {
    TextRec t = Make(s, x, y, h);
    t.width = w;
    t.corner[0] = {x, y + h}, t.corner[1] = {x, y}, t.corner[2] = {x + w, y + h}, t.corner[3] = {x + w, y};
    return Put(level, t);
  }
  TextRec* Find(int32_t elementNo, int16_t* level = nullptr, DataPH** page = nullptr) {
    TextRec* out = nullptr;
    by_flag::ForEachRecord<TextMarkKind>([&](DataPH* p, int16_t l, TextRec& r) {
      if (r.elementNo != elementNo) return true;
      out = &r;
      if (level) *level = l;
      if (page) *page = p;
      return false;
    });
    return out;
  }
  TextRec& Rec(int32_t elementNo) {
    TextRec* t = Find(elementNo);
    EXPECT_NE(t, nullptr) << elementNo;
    return *t;
  }
  // The element numbers of a list's texts; frees the list.
  static std::vector<int32_t> Taken(ElemPickList* list) {
    std::vector<int32_t> out;
    for (int32_t i = 0; list && i < list->count; ++i)
      out.push_back(reinterpret_cast<TextRec*>(list->entries[i].pins)->elementNo);
    if (list) MemFree(nullptr, list, "test");
    return out;
  }
  // Operations of the reports taken, "op:element" each; flush "3:flush".
  static std::vector<std::string> Reports() {
    std::vector<std::string> out;
    for (const TzmcReport& r : TZMC_TestTakeReports()) {
      int32_t no = r.elementNo;  // a registration names it in its record
      if (!no && r.payload.size() == sizeof(TextRec)) std::memcpy(&no, &r.payload[offsetof(TextRec, elementNo)], 4);
      out.push_back(std::to_string(r.operation) + ":" + (r.dataCode == 0 ? std::string("flush") : std::to_string(no)));
    }
    return out;
  }
  // The pen colours and raster operations of the strokes drawn.
  std::vector<std::string> Strokes() const {
    std::vector<std::string> out;
    for (const auto& e : dc.Entries())
      if (e.call.rfind("StrokePath", 0) == 0)
        out.push_back("colour " + std::to_string(e.pen.color & 0xFFFF) + " rop " + std::to_string(e.rop));
    return out;
  }
};

}  // namespace tolva::test
