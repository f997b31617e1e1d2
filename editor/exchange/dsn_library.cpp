// The library section of the routing-tool export.
//
// NOTES ON THE DESIGN
// (1) Pins are read pairwise from the representative part's pin pages and
//     its shape's pin pages: the placed pin gives the name and number the
//     router connects, the shape pin the position and via.
// (2) A pin whose via row names a defined via in a design that does not use
//     defined vias is handled by its own via, as a pin without one.
// (3) Images get keepouts only in the router's export; the simulator's has
//     no use for them, so none of its images carries any.
#include "editor/exchange/dsn_library.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/root_pages.h"
#include "core/nets/sym_place.h"
#include "core/tables/aperture_table.h"
#include "core/tables/defvia_table.h"
#include "core/tables/table_fields.h"
#include "core/tables/via_table.h"
#include "editor/shell/engine_env.h"
#include "platform/sjis.h"

namespace {

// Writes the router's images: for each shape its pins with their padstack numbers, and its
// keepouts. DsnLibraryWrite opens the work store and bundles the tables in a Run; CollectPins then
// gathers the pins and refills the pinPadstacks of the caller's pad lists, noting pins whose via
// cannot be used. Those are reported, after which the images of pinless shapes and then those of
// shapes with pins are written. CollectPins has to come before ImagesWrite, because the via check
// reads the padstacks it recorded. A failed write travels up as kDsnWriteFailed.
struct PinEntry {
  int16_t no;
  std::string name;  // the placed pin's
  std::string shapeName;
  int32_t shapeNo;
  // Settled by CollectPins: a defined via's number, shifted unless the pin has a pad figure, or
  // else the number of the shape pin's own via.
  int32_t padstack;
  int32_t x, y;
};

// A pin whose via Run::Usable refused. ox and oy are the part's position, not the pin's; named is
// false for a placed pin with a blank name, which keeps it out of the report.
struct RemovedPin {
  std::string shapeName, assignName;
  int32_t ox, oy;
  bool named;
};

// Eight characters at least, three decimals: a value of kUnitsPerMm comes out as 1.000 with three
// blanks before it.
std::string Mm(int32_t v) { return DsnFmt("%8.3lf", v / kUnitsPerMm); }

// Without a work store ctx, vias and layers are null; Row then finds nothing and Aperture gives 0.
// The level list is held by reference and must outlive the Run.
struct Run {
  DDMContext* ctx;
  void* vias;
  const ViaLayerRec* layers;
  const DsnLevelList& list;

