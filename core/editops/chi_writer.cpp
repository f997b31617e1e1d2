// The part-library writer: a part's VIAs, lines and arcs with their tapers,
// texts and planes as a .chi file relative to an origin.
//
// NOTES ON THE DESIGN
// (1) The header is written first, with counts of exactly the records that
//     follow: a line of a kind that has no record is not counted, split texts
//     are counted as the pieces the list holds. A count that does not fit its
//     16-bit field refuses the whole file before anything is written.
// (2) Any failed write answers 0: the file is then incomplete, and
//     ChiPartRegister never lets an incomplete file replace the target.
// (3) Pin marks go into the design records as the records are made, and each
//     record whose marks changed is reported to the member client, so every
//     member's copy carries the same marks.
// (4) Plane sides are made in the board-file side form (one side per record
//     of the page at most) and cut to the 40-byte point form; a plane with
//     more sides than a 16-bit point index can name is refused.
// (5) Nets go into 16-bit fields (a mode 1 VIA's numbers, a plane's net): a
//     net those fields cannot hold refuses the whole file, with its number,
//     before anything is written; a net is never written cut.
#include "core/editops/chi_writer.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/font/font.h"
#include "core/base/heap/heap.h"
#include "core/base/res/string_table.h"
#include "core/concurrent/member_client.h"
#include "core/db/figures/fig_taper_count.h"
#include "core/db/figures/figure_record_kinds.h"
#include "core/db/figures/line_list.h"
#include "core/db/pages/text_checks.h"
#include "core/db/planes/plane_record.h"
#include "core/db/planes/plane_sides.h"
#include "core/db/parts/chi_strings.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/replace_file.h"
#include "platform/sjis.h"

namespace {

constexpr uint32_t kPlanePinPage = 0x1000;  // page status: plane of a pin

// The name of a VIA with its trailing blanks cut, at most 32 characters.
std::string PinName(const char* name, size_t max) {
  char buf[kChiPinNameChars + 1] = {};
  std::strncpy(buf, name, std::min<size_t>(max, kChiPinNameChars));
  Moji_spacecut(buf);
  return buf;
}
std::string ViaName(const QNFigRec& via) { return PinName(via.u.via.name, sizeof via.u.via.name); }

void Report(uint32_t pageCode, int32_t level, int32_t elementNo, const void* rec, int32_t bytes) {
  TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, pageCode, 0, level, elementNo, 0, 0, 0, bytes, rec);
}

void Message(int id, const char* caption, plat::Hwnd owner) {
  plat::MessageBox(owner, QNT_LoadString(id), caption ? caption : "", plat::MB_OK | plat::MB_ICONSTOP);
}

bool WriteAll(int fd, const void* buf, size_t n) { return plat::os::Write(fd, buf, n) == static_cast<long long>(n); }

int16_t PageLevel(const DataPH* page) { return page ? int16_t(page->key[0].value) : 0; }

// One section's progress before each record: done * 20 / total, rounded.
struct Progress {
  ChiProgressFn fn;
  const char* label;
  int32_t total;
  void Step(int32_t done) const {
    if (fn && total > 0) fn(label, int(std::lround(double(done) * 20.0 / total)), 20);
  }
};

// The line form common to figure and taper lines; the caller sets the mark
// bits of the mode and the pin sequence.
void LinForm(const QNFigRec& line, int16_t level, int32_t ox, int32_t oy, bool pin, ChiLinRec* out) {
  *out = ChiLinRec{};
  FmtXY p1{line.u.ends.x1, line.u.ends.y1}, p2{line.u.ends.x2, line.u.ends.y2};
  if (line.kind == kFigKindLine) {
    out->flags = pin ? 1 : 8;
    if (p1.x > p2.x || (p1.x == p2.x && p1.y >= p2.y)) std::swap(p1, p2);
    out->a = p2.x - p1.x;
    out->b = p2.y - p1.y;
  } else {
    if (line.kind == kFigKindArcCw) std::swap(p1, p2);
    const FmtXY centre{line.p.centre.x, line.p.centre.y};
    out->flags = uint16_t((pin ? 0x81 : 0x88) | (PcbIsLargeArc(centre, p1, p2) ? kSideLargeArc : 0));
    out->a = centre.x - ox;
    out->b = centre.y - oy;
  }
  out->x1 = p1.x - ox, out->y1 = p1.y - oy, out->x2 = p2.x - ox, out->y2 = p2.y - oy;
  out->length = line.length;
  out->level = level;
  out->lineNo = uint16_t(line.tableNo);
  out->minus1 = -1;
}

}  // namespace

