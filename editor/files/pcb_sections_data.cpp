// The data sections of the board import: figure lines with their tapers,
// texts, VIAs, planes, shapes with their inline records, parts with their
// pins, and the flashes.
//
// NOTES ON THE DESIGN
//
// (1) The core's converters take their own record forms; the readers hand
//     them copies (names bounded by the file's fields, texts with all 19
//     codes, plane sides as the 40-byte points), never the file's bytes.
// (2) Planes are sized from the contours their live sides really hold, never
//     from the head's island count; sides that are deleted or belong to a
//     taper are dropped before the contours are walked.
// (3) A shape's inline records are always read, also when they cannot be
//     stored, so the next shape is read from its own head.
// (4) Each live record takes a free slot of the newest page of its level;
//     consecutive records of one level so fill one page until it is full.
#include <algorithm>
#include <cstring>

#include "core/base/geometry/coordinates.h"
#include "core/db/figures/file_records.h"
#include "core/db/figures/flash_lists.h"
#include "core/db/figures/record_pages.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/planes/plane_page.h"
#include "editor/files/pcb_sections.h"

namespace {

// Minimum and maximum are inverted, so the first point merged in sets all four sides.
constexpr MinMaxRect kEmptyBox{150000000, 150000000, -150000000, -150000000};

FilLineRec LineCopy(const PcbLineRec& r) {
  static_assert(sizeof(FilLineRec) == sizeof(PcbLineRec));
  FilLineRec f;
  std::memcpy(&f, &r, sizeof f);
  return f;
}

// Takes an untyped pointer because VIA, pin and flash records all pass through it; the assertion
// holds their sizes equal so the copy stays within both records.
FilViaRec ViaCopy(const void* r) {
  static_assert(sizeof(FilViaRec) == sizeof(PcbViaRec) && sizeof(FilViaRec) == sizeof(PcbFlashRec));
  FilViaRec f;
  std::memcpy(&f, r, sizeof f);
  return f;
}

// Copies just the fields in front of the codes, which stay 0. The callers hand the characters to
// the converter separately, from the file's record.
FilTextRec TextCopy(const PcbTextRec& r) {
  FilTextRec f{};
  std::memcpy(&f, &r, offsetof(FilTextRec, codes));
  return f;
}

uint16_t KindOf(uint16_t mode) { return mode & kPcbKindMask; }

// Must hold before a text is converted, since the count comes from the file and the record has
// room for kPcbTextCodes codes.
bool CharCountFits(const PcbTextRec& r) { return r.charCount <= kPcbTextCodes; }

// Imported lines and VIAs start without nets; the numbers the converter took from the file are
// dropped.
void NetsOff(QNFigRec* f) {
  f->phNet = -1;
  f->lgNet = -1;
  f->pinNo = -1;
}

// ---- Planes ----------------------------------------------------------------------

struct Contours {
  std::vector<FilPolyPoint> points;  // live sides only
  int32_t outline = 0;               // vertex counts
  std::vector<int32_t> islands;
};

// Splits the sides into contours at the end marks; the first contour is the outline, later ones
// are islands. A line counts 1, an arc 2, and each contour gets 1 more: a square of four lines
// gives 5, and with one side an arc 6. These counts size the page, so they must agree with what
// WriteContours puts into it.
Contours ContoursOf(const PcbLineRec* p, int32_t n) {
  Contours c;
  int32_t count = 0;
  bool open = false;
  auto close = [&] {
    if (!open) return;
    if (c.outline == 0) c.outline = count + 1;
    else c.islands.push_back(count + 1);
    count = 0;
    open = false;
  };
  for (int32_t i = 0; i < n; ++i) {
    if (!PcbLive(p[i].mode)) continue;
    FilPolyPoint q{};
    q.mode = p[i].mode;
    // Copies the fields from x1 up to reserved32, which itself stays 0 from the initialisation.
    std::memcpy(&q.x1, &p[i].x1, offsetof(FilPolyPoint, reserved32) - offsetof(FilPolyPoint, x1));
    c.points.push_back(q);
    count += (p[i].mode & kPcbArc) ? 2 : 1;
    open = true;
    if (p[i].mode & kPcbContourEnd) close();
  }
  // Closes a last contour that has no end mark; after a regular end nothing is open and this does
  // nothing.
  close();
  return c;
}

// Writes the contours into the page; the sides' box in *box.
void WriteContours(DataPH* page, const Contours& c, const PcbPlaneRec& head, bool boardPlane, MinMaxRect* box) {
  FilPolyHead fh{};
  std::memcpy(&fh, &head, sizeof fh);
  auto* out = reinterpret_cast<PzbRec*>(reinterpret_cast<char*>(page) + kDataPHBytes);
  const FilPolyPoint* at = c.points.data();
  const FilPolyPoint* end = at + c.points.size();
  int32_t index = 0;
  // The converter moves both 'index' and 'at' on, so each contour starts where the one before
  // ended, in the page and in the points. headAt keeps the place of the contour's head, which is
  // needed after index has moved.
  for (size_t k = 0; k <= c.islands.size(); ++k) {
    int32_t headAt = index;
    at = FIL_SetOnePolygonToPZB(out, &index, k == 0 ? kPzbOutlineHead : kPzbIslandHead,
                                k == 0 ? c.outline : c.islands[k - 1], &fh, at, end, box, 0, 0, 0);
    // Planes of the board lose net and pin number like the other imported figures; planes of a
    // shape keep what the converter wrote.
    if (boardPlane) {
      out[headAt].head.pinNo = -1;
      out[headAt].head.phNet = -1;
    }
  }
  // One head per contour plus all vertices. An outline of 5 with islands of 4 and 6 gives 2 + 5 +
  // 1 + 10 = 18 records.
  int64_t records = int64_t(c.islands.size()) + c.outline + 1;
  for (int32_t n : c.islands) records += n;
  page->cnt = int32_t(records);
  // The page's area is the box as it stands, so the caller must pass one that starts empty. The
  // import's extent is merged separately for that reason.
  page->area[0] = box->minx;
  page->area[1] = box->miny;
  page->area[2] = box->maxx;
  page->area[3] = box->maxy;
  if (KindOf(head.mode) == 1) page->status |= 0x1000;
}

// Reads one plane head and its sides; false on a read or check failure.
bool ReadPlane(PcbImportRun& run, PcbPlaneRec* head, std::vector<char>* sides) {
  std::vector<char> h;
  if (!PcbReadBytes(run, &h, sizeof *head)) return false;
  std::memcpy(head, h.data(), sizeof *head);
  // Both indices are inclusive: 0 and 3 mean four sides. A reversed pair is refused before the
  // subtraction, which would wrap around in unsigned arithmetic.
  if (head->lastPoint < head->firstPoint) return false;
  uint64_t n = uint64_t(head->lastPoint) - head->firstPoint + 1;
  return PcbReadBytes(run, sides, n * sizeof(PcbLineRec));
}

int32_t SideCount(const std::vector<char>& sides) { return int32_t(sides.size() / sizeof(PcbLineRec)); }

// 1 stored or nothing to store, 0 when the page could not be had.
int StorePlane(PcbImportRun& run, const PcbPlaneRec& head, const std::vector<char>& sides, int32_t shapeKey) {
  Contours c = ContoursOf(PcbRecords<PcbLineRec>(sides), SideCount(sides));
  // A plane whose sides are all dropped is no failure: there is nothing to store.
  if (c.points.empty()) return 1;
  const int32_t islands = int32_t(c.islands.size());
  // A negative shape key stands for a plane of the board itself. Only such planes grow the
  // import's extent.
  const bool board = shapeKey < 0;
  DataPH* page = board ? PZB_AllocNewDataArea(int16_t(head.level), -1, c.outline, islands, c.islands.data())
                       : PDP_AllocNewDataArea_ShpPln(int16_t(head.level), head.logNet, shapeKey, c.outline, islands,
                                                     c.islands.data());
  if (!page) return 0;
  MinMaxRect box = kEmptyBox;
  WriteContours(page, c, head, board, &box);
  if (board && run.extent) AreaMinMaxPointMarge(run.extent, box.minx, box.miny, box.maxx, box.maxy);
  return 1;
}

// ---- Shapes ----------------------------------------------------------------------

// Number of records of an index pair; 0 for none, -1 for a pair that is refused.
int64_t PairCount(uint16_t first, uint16_t last) {
  if (first == kPcbNoIndex || last == kPcbNoIndex) return 0;
  return last < first ? -1 : int64_t(last) - first + 1;
}

// The records of 'Rec' of one level, grouped as the file gives them: for the
// first record whose level is not 0, one page of all records of that level.
template <typename Rec, typename Alloc, typename Store>
bool StoreByLevel(PcbImportRun& run, std::vector<char>& bytes, Alloc alloc, Store store) {
  auto* recs = reinterpret_cast<Rec*>(bytes.data());
  const int32_t n = int32_t(bytes.size() / sizeof(Rec));
  for (int32_t i = 0; i < n; ++i) {
    const int16_t level = recs[i].level;
    if (level == 0) continue;
    if (!PcbLevelKnown(run, level)) return false;
    int32_t count = 0;
    for (int32_t j = i; j < n; ++j) count += recs[j].level == level;
    DataPH* page = alloc(level, count);
    if (!page) return false;
    for (int32_t j = i; j < n; ++j) {
      if (recs[j].level != level) continue;
      // 'store' writes to the slot at page->cnt, so the count may go up only after it.
      store(page, recs[j]);
      ++page->cnt;
      recs[j].level = 0;
    }
  }
  return true;
}

template <typename Rec>
Rec* Records(DataPH* page) {
  return reinterpret_cast<Rec*>(reinterpret_cast<char*>(page) + kDataPHBytes);
}

enum class ShapeRead { kOk, kReadError, kNoRoom };

// Reads one shape's inline records, which follow its head as VIAs, lines, texts and planes; the
// methods must be called in that order. They answer false when the section cannot be read on. A
// storing failure goes into 'failed' instead, and the later blocks are still read, so that the
// file position reaches the next shape.
struct ShapeReader {
  PcbImportRun& run;
  int32_t key;
  bool store;  // false: read and pass over
  bool failed = false;

