// The exchange interface's building of new shapes: a shape started by name,
// its vias, lines and arcs, texts and planes collected and stored one kind at
// a time, the shape finished into the shape library; and a shape read from a
// part-library file.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/geometry/distance.h"
#include "core/base/heap/heap.h"
#include "core/base/res/string_table.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/text_kind.h"
#include "core/db/figures/text_record.h"
#include "core/db/parts/chi_reader.h"
#include "core/db/parts/part_build.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/parts/shape_index.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/root_pages.h"
#include "core/exchange/dcv_internal.h"
#include "core/exchange/dcv_strings.h"
#include "core/tables/via_table.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace {

constexpr int32_t kFirstSlots = 10;
constexpr int32_t kFullTurn = 360000;
// Marks a slot of the line buffer as an arc. StoreLines clears it before the table number is
// written, so it does not reach the stored record.
constexpr uint32_t kArcMark = 0x80000000u;
// Status bit given to a line or arc whose pin number is above zero.
constexpr uint32_t kPinElement = 0x1000000u;
constexpr size_t kShapeNameChars = 64;

// Fetches the index page anew from its number. Callers repeat this after calls that may make or
// move pages instead of holding on to an earlier pointer.
FmtSymShape* ShapeOf(DDMContext* ctx, const DcvPutCtx* put) {
  return put->shape ? static_cast<FmtSymShape*>(DAM_GetPage(ctx->dam, put->shape)) : nullptr;
}

// The buffer of one kind: adds a slot of 'bytes', doubling from 10 slots.
// The capacity and count are shared by the kinds, so a kind may start only
// when no other kind's buffer is open.
bool Collect(DcvPutCtx* put, void** buffer, const void* rec, size_t bytes) {
  for (void* other : {put->lineBuf, put->viaBuf, put->textBuf, put->planeBuf})
    if (other && other != *buffer) return false;
  if (!*buffer) put->capacity = put->count = 0;
  if (put->count >= put->capacity) {
    // The first record opens 10 slots, and the 11th moves the ten to a block of 20. If the
    // allocation fails, the records collected so far stay in place.
    const int32_t slots = put->capacity > 0 ? put->capacity * 2 : kFirstSlots;
    void* bigger = MemAlloc(nullptr, size_t(slots) * bytes, nullptr);
    if (!bigger) return false;
    if (*buffer) std::memcpy(bigger, *buffer, size_t(put->count) * bytes);
    DcvFreeBuffer(buffer);
    *buffer = bigger;
    put->capacity = slots;
  }
  std::memcpy(static_cast<char*>(*buffer) + size_t(put->count) * bytes, rec, bytes);
  ++put->count;
  return true;
}

void EndCollect(DcvPutCtx* put, void** buffer) {
  DcvFreeBuffer(buffer);
  put->capacity = put->count = 0;
}

// Adds a made page to the shape being built; false when the index page
// could not grow.
bool AddToShape(DDMContext* ctx, DcvPutCtx* put, DataPH* page) {
  FmtSymShape* index = ShapeOf(ctx, put);
  return index && DDM_ShapeIndexAddPage(ctx, index, DAM_GetPageData(page)) != nullptr;
}

// Puts the whole batch on one page, unlike lines and texts, which are split by level. The via
// table has to open before a page is made.
bool StoreVias(DDMContext* ctx, DcvPutCtx* put) {
  FmtSymShape* index = ShapeOf(ctx, put);
  void* viaTable = DDM_Open_ViaTable(ctx);
  if (!index || !viaTable) return false;
  const auto* vias = static_cast<const DcvVia*>(put->viaBuf);
  DataPH* page = PDP_AllocNewDataArea_ShpVia(index->shapeKey, put->count);
  if (!page) return false;
  auto* recs = PdpRecords<QNFigRec>(page);
  for (int32_t i = 0; i < put->count; ++i) {
    const DcvVia& v = vias[i];
    QNFigRec& r = recs[i];
    r = QNFigRec{};
    r.kind = kFigKindVia;
    r.tableNo = v.viaNo;
    r.p.pos = {v.x, v.y};
    DcvTakeName(r.u.via.name, v.name, sizeof v.name, sizeof r.u.via.name - 1);
    r.phNet = r.lgNet = -1;
    r.pinNo = int16_t(v.pinNo);
    // When the via's number finds a row in the via table, the via's defViaNo is written into that
    // row, so storing a shape can also change the table.
    if (QNViaTblRec* row = v.viaNo >= 0 ? TVT_Get_QNViaTblRec(DDM_Open_ViaTable(ctx), v.viaNo) : nullptr)
      TVT_Set_DefViaNo(row, v.defViaNo);
  }
  page->cnt = put->count;
  index = ShapeOf(ctx, put);
  // zero84 is set to 0 when the shape is started and sums the vias of its batches: 8 and then 6
  // leave 14.
  index->zero84 += uint32_t(put->count);
  return AddToShape(ctx, put, page);
}