int ChiPinTableMake(const PartRegistList* vias, ChiPinTable* table) {
  table->count = 0;
  if (!vias || !vias->items) return 1;
  int16_t next = 1;
  for (int32_t i = 0; i < vias->count; ++i) {
    const auto* via = static_cast<const QNFigRec*>(vias->items[i].record);
    ChiPinEntry& e = table->entries[table->count++];
    e = ChiPinEntry{};
    e.pinNo = via->pinNo;
    const std::string name = ViaName(*via);
    if (name.empty()) {
      e.sequence = -1;
    } else {
      std::memcpy(e.name, name.data(), name.size());
      e.sequence = next++;
    }
  }
  return 1;
}

int16_t ChiPinTableFind(const ChiPinTable* table, int16_t pinNo, const char* name, const char** entryName) {
  for (int32_t i = 0; table && i < table->count; ++i) {
    const ChiPinEntry& e = table->entries[i];
    if (e.pinNo != pinNo || (name && std::strcmp(e.name, name) != 0)) continue;
    if (entryName) *entryName = e.name;
    return e.sequence;
  }
  return -1;
}

int ChiViaRecMake(int mode, QNFigRec* via, int32_t ox, int32_t oy, const ChiPinTable* table, ChiViaRec* out) {
  *out = ChiViaRec{};
  const std::string name = ViaName(*via);
  const uint32_t status = via->status;
  const int16_t pin = via->pinNo;
  if (!name.empty()) {
    via->status |= kFigPinPad;
  } else {
    via->status &= ~kFigPinPad;
    via->pinNo = -1;
  }
  if (via->status != status || via->pinNo != pin) Report(kPageCodeFigViaPage, 0, via->elementNo, via, sizeof *via);
  int16_t sequence = via->pinNo;
  if (!name.empty()) {
    const char* written = "";
    sequence = ChiPinTableFind(table, via->pinNo, name.c_str(), &written);
    std::strncpy(out->pinName, written, 8);
    out->flags = 1;
  }
  const uint32_t word = uint32_t(via->tableNo);
  int32_t number = int32_t(word & 0xFFFF), second = -1;
  if (mode == 1) {
    number = (via->tableNo >= 1024 && via->lgNet > 0) ? via->lgNet : via->tableNo;
    second = via->phNet > 0 ? via->phNet : -1;
  } else if (mode == 2) {
    second = (word >> 16) != 0 ? int32_t(word >> 16) : -1;
  }
  out->x = via->p.pos.x - ox;
  out->y = via->p.pos.y - oy;
  out->viaNo = uint16_t(number);  // ChiNetsFit keeps both within their fields
  out->defViaNo = int16_t(second);
  out->pinNo = sequence;
  return 1;
}

int ChiLinRecMake(QNFigRec* line, int16_t level, int32_t ox, int32_t oy, const ChiPinTable* table, ChiLinRec* out) {
  if (!FigKindIsLineOrArc(line->kind)) return 0;
  if (line->pinNo > 0 && !(line->status & kFigPinPad)) {
    line->status |= kFigPinPad;
    Report(kPageCodeFigLinePage, level, line->elementNo, line, sizeof *line);
  }
  const bool pin = (line->status & kFigPinPad) != 0;
  LinForm(*line, level, ox, oy, pin, out);
  out->pinNo = pin ? ChiPinTableFind(table, line->pinNo, nullptr, nullptr) : line->pinNo;
  return 1;
}

int ChiTaperLinRecMake(const QNFigRec* line, int16_t level, int32_t ox, int32_t oy, ChiLinRec* out) {
  if (!FigKindIsLineOrArc(line->kind)) return 0;
  LinForm(*line, level, ox, oy, false, out);
  out->pinNo = -1;
  return 1;
}