  const QNViaTblRec* Row(int32_t viaNo) const { return vias ? TVT_Get_QNViaTblRec(vias, viaNo) : nullptr; }
  int32_t Aperture(int32_t viaNo, int16_t level) const {
    const QNViaTblRec* r = Row(viaNo);
    return r ? TVT_Get_AptNo_Level(layers, r, level) : 0;
  }
  // Whether the router can use the via's pads: a pad on some Signal layer,
  // and a lone surface pad only without a drilled hole.
  int16_t Usable(int32_t viaNo) const {
    // These count level entries, not distinct layers. One Signal pad with a drilled hole is
    // refused, but the same pad with a Power pad beside it, or with a second Signal level, is
    // accepted.
    int o = 0, p = 0;
    for (const DsnLevelEntry& e : list.entries) {
      if (!e.chosen() || DsnLayerNo(e.level, list) == 0 || Aperture(viaNo, e.level) <= 0) continue;
      if (e.kind == kDsnSignal) ++o;
      if (e.kind == kDsnPower) ++p;
    }
    if (o == 0) return 0;
    if (o == 1 && p == 0) {
      const int32_t hole = TVT_GetHoleSize(ctx, viaNo, 0).x;
      // Sizes 0 and -1 both stand for no hole.
      return hole == 0 || hole == -1 ? 1 : 0;
    }
    return 1;
  }
};

std::string KeepoutName(int16_t kind) { return kind == kDsnViaKeepout ? "via_keepout" : "keepout"; }

// One plane's keepout by its level's entry; 0, or 3 after a failed write.
int PlaneKeepoutWrite(DsnFile* dsn, const DsnLevelList& list, DataPH* page) {
  const int16_t level = int16_t(dam_Get_key_of_DataPH(page, 1));
  const DsnLevelEntry* e = DsnLevelEntryOf(list, level);
  // Entries of other kinds write nothing and still return 0. Whether the level is chosen is not
  // asked here; both callers test that first.
  if (!e || (e->kind != kDsnViaKeepout && e->kind != kDsnWiringKeepout && e->kind != kDsnSignal)) return 0;
  // A Signal plane blocks just its own layer and is dropped when it has none. The two keepout
  // kinds name SIGNAL instead, so they need no layer number.
  const int16_t layer = e->kind == kDsnSignal ? DsnLayerNo(level, list) : 0;
  if (e->kind == kDsnSignal && layer == 0) return 0;
  const std::string name = KeepoutName(e->kind);
  const std::string on = e->kind == kDsnSignal ? DsnFmt("L%d", layer) : std::string("SIGNAL");
  int32_t kind = 0;
  std::vector<DsnPadPoint> pts = DsnPlanePoints(page, level, &kind);
  if (kind == kDsnPadPolygon) DsnPolygonTidy(&pts);
  // A circle comes as two points: the centre in pts[0] and the diameter in pts[1].x, which the
  // circle form takes before the centre. Anything else goes out as a polygon.
  if (kind == kDsnPadCircle && pts.size() == 2) {
    const std::string line = "  (" + name + " (circle  " + on + " " + Mm(pts[1].x) + "  " + Mm(pts[0].x) + "  " +
                             Mm(pts[0].y) + " " + "  ))\r\n";
    return DsnPut(dsn, line) ? 0 : kDsnWriteFailed;
  }
  if (!DsnPut(dsn, "  (" + name + " (polygon  " + on + " 0 \r\n")) return kDsnWriteFailed;
  for (const DsnPadPoint& p : pts)
    if (!DsnPut(dsn, Mm(p.x) + "  " + Mm(p.y) + " \r\n")) return kDsnWriteFailed;
  return DsnPut(dsn, "  ))\r\n") ? 0 : kDsnWriteFailed;
}

int ImageKeepoutsWrite(DsnFile* dsn, const DsnLevelList& list, int32_t shapeNo) {
  for (DataPH* p = dam_NextPage(nullptr, kKindShapePlane, 4, shapeNo); p;
       p = dam_NextPage(p, kKindShapePlane, 4, shapeNo)) {
    const int16_t level = int16_t(dam_Get_key_of_DataPH(p, 1));
    // Planes that carry a pin number are left out: -1 marks a plane that belongs to the shape
    // itself.
    if ((dam_Get_status_of_DataPH(p) & kShapePlaneDeleted) || !DsnLevelChosen(list, level) ||
        DsnPlanePinNo(p) != -1)
      continue;
    if (PlaneKeepoutWrite(dsn, list, p)) return kDsnWriteFailed;
  }
  return 0;
}

// A pin numbered below 1 becomes keepouts the size of its pad or hole.
int PinKeepoutWrite(const Run& run, DsnFile* dsn, const PinEntry& pin) {
  // The clamp turns a size of -1 into 0, so that h == 0 below covers both ways of having no hole.
  const int32_t h = run.ctx ? std::max(TVT_GetHoleSize(run.ctx, pin.padstack, 0).x, 0) : 0;
  struct Item {
    int16_t layer;
    int32_t wx, wy;
    uint16_t shape;
  };
  std::vector<Item> items;
  DataPH* sizes = TSZ_Of(run.ctx);
  for (const DsnLevelEntry& e : run.list.entries) {
    const int16_t layer = DsnLayerNo(e.level, run.list);
    if (!e.chosen() || layer == 0) continue;
    const int32_t apt = run.Aperture(pin.padstack, e.level);
    if (apt <= 0 && h == 0) continue;
    // A level with the hole but no pad adds no width: the hole decides there.
    const TszTblRec* r = apt > 0 && sizes ? TSZ_Get_TszTblRec(sizes, apt) : nullptr;
    const FmtXY w = r ? TSZ_Get_OutWidthXY(r) : FmtXY{};
    items.push_back({layer, w.x, w.y, r ? TSZ_Get_ShpCode(r) : uint16_t(0)});
  }
  if (items.empty()) return 0;
  // The widest pad is sought among the items on the first item's layer. With widths 1.2 and 1.5 on
  // that layer and 2.0 on another, 1.5 is taken, and that one size serves for all the layers
  // written below.
  Item best = items[0];
  for (const Item& i : items)
    if (i.layer == items[0].layer && i.wx > best.wx) best = i;
  // A hole at least as wide as the pad decides the size; on equal widths the hole is taken.
  const bool hole = h >= best.wx;
  const int32_t x = pin.x, y = pin.y;
  // Each chosen level with a layer gets the keepout, including one that had no pad of its own.
  for (const DsnLevelEntry& e : run.list.entries) {
    const int16_t layer = DsnLayerNo(e.level, run.list);
    if (!e.chosen() || layer == 0) continue;
    std::string line;
    // Shape code 0 is written as a circle. Items without an aperture record also carry 0, so a
    // bare hole becomes a circle too.
    if (best.shape == 0) {
      line = DsnFmt("  (keepout (circle  L%d %8.3lf  %8.3lf  %8.3lf ))\r\n", layer,
                    (hole ? h : best.wx) / kUnitsPerMm, x / kUnitsPerMm, y / kUnitsPerMm);
    } else if (hole) {
      // The halving is done in whole units before the division: a hole of 301 reaches 150 to
      // either side. The first corner is repeated as the fifth point to close the outline.
      const double l = (x - h / 2) / kUnitsPerMm, r = (x + h / 2) / kUnitsPerMm;
      const double b = (y - h / 2) / kUnitsPerMm, t = (y + h / 2) / kUnitsPerMm;
      line = DsnFmt(
          "  (keepout (polygon  L%d 0 %8.3lf %8.3lf %8.3lf %8.3lf  %8.3lf %8.3lf  %8.3lf %8.3lf  %8.3lf %8.3lf ))\r\n",
          layer, l, b, r, b, r, t, l, t, l, b);
    } else {
      const double l = (x - best.wx / 2) / kUnitsPerMm, r = (x + best.wx / 2) / kUnitsPerMm;
      const double b = (y - best.wy / 2) / kUnitsPerMm, t = (y + best.wy / 2) / kUnitsPerMm;
      line = DsnFmt(
          "  (keepout (polygon  L%d 0 %8.3lf %8.3lf %8.3lf %8.3lf  %8.3lf %8.3lf %8.3lf %8.3lf %8.3lf %8.3lf ))\r\n",
          layer, l, b, r, b, r, t, l, t, l, b);
    }
    if (!DsnPut(dsn, line)) return kDsnWriteFailed;
  }
  return 0;
}

// Images of the placed shapes that have no pins but keepout planes.
int PinlessImagesWrite(DDMContext* ctx, DsnFile* dsn, const DsnLevelList& list) {
  PCBInfData* root = ctx ? DDM_Open_PCBInfData(ctx) : nullptr;
  std::vector<std::string> seen;
  // A null root, as when there is no context, ends the loop at once and the function returns 0.
  for (int32_t i = 0; root && i < root->lists[0].count; ++i) {
    const DAMPageNo no = DDM_PCBInf_GetEntry(root, 0, i);
    auto* part = no ? static_cast<SymPlace*>(DAM_GetPage(DDM_GetDamHandle(ctx), no)) : nullptr;
    if (!part || (part->flags & kSymPlaceDeleted)) continue;
    if (!part->shapeIndexPage) continue;
    auto* shape = static_cast<FmtSymShape*>(DAM_GetPage(DDM_GetDamHandle(ctx), part->shapeIndexPage));
    if (!shape) continue;
    // strnlen because a name that fills its field need not have a terminator.
    const std::string name(shape->name, strnlen(shape->name, kShapeNameBytes));
    // Several parts may share a shape; the first one met writes the image and the rest are passed
    // over.
    if (std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
    seen.push_back(name);
    // The cast keeps a key with its top bit set positive: -25536 becomes 40000, the form the page
    // search is given.
    const int32_t shapeNo = uint16_t(shape->shapeKey);
    // A shape with a pin page is left to ImagesWrite.
    if (dam_NextPage(nullptr, kKindShapeVia, 4, shapeNo)) continue;
    // The image header waits for the first chosen plane that has a layer or needs none, so a shape
    // without such a plane writes nothing.
    bool open = false;
    for (DataPH* p = dam_NextPage(nullptr, kKindShapePlane, 4, shapeNo); p;
         p = dam_NextPage(p, kKindShapePlane, 4, shapeNo)) {
      const int16_t level = int16_t(dam_Get_key_of_DataPH(p, 1));
      const DsnLevelEntry* e = DsnLevelEntryOf(list, level);
      if (!e || !e->chosen()) continue;
      // The keepout kinds pass without a layer number, matching PlaneKeepoutWrite.
      if (e->kind != kDsnViaKeepout && e->kind != kDsnWiringKeepout && DsnLayerNo(level, list) == 0) continue;
      if (!open && !DsnPut(dsn, " (image " + name + "\r\n")) return kDsnWriteFailed;
      open = true;
      if (DsnPlanePinNo(p) != -1) continue;
      if (PlaneKeepoutWrite(dsn, list, p)) return kDsnWriteFailed;
    }
    if (open && !DsnPut(dsn, " )\r\n")) return kDsnWriteFailed;
  }
  return 0;
}

// Tells whether a pin is drawn with its own line or plane pads. CollectPins then records no
// padstack for it, and ImagesWrite takes its number from the figure.
bool HasPadFigure(const DsnPadLists& lists, const std::string& shape, const std::string& pin) {
  return std::any_of(lists.rects.begin(), lists.rects.end(),
                     [&](const DsnPadRect& r) { return r.shapeName == shape && r.pinName == pin; }) ||
         std::any_of(lists.polys.begin(), lists.polys.end(),
                     [&](const DsnPadPoint& r) { return r.shapeName == shape && r.pinName == pin; });
}

void RemovedPinsReport(const std::vector<RemovedPin>& removed) {
  // Pins without a name do not spoil the file, so a list of nothing but those gives no report.
  if (std::none_of(removed.begin(), removed.end(), [](const RemovedPin& r) { return r.named; })) return;
  DsnErrorLine(DsnSjis("このＤＳＮファイルは、ピンを削除した為使用できません\r\n"));
  const std::string fmt = DsnSjis("シンボル名[%s]アサイン名[%s]\r\n座標[X=%8.3lf Y=%8.3lf]\r\n");
  std::vector<std::pair<std::string, std::string>> done;
  for (const RemovedPin& r : removed) {
    if (!r.named) continue;
    const std::pair<std::string, std::string> key{r.shapeName, r.assignName};
    // A part is listed once however many of its pins were removed.
    if (std::find(done.begin(), done.end(), key) != done.end()) continue;
    done.push_back(key);
    DsnPut(DsnRun().errorList, DsnFmt(fmt.c_str(), r.shapeName.c_str(), r.assignName.c_str(), r.ox / kUnitsPerMm,
                                      r.oy / kUnitsPerMm));
    // The image is shared, so the other placed symbols with the same shape name have lost the pin
    // too and are listed with their own positions.
    for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0)) {
      // The count is checked before the page's first record is read.
      if (dam_Get_cnt_of_DataPH(p) < 1) continue;
      const SymbolRec* s = PdpRecords<SymbolRec>(p);
      if ((s->head & kPdpDeleted) || DsnBlankName(s->assignName, kSymAssignBytes)) continue;
      if (strncmp(s->partName, r.shapeName.c_str(), 12) != 0 || strncmp(s->assignName, r.assignName.c_str(), 10) == 0)
        continue;
      const std::string part(s->partName, strnlen(s->partName, kSymPartNameBytes));
      const std::string assign(s->assignName, strnlen(s->assignName, kSymAssignBytes));
      DsnPut(DsnRun().errorList,
             DsnFmt(fmt.c_str(), part.c_str(), assign.c_str(), s->x / kUnitsPerMm, s->y / kUnitsPerMm));
    }
  }
}

