// The traits of figure lines and figure vias for the by-flag walks.
#pragma once
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/store/page_lists.h"
#include "editor/figure/by_flag_walk.h"

struct FigLineKind {
  using Rec = QNFigRec;
  static constexpr int kKind = kKindFigLines;
  static constexpr uint32_t kCode = kPageCodeFigLinePage;
  static constexpr uint32_t kDeleted = kFigDeleted;
  static constexpr bool kUpdateWhenSelected = true;
  static int16_t Level(const DataPH* p) { return static_cast<int16_t>(dam_Get_key_of_DataPH(p, 1)); }
  static void Shift(QNFigRec& r, int32_t dx, int32_t dy) {
    if (r.kind != kFigKindLine) r.p.centre.x += dx, r.p.centre.y += dy;
    r.u.ends.x1 += dx, r.u.ends.y1 += dy, r.u.ends.x2 += dx, r.u.ends.y2 += dy;
  }
  // A copy never shares its source's taper page: its tapers are copied apart.
  static QNFigRec* Insert(int16_t level, QNFigRec& r) {
    DataPH* page = nullptr;
    r.taperPage = DAMPageNo{};
    return PDL_InsertNewData(level, &r, &page);
  }
  // The level step's copy takes the line's place and its taper link; the
  // step's caller hands the link over and back (one owner per taper page).
  static QNFigRec* InsertInPlaceOf(int16_t level, QNFigRec& r, DataPH** page) {
    return PDL_InsertNewData(level, &r, page);
  }
};

struct FigViaKind {
  using Rec = QNFigRec;
  static constexpr int kKind = kKindFigVias;
  static constexpr uint32_t kCode = kPageCodeFigViaPage;
  static constexpr uint32_t kDeleted = kFigDeleted;
  static constexpr bool kUpdateWhenSelected = false;
  static int16_t Level(const DataPH*) { return 0; }
  static void Shift(QNFigRec& r, int32_t dx, int32_t dy) { r.p.pos.x += dx, r.p.pos.y += dy; }
  static QNFigRec* Insert(int16_t, QNFigRec& r) {
    DataPH* page = nullptr;
    return PDV_InsertNewData(&r, &page);
  }
};
