// The redraw's index: figure lines, texts and figure vias (by record) and
// planes (by page) of the level walk, string pages (by page) and signal
// vias (by record) of the net walk, and placed parts (by the box of their
// outline and pins).
//
// NOTES ON THE DESIGN
//
// (1) The index is built and used only while no context that can write is
//     open on the store: a redraw through a reader (the view's paint) uses
//     it between edits; one through an open writing context walks as before.
//     It follows the store's change journal (journal_follower.h): each page it
//     read is watched with what it made of it (a level entry, a net entry, a
//     part, or the lists themselves) and a hash of the page. A use after
//     writes takes the pages in the written ranges; one whose hash is the
//     same is passed over, one of an entry or part is indexed again, and a
//     list page changed, a page gone or moved to another kind, or a journal
//     that cannot tell builds the index again. Without a journal (the store
//     cannot be watched) any context opened or closed since builds it again.
// (2) It only narrows what the walks visit: each record or page it yields
//     still passes the drawing's own tests. Boxes are kept without line
//     widths, and the clip is grown by the widest row in use when asked, so
//     a change of a table's widths cannot hide a record.
// (3) A string page is passed over only when every string on it is bounded
//     by its points (no arc, no taper). Passing pages or parts over must
//     leave the draw state as the walk would: the walks in redraw.cpp and
//     part_draw.cpp apply what the last skipped one of each kind would have
//     set. A page whose records all miss the clip sets the same fields as
//     one drawn with no record, whatever its records, so one stands for a
//     run of them; of two kinds in a run the later is applied last.
// (4) A clip of more than a quarter of the indexed extent walks the whole
//     design: sorting most of the records would cost more than the walk.
// (5) A via or a part's pins are kept by their pads' centres, and the clip
//     grown by the largest pad, hole or thermal mark of the via rows in use;
//     a part's box also holds its outline, by which the part walk culls its
//     lines, texts and planes. Parts that show pin names are always visited:
//     a name reaches past its pad.
// (6) Pad flashes, tapers, ratsnest pages and string pages holding arcs are
//     visited every time, as is every level page a build did not see, and a
//     plane page gone for this designer (it draws nothing).
// (7) Records indexed again go to a list every query tests, their old items
//     are emptied; the grid is made again once that list grows long.
#include "core/display/draw_index.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/db/planes/plane_page.h"
#include "core/concurrent/data_lock_check.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/design_context.h"
#include "core/db/store/journal_follower.h"
#include "core/db/store/page_store_internal.h"
#include "core/db/store/store_journal.h"
#include "core/display/page_draw_internal.h"
#include "core/display/page_walk.h"
#include "core/display/part_draw.h"
#include "core/display/pass_lookups.h"
#include "core/display/via_pages.h"
#include "core/display/via_passes.h"
#include "core/nets/sym_place.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_string_walk.h"