// The pins of the shapes used, placed pin beside shape pin, with their
// padstack numbers; fills the pin padstacks and the removed pins.
std::vector<PinEntry> CollectPins(plat::Hwnd owner, const Run& run, bool defUse, DsnPadLists* lists,
                                  std::vector<RemovedPin>* removed) {
  // Added to defined via numbers to make padstack numbers: with a base of 100, defined via 3
  // becomes 103.
  const int32_t base = lists->nextPadstackNo;
  std::vector<PinEntry> pins;
  for (const DsnShapeUse& s : DsnShapesUsed()) {
    const std::string assign(s.part->assignName, strnlen(s.part->assignName, kSymAssignBytes));
    DataPH* placed = dam_NextPage(nullptr, kKindSymPin, 4, s.symbolNo);
    DataPH* shaped = dam_NextPage(nullptr, kKindShapeVia, 4, s.shapeNo);
    // Both page chains advance together, since pin i of a placed page is matched with pin i of the
    // shape page. The walk ends with the shorter chain.
    for (; placed && shaped; placed = dam_NextPage(placed, kKindSymPin, 4, s.symbolNo),
                             shaped = dam_NextPage(shaped, kKindShapeVia, 4, s.shapeNo)) {
      const int32_t nPlaced = dam_Get_cnt_of_DataPH(placed), nShaped = dam_Get_cnt_of_DataPH(shaped);
      if (nPlaced != nShaped) {
        plat::MessageBeep(plat::MB_ICONERROR);
        plat::MessageBox(owner, "内部エラー発生", "致命的エラー", plat::MB_OK | plat::MB_ICONERROR);
      }
      const QNFigRec* pp = PdpRecords<QNFigRec>(placed);
      const QNFigRec* sp = PdpRecords<QNFigRec>(shaped);
      // After a count mismatch has been announced, the smaller count keeps both record arrays
      // within bounds.
      for (int32_t i = 0; i < std::min(nPlaced, nShaped); ++i) {
        if (sp[i].status & kPdpDeleted) continue;
        const std::string name = DsnPinName(pp[i]), shapePin = DsnPinName(sp[i]);
        if (name != shapePin)
          plat::MessageBox(owner,
                           "ピン名が変更されています 部品名 " + plat::FromSjis(s.shapeName) + "　" +
                               plat::FromSjis(shapePin) + "→" + plat::FromSjis(name) +
                               "  \n このDSNは使用できません　　",
                           "DSN Out", plat::MB_OK | plat::MB_ICONERROR);
        const bool figure = HasPadFigure(*lists, s.shapeName, shapePin);
        const QNViaTblRec* placedRow = run.vias ? TVT_Get_QNViaTblRec(run.vias, pp[i].tableNo) : nullptr;
        // The defined via is looked up through the placed pin's row, while the pin's own via below
        // comes from the shape pin.
        const int32_t d = placedRow ? TVT_Get_DefViaNo(placedRow) : 0;
        int32_t padstack = 0;
        if (d != 0 && defUse) {
          // With a pad figure the plain number is kept and no padstack is recorded; without one
          // the shifted number is recorded once, however many pins share it. Its usable mark of 0
          // does no harm, as PadstackUsable accepts any padstack when defUse is set.
          padstack = figure ? d : base + d;
          std::vector<DsnPinPadstack>& used = lists->pinPadstacks;
          const auto same = [&](const DsnPinPadstack& p) { return p.padstack == base + d; };
          if (!figure && std::none_of(used.begin(), used.end(), same)) used.push_back({base + d, 0});
        } else {
          // Only the low 16 bits hold the via row: 0x00020005 means row 5.
          const QNViaTblRec* row = run.Row(int32_t(uint32_t(sp[i].tableNo) & 0xFFFF));
          padstack = row ? ViaRec_GetNo(row) : 0;
          if (!figure) {
            const int16_t usable = run.Usable(padstack);
            lists->pinPadstacks.push_back({padstack, usable});
            const bool named = !DsnBlankName(pp[i].u.via.name, kPinNameBytes);
            // The pin is still collected below. ImagesWrite leaves it out when its padstack fails
            // the check there.
            if (!usable) removed->push_back({s.shapeName, assign, s.part->x, s.part->y, named});
          }
        }
        // Number and name come from the placed pin, the position from the shape pin, so
        // coordinates are those of the shape.
        pins.push_back({pp[i].pinNo, name, s.shapeName, s.shapeNo, padstack, sp[i].p.pos.x, sp[i].p.pos.y});
      }
    }
  }
  return pins;
}