  bool Block(int64_t count, size_t recBytes, std::vector<char>* out) {
    // PairCount's -1 has to stop here; converted to unsigned it would ask for an enormous block.
    if (count < 0) return false;
    return PcbReadBytes(run, out, uint64_t(count) * recBytes);
  }
  void Note(bool stored) {
    if (!stored) {
      failed = true;
      store = false;
    }
  }

  bool Vias(int64_t count) {
    std::vector<char> b;
    if (!Block(count, sizeof(PcbViaRec), &b)) return false;
    if (!store || count == 0) return true;
    DataPH* page = PDP_AllocNewDataArea_ShpVia(key, int32_t(count));
    Note(page != nullptr);
    if (!page) return true;
    for (int64_t i = 0; i < count && page->cnt < page->max; ++i) {
      FilViaRec v = ViaCopy(&PcbRecords<PcbViaRec>(b)[i]);
      FIL_ViaConvertQNtoPDL(&Records<QNFigRec>(page)[page->cnt], &v, nullptr, 0, 0, 0);
      ++page->cnt;
    }
    return true;
  }

  bool Lines(int64_t count) {
    std::vector<char> b;
    if (!Block(count, sizeof(PcbLineRec), &b)) return false;
    if (!store || count == 0) return true;
    bool ok = StoreByLevel<PcbLineRec>(
        run, b, [&](int16_t level, int32_t n) { return PDP_AllocNewDataArea_ShpLin(level, key, n); },
        [&](DataPH* page, const PcbLineRec& r) {
          FilLineRec f = LineCopy(r);
          FIL_LineConvertQNtoPDL(&Records<QNFigRec>(page)[page->cnt], &f, nullptr, 0, 0, 0);
        });
    // An unknown level and a page that could not be had both count as not stored here; the block
    // itself has been read, so the shape goes on.
    Note(ok);
    return true;
  }