bool StoreLines(DDMContext* ctx, DcvPutCtx* put) {
  FmtSymShape* index = ShapeOf(ctx, put);
  if (!index) return false;
  const int32_t key = index->shapeKey;
  // Slots hold a DcvArc's bytes; a line's fields lie at the same offsets up
  // to its end points, and arcs carry bit 31 in their line number.
  std::vector<DcvArc> slots(static_cast<const DcvArc*>(put->lineBuf),
                            static_cast<const DcvArc*>(put->lineBuf) + put->count);
  // Sorting brings the slots of one level together, and the stable sort keeps the order in which
  // they were put. Levels 3, 1, 3 give a page with one record for level 1, then a page with two
  // for level 3.
  std::stable_sort(slots.begin(), slots.end(), [](const DcvArc& a, const DcvArc& b) { return a.level < b.level; });
  for (size_t from = 0; from < slots.size();) {
    size_t to = from;
    while (to < slots.size() && slots[to].level == slots[from].level) ++to;
    DataPH* page = PDP_AllocNewDataArea_ShpLin(int16_t(slots[from].level), key, int32_t(to - from));
    if (!page) return false;
    auto* recs = PdpRecords<QNFigRec>(page);
    for (size_t i = from; i < to; ++i) {
      const DcvArc& s = slots[i];
      QNFigRec& r = recs[i - from];
      r = QNFigRec{};
      const bool isArc = (uint32_t(s.lineNo) & kArcMark) != 0;
      r.tableNo = int32_t(uint32_t(s.lineNo) & ~kArcMark);
      if (isArc) {
        r.kind = kFigKindArcCcw;
        r.status = uint32_t(s.status);
        r.length = s.radius;
        r.p.centre = {s.cx, s.cy};
        r.u.ends = {s.x1, s.y1, s.x2, s.y2};
        r.pinNo = int16_t(s.pinNo);
      } else {
        // The slot was filled from a DcvLine, so its bytes are copied back into one before the
        // fields are read.
        DcvLine l;
        std::memcpy(&l, &s, sizeof l);
        r.kind = kFigKindLine;
        r.status = uint32_t(l.status);
        r.length = Distance_Pnt_to_Pnt(l.x1, l.y1, l.x2, l.y2);
        r.p.d = {int32_t(uint32_t(l.x2) - uint32_t(l.x1)), int32_t(uint32_t(l.y2) - uint32_t(l.y1))};
        r.u.ends = {l.x1, l.y1, l.x2, l.y2};
        r.pinNo = int16_t(l.pinNo);
      }
      r.phNet = r.lgNet = -1;
    }
    page->cnt = int32_t(to - from);
    if (!AddToShape(ctx, put, page)) return false;
    from = to;
  }
  return true;
}

// Brings an angle into 0 to 360000 with both ends allowed: 360000 stays, 360001 becomes 1, 720000
// becomes 360000, -90000 becomes 270000 and -360000 becomes 0.
int32_t TurnIntoRange(int32_t angle) {
  int64_t a = angle;
  if (a > kFullTurn) a = (a - 1) % kFullTurn + 1;
  if (a < 0) a = a % kFullTurn + (a % kFullTurn < 0 ? kFullTurn : 0);
  return int32_t(a);
}

bool StoreTexts(DDMContext* ctx, DcvPutCtx* put) {
  FmtSymShape* index = ShapeOf(ctx, put);
  if (!index) return false;
  const int32_t key = index->shapeKey;
  std::vector<DcvText> texts(static_cast<const DcvText*>(put->textBuf),
                             static_cast<const DcvText*>(put->textBuf) + put->count);
  std::stable_sort(texts.begin(), texts.end(), [](const DcvText& a, const DcvText& b) { return a.level < b.level; });
  for (size_t from = 0; from < texts.size();) {
    size_t to = from;
    while (to < texts.size() && texts[to].level == texts[from].level) ++to;
    DataPH* page = PDP_AllocNewDataArea_ShpTxt(int16_t(texts[from].level), key, int32_t(to - from));
    if (!page) return false;
    auto* recs = PdpRecords<TextRec>(page);
    for (size_t i = from; i < to; ++i) {
      const DcvText& t = texts[i];
      char chars[sizeof t.text];
      DcvTakeName(chars, t.text, sizeof t.text, sizeof t.text - 1);
      // The angle is brought into range before the shift, because the sign bits of a negative one
      // would fill the upper part of the word.
      const uint32_t flags = (uint32_t(TurnIntoRange(t.angle)) << 8) | uint32_t((t.mirrorY & 1) << 1) |
                             uint32_t(t.mirrorX & 1);
      TextRec& r = recs[i - from];
      r = TextRec{};
      PDT_SetNewData(ctx, &r, chars, t.x, t.y, t.textLineNo, flags, t.height);
      // Set after PDT_SetNewData, so that these values replace whatever it left in the two fields.
      r.status = 0;
      r.kind = kTextKind;
    }
    page->cnt = int32_t(to - from);
    if (!AddToShape(ctx, put, page)) return false;
    from = to;
  }
  return true;
}

