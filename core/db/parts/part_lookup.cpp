// Part walks over the design root, the selected part, assign-pin strings and
// the pin-name checks of shapes.
//
// NOTES ON THE DESIGN
//
// (1) A walk keeps all its state in the search record: word 0 of the cursor
//     is the next list index, the page word the page found last.
// (2) Assign names and pin names compare exactly after trailing blanks are
//     cut; an empty assign name matches any live part.
#include "core/db/parts/part_lookup.h"

#include <cstdio>
#include <string>

#include "core/base/res/string_table.h"
#include "core/db/parts/parts_internal.h"
#include "core/db/parts/parts_strings.h"
#include "core/db/parts/shape_index.h"
#include "core/db/store/root_pages.h"
#include "core/nets/sym_walk_internal.h"
#include "core/select/select_obj.h"
#include "platform/sjis.h"

namespace {

// Records a find so that the next call starts behind it. The other cursor words are zeroed, as
// word 0 alone carries the position.
void Hit(SelCondition* cond, void* page, int32_t next) {
  cond->currentPage = page;
  cond->cursor[0] = next;
  for (int k = 1; k < 6; ++k) cond->cursor[k] = 0;
}

// The first entry of the first group, or null for a selection that is missing or empty. The
// getters below look at this entry only, however many are selected.
const SelectGrpData* First(const SelectObj* sel) {
  if (!sel || sel->grpNum < 1 || !sel->grp[0] || sel->grp[0]->count < 1) return nullptr;
  return &sel->grp[0]->data[0];
}

// A selection can name pages of other kinds, so the page code is tested before the cast.
SymPlace* FirstPlace(DDMContext* ctx, const SelectObj* sel) {
  const SelectGrpData* e = First(sel);
  void* p = (ctx && e) ? DAM_GetPage(ctx->dam, e->pageNo) : nullptr;
  return (p && DAM_GetPageCode(p) == kPageCodeSymPlace) ? static_cast<SymPlace*>(p) : nullptr;
}

// The size test guarantees a whole SymbolRec behind the header, so callers read the record without
// testing again. Deletion is not tested here; a caller that wants live parts looks at the head
// itself.
DataPH* SymbolOf(DDMContext* ctx, const SymPlace* place) {
  DataPH* h = place ? dAM_GetPage(ctx->dam, place->partRecordPage) : nullptr;
  return (h && h->dataCode == kPageCodeSymbol && h->pageSize >= kDataPHBytes + sizeof(SymbolRec)) ? h : nullptr;
}

}  // namespace

// A negative cursor starts at the front. A find at index 4 leaves the cursor at 5. Null has two
// meanings: at the end the cursor equals the part count, while after a failed list allocation it
// still has its old value.
SelectObj* DDM_GetNextSymbolData(DDMContext* ctx, SelCondition* cond) {
  if (!ctx || !cond) return nullptr;
  PCBInfData* root = DDM_Open_PCBInfData(ctx);
  if (!root) return nullptr;
  char name[kSelNameBytes];
  PdpCutName(name, cond->name1, kSelNameBytes - 1);
  int32_t n = SymPartCount(ctx);
  for (int32_t i = std::max(cond->cursor[0], 0); i < n; ++i) {
    SymPlace* place = SymPartAt(ctx, i);
    DataPH* sym = place ? SymbolOf(ctx, place) : nullptr;
    if (!sym || (PdpRecords<SymbolRec>(sym)->head & kPdpDeleted)) continue;
    if (name[0] && !PdpNameEqual(place->assignName, name, sizeof place->assignName)) continue;
    SelectObj* sel = DDM_SelectObj_AddData(ctx, nullptr, 0, int32_t(DDM_PCBInf_GetEntry(root, 0, i)), 0, 0, 0, 0, 0,
                                           0, 0, 0, 0);
    if (!sel) return nullptr;
    Hit(cond, place, i + 1);
    return sel;
  }
  // Parking the cursor at the count makes a repeated call end at once instead of walking the list
  // again.
  cond->cursor[0] = n;
  return nullptr;
}

