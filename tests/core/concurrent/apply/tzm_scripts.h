// Seeded scripts of edits for members of a concurrent design, the update
// message each edit sends, and a record model of one member's copy of the
// design: the member's own edits land in it as its commands leave its design,
// updates from the others through the same frame and status steps as
// tzc_ApplyUpdate uses. Shared by the three-member tests and the benchmark.
//
// Each member edits only the records it registered (the protocol has no
// conflict resolution), taking element numbers from the manager. A record's
// edits come in the order a command sends them: a lock, an update, the
// unlock; a part arrives held and is let go by the unlock that follows.
#pragma once
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/base/records/sig_point.h"
#include "core/concurrent/apply/apply_internal.h"
#include "core/concurrent/member_client.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/text_record.h"
#include "core/db/parts/part_records.h"
#include "core/db/planes/plane_record.h"
#include "core/nets/rats.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_via.h"

namespace tzm_scripts {

enum class Kind : uint8_t { FigLine, FigVia, Text, Plane, Rats, SigVia, SigString, Part };
inline constexpr Kind kKinds[] = {Kind::FigLine, Kind::FigVia, Kind::Text,      Kind::Plane,
                                  Kind::Rats,    Kind::SigVia, Kind::SigString, Kind::Part};
enum class Op : uint8_t { Register = 1, Delete = 2, Update = 3, Lock = 4, Unlock = 5 };

inline uint32_t CodeOf(Kind k) {
  constexpr uint32_t codes[] = {0x24010, 0x14000, 0x34020, 0x44030, 0xA5020, 0xA5040, 0xA5030, 0x64090};
  return codes[int(k)];
}
inline TzcRecKind RecKindOf(Kind k) {
  constexpr TzcRecKind kinds[] = {TzcRecKind::FigLine, TzcRecKind::FigVia, TzcRecKind::Text,
                                  TzcRecKind::Plane,   TzcRecKind::Rats,   TzcRecKind::SigVia,
                                  TzcRecKind::SigString, TzcRecKind::Part};
  return kinds[int(k)];
}
inline bool KindOfCode(uint32_t code, Kind* out) {
  for (Kind k : kKinds)
    if (CodeOf(k) == code) return *out = k, true;
  return false;
}

// One edit: the record is the member's own record number 'record' (in the
// order it registered them); 'content' seeds the record's contents.
struct Step {
  Op op;
  Kind kind;
  int32_t record;
  uint32_t content;
};
using Script = std::vector<Step>;

inline constexpr int32_t kNet = 3;        // the net of the signal data
inline constexpr int16_t kLevel = 2;      // the level of figures, texts and planes
inline constexpr int32_t kPlanePoints = 6;
inline constexpr int32_t kStringPoints = 4;

// A script of 'edits' steps for member 'member' (0 the parent), of records
// of the given kinds (all when none are given).
inline Script MakeScript(int member, int edits, uint32_t seed, std::vector<Kind> kinds = {}) {
  if (kinds.empty()) kinds.assign(std::begin(kKinds), std::end(kKinds));
  std::mt19937 gen(seed * 7919u + uint32_t(member) * 104729u + 1u);
  struct Own {
    Kind kind;
    bool live;
  };
  std::vector<Own> own;
  Script s;
  auto rng = [&gen] { return uint32_t(gen()); };
  auto pick = [&]() -> int32_t {
    std::vector<int32_t> live;
    for (size_t i = 0; i < own.size(); ++i)
      if (own[i].live) live.push_back(int32_t(i));
    if (live.empty()) return -1;
    return live[rng() % live.size()];
  };
  while (int(s.size()) < edits) {
    const uint32_t roll = rng() % 100;
    const int32_t r = pick();
    const int room = edits - int(s.size());
    if (roll < 35 || r < 0) {
      const Kind k = kinds[rng() % kinds.size()];
      if (k == Kind::Part && room < 2) continue;
      own.push_back({k, true});
      const int32_t n = int32_t(own.size()) - 1;
      s.push_back({Op::Register, k, n, rng()});
      if (k == Kind::Part) s.push_back({Op::Unlock, k, n, 0});
    } else if (roll < 80 && room >= 3) {
      const Kind k = own[size_t(r)].kind;
      s.push_back({Op::Lock, k, r, 0});
      s.push_back({Op::Update, k, r, rng()});
      s.push_back({Op::Unlock, k, r, 0});
    } else if (roll < 90 && room >= 2) {
      const Kind k = own[size_t(r)].kind;
      s.push_back({Op::Lock, k, r, 0});
      s.push_back({Op::Unlock, k, r, 0});
    } else if (roll >= 90) {
      own[size_t(r)].live = false;
      s.push_back({Op::Delete, own[size_t(r)].kind, r, 0});
    }
  }
  return s;
}

// ---- records and messages ----------------------------------------------------

// The bytes of a record of the kind with its element number, built as the
// commands build them; 'content' varies the geometry.
inline std::vector<unsigned char> RecordBytes(Kind k, int32_t elno, uint32_t content) {
  const int32_t x = int32_t(content % 100000u) * 100, y = int32_t((content / 100000u) % 100000u) * 100;
  std::vector<unsigned char> b;
  auto put = [&b](const auto& rec) {
    b.resize(sizeof rec);
    std::memcpy(b.data(), &rec, sizeof rec);
  };
  switch (k) {
    case Kind::FigLine:
    case Kind::FigVia: {
      QNFigRec r{};
      PDL_MakeNewQNLine(k == Kind::FigLine ? kFigKindLine : kFigKindVia, &r, 1, -1, -1, -1, x, y, x + 50000, y);
      r.elementNo = elno;
      put(r);
      break;
    }
    case Kind::Text: {
      TextRec t{};
      t.kind = kTextKind;
      t.x = x, t.y = y;
      t.height = 100000;
      t.count = 2;
      t.codes[0] = 'T', t.codes[1] = uint16_t('0' + content % 10);
      t.elementNo = elno;
      put(t);
      break;
    }
    case Kind::Plane: {
      b.assign(kDataPHBytes + sizeof(PzbRec) * (kPlanePoints + 1), 0);
      auto* h = reinterpret_cast<DataPH*>(b.data());
      h->dataCode = kPageCodePlanePage;
      h->key[0].value = kLevel;
      h->cnt = kPlanePoints + 1;
      h->area[0] = x, h->area[1] = y, h->area[2] = x + 100000, h->area[3] = y + 100000;
      PzbRec head{};
      head.head = MakePzbHead(kPzbOutlineHead, 1, kPlanePoints, 0);
      head.head.ox = x, head.head.oy = y;
      head.head.elementNo = elno;
      std::memcpy(b.data() + kDataPHBytes, &head, sizeof head);
      for (int32_t i = 0; i < kPlanePoints; ++i) {
        PzbRec p{};
        p.pt.kind = i == 0 ? kPzbStartPoint : kPzbPoint;
        p.pt.x = (i % 3) * 30000;
        p.pt.y = (i / 3) * 30000 + int32_t(content % 7) * 1000;
        std::memcpy(b.data() + kDataPHBytes + sizeof(PzbRec) * size_t(i + 1), &p, sizeof p);
      }
      break;
    }
    case Kind::Rats: {
      Rats r{};
      r.length = kRatsBytes;
      r.kind = kSigKindRats;
      r.level = kLevel;
      r.elementNo = elno;
      r.x1 = x, r.y1 = y, r.x2 = x + 70000, r.y2 = y + 30000;
      put(r);
      break;
    }
    case Kind::SigVia: {
      SigVia v{};
      v.length = kSigViaBytes;
      v.kind = kSigKindVia;
      v.viaNo = 1;
      v.physNet = kNet;
      v.elementNo = elno;
      v.x = x, v.y = y;
      put(v);
      break;
    }
    case Kind::SigString: {
      b.assign(size_t(SigStringBytes(kStringPoints)), 0);
      auto* s = reinterpret_cast<SigStringData*>(b.data());
      s->length = uint16_t(SigStringBytes(kStringPoints));
      s->kind = kSigKindString;
      s->level = kLevel;
      s->physNet = kNet;
      s->capacity = kStringPoints;
      s->used = kStringPoints;
      s->elementNo = elno;
      for (int32_t i = 0; i < kStringPoints; ++i) {
        SigPoint* p = SigStringPoint(s, i);
        p->kind = i == 0 ? kSigPointFirst : kSigPointLine;
        p->x = x + i * 20000;
        p->y = y + int32_t(content % 5) * 1000 * (i % 2);
      }
      s->minx = x, s->miny = y, s->maxx = x + 60000, s->maxy = y + 5000;
      break;
    }
    case Kind::Part: {
      b.assign(kDataPHBytes + sizeof(SymbolRec), 0);
      auto* h = reinterpret_cast<DataPH*>(b.data());
      h->dataCode = kPageCodeSymbol;
      h->area[0] = x, h->area[1] = y, h->area[2] = x + 200000, h->area[3] = y + 100000;
      auto* sym = reinterpret_cast<SymbolRec*>(b.data() + kDataPHBytes);
      sym->side = kPdpSideFront;
      sym->x = x, sym->y = y;
      sym->placement = (content % 4) * (90000u << 8);
      std::snprintf(sym->partName, sizeof sym->partName, "P%u", content % 17);
      sym->elementNo = elno;
      break;
    }
  }
  return b;
}

// What one step sends: TZMC_UpdateData's arguments.
struct Message {
  int operation;
  uint32_t code;
  int32_t subMode;
  int16_t level;
  int32_t v1, v2;
  std::vector<unsigned char> payload;
};

inline Message MessageOf(const Step& st, int32_t elno) {
  Message m{int(st.op), CodeOf(st.kind), 0, 0, elno, 0, {}};
  const bool signal = st.kind == Kind::Rats || st.kind == Kind::SigVia || st.kind == Kind::SigString;
  switch (st.op) {
    case Op::Register:
      m.payload = RecordBytes(st.kind, elno, st.content);
      m.level = signal ? int16_t(kNet) : kLevel;
      if (st.kind == Kind::Part || st.kind == Kind::Plane) m.level = 0;
      break;
    case Op::Update: m.payload = RecordBytes(st.kind, elno, st.content); break;
    case Op::Lock: m.level = 1; break;
    case Op::Delete: m.v2 = st.kind == Kind::Part ? 1 : 0; break;
    case Op::Unlock: break;
  }
  return m;
}

// Sends one step's message from the client; TZMC_UpdateData's result.
inline int Send(TzcClientRec* client, const Message& m) {
  return TZMC_UpdateData(client, m.operation, m.code, m.subMode, m.level, m.v1, m.v2, 0, 0,
                         int32_t(m.payload.size()), m.payload.empty() ? nullptr : m.payload.data());
}

// The quiet marker a member sends after its last edit (a notice no member shows).
inline constexpr int16_t kMarkerLevel = 9;
inline int SendMarker(TzcClientRec* client) {
  return TZMC_UpdateData(client, 3, 0xF00C0, 0, kMarkerLevel, 0, 0, 0, 0, 0, nullptr);
}

// ---- the record model ----------------------------------------------------------

// Where a kind keeps its status word and element number.
inline size_t StatusAt(Kind k) {
  switch (k) {
    case Kind::Rats: case Kind::SigVia: case Kind::SigString: return 4;
    case Kind::Part: return kDataPHBytes;
    case Kind::Plane: return offsetof(DataPH, status);
    default: return 0;
  }
}
inline size_t ElnoAt(Kind k) {
  switch (k) {
    case Kind::FigLine: case Kind::FigVia: return offsetof(QNFigRec, elementNo);
    case Kind::Text: return offsetof(TextRec, elementNo);
    case Kind::Plane: return kDataPHBytes + offsetof(PzbHead, elementNo);
    case Kind::Rats: return offsetof(Rats, elementNo);
    case Kind::SigVia: return offsetof(SigVia, elementNo);
    case Kind::SigString: return offsetof(SigStringData, elementNo);
    case Kind::Part: return kDataPHBytes + offsetof(SymbolRec, elementNo);
  }
  return 0;
}
// The deleted bit of the kind's status word.
inline uint32_t DeletedBit(Kind k) {
  switch (k) {
    case Kind::Plane: return 0x8000u;
    case Kind::Rats: case Kind::SigVia: case Kind::SigString: return 0x0001u;
    default: return 0x80000000u;
  }
}
// The selected and highlighted bits, masked in a dump.
inline uint32_t SelectionBits(Kind k) {
  switch (k) {
    case Kind::Plane: return 0x6000u;
    case Kind::Rats: case Kind::SigVia: case Kind::SigString: return 0x0002u;
    default: return 0x60000000u;
  }
}
template <typename T>
T Get(const std::vector<unsigned char>& b, size_t at) {
  T v{};
  if (at + sizeof v <= b.size()) std::memcpy(&v, b.data() + at, sizeof v);
  return v;
}
template <typename T>
void Put(std::vector<unsigned char>& b, size_t at, T v) {
  if (at + sizeof v <= b.size()) std::memcpy(b.data() + at, &v, sizeof v);
}

// A record's contents as a dump compares them: the status word apart, the
// page head of planes and parts (page numbers and chains) left out, mark and
// work words and the points' flag and taper-page words zeroed.
inline std::vector<unsigned char> Normalised(Kind k, std::vector<unsigned char> b) {
  Put<uint32_t>(b, StatusAt(k), 0);
  switch (k) {
    case Kind::FigLine: case Kind::FigVia: Put<int32_t>(b, offsetof(QNFigRec, work), 0); break;
    case Kind::Text: Put<int32_t>(b, offsetof(TextRec, work), 0); break;
    case Kind::Plane:
      b.erase(b.begin(), b.begin() + std::min<size_t>(b.size(), kDataPHBytes));
      Put<int32_t>(b, offsetof(PzbHead, work), 0);
      break;
    case Kind::Part:
      b.erase(b.begin(), b.begin() + std::min<size_t>(b.size(), kDataPHBytes));
      Put<int32_t>(b, offsetof(SymbolRec, moveWork), 0);
      break;
    case Kind::SigString: {
      const int32_t used = std::clamp(Get<int32_t>(b, offsetof(SigStringData, used)), 0, kSigStringMaxPoints);
      b.resize(std::min<size_t>(b.size(), size_t(SigStringBytes(used))));
      for (int32_t i = 0; i < used; ++i) {
        const size_t at = size_t(kSigStringHeadBytes + kSigPointBytes * i);
        Put<uint16_t>(b, at + offsetof(SigPoint, marks), 0);
        Put<uint32_t>(b, at + offsetof(SigPoint, taperPage), 0);
      }
      break;
    }
    default: break;
  }
  return b;
}

struct Model {
  struct Rec {
    Kind kind;
    uint32_t status;
    std::vector<unsigned char> bytes;  // normalised
  };
  std::map<std::pair<uint32_t, int32_t>, Rec> recs;
  int markers = 0;

