// The bundle's chain: the lines and vias joining two picked lines.
#include <cstring>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/figures/bundle_internal.h"

using namespace bundle;

namespace {

// A depth-first search with backtracking from the first picked line to the second. The entries
// from index 2 on are the path so far, and its last entry tells where the walk stands.
struct Walk {
  DDMContext* ctx;
  uint32_t mark;
  std::vector<BundleChainRec> chain;  // entries 0 and 1: the picked lines

  QNFigRec* Rec(const BundleChainRec& e) { return At(Place{e.kind, e.serial, e.index}); }
  int16_t LevelOf(const BundleChainRec& e) {
    DataPH* p = dam_GetDataInPage(e.kind, e.serial);
    // A page that is not found gives level 0.
    return p ? static_cast<int16_t>(dam_Get_key_of_DataPH(p, 1)) : 0;
  }
  static FmtXY EndOf(const QNFigRec& r, int flag) { return flag ? End(r) : Start(r); }

  // Where the walk stands and on which levels it may go on.
  bool Standing(int direction, FmtXY* p, LevelTable* t) {
    // With no path yet, direction 1 leaves the first picked line at its start and direction 0 at
    // its end.
    if (chain.size() == 2) {
      const QNFigRec* first = Rec(chain[0]);
      if (!first) return false;
      *p = direction ? Start(*first) : End(*first);
      *t = Only(LevelOf(chain[0]));
      return true;
    }
    const BundleChainRec& last = chain.back();
    const QNFigRec* r = Rec(last);
    if (!r) return false;
    // After a via the walk may go on along the via's levels; after a line only on that line's
    // level, from the end it did not enter by.
    if (last.kind == kKindFigVias) {
      *p = {r->p.pos.x, r->p.pos.y};
      *t = OfVia(ctx, r->tableNo);
    } else {
      *p = EndOf(*r, last.ends[1]);
      *t = Only(LevelOf(last));
    }
    return true;
  }

  // Going forward takes the via at the spot, if there is one, and then a line. Going back looks
  // for another unmarked line and shortens the path when there is none. The second picked line
  // must come in without the mark, or the search cannot find it.
  bool Run(int direction) {
    chain.resize(2);
    bool forward = true;
    for (;;) {
      FmtXY p{};
      LevelTable t{};
      if (!Standing(direction, &p, &t)) return false;
      QNFigRec* line = nullptr;
      int touch = 0;
      Place at{};
      if (forward) {
        QNFigRec* via = nullptr;
        Place viaAt{};
        if (CatchVia(ctx, mark, kUnmarked, p, t, &via, &viaAt)) {
          chain.push_back({viaAt.kind, viaAt.serial, viaAt.index, {0, 0}});
          via->status |= mark;
          t = OfVia(ctx, via->tableNo);
        }
        if (!CatchLine(ctx, mark, kUnmarked, p, t, &line, &touch, &at)) {
          forward = false;
          continue;
        }
        if (at.serial == chain[1].serial && at.index == chain[1].index) {
          // Slot 0 gets the outer end and slot 1 the end the path leaves by: direction 1 gives 1
          // and 0, since the path leaves at the start.
          chain[0].ends[0] = static_cast<int8_t>(direction), chain[0].ends[1] = static_cast<int8_t>(!direction);
          const bool startTouched = touch & 1;
          chain[1].ends[0] = startTouched ? 0 : 1, chain[1].ends[1] = startTouched ? 1 : 0;
          return true;
        }
        const bool startTouched = touch & 1;
        chain.push_back({at.kind, at.serial, at.index, {int8_t(startTouched ? 0 : 1), int8_t(startTouched ? 1 : 0)}});
        // The mark stays on even if this branch fails, so no line is tried twice and the search
        // comes to an end.
        line->status |= mark;
        continue;
      }
      // This only finds out whether another line is there; the forward step repeats the search and
      // adds it.
      if (CatchLine(ctx, mark, kUnmarked, p, t, &line, &touch, &at)) {
        forward = true;
        continue;
      }
      QNFigRec* via = nullptr;
      // With picked lines A and B, then line L and via V, a dead end at V removes V and then L,
      // and the walk stands at the end of A again. With only A and B left, the run has failed.
      if (CatchVia(ctx, mark, kMarked, p, t, &via)) chain.pop_back();
      if (chain.size() <= 2) return false;
      chain.pop_back();
    }
  }

  // The via at a line's outer end, on the line's level.
  void EndVia(const BundleChainRec& e, int flag) {
    const QNFigRec* r = Rec(e);
    if (!r) return;
    QNFigRec* via = nullptr;
    Place at{};
    if (CatchVia(ctx, mark, kAny, EndOf(*r, flag), Only(LevelOf(e)), &via, &at))
      chain.push_back({at.kind, at.serial, at.index, {0, 0}});
  }
};

}  // namespace

int DDM_Bundle_CatchChainViaLine(DDMContext* ctx, plat::Hwnd owner, uint32_t mark, int endVias, int32_t* count,
                                 BundleChainRec** chain) {
  if (!count || !chain || !*chain || *count < 2) return 0;
  BundleChainRec* in = *chain;
  if (in[0].kind == in[1].kind && in[0].serial == in[1].serial && in[0].index == in[1].index) {
    *count = 1;
    return 1;
  }
  Walk w{ctx, mark, {in[0], in[1]}};
  if (!w.Run(1) && !w.Run(0)) return 0;
  if (endVias) {
    // Copied out because EndVia appends to the same vector, which may move its storage.
    const BundleChainRec first = w.chain[0], last = w.chain[1];
    w.EndVia(first, first.ends[0]);
    w.EndVia(last, last.ends[1]);
  }
  auto* grown = static_cast<BundleChainRec*>(
      MemReAlloc(owner, *chain, sizeof(BundleChainRec) * w.chain.size(), "DDM_Bundle_CatchChainViaLine"));
  // The caller's pointer and count change only after the block has grown.
  if (!grown) return 0;
  std::memcpy(grown, w.chain.data(), sizeof(BundleChainRec) * w.chain.size());
  *chain = grown;
  *count = static_cast<int32_t>(w.chain.size());
  return 1;
}