  bool Texts(int64_t count) {
    std::vector<char> b;
    if (!Block(count, sizeof(PcbTextRec), &b)) return false;
    // The counts are checked before 'store' is looked at, so a bad text ends the section even in a
    // shape that is being passed over.
    for (int64_t i = 0; i < count; ++i)
      if (!CharCountFits(PcbRecords<PcbTextRec>(b)[i])) return false;
    if (!store || count == 0) return true;
    bool ok = StoreByLevel<PcbTextRec>(
        run, b, [&](int16_t level, int32_t n) { return PDP_AllocNewDataArea_ShpTxt(level, key, n); },
        [&](DataPH* page, const PcbTextRec& r) {
          FilTextRec f = TextCopy(r);
          FIL_TextConvertCodes(run.ctx, &Records<TextRec>(page)[page->cnt], &f, r.chars, kPcbTextCodes, nullptr, 0,
                               0, 0);
        });
    Note(ok);
    return true;
  }

  bool Planes(int64_t count) {
    for (int64_t i = 0; i < count; ++i) {
      PcbPlaneRec head;
      std::vector<char> sides;
      if (!ReadPlane(run, &head, &sides)) return false;
      // The sides have been read by now, so passing over leaves the file at the next plane head.
      if (!store) continue;
      if (!PcbLevelKnown(run, head.level)) return false;
      Note(StorePlane(run, head, sides, key) != 0);
    }
    return true;
  }
};

}  // namespace