// Works like the part walk, but over the shape list, where empty entries are allowed and skipped.
// Deletion is read from the flags of the index page itself, not from a QN record.
SelectObj* DDM_GetNextShapeData(SelCondition* cond, DDMContext* ctx, char* outName) {
  if (!ctx || !cond) return nullptr;
  int32_t n = DDM_SLIB_GetCount(ctx, 0);
  for (int32_t i = std::max(cond->cursor[0], 0); i < n; ++i) {
    DAMPageNo no = DDM_SLIB_GetEntry(ctx, 0, i);
    void* p = IsPagenoEmpty(no) ? nullptr : DAM_GetPage(ctx->dam, no);
    if (!p || DAM_GetPageCode(p) != kPageCodeShapeIndex) continue;
    auto* s = static_cast<FmtSymShape*>(p);
    if (s->flags & kPdpIndexDeleted) continue;
    SelectObj* sel = DDM_SelectObj_AddData(ctx, nullptr, 0, int32_t(no), 0, 0, 0, 0, 0, 0, 0, 0, 0);
    if (!sel) return nullptr;
    Hit(cond, s, i + 1);
    if (outName) {
      // The name is copied as stored, trailing blanks included, and the last byte is forced to the
      // terminator.
      std::memcpy(outName, s->name, kShapeNameBytes - 1);
      outName[kShapeNameBytes - 1] = '\0';
    }
    return sel;
  }
  cond->cursor[0] = n;
  return nullptr;
}

// Unlike the getters below, this one accepts a page of any code, so the caller must test the code
// before casting.
void* DDM_GetSelectFirstPage(DDMContext* ctx, const SelectObj* sel) {
  const SelectGrpData* e = First(sel);
  return (ctx && e) ? DAM_GetPage(ctx->dam, e->pageNo) : nullptr;
}

// The symbol record page of the selected part, deleted or not; null when the first entry is no
// part page.
DataPH* DDM_GetSelectQnSymAdr(DDMContext* ctx, const SelectObj* sel) {
  SymPlace* place = FirstPlace(ctx, sel);
  return place ? SymbolOf(ctx, place) : nullptr;
}

FmtSymShape* DDM_GetSelectSymShapePage(DDMContext* ctx, const SelectObj* sel) {
  SymPlace* place = FirstPlace(ctx, sel);
  void* p = place && !IsPagenoEmpty(place->shapeIndexPage) ? DAM_GetPage(ctx->dam, place->shapeIndexPage) : nullptr;
  return (p && DAM_GetPageCode(p) == kPageCodeShapeIndex) ? static_cast<FmtSymShape*>(p) : nullptr;
}

// 0 is also the word of a part with no turn and no mirror, so the result does not tell a missing
// part from an unturned one.
PlaceFlags DDM_GetMrrRotSelSymData(DDMContext* ctx, const SelectObj* sel) {
  DataPH* sym = DDM_GetSelectQnSymAdr(ctx, sel);
  return sym ? PdpRecords<SymbolRec>(sym)->placement : 0;
}

// The first match wins: once found is set, the pin pages still to come are visited but not
// searched. The result points into the pin page, so a write through it changes the design.
SymPinRec* DDM_GetSymPinRecByName(DDMContext* ctx, SymPlace* place, const char* pinName) {
  if (!ctx || !place || !pinName) return nullptr;
  SymPinRec* found = nullptr;
  ForEachPartPage(ctx, place, kPageCodeSymPinRec, [&](void* page) {
    DataPH* h = DAM_GetPageHeader(page);
    SymPinRec* r = PdpRecords<SymPinRec>(h);
    for (int32_t i = 0, c = PdpRecCount(h, 60); i < c && !found; ++i)
      if (PdpNameEqual(r[i].u.via.name, pinName, kPinNameBytes)) found = &r[i];
  });
  return found;
}

// ---- Assign pins ---------------------------------------------------------------

int DDM_SplitAssignPin(const char* text, char* assign, char* pinName) {
  // Both output buffers need 128 bytes, since either half can take the whole string. Without a
  // dash all of it is the assign name and the pin name is empty.
  if (!text) return 0;
  std::string s;
  for (const char* p = text; *p; ++p)
    if (*p != ' ') s += *p;
  if (s.size() > size_t(kAssignPinMaxChars)) return 0;
  // Searching from the end lets assign names contain dashes: "A-B-3" gives "A-B" and "3".
  size_t dash = s.rfind('-');
  std::string a = dash == std::string::npos ? s : s.substr(0, dash);
  std::string b = dash == std::string::npos ? std::string() : s.substr(dash + 1);
  std::memcpy(assign, a.c_str(), a.size() + 1);
  std::memcpy(pinName, b.c_str(), b.size() + 1);
  return 1;
}

