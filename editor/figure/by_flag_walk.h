// Walks over the records of one data kind whose status holds a mark, and the
// edits the generic commands make on them: selected and highlighted bits with
// their reports, delete and restore, shift, copies. Figure lines, figure vias
// and texts share them; each kind names its pages, report code, deleted bit,
// shift and insertion in a small traits type.
//
// Walks that insert while they walk (copies) take the pages' serials and
// counts on entry and look each page up again after every insertion: an
// insertion may append pages, and copies must not be copied again.
#pragma once
#include <cstdint>
#include <vector>

#include "core/concurrent/member_client.h"
#include "core/db/store/page_lists.h"

// Status bits shared by every kind the generic edits touch.
inline constexpr uint32_t kMarkSelected = 0x40000000u;
inline constexpr uint32_t kMarkHighlighted = 0x20000000u;

namespace by_flag {

// The default of the walks' per-record hooks: nothing more to do.
struct NoHook {
  template <typename... A>
  void operator()(A&&...) const {}
};

// Holds: any bit of the mask (the marking walks) or all of them (delete and
// restore, whose masks combine the deleted bit with a mark).
enum class Match { Any, All };

inline bool Holds(uint32_t status, uint32_t mask, Match m) {
  return m == Match::Any ? (status & mask) != 0 : (status & mask) == mask;
}

struct PageAt {
  int16_t serial;
  int32_t count;
};

// The kind's pages, oldest first, with their record counts now.
inline std::vector<PageAt> Pages(int kind) {
  std::vector<PageAt> out;
  for (DataPH* p = dam_PrevPage(nullptr, kind, 0, 0); p; p = dam_PrevPage(p, kind, 0, 0))
    out.push_back({dam_GetPageNo(p), dam_Get_cnt_of_DataPH(p)});
  return out;
}

// fn(page, level, record) for every record of the kind, oldest page first,
// until fn answers false. The page is looked up again before every record,
// so fn may insert.
template <typename K, typename Fn>
void ForEachRecord(Fn fn) {
  for (const PageAt& at : Pages(K::kKind))
    for (int32_t i = 0; i < at.count; ++i) {
      DataPH* p = dam_GetDataInPage(K::kKind, at.serial);
      if (!p || i >= dam_Get_cnt_of_DataPH(p)) break;
      auto* rec = static_cast<typename K::Rec*>(DAM_GetPageData(p)) + i;
      if (!fn(p, K::Level(p), *rec)) return;
    }
}

// fn(page, level, record) for every record holding the mask.
template <typename K, typename Fn>
void ForEach(uint32_t mask, Match m, Fn fn) {
  ForEachRecord<K>([&](DataPH* p, int16_t level, typename K::Rec& r) {
    if (Holds(r.status, mask, m)) fn(p, level, r);
    return true;
  });
}

template <typename K>
void Report(int op, int16_t level, const typename K::Rec& r, bool withRecord) {
  TZMC_UpdateData(TZMC_GetClient(), op, K::kCode, 0, level, r.elementNo, 0, 0, 0,
                  withRecord ? static_cast<int32_t>(sizeof r) : 0, withRecord ? &r : nullptr);
}

// Sets the selected and highlighted bits of one record and reports it: a
// lock when highlighted, else an unlock; kinds whose traits say so send a
// record left selected without highlight as an update with the record and
// element number 0.
template <typename K>
void SelectOne(int16_t level, typename K::Rec& r, int select, int highlight) {
  r.status = (r.status & ~(kMarkSelected | kMarkHighlighted)) | (select ? kMarkSelected : 0) |
             (highlight ? kMarkHighlighted : 0);
  if (highlight)
    Report<K>(kTzmcLock, level, r, false);
  else if (select && K::kUpdateWhenSelected)  // the record names itself: element 0
    TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, K::kCode, 0, level, 0, 0, 0, 0, sizeof r, &r);
  else
    Report<K>(kTzmcUnlock, level, r, false);
}

// SelectOne on every record holding the mask; after(level, record) runs on
// each record once its bits are set.
template <typename K, typename After = NoHook>
void SetSelect(uint32_t mask, int select, int highlight, After after = {}) {
  ForEach<K>(mask, Match::Any, [&](DataPH*, int16_t level, typename K::Rec& r) {
    SelectOne<K>(level, r, select, highlight);
    after(level, r);
  });
}

// del 1 deletes every record holding all bits of the mask (reported by
// element number), del 0 restores them (reported as updates with the record);
// after(record) runs for each record changed.
template <typename K, typename After = NoHook>
void Delete(uint32_t mask, int del, After after = {}) {
  ForEach<K>(mask, Match::All, [&](DataPH*, int16_t level, typename K::Rec& r) {
    if (((r.status & K::kDeleted) != 0) == (del != 0)) return;  // already as asked
    if (del) {
      r.status |= K::kDeleted;
      Report<K>(kTzmcDelete, level, r, false);
    } else {
      r.status &= ~K::kDeleted;
      Report<K>(kTzmcUpdate, level, r, true);
    }
    after(r);
  });
}

// Shifts every live record holding the mask (any bit, or all with
// Match::All) by (dx, dy), or back by it when subtract is set; each is
// reported as an update, then after(level, record, the signed shift) runs.
template <typename K, typename After = NoHook>
void Move(uint32_t mask, int32_t dx, int32_t dy, int subtract, After after = {}, Match match = Match::Any) {
  if (subtract) dx = -dx, dy = -dy;
  ForEach<K>(mask, match, [&](DataPH*, int16_t level, typename K::Rec& r) {
    if (r.status & K::kDeleted) return;
    K::Shift(r, dx, dy);
    Report<K>(kTzmcUpdate, level, r, true);
    after(level, r, dx, dy);
  });
}