  Rec* Find(Kind k, int32_t elno) {
    auto it = recs.find({CodeOf(k), elno});
    return it == recs.end() ? nullptr : &it->second;
  }
  // The member's own edit, as its command leaves its own copy.
  void Own(const Step& st, const Message& m) {
    const int32_t elno = m.v1;
    if (st.op == Op::Register) {
      recs[{m.code, elno}] = {st.kind, Get<uint32_t>(m.payload, StatusAt(st.kind)), Normalised(st.kind, m.payload)};
      return;
    }
    Rec* r = Find(st.kind, elno);
    if (!r) return;
    if (st.op == Op::Update) r->bytes = Normalised(st.kind, m.payload);
    if (st.op == Op::Delete) r->status |= DeletedBit(st.kind);
  }
  // Another member's update, found as the design's handlers find it: rats and
  // strings only while there (not deleted, or held), the rest whatever their
  // status; element numbers from the payload where the handlers take them.
  void Received(const ApplyMsg& m) {
    if (m.code == 0xF00C0 && m.level == kMarkerLevel) {
      ++markers;
      return;
    }
    Kind k;
    if (!KindOfCode(m.code, &k)) return;
    const TzcRecKind rk = RecKindOf(k);
    const TzcStep step = ApplyStep(m);
    std::vector<unsigned char> payload(m.payload, m.payload + m.payloadBytes);
    const bool fromPayload = k == Kind::FigLine || k == Kind::FigVia || k == Kind::Text || k == Kind::SigVia ||
                             k == Kind::Part;
    if (m.operation == 1) {
      const int32_t elno = Get<int32_t>(payload, ElnoAt(k));
      recs[{m.code, elno}] = {k, TZC_RegisteredStatus(rk, step, Get<uint32_t>(payload, StatusAt(k))),
                              Normalised(k, payload)};
      return;
    }
    const int32_t elno = m.operation == 3 && fromPayload ? Get<int32_t>(payload, ElnoAt(k)) : m.v[1];
    Rec* r = Find(k, elno);
    if (!r) return;
    if ((rk == TzcRecKind::Rats || rk == TzcRecKind::SigString) && !TZC_Present(rk, r->status)) return;
    if (m.operation == 3) {
      r->status = TZC_UpdatedStatus(rk, step, r->status, Get<uint32_t>(payload, StatusAt(k)));
      r->bytes = Normalised(k, payload);
      return;
    }
    if (m.operation == 5 && (rk == TzcRecKind::FigLine || rk == TzcRecKind::FigVia) && !TZC_Held(rk, r->status))
      return;
    r->status = TZC_MarkedStatus(rk, step, r->status);
  }

