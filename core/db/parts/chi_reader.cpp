// The part-library reader: the header, the pads, lines, texts and planes of
// one shape, read into the shape's pages and registered in the shape index.
//
// NOTES ON THE DESIGN
//
// (1) The file is untrusted. Every section is read into a buffer of exactly
//     its records before anything is made of it; a short read is the
//     section's "CL Read Error.". A negative count cannot be read past, so
//     it is refused the same way, and the sections after it, whose place in
//     the file is then unknown, are refused too (ChiFile::broken).
// (2) Nothing of a load is undone when a later step fails: the pages made
//     so far stay and the shape is still registered, since the user is told.
// (3) Names are copied within their 12 bytes; text pieces keep at most 16
//     characters; a plane's point range and contours are bounded in
//     chi_plane.cpp.
// (4) A load makes, in order: the shape page, its pad page, its line pages,
//     its text pages, its plane pages, then the index entries.
#include "core/db/parts/chi_reader.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/base/res/string_table.h"
#include "core/db/parts/part_emulation.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/parts_internal.h"
#include "core/db/parts/parts_strings.h"
#include "platform/msgbox.h"
#include "platform/os_file.h"

ChiFile ChiFileOnFd(int fd, uint64_t pos) {
  ChiFile f;
  f.fd = fd;
  f.pos = pos;
  return f;
}

ChiFile ChiFileOnMemory(const void* data, size_t size) {
  ChiFile f;
  f.data = static_cast<const unsigned char*>(data);
  f.size = size;
  return f;
}

bool ChiFileRead(ChiFile* f, void* buf, size_t n) {
  if (n == 0) return true;
  if (f->data) {
    if (f->pos > f->size || f->size - f->pos < n) {
      f->pos = f->size;
      return false;
    }
    std::memcpy(buf, f->data + f->pos, n);
    f->pos += n;
    return true;
  }
  long long got = plat::os::ReadAt(f->fd, f->pos, buf, n);
  if (got > 0) f->pos += uint64_t(got);
  return got == static_cast<long long>(n);
}

namespace {

int SectionError(const char* caption) {
  plat::MessageBox(nullptr, QNT_LoadString(kIdsChiSectionError), caption ? caption : "", plat::MB_OK | plat::MB_ICONSTOP);
  return 0;
}

// Reads all records of a section; false (message shown) when it cannot.
template <typename Rec>
bool ReadSection(ChiFile* f, int32_t count, std::vector<Rec>* out, const char* caption) {
  if (count < 0) f->broken = true;
  if (f->broken) {
    SectionError(caption);
    return false;
  }
  out->resize(size_t(count));
  if (!ChiFileRead(f, out->data(), size_t(count) * sizeof(Rec))) {
    SectionError(caption);
    return false;
  }
  return true;
}

uint32_t PadHead(uint16_t flags) { return (flags & 0xF) == 1 ? uint32_t(kPdpPinPad) : 0u; }

// Groups records by level in the order levels first occur; levels of 0 and
// below are dropped. fn(level, records of that level in file order).
template <typename Rec, typename LevelOf, typename Fn>
void ByLevel(std::vector<Rec>& recs, LevelOf levelOf, Fn fn) {
  std::unordered_map<int16_t, size_t> groupOf;  // level -> its group, in the order levels first appear
  std::vector<std::pair<int16_t, std::vector<const Rec*>>> groups;
  for (const Rec& r : recs) {
    int16_t level = levelOf(r);
    if (level <= 0) continue;
    auto [it, added] = groupOf.try_emplace(level, groups.size());
    if (added) groups.emplace_back(level, std::vector<const Rec*>{});
    groups[it->second].second.push_back(&r);
  }
  for (const auto& [level, group] : groups) fn(level, group);
}

void LineToRecord(const ChiLinRec& in, QNFigRec* out) {
  *out = QNFigRec{};
  out->status = PadHead(in.flags);
  out->kind = (in.flags & kChiArc) ? kFigKindArcCcw : kFigKindLine;
  out->tableNo = in.lineNo;
  out->length = in.length;
  out->p.d.dx = in.a;  // the centre of an arc
  out->p.d.dy = in.b;
  out->u.ends = {in.x1, in.y1, in.x2, in.y2};
  out->phNet = -1;
  out->lgNet = -1;
  out->pinNo = in.pinNo;
}

}  // namespace

int ChiReadVias(ChiFile* f, int32_t count, int32_t shapeKey, const char* caption) {
  if (count == 0) return 1;
  DataPH* page = count > 0 ? PDP_AllocNewDataArea_ShpVia(shapeKey, count) : nullptr;
  std::vector<ChiViaRec> recs;
  if (!ReadSection(f, count, &recs, caption)) return 0;
  if (!page) return 1;  // the store has said why
  QNFigRec* out = PdpRecords<QNFigRec>(page);
  for (const ChiViaRec& in : recs) {
    if (page->cnt >= page->max) break;
    QNFigRec& r = out[page->cnt++];
    r = QNFigRec{};
    r.status = PadHead(in.flags);
    r.kind = kFigKindVia;
    r.tableNo = int32_t(in.viaNo) | (in.defViaNo >= 1 ? int32_t(uint32_t(uint16_t(in.defViaNo)) << 16) : 0);
    r.p.pos.x = in.x;
    r.p.pos.y = in.y;
    PdpCutName(r.u.via.name, in.pinName, kChiPinNameBytes);
    r.phNet = -1;
    r.lgNet = -1;
    r.pinNo = in.pinNo;
  }
  return 1;
}

