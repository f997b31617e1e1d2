// The traits of board texts for the by-flag walks.
#pragma once
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/db/store/page_lists.h"
#include "editor/figure/by_flag_walk.h"

struct TextMarkKind {
  using Rec = TextRec;
  static constexpr int kKind = kKindTexts;
  static constexpr uint32_t kCode = kPageCodeTextPage;
  static constexpr uint32_t kDeleted = kTextDeleted;
  static constexpr bool kUpdateWhenSelected = false;
  static int16_t Level(const DataPH* p) { return static_cast<int16_t>(dam_Get_key_of_DataPH(p, 1)); }
  // The anchor and the corners have to move together, since a text's repaint frame is taken from
  // the corners alone (PdtDrawFrame).
  static void Shift(TextRec& t, int32_t dx, int32_t dy) {
    t.x += dx, t.y += dy;
    for (TextCorner& c : t.corner) c.x += dx, c.y += dy;
  }
  // For callers that need no page: the one PDT_InsertNewData reports goes into a local and is
  // dropped, while InsertInPlaceOf hands it back.
  static TextRec* Insert(int16_t level, TextRec& t) {
    DataPH* page = nullptr;
    return PDT_InsertNewData(level, &t, &page);
  }
  static TextRec* InsertInPlaceOf(int16_t level, TextRec& t, DataPH** page) {
    return PDT_InsertNewData(level, &t, page);
  }
};