// -1 covers two cases: an ordinal that is not in the table, and a shape that was entered without a
// page.
int32_t PcbShapeKeyLookup(int32_t ordinal, const std::vector<PcbShapeKey>& table) {
  for (const PcbShapeKey& e : table)
    if (e.ordinal == ordinal) return e.key;
  return -1;
}

// Parts with 3, 0 and 2 pins have the ranges 0..2, 3..2 and 3..4, so pin 3 belongs to the third
// part. The empty range is passed over.
int32_t PcbPinOwnerKey(int64_t pinIndex, const std::vector<PcbPinOwner>& table) {
  for (const PcbPinOwner& e : table)
    if (e.first <= e.last && e.first <= pinIndex && pinIndex <= e.last) return e.key;
  return -1;
}

int PcbReadLines(PcbImportRun& run, const PcbDirEntry& e) {
  std::vector<char> bytes;
  if (!PcbReadFixedSection(run, e, sizeof(PcbLineRec), INT32_MAX, &bytes)) return PcbReadError(run, EDS_PCB_CL_ERROR);
  const auto* recs = PcbRecords<PcbLineRec>(bytes);
  const int32_t n = e.count;
  for (int32_t i = 0; i < n;) {
    PcbProgress(EDS_PCB_LABEL_LINES, i, n);
    // i is already past the line here, so the taper loop below starts at the record that follows
    // it.
    const PcbLineRec& r = recs[i++];
    if (!PcbLive(r.mode)) continue;
    if (!PcbLevelKnown(run, r.level)) return PcbReadError(run, EDS_PCB_CL_ERROR);
    QNFigRec* line = nullptr;
    // A line of kind 3 is not stored, but its tapers are still consumed below; otherwise the outer
    // loop would meet them as lines.
    if (KindOf(r.mode) != 3) {
      DataPH* page = nullptr;
      line = PDL_AllocNewDataArea(r.level, &page);
      // Missing room answers 0 without noting a read error, because the store shows its own
      // message. The other readers keep the same distinction.
      if (!line) return 0;
      FilLineRec f = LineCopy(r);
      FIL_LineConvertQNtoPDL(line, &f, run.extent, 0, 0, 0);
      NetsOff(line);
      ++page->cnt;
    }
    if (!(r.mode & kPcbTaperFollows)) continue;
    for (; i < n; ++i) {
      const PcbLineRec& t = recs[i];
      // Deleted records and those of kind 3 may lie between the tapers and do not end the run. The
      // first other record without the taper mark does, and i stays on it for the outer loop.
      if ((t.mode & kPcbDeleted) || KindOf(t.mode) == 3) continue;
      if (!(t.mode & kPcbTaperRec)) break;
      if (!line) continue;
      FilTaperRec taper;
      static_assert(sizeof(FilTaperRec) <= sizeof(PcbLineRec));
      std::memcpy(&taper, &t, sizeof taper);
      DDM_QNTaperToFigTaper(run.ctx, r.mode, &taper, line);
    }
  }
  return 1;
}

