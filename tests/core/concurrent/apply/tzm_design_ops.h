// A member's own edits made in this process's design (one design a process),
// as its commands make them, and the normalised dump of the design in the
// form of the record model (tzm_scripts.h). For the member program that
// runs as one of three processes: figure lines and vias, texts, rats,
// signal vias and signal strings.
#pragma once
#include <cstring>
#include <vector>

#include "core/concurrent/apply/apply_internal.h"
#include "core/db/figures/record_pages.h"
#include "core/db/files/design_walk.h"
#include "core/db/files/page_records_internal.h"
#include "core/db/store/record_bytes.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/pin_via_walk_internal.h"
#include "core/nets/sig_register.h"
#include "core/nets/string_record_walk_internal.h"
#include "tests/core/concurrent/apply/tzm_scripts.h"

namespace tzm_design {

using tzm_scripts::Kind;

inline const std::vector<Kind> kProcessKinds = {Kind::FigLine, Kind::FigVia,  Kind::Text,
                                                Kind::Rats,    Kind::SigVia, Kind::SigString};

// fn(page) for every page of 'code' the level pages list.
template <typename Fn>
void ForLevelPages(DDMContext* ctx, uint32_t code, Fn fn) {
  for (int32_t i = 0, n = DDM_WalkRootCount(ctx, kDwLevels); i < n; ++i) {
    DataPH* level = DDM_WalkPage(ctx, DDM_WalkRootEntry(ctx, kDwLevels, i));
    if (!level || level->dataCode != 0x3040) continue;
    for (int32_t j = 0, m = DDM_WalkListCount(level); j < m; ++j) {
      DataPH* p = DDM_WalkPage(ctx, DDM_WalkListEntry(level, j));
      if (p && p->dataCode == code) fn(p);
    }
  }
}

// The signal record of the kind with the element number, or null.
inline unsigned char* FindSignal(DDMContext* ctx, Kind k, int32_t elno) {
  unsigned char* found = nullptr;
  if (k == Kind::SigString) {
    ForEachNetString(ctx, [&](NetGrpData&, SigStringData* s) {
      if (s->elementNo == elno) found = reinterpret_cast<unsigned char*>(s);
      return found != nullptr;
    });
    return found;
  }
  const uint32_t code = tzm_scripts::CodeOf(k);
  const int32_t bytes = k == Kind::Rats ? kRatsBytes : kSigViaBytes;
  ForEachNetDataPage(ctx, [&](NetGrpData&, void* page, uint32_t pageCode) {
    for (int32_t i = 0, n = pageCode == code ? SigPageCount(ctx, page) : 0; i < n && !found; ++i) {
      auto* r = static_cast<unsigned char*>(SigFixedSlot(page, bytes, i));
      if (r && tzm_scripts::Get<int32_t>(std::vector<unsigned char>(r, r + bytes), tzm_scripts::ElnoAt(k)) == elno)
        found = r;
    }
    return found != nullptr;
  });
  return found;
}

// The record of the kind with the element number, and its bytes.
inline unsigned char* FindRecord(DDMContext* ctx, Kind k, int32_t elno, size_t* bytes) {
  switch (k) {
    case Kind::FigLine:
    case Kind::FigVia:
    case Kind::Text: {
      const uint32_t size = k == Kind::Text ? sizeof(TextRec) : sizeof(QNFigRec);
      *bytes = size;
      return reinterpret_cast<unsigned char*>(
          ApplyFindLevelRecord(ctx, tzm_scripts::CodeOf(k), size, uint32_t(tzm_scripts::ElnoAt(k)), elno).rec);
    }
    case Kind::Rats: *bytes = kRatsBytes; return FindSignal(ctx, k, elno);
    case Kind::SigVia: *bytes = kSigViaBytes; return FindSignal(ctx, k, elno);
    case Kind::SigString: {
      unsigned char* s = FindSignal(ctx, k, elno);
      *bytes = s ? size_t(reinterpret_cast<SigStringData*>(s)->length) : 0;
      return s;
    }
    default: return nullptr;
  }
}

// The member's own edit in the design: new records through the page and net
// registration calls, updates taking the new contents (the status word and,
// for signal data, the length and kind words stay), deletes marking.
inline void Own(DDMContext* ctx, const tzm_scripts::Step& st, const tzm_scripts::Message& m) {
  using tzm_scripts::Op;
  const Kind k = st.kind;
  if (st.op == Op::Register) {
    DataPH* page = nullptr;
    void* slot = nullptr;
    switch (k) {
      case Kind::FigLine: slot = PDL_AllocNewDataArea(m.level, &page); break;
      case Kind::FigVia: slot = PDV_AllocNewDataArea(&page); break;
      case Kind::Text: slot = PDT_AllocNewDataArea(m.level, &page); break;
      case Kind::Rats: DDM_RegistorRats(ctx, m.payload.data(), m.level, "", ""); return;
      case Kind::SigVia: DDM_RegistorSigVia(ctx, m.payload.data(), m.level, "", "", nullptr); return;
      case Kind::SigString: {
        std::vector<unsigned char> copy = m.payload;
        DAMPageNo no{};
        DDM_RegistorSigLine2(ctx, copy.data(), m.level, "", "", &no);
        return;
      }
      default: return;
    }
    if (!slot) return;
    std::memcpy(slot, m.payload.data(), m.payload.size());
    ++page->cnt;
    return;
  }
  size_t bytes = 0;
  unsigned char* rec = FindRecord(ctx, k, m.v1, &bytes);
  if (!rec) return;
  const size_t statusAt = tzm_scripts::StatusAt(k);
  uint32_t status;
  std::memcpy(&status, rec + statusAt, 4);
  if (st.op == Op::Update) {
    const bool signal = k == Kind::Rats || k == Kind::SigVia || k == Kind::SigString;
    uint32_t head;
    std::memcpy(&head, rec, 4);
    const int32_t capacity = k == Kind::SigString ? reinterpret_cast<SigStringData*>(rec)->capacity : 0;
    std::memcpy(rec, m.payload.data(), std::min(bytes, m.payload.size()));
    if (signal) std::memcpy(rec, &head, 4);
    if (k == Kind::SigString) reinterpret_cast<SigStringData*>(rec)->capacity = capacity;
    std::memcpy(rec + statusAt, &status, 4);
  } else if (st.op == Op::Delete) {
    status |= tzm_scripts::DeletedBit(k);
    std::memcpy(rec + statusAt, &status, 4);
  }
}

// The design as a record model: every record of the kinds above keyed by
// data code and element number.
inline tzm_scripts::Model Snapshot(DDMContext* ctx) {
  tzm_scripts::Model model;
  auto add = [&](Kind k, const unsigned char* r, size_t bytes) {
    std::vector<unsigned char> b(r, r + bytes);
    const int32_t elno = tzm_scripts::Get<int32_t>(b, tzm_scripts::ElnoAt(k));
    model.recs[{tzm_scripts::CodeOf(k), elno}] = {k, tzm_scripts::Get<uint32_t>(b, tzm_scripts::StatusAt(k)),
                                                 tzm_scripts::Normalised(k, b)};
  };
  for (Kind k : {Kind::FigLine, Kind::FigVia, Kind::Text}) {
    const uint32_t size = k == Kind::Text ? sizeof(TextRec) : sizeof(QNFigRec);
    ForLevelPages(ctx, tzm_scripts::CodeOf(k), [&](DataPH* p) {
      ForFixedRecords(p, size, [&](char* r) { add(k, reinterpret_cast<unsigned char*>(r), size); });
    });
  }
  ForEachNetDataPage(ctx, [&](NetGrpData&, void* page, uint32_t code) {
    const bool rats = code == kPageCodeRats, via = code == kPageCodeSigVia;
    for (int32_t i = 0, n = rats || via ? SigPageCount(ctx, page) : 0; i < n; ++i) {
      auto* r = static_cast<unsigned char*>(SigFixedSlot(page, rats ? kRatsBytes : kSigViaBytes, i));
      if (!r || RecGet<uint16_t>(r, 2) != (rats ? kSigKindRats : kSigKindVia)) break;
      add(rats ? Kind::Rats : Kind::SigVia, r, size_t(rats ? kRatsBytes : kSigViaBytes));
    }
    return false;
  });
  ForEachNetString(ctx, [&](NetGrpData&, SigStringData* s) {
    add(Kind::SigString, reinterpret_cast<unsigned char*>(s), size_t(s->length));
    return false;
  });
  return model;
}

}  // namespace tzm_design