// Finds the part with a one-step walk, then the pin by name. *part is set as soon as the part is
// found, so it can be filled although the result is 0 for a missing pin, and *pin is then null.
// With no part the outputs stay untouched.
int DDM_GetData_AssignPin(DDMContext* ctx, const char* assign, const char* pinName, FmtXY* point, DataPH** part,
                          SymPinRec** pin) {
  if (!ctx) return 0;
  SelCondition* cond = DDM_CleateSelCondition(ctx, nullptr, 0, 0, 0, 0, assign, "", 0);
  if (!cond) return 0;
  SelectObj* sel = DDM_GetNextSymbolData(ctx, cond);
  DDM_DelSelCondition(ctx, cond);
  SymPlace* place = FirstPlace(ctx, sel);
  DataPH* sym = place ? SymbolOf(ctx, place) : nullptr;
  // The selection only names the page; place and sym point to the design's own pages and are used
  // after it is freed.
  DDM_SelectObjFree(ctx, sel);
  if (!sym) return 0;
  if (part) *part = sym;
  SymPinRec* r = DDM_GetSymPinRecByName(ctx, place, pinName ? pinName : "");
  if (pin) *pin = r;
  if (!r) return 0;
  if (point) *point = FmtXY{r->p.pos.x, r->p.pos.y};
  return 1;
}

// "U1-3" gives the point of pin 3, "U1" the part's own point from its symbol record.
int DDM_GetPoint_AssignPin(DDMContext* ctx, const char* text, FmtXY* point, DataPH** part) {
  char assign[kAssignPinMaxChars + 1], pinName[kAssignPinMaxChars + 1];
  if (!ctx || !DDM_SplitAssignPin(text, assign, pinName)) return 0;
  if (pinName[0]) return DDM_GetData_AssignPin(ctx, assign, pinName, point, part, nullptr);
  SelCondition* cond = DDM_CleateSelCondition(ctx, nullptr, 0, 0, 0, 0, assign, "", 0);
  if (!cond) return 0;
  SelectObj* sel = DDM_GetNextSymbolData(ctx, cond);
  DDM_DelSelCondition(ctx, cond);
  DataPH* sym = DDM_GetSelectQnSymAdr(ctx, sel);
  DDM_SelectObjFree(ctx, sel);
  if (!sym) return 0;
  if (part) *part = sym;
  if (point) *point = FmtXY{PdpRecords<SymbolRec>(sym)->x, PdpRecords<SymbolRec>(sym)->y};
  return 1;
}

// A net belongs to a pin, so a string without a pin name is refused with 0. The number given is
// the pin's lgNet, not its phNet.
int DDM_GetNetno_AssignPin(DDMContext* ctx, const char* text, int32_t* net) {
  char assign[kAssignPinMaxChars + 1], pinName[kAssignPinMaxChars + 1];
  if (!ctx || !DDM_SplitAssignPin(text, assign, pinName) || !pinName[0]) return 0;
  SymPinRec* pin = nullptr;
  if (!DDM_GetData_AssignPin(ctx, assign, pinName, nullptr, nullptr, &pin)) return 0;
  if (net) *net = pin->lgNet;
  return 1;
}

// ---- Pin-name checks -------------------------------------------------------------