int PcbReadTexts(PcbImportRun& run, const PcbDirEntry& e) {
  std::vector<char> bytes;
  if (!PcbReadFixedSection(run, e, sizeof(PcbTextRec), INT32_MAX, &bytes)) return PcbReadError(run, EDS_PCB_CL_ERROR);
  const auto* recs = PcbRecords<PcbTextRec>(bytes);
  for (int32_t i = 0; i < e.count; ++i) {
    PcbProgress(EDS_PCB_LABEL_TEXTS, i, e.count);
    const PcbTextRec& r = recs[i];
    if (!PcbLive(r.mode)) continue;
    // The section stops at the first bad text; those stored before it stay in the design.
    if (!PcbLevelKnown(run, r.level) || !CharCountFits(r)) return PcbReadError(run, EDS_PCB_CL_ERROR);
    DataPH* page = nullptr;
    TextRec* t = PDT_AllocNewDataArea(r.level, &page);
    if (!t) return 0;
    FilTextRec f = TextCopy(r);
    FIL_TextConvertCodes(run.ctx, t, &f, r.chars, kPcbTextCodes, run.extent, 0, 0, 0);
    ++page->cnt;
  }
  return 1;
}

int PcbReadVias(PcbImportRun& run, const PcbDirEntry& e) {
  std::vector<char> bytes;
  if (!PcbReadFixedSection(run, e, sizeof(PcbViaRec), INT32_MAX, &bytes)) return PcbReadError(run, EDS_PCB_CL_ERROR);
  const auto* recs = PcbRecords<PcbViaRec>(bytes);
  for (int32_t i = 0; i < e.count; ++i) {
    PcbProgress(EDS_PCB_LABEL_VIAS, i, e.count);
    if (!PcbLive(recs[i].mode)) continue;
    DataPH* page = nullptr;
    QNFigRec* v = PDV_AllocNewDataArea(&page);
    if (!v) return 0;
    FilViaRec f = ViaCopy(&recs[i]);
    FIL_ViaConvertQNtoPDL(v, &f, run.extent, 0, 0, 0);
    NetsOff(v);
    ++page->cnt;
  }
  return 1;
}

int PcbReadPlanes(PcbImportRun& run, const PcbDirEntry& e) {
  // Plane heads and sides vary in length, so the section is read piece by piece from the current
  // file position. The caller must have moved the file to the section's offset; the shape and part
  // readers rely on the same.
  if (e.count < 0 || e.offset < 0) return PcbReadError(run, EDS_PCB_CL_ERROR);
  for (int32_t i = 0; i < e.count; ++i) {
    PcbProgress(EDS_PCB_LABEL_PLANES, i, e.count);
    PcbPlaneRec head;
    std::vector<char> sides;
    if (!ReadPlane(run, &head, &sides)) return PcbReadError(run, EDS_PCB_CL_ERROR);
    // A deleted plane may be passed over only after its sides were read, or the next head would be
    // taken from the middle of them.
    if (!PcbLive(head.mode)) continue;
    if (!PcbLevelKnown(run, head.level)) return PcbReadError(run, EDS_PCB_CL_ERROR);
    if (!StorePlane(run, head, sides, -1)) return 0;
  }
  return 1;
}