// Adds a record to a kind's buffer and, at the last one, stores them all.
template <typename Store>
dcv_i32 Put(DDMContext* ctx, DcvPutCtx* put, void** buffer, const void* rec, size_t bytes, dcv_i32 last,
            Store store) {
  // Collects one record and answers 1 until the last flag arrives, then stores the batch. The
  // buffer is emptied whether or not the store succeeds, so a failed batch has to be put again
  // from its first record.
  if (!ctx || !put || !put->shape) return 0;
  if (!Collect(put, buffer, rec, bytes)) return 0;
  if (!last) return 1;
  const bool ok = store(ctx, put);
  EndCollect(put, buffer);
  return ok ? 1 : 0;
}

}  // namespace

// Makes the shape page and its index page, ties them together and leaves the index's page number
// in put->shape, which the later shape calls require to be set. A name already in use is refused.
dcv_i32 DDM_DCV_PutShapeStart(DDMContext* ctx, DcvPutCtx* put, DcvShape* shape) {
  if (!ctx || !put || !shape) return 0;
  char name[kShapeNameChars + 1];
  DcvTakeName(name, shape->name, sizeof shape->name, kShapeNameChars);
  if (DDM_GetSymShape_name(ctx, name)) return 0;
  DataPH* head = PDP_AllocNewDataArea_Shp();
  if (!head) return 0;
  const DAMPageNo headNo = head->pageNo;
  ShapeRec* rec = PdpRecords<ShapeRec>(head);
  std::memset(rec->name, 0, sizeof rec->name);
  std::memcpy(rec->name, name, std::strlen(name));
  int32_t word76;
  std::memcpy(&word76, reinterpret_cast<const char*>(shape) + 76, 4);
  rec->height = shape->word84;
  rec->zero86 = word76;
  // The page's fourth key becomes the shape key in the index, and the pages made later for vias,
  // lines, texts and planes are created with it.
  const int32_t key = head->key[3].value;
  FmtSymShape* index = DDM_CreateShapeIndexPage(ctx, name, 0);
  if (!index) {
    // Without an index nothing would lead to the shape page, so it is deleted before the failure
    // is answered.
    DAM_DeletePage(ctx->dam, headNo);
    return 0;
  }
  head = dAM_GetPage(ctx->dam, headNo);
  index->shapeKey = int16_t(key);
  index->zero80 = uint32_t(word76);
  index->zero84 = 0;
  std::memcpy(index->body, PdpRecords<ShapeRec>(head)->body, sizeof index->body);
  index->shapePage = headNo;
  // Records left from a shape that was not finished would otherwise block Collect or end up in the
  // new shape.
  for (void** b : {&put->lineBuf, &put->viaBuf, &put->textBuf, &put->planeBuf}) DcvFreeBuffer(b);
  put->capacity = put->count = 0;
  put->shape = DAM_GetPageNo(ctx->dam, index);
  return 1;
}

dcv_i32 DDM_DCV_PutShapeQNVia(DDMContext* ctx, DcvPutCtx* put, dcv_i32 last, DcvVia* via) {
  if (!put) return 0;
  return Put(ctx, put, &put->viaBuf, via, sizeof *via, last, StoreVias);
}

dcv_i32 DDM_DCV_PutShapeQNLine(DDMContext* ctx, DcvPutCtx* put, dcv_i32 last, dcv_i32 kind, DcvLine* line,
                               DcvArc* arc) {
  if (!put) return 0;
  // Zeroed first, because a line need not fill the whole slot. Bit 31 of lineNo is reserved for
  // the arc mark, so a line's own number must leave it clear.
  DcvArc slot{};
  if (kind == 0) {
    std::memcpy(&slot, line, sizeof *line);
    DcvLine& l = reinterpret_cast<DcvLine&>(slot);
    if (l.pinNo > 0) l.status = int32_t(uint32_t(l.status) | kPinElement);
  } else {
    slot = *arc;
    if (slot.pinNo > 0) slot.status = int32_t(uint32_t(slot.status) | kPinElement);
    slot.lineNo = int32_t(uint32_t(slot.lineNo) | kArcMark);
  }
  return Put(ctx, put, &put->lineBuf, &slot, sizeof slot, last, StoreLines);
}