int ChiTxtRecMake(const TextRec* text, int16_t level, int32_t ox, int32_t oy, ChiTxtRec* out) {
  *out = ChiTxtRec{};
  // Corners in the order second, fourth, third, first, after the mode word.
  const int order[4] = {1, 3, 2, 0};
  int32_t corners[8];
  for (int k = 0; k < 4; ++k) {
    corners[2 * k] = text->corner[order[k]].x - ox;
    corners[2 * k + 1] = text->corner[order[k]].y - oy;
  }
  std::memcpy(out->text.corners + 4, corners, sizeof corners);
  FilTextRec& t = out->text;
  t.x = text->x - ox;
  t.y = text->y - oy;
  t.height = text->height;
  t.level = level;
  t.textLineNo = uint16_t(text->textLineNo);
  t.mirror = uint16_t(text->flags & 1);
  t.angle = uint16_t((text->flags >> 8) / 100);
  const int32_t n = std::clamp<int32_t>(text->count, 0, kChiTextCodes);
  t.count = uint16_t(n);
  std::memcpy(t.codes, text->codes, sizeof(uint16_t) * size_t(n));
  out->minus1 = -1;
  return 1;
}

int32_t ChiPlnRecMake(DDMContext* ctx, DataPH* page, int16_t planeNo, int16_t level, int32_t ox, int32_t oy,
                      const ChiPinTable* table, ChiPlnHead* head, ChiLinRec* points) {
  (void)ctx;
  const auto* recs = reinterpret_cast<const PzbRec*>(reinterpret_cast<const char*>(page) + kDataPHBytes);
  const int32_t count = page->cnt;
  *head = ChiPlnHead{};
  if (count <= 0) return 0;
  const PzbHead& outline = recs[0].head;
  if (outline.pinNo > 0 && !(page->status & kPlanePinPage)) {
    page->status |= kPlanePinPage;
    Report(kPageCodePlanePage, level, outline.elementNo, nullptr, 0);
  }
  const bool pin = (page->status & kPlanePinPage) != 0;
  head->flags = pin ? 1 : 8;
  head->pinNo = pin ? ChiPinTableFind(table, outline.pinNo, nullptr, nullptr) : outline.pinNo;
  head->hatch = outline.hatchAngle != 0 ? 1 : 0;
  head->zero10 = planeNo;
  head->level = level;
  head->planeLineNo = uint16_t(outline.lineNo);
  head->net = int16_t(outline.phNet);
  std::vector<FilLineRec> sides(static_cast<size_t>(count));
  int32_t index = 0, written = 0;
  PcbPlaneSidesMake(sides.data(), 0, 1, level, -1, 0, recs, count, &index, &written);
  while (index < count) {
    const int32_t before = index;
    PcbPlaneSidesMake(sides.data() + written, 1, 1, level, -1, 0, recs, count, &index, &written);
    if (index <= before) break;
    ++head->holes;
  }
  for (int32_t i = 0; i < written; ++i) {
    FilLineRec s = sides[size_t(i)];
    s.x1 -= ox, s.y1 -= oy, s.x2 -= ox, s.y2 -= oy;
    if (s.mode & kSideArc) s.a -= ox, s.b -= oy;
    std::memcpy(&points[i], &s, sizeof points[i]);
  }
  head->last = uint16_t(written - 1);
  return written;
}

namespace {

struct Writer {
  DDMContext* ctx;
  int fd;
  int32_t ox, oy;
  const char* caption;
  ChiProgressFn progress;

  bool Put(const void* rec, size_t n, int errorId) {
    if (WriteAll(fd, rec, n)) return true;
    Message(errorId, caption, nullptr);
    return false;
  }

  bool Vias(const PartRegistList* vias, int mode, const ChiPinTable* table) {
    Progress p{progress, QNT_LoadString(kIdsChiProgressVia), vias->count};
    for (int32_t i = 0; i < vias->count; ++i) {
      p.Step(i);
      ChiViaRec r;
      ChiViaRecMake(mode, static_cast<QNFigRec*>(vias->items[i].record), ox, oy, table, &r);
      if (!Put(&r, sizeof r, kIdsChiViaWriteError)) return false;
    }
    return true;
  }