// The via check: a padstack of a pad figure, any padstack when the design
// uses defined vias, else a via whose pads the router can use.
bool PadstackUsable(const DsnPadLists& lists, bool defUse, int32_t p) {
  return std::any_of(lists.rects.begin(), lists.rects.end(), [&](const DsnPadRect& r) { return r.viaCode == p; }) ||
         std::any_of(lists.polys.begin(), lists.polys.end(), [&](const DsnPadPoint& r) { return r.viaCode == p; }) ||
         defUse || DsnPinPadstackUsable(lists, p) != 0;
}

// The padstack of a pin drawn with pads: the first line pad's, overridden
// by the first plane pad's; -1 after the message when neither has one.
int32_t PadFigureNumber(plat::Hwnd owner, const DsnPadLists& lists, const PinEntry& pin) {
  int32_t number = -1;
  for (const DsnPadRect& r : lists.rects)
    if (r.shapeName == pin.shapeName && r.pinName == pin.name) {
      number = r.padstack;
      break;
    }
  // This search runs even after a line pad was found, so line pad 12 and plane pad 15 give 15.
  // Plane pads are matched by pin number, line pads by pin name.
  for (const DsnPadPoint& r : lists.polys)
    if (r.shapeName == pin.shapeName && r.pinNo == pin.no) {
      number = r.padstack;
      break;
    }
  if (number == -1) {
    plat::MessageBeep(plat::MB_ICONERROR);
    plat::MessageBox(owner, "内部エラー発生", "WARRNING", plat::MB_OK | plat::MB_ICONERROR);
  }
  return number;
}