  // The normalised dump: one line a record, sorted by data code and element
  // number, the selected and highlighted bits masked.
  std::vector<std::string> Dump() const {
    std::vector<std::string> out;
    for (const auto& [key, r] : recs) {
      std::string line(64, '\0');
      line.resize(size_t(std::snprintf(line.data(), line.size(), "%05x %d %08x ", key.first, key.second,
                                       r.status & ~SelectionBits(r.kind))));
      static const char* hex = "0123456789abcdef";
      for (unsigned char c : r.bytes) line += hex[c >> 4], line += hex[c & 15];
      out.push_back(std::move(line));
    }
    return out;
  }
  // Records another member still holds.
  int Held() const {
    int n = 0;
    for (const auto& [key, r] : recs) n += TZC_Held(RecKindOf(r.kind), r.status) ? 1 : 0;
    return n;
  }
};

// The model the scripts give when every member's edits land as its own
// commands leave them; elnos[m][i] is member m's record i's number.
inline Model Expected(const std::vector<Script>& scripts, const std::vector<std::vector<int32_t>>& elnos) {
  Model model;
  for (size_t m = 0; m < scripts.size(); ++m)
    for (const Step& st : scripts[m]) model.Own(st, MessageOf(st, elnos[m][size_t(st.record)]));
  return model;
}

}  // namespace tzm_scripts