  bool Lines(const PartRegistList* lines, bool tapers, const ChiPinTable* table) {
    Progress p{progress, QNT_LoadString(kIdsChiProgressLine), lines->count};
    for (int32_t i = 0; i < lines->count; ++i) {
      p.Step(i);
      auto* line = static_cast<QNFigRec*>(lines->items[i].record);
      ChiLinRec r;
      if (!ChiLinRecMake(line, PageLevel(lines->items[i].page), ox, oy, table, &r)) continue;
      if (!Put(&r, sizeof r, kIdsChiLineWriteError)) return false;
      if (!tapers) continue;
      DDMLHead* list = DDM_GetFigTaperLine(ctx, line);
      bool ok = true;
      for (int32_t k = 0; ok && k < DDM_GetDDMLDataNum(list); ++k) {
        int16_t level = 0;
        const QNFigRec* t = DDM_GetDDMLLineInfo(ctx, list, k, &level);
        ChiLinRec tr;
        if (t && ChiTaperLinRecMake(t, level, ox, oy, &tr)) ok = Put(&tr, sizeof tr, kIdsChiTaperWriteError);
      }
      if (list) MemFree(nullptr, list, caption);
      if (!ok) return false;
    }
    return true;
  }

  bool Texts(const PartRegistList* texts) {
    Progress p{progress, QNT_LoadString(kIdsChiProgressText), texts->count};
    for (int32_t i = 0; i < texts->count; ++i) {
      p.Step(i);
      ChiTxtRec r;
      ChiTxtRecMake(static_cast<const TextRec*>(texts->items[i].record), PageLevel(texts->items[i].page), ox, oy, &r);
      if (!Put(&r, sizeof r, kIdsChiTextWriteError)) return false;
    }
    return true;
  }

  bool Planes(const PartRegistList* planes, const ChiPinTable* table) {
    Progress p{progress, QNT_LoadString(kIdsChiProgressPlane), planes->count};
    std::vector<ChiLinRec> points;
    for (int32_t i = 0; i < planes->count; ++i) {
      p.Step(i);
      DataPH* page = planes->items[i].page;
      points.resize(size_t(std::max(page->cnt, 1)));
      ChiPlnHead head;
      const int32_t n = ChiPlnRecMake(ctx, page, 0, PageLevel(page), ox, oy, table, &head, points.data());
      if (n > 0x10000) {
        Message(kIdsChiPlnWriteError, caption, nullptr);
        return false;
      }
      if (!Put(&head, sizeof head, kIdsChiPlnWriteError)) return false;
      if (n > 0 && !Put(points.data(), sizeof(ChiLinRec) * size_t(n), kIdsChiPlnentWriteError)) return false;
    }
    return true;
  }
};

int32_t LineRecordCount(DDMContext* ctx, const PartRegistList* lines, bool tapers) {
  int64_t n = 0;
  for (int32_t i = 0; lines && i < lines->count; ++i) {
    const auto* line = static_cast<const QNFigRec*>(lines->items[i].record);
    if (!FigKindIsLineOrArc(line->kind)) continue;
    n += 1 + (tapers ? DDM_GetFigTaperNum(ctx, line, nullptr, 0) : 0);
  }
  return int32_t(std::min<int64_t>(n, INT32_MAX));
}

// Planes with more sides than fit a 16-bit point index are refused when
// written; the header counts them as written.
int32_t Count(const PartRegistList* l) { return l && l->items ? l->count : 0; }

// The first net of the part that its 16-bit field cannot hold, or 0.
int32_t NetThatDoesNotFit(const PartRegistData* data) {
  for (int32_t i = 0; data->viaMode == 1 && i < Count(data->vias); ++i) {
    const auto* via = static_cast<const QNFigRec*>(data->vias->items[i].record);
    if (via->tableNo >= 1024 && via->lgNet > UINT16_MAX) return via->lgNet;
    if (via->phNet > INT16_MAX) return via->phNet;
  }
  for (int32_t i = 0; i < Count(data->planes); ++i) {
    const DataPH* page = data->planes->items[i].page;
    if (!page || page->cnt <= 0) continue;
    const auto* recs = reinterpret_cast<const PzbRec*>(reinterpret_cast<const char*>(page) + kDataPHBytes);
    if (recs[0].head.phNet > INT16_MAX || recs[0].head.phNet < INT16_MIN) return recs[0].head.phNet;
  }
  return 0;
}

}  // namespace