int ChiReadLines(ChiFile* f, int32_t count, int32_t shapeKey, const char* caption) {
  if (count == 0) return 1;
  std::vector<ChiLinRec> recs;
  if (!ReadSection(f, count, &recs, caption)) return 0;
  ByLevel(recs, [](const ChiLinRec& r) { return r.level; }, [&](int16_t level, const std::vector<const ChiLinRec*>& g) {
    DataPH* page = PDP_AllocNewDataArea_ShpLin(level, shapeKey, int32_t(g.size()));
    if (!page) return;
    QNFigRec* out = PdpRecords<QNFigRec>(page);
    for (const ChiLinRec* in : g)
      if (page->cnt < page->max) LineToRecord(*in, &out[page->cnt++]);
  });
  return 1;
}

int ChiReadTexts(DDMContext* ctx, ChiFile* f, int32_t count, int32_t shapeKey, const char* caption) {
  if (count == 0 || shapeKey < 0) return 1;
  std::vector<ChiTxtRec> recs;
  if (!ReadSection(f, count, &recs, caption)) return 0;
  ByLevel(recs, [](const ChiTxtRec& r) { return r.text.level; }, [&](int16_t level, const std::vector<const ChiTxtRec*>& g) {
    DataPH* page = PDP_AllocNewDataArea_ShpTxt(level, shapeKey, int32_t(g.size()));
    if (!page) return;
    TextRec* out = PdpRecords<TextRec>(page);
    for (const ChiTxtRec* in : g) {
      if (page->cnt >= page->max) break;
      TextRec& t = out[page->cnt++];
      t = TextRec{};
      FIL_TextConvertQNtoPDT(ctx, &t, &in->text, nullptr, 0, 0, 0);
    }
  });
  return 1;
}

int ChiReadPlanes(ChiFile* f, int32_t count, int32_t shapeKey, const char* caption) {
  if (count == 0) return 1;
  if (count < 0) f->broken = true;
  if (f->broken) return SectionError(caption);
  for (int32_t k = 0; k < count; ++k) {
    ChiPlnHead head;
    if (!ChiFileRead(f, &head, sizeof head)) return SectionError(caption);
    if (head.last < head.first) {
      f->broken = true;
      return SectionError(caption);
    }
    int32_t n = int32_t(head.last) - int32_t(head.first) + 1;
    auto* points = static_cast<ChiLinRec*>(MemAlloc(nullptr, size_t(n) * sizeof(ChiLinRec), caption));
    if (!points) return 0;
    if (!ChiFileRead(f, points, size_t(n) * sizeof(ChiLinRec))) {
      MemFree(nullptr, points, caption);
      return SectionError(caption);
    }
    ChiPlaneOrient(n, points);
    ChiPlaneBuild(&head, points, n, shapeKey, caption);
    MemFree(nullptr, points, caption);
  }
  return 1;
}

int PartLoadChiShape(DDMContext* ctx, ChiFile* f, uint64_t* position, const char* shapeName, int loadFlag,
                     MinMaxRect* out, const char* caption) {
  if (!f) return 0;
  if (position) f->pos = *position;
  ChiHeader h;
  bool ok = ChiFileRead(f, &h, sizeof h);
  if (position) *position = f->pos;
  if (!ok) {
    plat::MessageBox(nullptr, QNT_LoadString(kIdsChiHeaderError), caption ? caption : "", plat::MB_OK | plat::MB_ICONSTOP);
    return 0;
  }
  if (h.version == kChiRefusedVersion) return 0;
  if (loadFlag) {
    if (!ctx) return 0;
    DataPH* shape = PDP_AllocNewDataArea_Shp();
    if (!shape) return 0;
    ShapeRec* s = PdpRecords<ShapeRec>(shape);
    PdpSetName(s->name, kShapeNameBytes, shapeName);
    std::memcpy(s->body, h.body, sizeof s->body);
    s->height = h.height;
    s->zero86 = 0;
    DAMPageNo shapeNo = shape->pageNo;
    int32_t key = shape->key[3].value;
    f->broken = false;
    ChiReadVias(f, h.viaCount, key, caption);
    ChiReadLines(f, h.lineCount, key, caption);
    ChiReadTexts(ctx, f, h.textCount, key, caption);
    ChiReadPlanes(f, h.planeCount, key, caption);
    if (position) *position = f->pos;
    shape = dAM_GetPage(ctx->dam, shapeNo);
    if (!shape || !DDM_CreateFmtSymShape_FromQNShape(ctx, shape, nullptr)) return 0;
  }
  if (out) *out = MinMaxRect{h.body[0], h.body[1], h.body[2], h.body[3]};
  return 1;
}