dcv_i32 DDM_DCV_PutShapeQNText(DDMContext* ctx, DcvPutCtx* put, dcv_i32 last, DcvText* text) {
  if (!put) return 0;
  return Put(ctx, put, &put->textBuf, text, sizeof *text, last, StoreTexts);
}

dcv_i32 DDM_DCV_PutShapeQNPlane(DDMContext* ctx, DcvPutCtx* put, DcvPlane* plane) {
  if (!ctx || !put || !put->shape) return 0;
  // A plane uses the shared capacity and count too, so it cannot start while another kind is still
  // being collected.
  for (void* other : {put->lineBuf, put->viaBuf, put->textBuf})
    if (other) return 0;
  return DcvPlaneStart(put, plane, int16_t(plane->pinNo)) ? 1 : 0;
}

dcv_i32 DDM_DCV_PutShapeQNPlaneComponent(DDMContext* ctx, DcvPutCtx* put, dcv_i32 mode, DcvPoint* point) {
  if (!ctx || !put || !put->shape || !DcvPlaneVertex(put, mode, point)) return 0;
  if (mode == 2) return DcvPlaneStore(ctx, put, put->shape) ? 1 : 0;
  return 1;
}

dcv_i32 DDM_DCV_PutShapeEnd(DDMContext* ctx, DcvPutCtx* put) {
  if (!ctx || !put || !put->shape) return 0;
  // An open buffer means a batch or plane that has not had its last call. The end is refused and
  // the shape stays open, so the caller can still complete it.
  for (void* open : {put->lineBuf, put->viaBuf, put->textBuf, put->planeBuf})
    if (open) return 0;
  FmtSymShape* index = ShapeOf(ctx, put);
  if (!index) return 0;
  MinMaxRect box;
  PDP_ReCalcShapeMinMax(&box, ctx, index);
  index = ShapeOf(ctx, put);
  // The index and the shape page both keep the box, in the order minx, miny, maxx, maxy, and have
  // to be updated together.
  const int32_t body[4] = {box.minx, box.miny, box.maxx, box.maxy};
  std::memcpy(index->body, body, sizeof body);
  if (DataPH* head = dAM_GetPage(ctx->dam, index->shapePage))
    std::memcpy(PdpRecords<ShapeRec>(head)->body, body, sizeof body);
  DDM_SLIBInfData_AddShapePage(ctx, index);
  // From here on the shape calls are refused until the next start.
  put->shape = 0;
  return 1;
}

// Folder C:\parts and name "SOP8 X" give C:\parts\SOP8.chi. An empty result means that the folder
// was empty or the name was not acceptable as a file name.
std::string DcvChildPath(const char* folder, const char* shapeName) {
  char name[kShapeNameChars + 1];
  DcvTakeName(name, shapeName, kShapeNameChars, kShapeNameChars);
  char dir[261];
  DcvTakeName(dir, folder, 260, 260);
  if (!dir[0]) return "";
  // Only the shape name is cut at its first space; it must stay a plain name
  // inside the folder.
  std::string file(name, strcspn(name, " "));
  if (!plat::SjisIsPlainFileName(file)) return "";
  std::string path = dir;
  // The test has to know Shift-JIS, because the second byte of a two-byte character can have the
  // same value as a backslash.
  if (path.size() > 1 && !plat::SjisEndsWithBackslash(path)) path += '\\';
  return path + file + ".chi";
}

// Answers 0 for a loaded shape, 1 when PDP_SameShapeUseCheck already reports the name, -1 when
// there is no usable path or the file does not open, and -2 when loading fails.
dcv_i32 DDM_DCV_PutShapeByChild(DDMContext* ctx, const char* folder, const char* shapeName) {
  char name[kShapeNameChars + 1];
  DcvTakeName(name, shapeName, kShapeNameChars, kShapeNameChars);
  if (PDP_SameShapeUseCheck(name, nullptr)) return 1;
  const std::string path = DcvChildPath(folder, name);
  if (path.empty()) return -1;
  const int fd = plat::os::OpenRead(plat::ResolveExisting(plat::NativePath(path)));
  if (fd < 0) return -1;
  ChiFile f = ChiFileOnFd(fd, 0);
  const int ok = PartLoadChiShape(ctx, &f, nullptr, name, 1, nullptr, QNT_LoadString(kIdsDcvChildLoad));
  plat::os::CloseFile(fd);
  return ok ? 0 : -2;
}