int ChiPartWrite(DDMContext* ctx, plat::Hwnd owner, int fd, int32_t ox, int32_t oy, const PartRegistData* data,
                 int taperFlag, const char* caption, int splitFlag, ChiProgressFn progress) {
  if (const int32_t net = NetThatDoesNotFit(data)) {
    char text[256];
    std::snprintf(text, sizeof text, QNT_LoadString(kIdsChiNetTooLarge), int(net));
    plat::MessageBox(owner, text, caption ? caption : "", plat::MB_OK | plat::MB_ICONSTOP);
    return 0;
  }
  const PartRegistList* texts = splitFlag ? data->splitTexts : data->texts;
  const int32_t counts[4] = {Count(data->vias), LineRecordCount(ctx, data->lines, taperFlag != 0), Count(texts),
                             Count(data->planes)};
  auto* entries = static_cast<ChiPinEntry*>(
      MemAlloc(owner, sizeof(ChiPinEntry) * size_t(counts[0] + 2), caption ? caption : "ChiPartWrite"));
  if (!entries) return 0;
  ChiPinTable table{0, entries};
  ChiHeader h{};
  h.version = kChiVersion;
  bool fits = true;
  int16_t* fields[4] = {&h.viaCount, &h.lineCount, &h.textCount, &h.planeCount};
  for (int k = 0; k < 4; ++k) {
    fits = fits && counts[k] <= INT16_MAX;
    *fields[k] = int16_t(counts[k]);
  }
  MinMaxRect box{};
  PartRegist_CalcArea(ctx, &box, ox, oy, data);
  h.body[0] = box.minx, h.body[1] = box.miny, h.body[2] = box.maxx, h.body[3] = box.maxy;
  h.height = data->height;
  if (!fits || !WriteAll(fd, &h, sizeof h)) {
    Message(kIdsChiHdrWriteError, caption, owner);
    MemFree(owner, entries, caption);
    return 0;
  }
  ChiPinTableMake(data->vias, &table);
  Writer w{ctx, fd, ox, oy, caption, progress};
  // Each section is written even after an earlier one failed, as far as it
  // goes; the answer says whether the file is whole.
  bool ok = true;
  if (counts[0]) ok = w.Vias(data->vias, data->viaMode, &table) && ok;
  if (Count(data->lines)) ok = w.Lines(data->lines, taperFlag != 0, &table) && ok;
  if (counts[2]) ok = w.Texts(texts) && ok;
  if (counts[3]) ok = w.Planes(data->planes, &table) && ok;
  MemFree(owner, entries, caption);
  return ok ? 1 : 0;
}

int ChiPartRegister(DDMContext* ctx, plat::Hwnd owner, const char* folder, const char* name, int32_t ox, int32_t oy,
                    const PartRegistData* data, int taperFlag, const char* caption, int splitFlag,
                    ChiProgressFn progress) {
  // The name is joined to the chosen folder: one with a folder part of its
  // own would write elsewhere.
  if (!plat::SjisIsPlainFileName(name ? name : "")) {
    char text[512];
    std::snprintf(text, sizeof text, QNT_LoadString(kIdsChiRegisterBadName), plat::FromSjis(name ? name : "").c_str());
    plat::MessageBox(owner, text, QNT_LoadString(kIdsChiRegisterCaption), plat::MB_OK | plat::MB_ICONSTOP);
    return 0;
  }
  const std::string target = plat::NativePath(std::string(folder) + name);
  std::string tmp;
  const int fd = plat::os::CreateTempBeside(target, &tmp);
  if (fd < 0) {
    ErrMsgFormat(owner, errno, QNT_LoadString(kIdsChiRegisterCaption));
    return 0;
  }
  const int written = ChiPartWrite(ctx, owner, fd, ox, oy, data, taperFlag, caption, splitFlag, progress);
  bool ok = plat::os::SyncAndClose(fd) && written;
  if (ok && !plat::os::RenameOver(tmp, target)) ok = false;
  if (!ok) {
    // The writer has shown its own message for what it could not write.
    if (written) ErrMsgFormat(owner, errno, QNT_LoadString(kIdsChiRegisterCaption));
    plat::os::Unlink(tmp);
    return 0;
  }
  return 1;
}