namespace {

constexpr uint32_t kStringPageCode = 0xA5030;
constexpr uint32_t kViaPageCode = 0xA5040;
constexpr uint32_t kPinNamesShown = 0x1000000u;
constexpr uint32_t kPartInUse = 0x40000000u;
constexpr int64_t kWideCells = 16;  // an item over more cells is tested by every query
constexpr int32_t kItemsPerCell = 4;

struct Item {
  int32_t box[4];  // min x, min y, max x, max y, without line widths
  int32_t owner;   // level entry, net entry or part position
  int32_t rec;     // record of the figure page, byte offset of a via's record
  enum Kind : int32_t { kFigure, kNetPage, kVia, kPart } kind;
};

constexpr int32_t kDeadBox[4] = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
constexpr size_t kExtraItems = 4096;  // re-indexed items tested by every query before the grid is made again

// What a watched page was read for (note 1), with the level entry, net
// entry or part position.
constexpr int32_t kLists = JournalFollower::kLists;
enum Use : int32_t { kLevelUse = 0, kNetUse = 1, kPartUse = 2 };

struct Index {
  explicit Index(WPSHandle s) : store(s), follow(s) {}
  WPSHandle store;
  JournalFollower follow;
  uint64_t events = 0;
  std::unordered_map<uint64_t, std::vector<uint32_t>> itemsOf;  // use and position -> items
  std::vector<int8_t> levelKind;
  std::vector<uint8_t> netIsAlways, partIsAlways;
  std::vector<uint32_t> extra;
  DAMPageNo root = 0;
  std::vector<DAMPageNo> levelEntries;
  std::unordered_map<DAMPageNo, std::pair<int32_t, int32_t>> levelRanges;
  std::vector<int32_t> lastLevelOf[DrawIndexHits::kLevelKinds];
  std::vector<int32_t> levelAlways;  // entries of the kinds not kept by record
  std::vector<DrawIndexHits::NetEntry> netEntries;
  std::vector<int32_t> netAlways;  // entries that are not indexed string or via pages
  std::vector<int32_t> lastString, lastVia;
  std::vector<DAMPageNo> parts;
  std::vector<int32_t> pinsBefore;
  std::vector<int32_t> partsAlways;  // parts that show pin names
  std::set<int32_t> figRows, stringRows, viaRows, textRows;
  std::vector<Item> items;
  // The grid over the items' extent, as lists of item ids per cell.
  int64_t x0 = 0, y0 = 0, cell = 1;
  double perCell = 1;
  int64_t nx = 0, ny = 0;
  std::vector<uint32_t> cellStart, cellItems;
  std::vector<uint32_t> wide;
};

std::mutex g_mutex;
std::map<WPSHandle, std::unique_ptr<Index>>& Indexes() {
  static auto* m = new std::map<WPSHandle, std::unique_ptr<Index>>;
  return *m;
}

int32_t Clamp(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

bool Dead(const Item& it) { return it.box[0] > it.box[2]; }

uint64_t UseKey(int32_t use, int32_t at) { return uint64_t(uint32_t(use)) << 32 | uint32_t(at); }

void Watch(Index& ix, const DataPH* p, int32_t use, int32_t at, bool own) { ix.follow.Watch(p, use, at, own); }
void Drain(Index& ix, int32_t use, int32_t at) { ix.follow.Drain(use, at); }

// The items made since 'first' are those of 'use' at 'at'; after the build
// they are tested by every query until the grid is made again (note 7).
void Adopt(Index& ix, int32_t use, int32_t at, size_t first) {
  std::vector<uint32_t>& mine = ix.itemsOf[UseKey(use, at)];
  for (size_t id = first; id < ix.items.size(); ++id) {
    mine.push_back(uint32_t(id));
    if (!ix.follow.Building()) ix.extra.push_back(uint32_t(id));
  }
}

void Kill(Index& ix, int32_t use, int32_t at) {
  std::vector<uint32_t>& mine = ix.itemsOf[UseKey(use, at)];
  for (uint32_t id : mine) std::copy(kDeadBox, kDeadBox + 4, ix.items[id].box);
  mine.clear();
}

// The records of a level page of a kind kept by record, as items.
void LevelRecords(const DataPH* page, int kind, int32_t at, Index& ix) {
  const auto add = [&](int32_t i, FmtXY lo, FmtXY hi) {
    ix.items.push_back(Item{{lo.x, lo.y, hi.x, hi.y}, at, i, Item::kFigure});
  };
  if (kind == 3) {
    MinMaxRect box{};
    PZB_ReCalcArea(&box, page);
    add(0, FmtXY{box.minx, box.miny}, FmtXY{box.maxx, box.maxy});
    return;
  }
  if (kind == 1) {
    const auto* texts = static_cast<const TextRec*>(DAM_GetPageData(page));
    for (int32_t i = 0, n = FigPageRecordCount(page, sizeof(TextRec)); i < n; ++i) {
      FmtXY lo, hi;
      TextDispBounds(&texts[i], 0, 0, 0, &lo, &hi);
      ix.textRows.insert(texts[i].textLineNo);
      add(i, lo, hi);
    }
    return;
  }
  const auto* recs = static_cast<const QNFigRec*>(DAM_GetPageData(page));
  for (int32_t i = 0, n = FigPageRecordCount(page, sizeof(QNFigRec)); i < n; ++i) {
    if (kind == 2) {
      ix.viaRows.insert(recs[i].tableNo);
      const FmtXY centre{recs[i].p.pos.x, recs[i].p.pos.y};
      add(i, centre, centre);
      continue;
    }
    FmtXY lo, hi;
    LineDispBounds(&recs[i], &lo, &hi);
    ix.figRows.insert(recs[i].tableNo);
    add(i, lo, hi);
  }
}

// The kind of a level page (DrawIndexHits::kLevelCodes; kLevelKinds: not kept by record).
int LevelKind(DDMContext* ctx, const DataPH* page) {
  constexpr int kinds = DrawIndexHits::kLevelKinds;
  const uint32_t* codes = DrawIndexHits::kLevelCodes;
  const auto kind = int(std::find(codes, codes + kinds, page->dataCode) - codes);
  // A plane page gone for this designer draws nothing, not even its code.
  return kind == 3 && DDM_DataLockCheck(ctx, nullptr, DAM_GetPageData(page)) ? kinds : kind;
}

// Every listed page of every level page, in list order.
void LevelItems(DDMContext* ctx, const PCBInfData* root, Index& ix) {
  DDM_ForLevelPagesOf(ctx, root, true, false, [](int16_t) { return true; }, [&](int16_t, DataPH* header, LevelPage* lp) {
    const auto begin = int32_t(ix.levelEntries.size());
    DDM_ForListedPages(ctx, lp, sizeof(LevelPage), lp->count, [&](DataPH* page) {
      Drain(ix, kLists, 0);
      const auto at = int32_t(ix.levelEntries.size());
      ix.levelEntries.push_back(page->pageNo);
      Watch(ix, page, kLevelUse, at, true);
      constexpr int kinds = DrawIndexHits::kLevelKinds;
      const int kind = LevelKind(ctx, page);
      ix.levelKind.push_back(int8_t(kind));
      for (int k = 0; k < kinds; ++k)
        ix.lastLevelOf[k].push_back(k == kind ? at : at > 0 ? ix.lastLevelOf[k].back() : -1);
      if (kind == kinds) {
        ix.levelAlways.push_back(at);
      } else {
        const size_t first = ix.items.size();
        LevelRecords(page, kind, at, ix);
        Adopt(ix, kLevelUse, at, first);
      }
      Drain(ix, kLevelUse, at);
    });
    ix.levelRanges[header->pageNo] = {begin, int32_t(ix.levelEntries.size())};
  });
}

struct StringBox {
  int64_t box[4] = {INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
  bool plain = true;
  std::set<int32_t>* rows;
};

// The box of the centres of via items into 'box'; their rows into 'rows'.
void ViaBox(const std::vector<ViaItem>& items, int64_t box[4], std::set<int32_t>& rows) {
  for (const ViaItem& it : items) {
    rows.insert(it.viaRow);
    box[0] = std::min<int64_t>(box[0], it.x), box[1] = std::min<int64_t>(box[1], it.y);
    box[2] = std::max<int64_t>(box[2], it.x), box[3] = std::max<int64_t>(box[3], it.y);
  }
}

Item BoxItem(const int64_t b[4], int32_t owner, Item::Kind kind) {
  return Item{{Clamp(b[0]), Clamp(b[1]), Clamp(b[2]), Clamp(b[3])}, owner, 0, kind};
}

// The items of the net page at position 'at'; true when the page is not
// indexed but visited every time.
bool NetPageItems(DDMContext* ctx, const DataPH* page, int32_t at, Index& ix) {
  const bool string = page->dataCode == kStringPageCode, via = page->dataCode == kViaPageCode;
  if (via) {
    // Each via by its own centre: a net's vias lie all over the board. A
    // page without vias draws nothing: it is passed over like one off the clip.
    std::vector<int32_t> offsets;
    const std::vector<ViaItem> vias = DDM_SigViaItems(page, &offsets);
    for (size_t i = 0; i < vias.size(); ++i) {
      ix.viaRows.insert(vias[i].viaRow);
      ix.items.push_back(Item{{vias[i].x, vias[i].y, vias[i].x, vias[i].y}, at, offsets[i], Item::kVia});
    }
    return false;
  }
  if (!string) return true;
  StringBox sb;
  sb.rows = &ix.stringRows;
  SIG_ForEachStringRecord(
      ctx, DAM_GetPageData(page),
      [](void* string, void* user) {
        auto& sb = *static_cast<StringBox*>(user);
        int64_t b[4];
        if (!SIG_PlainStringBox(string, 0, b)) {
          sb.plain = false;
          return;
        }
        sb.rows->insert(static_cast<const SigStringData*>(string)->lineNo);
        sb.box[0] = std::min(sb.box[0], b[0]), sb.box[1] = std::min(sb.box[1], b[1]);
        sb.box[2] = std::max(sb.box[2], b[2]), sb.box[3] = std::max(sb.box[3], b[3]);
      },
      &sb);
  if (!sb.plain || sb.box[0] > sb.box[2]) return true;  // not bounded, or no string at all
  ix.items.push_back(BoxItem(sb.box, at, Item::kNetPage));
  return false;
}

void NetItems(DDMContext* ctx, const PCBInfData* root, Index& ix) {
  DDM_ForNetDataPages(ctx, root, [&](NetGrpData* net, DataPH* page) {
    Drain(ix, kLists, 0);
    const auto at = int32_t(ix.netEntries.size());
    ix.netEntries.push_back({DAM_GetPageNo(ctx->dam, net), page->pageNo, page->dataCode, net->netNo});
    Watch(ix, page, kNetUse, at, true);
    ix.lastString.push_back(page->dataCode == kStringPageCode ? at : at > 0 ? ix.lastString.back() : -1);
    ix.lastVia.push_back(page->dataCode == kViaPageCode ? at : at > 0 ? ix.lastVia.back() : -1);
    const size_t first = ix.items.size();
    const bool always = NetPageItems(ctx, page, at, ix);
    ix.netIsAlways.push_back(always);
    if (always) ix.netAlways.push_back(at);
    Adopt(ix, kNetUse, at, first);
    Drain(ix, kNetUse, at);
  });
}

// The item of the part at 'at' when the walk draws it; whether it has pins
// and (*always) shows pin names.
bool PartItem(DDMContext* ctx, DataPH* header, int32_t at, Index& ix, bool* always) {
  *always = false;
  bool pins = false;
  const SymPlace* place = nullptr;
  const DataPH* symPage = nullptr;
  if (DDM_DrawnPart(ctx, header, &place, &symPage)) {
    const auto* sym = static_cast<const SymbolRec*>(DAM_GetPageData(symPage));
    LtrbRect body{};
    PDP_GetSymbolRect(&body, const_cast<DataPH*>(symPage));
    int64_t box[4] = {body.left, body.bottom, body.right, body.top};
    DDM_ForListedPages(ctx, place, kSymPlaceListOffset, place->count, [&](DataPH* page) {
      if (page->dataCode != kPageCodeSymPinRec) return;
      pins = true;
      ViaBox(DDM_FigViaItems(page), box, ix.viaRows);
    });
    ix.items.push_back(BoxItem(box, at, Item::kPart));
    *always = sym->head & kPinNamesShown;
  }
  return pins;
}

// Each page of the part walk's list; a part that the walk draws gets its
// item, and counts when it has pins drawn although off the clip.
void PartItems(DDMContext* ctx, const PCBInfData* root, Index& ix) {
  ix.pinsBefore.push_back(0);
  DDM_ForRootList(ctx, root, 1, [&](DataPH* header) {
    Drain(ix, kLists, 0);
    const auto at = int32_t(ix.parts.size());
    ix.parts.push_back(header->pageNo);
    Watch(ix, header, kPartUse, at, true);
    const size_t first = ix.items.size();
    bool always = false;
    const bool pins = PartItem(ctx, header, at, ix, &always);
    if (always) ix.partsAlways.push_back(at);
    ix.partIsAlways.push_back(always);
    ix.pinsBefore.push_back(ix.pinsBefore.back() + (pins ? 1 : 0));
    Adopt(ix, kPartUse, at, first);
    Drain(ix, kPartUse, at);
  });
}

// The cells an (ordered) box covers, clamped to the grid. By a multiply, not
// a division (a build takes every item's cells); the same for items and
// queries, and growing with the coordinate, so a box meeting another gets
// cells meeting the other's.
void CellRange(const Index& ix, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t r[4]) {
  const auto at = [&](int64_t v, int64_t origin, int64_t n) {
    return std::clamp<int64_t>(int64_t(std::floor(double(v - origin) * ix.perCell)), 0, n - 1);
  };
  r[0] = at(x1, ix.x0, ix.nx), r[1] = at(y1, ix.y0, ix.ny);
  r[2] = at(x2, ix.x0, ix.nx), r[3] = at(y2, ix.y0, ix.ny);
}

void Grid(Index& ix) {
  ix.wide.clear(), ix.extra.clear(), ix.cellStart.clear(), ix.cellItems.clear();
  ix.nx = ix.ny = 0;
  int64_t lo[2] = {INT64_MAX, INT64_MAX}, hi[2] = {INT64_MIN, INT64_MIN};
  size_t live = 0;
  for (const Item& it : ix.items) {
    if (Dead(it)) continue;
    ++live;
    lo[0] = std::min<int64_t>(lo[0], it.box[0]), lo[1] = std::min<int64_t>(lo[1], it.box[1]);
    hi[0] = std::max<int64_t>(hi[0], it.box[2]), hi[1] = std::max<int64_t>(hi[1], it.box[3]);
  }
  if (live == 0) return;
  const double w = double(hi[0] - lo[0] + 1), h = double(hi[1] - lo[1] + 1);
  const double cells = std::max<double>(1, double(live) / kItemsPerCell);
  ix.cell = std::max<int64_t>(1, int64_t(std::ceil(std::sqrt(w * h / cells))));
  ix.perCell = 1.0 / double(ix.cell);
  ix.x0 = lo[0], ix.y0 = lo[1];
  ix.nx = (hi[0] - lo[0]) / ix.cell + 1;
  ix.ny = (hi[1] - lo[1]) / ix.cell + 1;
  std::vector<uint32_t> count(size_t(ix.nx * ix.ny) + 1, 0);
  // Each item's cells, found once for both passes.
  std::vector<std::array<int32_t, 4>> ranges(ix.items.size());
  for (size_t id = 0; id < ix.items.size(); ++id) {
    const Item& it = ix.items[id];
    if (Dead(it)) continue;
    int64_t r[4];
    CellRange(ix, it.box[0], it.box[1], it.box[2], it.box[3], r);
    ranges[id] = {int32_t(r[0]), int32_t(r[1]), int32_t(r[2]), int32_t(r[3])};
  }
  auto each = [&](auto&& f) {
    for (uint32_t id = 0; id < ix.items.size(); ++id) {
      if (Dead(ix.items[id])) continue;
      const std::array<int32_t, 4>& r = ranges[id];
      if (int64_t{r[2] - r[0] + 1} * (r[3] - r[1] + 1) > kWideCells) {
        f(id, -1);
        continue;
      }
      for (int64_t j = r[1]; j <= r[3]; ++j)
        for (int64_t i = r[0]; i <= r[2]; ++i) f(id, j * ix.nx + i);
    }
  };
  each([&](uint32_t, int64_t c) {
    if (c >= 0) ++count[size_t(c) + 1];
  });
  for (size_t c = 1; c < count.size(); ++c) count[c] += count[c - 1];
  ix.cellStart = count;
  ix.cellItems.resize(count.back());
  each([&](uint32_t id, int64_t c) {
    if (c < 0) ix.wide.push_back(id);
    else ix.cellItems[count[size_t(c)]++] = id;
  });
}

std::atomic<uint64_t> g_builds{0};

// 'journal': the generation synced before reading, 0 without a journal.
std::unique_ptr<Index> Build(DDMContext* ctx, const PCBInfData* root, WPSHandle store, uint64_t events,
                             uint64_t journal) {
  ++g_builds;
  auto ix = std::make_unique<Index>(store);
  ix->events = events;
  ix->root = DAM_GetPageNo(ctx->dam, root);
  {
    JournalFollower::Recording recording(ix->follow);
    LevelItems(ctx, root, *ix);
    NetItems(ctx, root, *ix);
    PartItems(ctx, root, *ix);
    Drain(*ix, kLists, 0);
  }
  // What the walks read through the context's own pages (the root, the
  // tables, the display modes) is the lists' too.
  Watch(*ix, DAM_GetPageHeader(root), kLists, 0, false);
  for (const DdmCachedPage& cached : ctx->pages) {
    void* p = cached.ptr.load();
    if (p) Watch(*ix, cached.isHeader.load() ? static_cast<DataPH*>(p) : DAM_GetPageHeader(p), kLists, 0, false);
  }
  ix->follow.Built(journal);
  Grid(*ix);
  return ix;
}

// Indexes again what was made of the entry or part that the page was read
// for; false when that has changed in a way only a build follows.
bool Redo(DDMContext* ctx, Index& ix, int32_t use, int32_t at) {
  const WPSHandle store = ix.store;
  const size_t first = ix.items.size();
  Kill(ix, use, at);
  if (use == kLevelUse) {
    const DataPH* page = DAM_LookupPage(store, ix.levelEntries[size_t(at)]);
    const int kind = page ? LevelKind(ctx, page) : -1;
    if (kind != ix.levelKind[size_t(at)]) return false;
    if (kind != DrawIndexHits::kLevelKinds) LevelRecords(page, kind, at, ix);
  } else if (use == kNetUse) {
    const DrawIndexHits::NetEntry& e = ix.netEntries[size_t(at)];
    const DataPH* page = DAM_LookupPage(store, e.page);
    if (!page || page->dataCode != e.code || NetPageItems(ctx, page, at, ix) != bool(ix.netIsAlways[size_t(at)]))
      return false;
  } else if (use == kPartUse) {
    DataPH* header = DAM_LookupPage(store, ix.parts[size_t(at)]);
    bool always = false;
    if (!header) return false;
    const bool pins = PartItem(ctx, header, at, ix, &always);
    const bool hadPins = ix.pinsBefore[size_t(at) + 1] != ix.pinsBefore[size_t(at)];
    if (pins != hadPins || always != bool(ix.partIsAlways[size_t(at)])) return false;
  } else {
    return false;
  }
  Adopt(ix, use, at, first);
  Drain(ix, use, at);
  return true;
}

// Brings the index up to the writes the journal holds since it was read
// (note 1); false when it must be built again.
bool Refresh(DDMContext* ctx, Index& ix, uint64_t journal) {
  if (!ix.follow.Follow(journal, [&](int32_t use, int32_t at) { return Redo(ctx, ix, use, at); })) return false;
  std::erase_if(ix.extra, [&](uint32_t id) { return Dead(ix.items[id]); });
  if (ix.extra.size() > std::max(kExtraItems, ix.items.size() / 8)) Grid(ix);  // note 7
  return true;
}

// How far the drawing's tests reach past a box without widths: a figure line
// by half its row's width and one, a string by its row's width and one, a
// pad's centre by its via row's largest half size and one.
int64_t Reach(DDMContext* ctx, const Index& ix) {
  int64_t reach = 1;
  RowMemo row{ctx};
  for (int32_t r : ix.figRows) {
    row.For(r);
    reach = std::max<int64_t>(reach, int64_t{row.width} / 2 + 1);
  }
  PassLookups tables(ctx);
  for (int32_t r : ix.stringRows) reach = std::max<int64_t>(reach, int64_t{tables.LineRow(r).width} + 1);
  for (int32_t r : ix.viaRows) reach = std::max<int64_t>(reach, int64_t{DDM_ViaReach(ctx, r)} + 1);
  for (int32_t r : ix.textRows) reach = std::max<int64_t>(reach, int64_t{TextStrokeReach(ctx, r)});
  return reach;
}

}  // namespace

bool DDM_DrawIndexHits(DDMContext* ctx, const DspRect& clip, DrawIndexHits* hits) {
  if (!ctx || !ctx->dam || !hits) return false;
  const WPSHandle store = ctx->dam->store;
  const DdmContextEvents now = DDM_ContextEvents(store);
  if (now.open != 0) return false;  // note 1
  PCBInfData* root = DDM_FindRootPage(ctx);
  if (!root) return false;
  std::lock_guard<std::mutex> lock(g_mutex);
  // An index of another generation is of a store since opened, cleared or
  // closed: none of them is used again.
  std::erase_if(Indexes(), [&](const auto& e) { return e.first != store && !e.second->follow.Current(); });
  std::unique_ptr<Index>& slot = Indexes()[store];
  const uint64_t journal = WPS_JournalSync(store);  // before anything is read
  if (!slot || !slot->follow.Current() || slot->root != DAM_GetPageNo(ctx->dam, root) ||
      (journal ? !Refresh(ctx, *slot, journal) : slot->events != now.events))
    slot = Build(ctx, root, store, now.events, journal);
  const Index& ix = *slot;
  if (ix.nx == 0) return false;

  const int64_t reach = Reach(ctx, ix);
  const int64_t qx1 = int64_t{clip.x1} - reach, qx2 = int64_t{clip.x2} + reach;
  const int64_t qy1 = int64_t{clip.y2} - reach, qy2 = int64_t{clip.y1} + reach;
  if (qx1 > qx2 || qy1 > qy2) return false;
  int64_t r[4];
  CellRange(ix, qx1, qy1, qx2, qy2, r);
  if ((r[2] - r[0] + 1) * (r[3] - r[1] + 1) * 4 > ix.nx * ix.ny) return false;  // note 4

  std::vector<uint32_t> ids(ix.wide);
  for (uint32_t id : ix.extra) {  // tested here, so only the few that meet the clip are sorted
    const Item& it = ix.items[id];
    if (it.box[2] >= qx1 && it.box[0] <= qx2 && it.box[3] >= qy1 && it.box[1] <= qy2) ids.push_back(id);
  }
  for (int64_t j = r[1]; j <= r[3]; ++j) {
    const size_t from = size_t(j * ix.nx + r[0]), to = size_t(j * ix.nx + r[2]) + 1;
    ids.insert(ids.end(), ix.cellItems.begin() + ix.cellStart[from], ix.cellItems.begin() + ix.cellStart[to]);
  }
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());

  hits->levelRecords.clear();
  hits->viaRecords.clear();
  hits->levelEntries = &ix.levelEntries;
  hits->levelRanges = &ix.levelRanges;
  for (int k = 0; k < DrawIndexHits::kLevelKinds; ++k) hits->lastLevelOf[k] = &ix.lastLevelOf[k];
  hits->levelVisit = ix.levelAlways;
  hits->netEntries = &ix.netEntries;
  hits->lastString = &ix.lastString;
  hits->lastVia = &ix.lastVia;
  hits->netVisit = ix.netAlways;
  hits->parts = &ix.parts;
  hits->pinsBefore = &ix.pinsBefore;
  hits->partVisit = ix.partsAlways;
  for (uint32_t id : ids) {
    const Item& it = ix.items[id];
    if (it.box[2] < qx1 || it.box[0] > qx2 || it.box[3] < qy1 || it.box[1] > qy2) continue;
    switch (it.kind) {
      case Item::kFigure: {
        std::vector<int32_t>& records = hits->levelRecords[it.owner];
        if (records.empty()) hits->levelVisit.push_back(it.owner);
        records.push_back(it.rec);
        break;
      }
      case Item::kNetPage: hits->netVisit.push_back(it.owner); break;
      case Item::kVia: {
        std::vector<int32_t>& vias = hits->viaRecords[it.owner];
        if (vias.empty()) hits->netVisit.push_back(it.owner);
        vias.push_back(it.rec);
        break;
      }
      case Item::kPart: hits->partVisit.push_back(it.owner); break;
    }
  }
  std::sort(hits->netVisit.begin(), hits->netVisit.end());
  std::sort(hits->levelVisit.begin(), hits->levelVisit.end());
  std::sort(hits->partVisit.begin(), hits->partVisit.end());
  hits->partVisit.erase(std::unique(hits->partVisit.begin(), hits->partVisit.end()), hits->partVisit.end());
  return true;
}

uint64_t DDM_DrawIndexBuilds() { return g_builds.load(); }