int ImagesWrite(plat::Hwnd owner, const Run& run, DsnFile* dsn, const DsnPadLists& lists, bool defUse,
                const std::vector<PinEntry>& pins, int variant) {
  // The first pin written to the image now open, or null before any. A change of shape name starts
  // a new image, so pins of one shape must stand together, as CollectPins appends them.
  const PinEntry* open = nullptr;
  std::vector<int32_t> reported;
  for (const PinEntry& pin : pins) {
    // This comes before the header is written, so a shape whose pins all fail the check gets no
    // image here.
    if (!PadstackUsable(lists, defUse, pin.padstack)) {
      if (std::find(reported.begin(), reported.end(), pin.padstack) == reported.end()) {
        reported.push_back(pin.padstack);
        const std::string fmt = DsnSjis("ＶＩＡ番号[%d]は、フラッシュの設定が不完全の為省略しました\r\n");
        DsnErrorLine(DsnFmt(fmt.c_str(), pin.padstack));
      }
      continue;
    }
    if (!open || open->shapeName != pin.shapeName) {
      // The previous shape's keepouts belong inside its image: they must go out before the closing
      // parenthesis in the next line and before open moves on.
      if (open && variant == 0 && ImageKeepoutsWrite(dsn, run.list, open->shapeNo)) return kDsnWriteFailed;
      if (!DsnPut(dsn, (open ? " )\r\n(image " : " (image ") + pin.shapeName + "\r\n")) return kDsnWriteFailed;
      open = &pin;
    }
    const int32_t number =
        HasPadFigure(lists, pin.shapeName, pin.name) ? PadFigureNumber(owner, lists, pin) : pin.padstack;
    // Such a pin cannot be connected, so it blocks its area instead of getting a pin line.
    if (pin.no < 1) {
      if (PinKeepoutWrite(run, dsn, pin)) return kDsnWriteFailed;
      continue;
    }
    if (!DsnPut(dsn, DsnFmt("  (pin  %d  ", number) + pin.name + " " + Mm(pin.x) + " " + Mm(pin.y) + " )\r\n"))
      return kDsnWriteFailed;
  }
  // No later pin closes the last image, so its keepouts and parenthesis are written here.
  if (open && variant == 0 && ImageKeepoutsWrite(dsn, run.list, open->shapeNo)) return kDsnWriteFailed;
  return open && !DsnPut(dsn, " )\r\n") ? kDsnWriteFailed : 0;
}

}  // namespace