// How a copy walk takes its sources and marks them: the mask's any bit or
// all bits; bits cleared in each copy beside the marks; the source's copy
// mark (bit 0) cleared first.
struct CopyRule {
  Match match = Match::Any;
  uint32_t clearInCopy = 0;
  bool unmarkSource = false;
};

// count copies of every live record holding the mask, copy n shifted by
// n * (dx, dy), on 'level' (0: the source's). A copy loses the marks and the
// selected and highlighted bits and carries the new-data mark; after(source,
// stored copy, n * (dx, dy), its level) runs on each. The number of sources
// copied.
template <typename K, typename After = NoHook>
int32_t Copy(uint32_t mask, int16_t level, int32_t dx, int32_t dy, int32_t count, After after = {},
             CopyRule rule = {}) {
  int32_t sources = 0;
  ForEach<K>(mask, rule.match, [&](DataPH*, int16_t srcLevel, typename K::Rec& r) {
    if (r.status & K::kDeleted) return;
    if (rule.unmarkSource) r.status &= ~1u;
    const typename K::Rec source = r;  // the slot may move with the inserts
    ++sources;
    for (int32_t n = 1; n <= count; ++n) {
      typename K::Rec copy = source;
      copy.status = (copy.status & ~(kMarkSelected | kMarkHighlighted | 3u | rule.clearInCopy)) | 1u;
      K::Shift(copy, n * dx, n * dy);
      const int16_t to = level ? level : srcLevel;
      typename K::Rec* stored = K::Insert(to, copy);
      if (!stored) return;
      after(source, *stored, n * dx, n * dy, to);
    }
  });
  return sources;
}

// Lets a selection group go: every record whose work word holds the group
// loses the bits and the group, is reported unlocked, then after(record)
// runs on it (the copy commands number their selections in the work words).
template <typename K, typename After = NoHook>
void LetGoGroup(int32_t group, uint32_t bits, After after = {}) {
  ForEachRecord<K>([&](DataPH*, int16_t level, typename K::Rec& r) {
    if (r.work != group) return true;
    r.status &= ~bits;
    r.work = 0;
    Report<K>(kTzmcUnlock, level, r, false);
    after(r);
    return true;
  });
}

// Clears the bits on every record of the kind.
template <typename K>
void ClearStatus(uint32_t bits) {
  ForEach<K>(bits, Match::Any, [&](DataPH*, int16_t, typename K::Rec& r) { r.status &= ~bits; });
}

// A record found by a search: its page serial and index (kept across
// inserts, which never move a record to another slot). Serial -1: none.
struct Found {
  int16_t serial = -1;
  int32_t index = 0;
};

// The found form of a record on its page.
template <typename K>
Found FoundAt(DataPH* p, const typename K::Rec* r) {
  return Found{dam_GetPageNo(p), static_cast<int32_t>(r - static_cast<const typename K::Rec*>(DAM_GetPageData(p)))};
}

// SetSelect over listed records (each with its page's serial and index, as
// Found) that hold the mask, in the list's order: the walk a command takes
// when it knows which records its mark went on.
template <typename K, typename List>
void SetSelectListed(const List& at, uint32_t mask, int select, int highlight) {
  for (const auto& a : at) {
    DataPH* p = dam_GetDataInPage(K::kKind, a.serial);
    if (!p || a.index < 0 || a.index >= dam_Get_cnt_of_DataPH(p)) continue;
    auto& r = static_cast<typename K::Rec*>(DAM_GetPageData(p))[a.index];
    if (r.status & mask) SelectOne<K>(K::Level(p), r, select, highlight);
  }
}

// The level step of a move: every live record holding the mark on a page of
// another level is deleted (reported) and inserted again on 'level' without
// the marks, with the new-data mark. after(old, copy) runs on each copy
// stored, both given as found records (a later insert may move pages).
template <typename K, typename After = NoHook>
void LevelStep(uint32_t mark, int16_t level, After after = {}) {
  ForEach<K>(mark, Match::Any, [&](DataPH* p, int16_t from, typename K::Rec& r) {
    if (from == level || (r.status & K::kDeleted)) return;
    typename K::Rec copy = r;
    copy.status = (copy.status & ~3u) | 1u;
    r.status |= K::kDeleted;
    Report<K>(kTzmcDelete, from, r, false);
    const Found old = FoundAt<K>(p, &r);
    DataPH* to = nullptr;
    typename K::Rec* stored = K::InsertInPlaceOf(level, copy, &to);
    if (stored && to) after(old, FoundAt<K>(to, stored));
  });
}

// The first record, in page order, for which take(level, record) holds.
template <typename K, typename Take>
Found FindFirst(Take take) {
  Found out;
  ForEachRecord<K>([&](DataPH* p, int16_t level, typename K::Rec& r) {
    if (!take(level, r)) return true;
    out = FoundAt<K>(p, &r);
    return false;
  });
  return out;
}

// The record a search found, or null.
template <typename K>
typename K::Rec* RecordAt(Found f) {
  DataPH* p = f.serial < 0 ? nullptr : dam_GetDataInPage(K::kKind, f.serial);
  if (!p || f.index >= dam_Get_cnt_of_DataPH(p)) return nullptr;
  return static_cast<typename K::Rec*>(DAM_GetPageData(p)) + f.index;
}

// ORs the mark into every record for which take(level, record) holds; their
// number.
template <typename K, typename Take>
int32_t MarkWhere(uint32_t mark, Take take) {
  int32_t n = 0;
  ForEachRecord<K>([&](DataPH*, int16_t level, typename K::Rec& r) {
    if (take(level, r)) r.status |= mark, ++n;
    return true;
  });
  return n;
}

}  // namespace by_flag