int PcbReadShapes(PcbImportRun& run, const PcbDirEntry& e) {
  // Shape heads may be shorter than the record known here, down to 50 bytes. The fields beyond the
  // file's size stay 0, as s is cleared before the copy.
  if (e.recSize < 50 || e.recSize > int32_t(sizeof(PcbShapeRec)) || e.count < 0 || e.offset < 0)
    return PcbReadError(run, EDS_PCB_CL_ERROR);
  int result = 1;
  for (int32_t i = 0; i < e.count; ++i) {
    PcbProgress(EDS_PCB_LABEL_SHAPES, i, e.count);
    std::vector<char> h;
    if (!PcbReadBytes(run, &h, uint64_t(e.recSize))) return PcbReadError(run, EDS_PCB_CL_ERROR);
    PcbShapeRec s{};
    std::memcpy(&s, h.data(), h.size());
    const int64_t vias = PairCount(s.viaFirst, s.viaLast), lines = PairCount(s.lineFirst, s.lineLast);
    const int64_t texts = PairCount(s.textFirst, s.textLast), planes = PairCount(s.planeFirst, s.planeLast);
    if (vias < 0 || lines < 0 || texts < 0 || planes < 0) return PcbReadError(run, EDS_PCB_CL_ERROR);
    char name[sizeof s.name + 1] = {};
    std::memcpy(name, s.name, sizeof s.name);
    int32_t key = -1;
    // A shape of this name that already exists is used again: its key is returned, no page is
    // made, and the inline records are read without being stored. With no page and no key the
    // shape has failed.
    DataPH* shape = PDP_SameShapeUseCheck(name, &key) ? nullptr : PDP_AllocNewDataArea_Shp();
    DAMPageNo shapeNo = 0;
    bool store = false;
    if (shape) {
      auto* rec = Records<ShapeRec>(shape);
      std::memset(rec->name, 0, sizeof rec->name);
      std::memcpy(rec->name, name, std::strlen(name));
      std::memcpy(rec->body, s.shapeWords, sizeof rec->body);
      rec->height = s.shapeWords[4];
      rec->zero86 = int32_t(s.shapeTail);
      key = shape->key[3].value;
      // The page number is kept because more pages are allocated before the shape's count is
      // raised; the page is then fetched again by number. The count goes up only after the inline
      // records were read.
      shapeNo = shape->pageNo;
      store = true;
    } else if (key < 0) {
      result = 0;  // no page: the shape's records are passed over
    }
    // The ordinal is entered even with key -1, and before the inline records, so each shape head
    // that passed the checks has its row for the parts to look up.
    run.shapeKeys.push_back({i, key});
    ShapeReader r{run, key, store};
    if (!r.Vias(vias) || !r.Lines(lines) || !r.Texts(texts) || !r.Planes(planes))
      return PcbReadError(run, EDS_PCB_CL_ERROR);
    if (r.failed) result = 0;
    if (store)
      if (DataPH* page = dAM_GetPage(run.ctx->dam, shapeNo)) ++page->cnt;
  }
  return result;
}