int DsnLibraryWrite(plat::Hwnd owner, DsnFile* dsn, DsnFile*, DsnPadLists* lists, const DsnLevelList& list,
                    int variant, int pinlessPlanes) {
  DDMContext* ctx = ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr;
  void* vias = ctx ? DDM_Open_ViaTable(ctx) : nullptr;
  const Run run{ctx, vias, vias ? TVT_Get_TvtViaLayerTbl(vias) : nullptr, list};
  const bool defUse = ctx && DDM_GetDefViaUse(ctx) != 0;
  // The lists belong to the caller; without this, padstacks of an earlier run would pass into this
  // one's via check.
  lists->pinPadstacks.clear();
  std::vector<RemovedPin> removed;
  const std::vector<PinEntry> pins = CollectPins(owner, run, defUse, lists, &removed);
  RemovedPinsReport(removed);

  int result = 0;
  // Variant 1 without pins writes no section at all; otherwise the header goes out even if no
  // image follows. The section's own parenthesis is still open on return.
  if (variant != 1 || !pins.empty()) {
    if (!DsnPut(dsn, "(library\r\n") || (pinlessPlanes && PinlessImagesWrite(ctx, dsn, list)))
      result = kDsnWriteFailed;
    else
      result = ImagesWrite(owner, run, dsn, *lists, defUse, pins, variant);
  }
  // Closed last, on success and failure alike, because run's via tables were opened through ctx.
  if (ctx) DDM_Close(ctx);
  return result;
}