namespace {

// The resource string must fit the call: two texts when pin is given, a text and an integer when
// it is null. Names are stored in Shift-JIS and converted for display; a long message is cut to
// the buffer.
std::string Format(int id, const char* shape, const char* pin, int pinNo) {
  char buf[512];
  std::string name = plat::FromSjis(shape);
  if (pin)
    std::snprintf(buf, sizeof buf, QNT_LoadString(id), name.c_str(), plat::FromSjis(pin).c_str());
  else
    std::snprintf(buf, sizeof buf, QNT_LoadString(id), name.c_str(), pinNo);
  return buf;
}

void Warn(plat::Hwnd owner, const std::string& text) {
  plat::MessageBox(owner, text.c_str(), QNT_LoadString(kIdsWarningCaption), plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

}  // namespace

// Works in two passes over the first via page that the index lists; a shape without one passes.
// The first pass clears the check marks and cuts the names, the second compares pads of equal pin
// number and marks what it has dealt with.
int DDM_ShapePinNameCheck(DDMContext* ctx, plat::Hwnd owner, FmtSymShape* index) {
  if (!ctx || !index) return 1;
  DataPH* vias = nullptr;
  for (int32_t i = 0, n = DDM_ShapeIndexCount(index); i < n && !vias; ++i) {
    DataPH* h = IsPagenoEmpty(ShapeIndexPages(index)[i]) ? nullptr : dAM_GetPage(ctx->dam, ShapeIndexPages(index)[i]);
    if (h && h->dataCode == kPageCodeShapeVia) vias = h;
  }
  if (!vias) return 1;
  char shapeName[kShapeNameBytes + 1];
  PdpCutName(shapeName, index->name, kShapeNameBytes);
  QNFigRec* pad = PdpRecords<QNFigRec>(vias);
  int32_t n = PdpRecCount(vias, 60);
  char names[2][kInfoPinNameBytes + 1];
  for (int32_t i = 0; i < n; ++i) {
    // Marks stay on the pads after a check, so they must all be cleared before the second pass,
    // which skips marked pads.
    pad[i].status &= ~kPdpPinCheck;
    PdpCutName(names[0], pad[i].u.via.name, kPinNameBytes);
    std::memcpy(pad[i].u.via.name, names[0], std::strlen(names[0]) + 1);
    // Only a warning: ok is not touched, and the second pass leaves these pads out.
    if (pad[i].pinNo < 1 && names[0][0]) Warn(owner, Format(kIdsPinNoMinusOne, shapeName, names[0], 0));
  }
  int ok = 1;
  // The last pad has none behind it to compare with, so the loop stops one short.
  for (int32_t i = 0; i + 1 < n; ++i) {
    if ((pad[i].status & kPdpPinCheck) || pad[i].pinNo < 1) continue;
    pad[i].status |= kPdpPinCheck;
    PdpCutName(names[0], pad[i].u.via.name, kPinNameBytes);
    bool reported = false;
    for (int32_t j = i + 1; j < n; ++j) {
      if ((pad[j].status & kPdpPinCheck) || pad[j].pinNo != pad[i].pinNo) continue;
      PdpCutName(names[1], pad[j].u.via.name, kPinNameBytes);
      // Pads named A, A, B on one pin give a single warning: pad 0 clashes with B and marks it, so
      // pad 1 then skips B. One outer pad warns once at most.
      if (std::strcmp(names[0], names[1]) == 0 || reported) continue;
      Warn(owner, Format(kIdsPinNoShared, shapeName, nullptr, pad[i].pinNo));
      pad[j].status |= kPdpPinCheck;
      reported = true;
      ok = 0;
    }
  }
  return ok;
}

int DDM_ShpPinNameCheck_qnshp(DDMContext* ctx, plat::Hwnd owner, DataPH* shape) {
  // Key 4 of the shape page is the shape key. A shape that has no index page yet counts as passed.
  FmtSymShape* index = shape ? DDM_GetSymShape_ShpKey(ctx, shape->key[3].value) : nullptr;
  return index ? DDM_ShapePinNameCheck(ctx, owner, index) : 1;
}

// Goes on after a failing shape, so one call shows the warnings of the whole list.
int DDM_AllShpPinNameCheck(DDMContext* ctx, plat::Hwnd owner) {
  int ok = 1;
  for (int32_t i = 0, n = DDM_SLIB_GetCount(ctx, 0); i < n; ++i) {
    DAMPageNo no = DDM_SLIB_GetEntry(ctx, 0, i);
    void* p = IsPagenoEmpty(no) ? nullptr : DAM_GetPage(ctx->dam, no);
    if (p && DAM_GetPageCode(p) == kPageCodeShapeIndex && !DDM_ShapePinNameCheck(ctx, owner, static_cast<FmtSymShape*>(p)))
      ok = 0;
  }
  return ok;
}