int PcbReadParts(PcbImportRun& run, const PcbDirEntry& e) {
  if (e.count < 0 || e.offset < 0) return PcbReadError(run, EDS_PCB_CL_ERROR);
  int64_t running = 0;
  for (int32_t i = 0; i < e.count; ++i) {
    PcbProgress(EDS_PCB_LABEL_PARTS, i, e.count);
    std::vector<char> h;
    if (!PcbReadBytes(run, &h, sizeof(PcbPartRec))) return PcbReadError(run, EDS_PCB_CL_ERROR);
    PcbPartRec p;
    std::memcpy(&p, h.data(), sizeof p);
    // Needs the table filled by PcbReadShapes, so the shapes must have been read before the parts.
    // A part whose shape has no key ends the section.
    const int32_t shapeKey = PcbShapeKeyLookup(p.shapeOrdinal, run.shapeKeys);
    if (shapeKey < 0) return 0;
    const int64_t pins = PairCount(p.pinFirst, p.pinLast);
    if (pins < 0) return PcbReadError(run, EDS_PCB_CL_ERROR);
    std::vector<char> pinBytes;
    if (!PcbReadBytes(run, &pinBytes, uint64_t(pins) * sizeof(PcbViaRec))) return PcbReadError(run, EDS_PCB_CL_ERROR);
    DataPH* part = PDP_AllocNewDataArea_Sym();
    if (!part) return 0;
    const int32_t partKey = part->key[3].value;
    FilPartRec f{};
    std::memcpy(&f, &p, offsetof(FilPartRec, partName));
    std::memcpy(f.partName, p.partName, strnlen(p.partName, sizeof p.partName));
    auto* sym = Records<SymbolRec>(part);
    FIL_SymConvertQNtoPDP(sym, &f, shapeKey, 0, 0, 0, 0);
    // Deleted parts are stored with their pins, all marked deleted, rather than left out. Their
    // pins still count in the running index, which the flashes use to find their part.
    const bool deleted = !PcbLive(p.mode);
    if (deleted) sym->head |= kPdpDeleted;
    // The range comes from the running total, not from the part's own pin indices. A part without
    // pins at total 3 gets 3..2, which the lookup passes over.
    run.pinOwners.push_back({running, running + pins - 1, partKey});
    running += pins;
    if (pins > 0) {
      DataPH* page = PDP_AllocNewDataArea_Pin(partKey, int32_t(pins));
      if (!page) return 0;
      for (int64_t k = 0; k < pins && page->cnt < page->max; ++k) {
        FilViaRec v = ViaCopy(&PcbRecords<PcbViaRec>(pinBytes)[k]);
        QNFigRec* pin = &Records<QNFigRec>(page)[page->cnt];
        FIL_PinConvertQNtoPDL(pin, &v, 0, 0, 0);
        // Only the two nets are cleared; unlike NetsOff this leaves the pin number from the file
        // in place.
        pin->phNet = -1;
        pin->lgNet = -1;
        if (deleted) pin->status |= kPdpDeleted;
        ++page->cnt;
      }
    }
    ++part->cnt;
    if (run.extent)
      for (const int32_t* c : {p.corner1, p.corner2, p.corner3, p.corner4})
        AreaMinMaxPointMarge(run.extent, c[0], c[1], c[0], c[1]);
  }
  return 1;
}

int PcbReadFlashData(PcbImportRun& run, const PcbDirEntry& e) {
  std::vector<char> bytes;
  if (!PcbReadFixedSection(run, e, sizeof(PcbFlashRec), INT32_MAX, &bytes))
    return PcbReadError(run, EDS_PCB_FLASH_ERROR);
  const auto* recs = PcbRecords<PcbFlashRec>(bytes);
  for (int32_t i = 0; i < e.count; ++i) {
    PcbProgress(EDS_PCB_LABEL_FLASHES, i, e.count);
    const PcbFlashRec& r = recs[i];
    // Owner 1 goes to the first flash list, owner 2 to the second with the key of the part that
    // has the pin. Other owners are passed over.
    if (!PcbLive(r.mode) || (r.owner != 1 && r.owner != 2)) continue;
    if (!PcbLevelKnown(run, r.level)) return PcbReadError(run, EDS_PCB_FLASH_ERROR);
    FilViaRec v = ViaCopy(&r);
    QNFigRec flash{};
    FIL_FlashConvertQNtoPDF(&flash, &v, 0, 0, 0, 0);
    const auto level = static_cast<int16_t>(r.level);
    // The pin lookup needs run.pinOwners complete, so the parts must be read before the flashes. A
    // pin that no part covers is appended with key -1.
    QNFigRec* stored = r.owner == 1 ? TmpList_Append(level, &flash, nullptr)
                                    : TmpList2_Append(PcbPinOwnerKey(r.pinIndex, run.pinOwners), level, &flash, nullptr);
    if (!stored) return 0;
  }
  return 1;
}
