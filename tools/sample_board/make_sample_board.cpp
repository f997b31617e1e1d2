// Writes the sample board a new user opens to try the editor: on the tables
// of a new design (tools/board_template), a 60 x 40 mm board outline with the
// routing edge inside it and the board's shape as a fill, four parts with
// pads and body outlines, traces on levels 1 and 2 joined by vias, a ground
// plane on level 2 with an island cut out, texts, nets whose pins not yet
// joined by traces show as rats on the rats level, and the level the design
// rule check marks its findings on. Built through the core library's own
// calls on a new design, saved as a design file.
//
//   make_sample_board <folder>
//
// writes "<folder>/sample.tpw" and the part library of its parts in
// "<folder>/parts/"; the copies kept in res/ are this program's output,
// seeded into the program folder at start.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/base/font/font.h"
#include "core/base/font/font_internal.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/table_no_check.h"
#include "core/db/pages/drc_param.h"
#include "core/db/figures/text_record.h"
#include "core/db/files/db_init.h"
#include "core/db/files/design_file.h"
#include "core/db/parts/part_records.h"
#include "core/nets/sym_walk_internal.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_emulation.h"
#include "core/db/parts/part_build.h"
#include "core/db/parts/chi_reader.h"
#include "core/db/planes/plane_page.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/page_store.h"
#include "core/db/store/root_pages.h"
#include "core/db/store/work_file.h"
#include "core/db/store/work_file_internal.h"
#include "core/nets/net_group.h"
#include "core/nets/net_group_query.h"
#include "core/nets/netlist_edit_pins.h"
#include "core/nets/pin_ref.h"
#include "core/nets/rats_remake.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_register_internal.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_pages_internal.h"
#include "core/nets/sym_place.h"
#include "core/tables/aperture_table.h"
#include "core/tables/hole_table.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "core/tables/line_table.h"
#include "core/tables/rule_table.h"
#include "core/tables/text_line_table.h"
#include "core/tables/via_table.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/core/db/parts/chi_builder.h"
#include "tools/board_template/board_tables.h"
#include "tools/sample_board/sample_board.h"

namespace {

using namespace sample_board;

constexpr int32_t mm = sample_board::kUnitsPerMm;

// Where the design rule check draws what it finds.
bool CheckOutput(DDMContext* ctx) {
  DRCParam* param = DDM_Open_DRCParam(ctx);
  if (!param) return false;
  param->commonErrorLevel = board_tables::kErrorLevel;
  param->flags |= kDrcCommonLevel;
  return true;
}

DataPH* Fill(DDMContext* ctx, int16_t level, int32_t net, const PlaneBox& outline, const PlaneBox* island);

// A closed rectangle of thin figure lines on the level.
void Rectangle(int16_t level, const PlaneBox& b) {
  const int32_t c[5][2] = {{b.x0, b.y0}, {b.x1, b.y0}, {b.x1, b.y1}, {b.x0, b.y1}, {b.x0, b.y0}};
  for (int i = 0; i < 4; ++i) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, kThinRow, -1, -1, -1, c[i][0], c[i][1], c[i + 1][0], c[i + 1][1]);
    PDL_InsertNewData(level, &r, nullptr);
  }
}

// The board's edge, the edge routing keeps inside, and the board's shape as
// one fill.
bool Outlines(DDMContext* ctx) {
  Rectangle(kOutlineLevel, kBoard);
  Rectangle(kRouteOutlineLevel, kRouteArea);
  return Fill(ctx, kBoardAreaLevel, -1, kBoard, nullptr) != nullptr;
}

void Nets(DDMContext* ctx) {
  for (const Net& n : kNets) {
    NetGrpData* grp = DDM_NetGrpCreate(ctx, n.number, n.name, "", 4);
    if (!grp) continue;
    grp->ratsLevel = kRatsLevel;
    grp->ratsLineNo = kThinRow;
    grp->routeLineNo = kTraceRow;
    DDM_PCBInf_AddNetPage(ctx, grp);
  }
}

// The part-file image of a part of n pins: pads in a row from the origin,
// a body box on the silk level.
chi_test::ChiImage PartImage(int pins) {
  chi_test::ChiImage img;
  img.pads.resize(size_t(pins));
  for (int k = 0; k < pins; ++k) {
    chi_test::Pad& pad = img.pads[size_t(k)];
    pad.x = k * kPitch;
    pad.viaNo = uint16_t(kPinRow);
    pad.pinNo = int16_t(k + 1);
    pad.name = std::to_string(k + 1);
  }
  const int32_t x0 = -mm, y0 = -mm, x1 = (pins - 1) * kPitch + mm, y1 = mm;
  const int32_t box[5][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
  for (int i = 0; i < 4; ++i) {
    chi_test::Line l = chi_test::Side(box[i][0], box[i][1], box[i + 1][0], box[i + 1][1]);
    l.level = kSilkLevel;
    l.lineNo = uint16_t(kThinRow);
    img.lines.push_back(l);
  }
  img.body[0] = x0, img.body[1] = y0, img.body[2] = x1, img.body[3] = y1;
  // Heights for the IDF output: a chip, a connector, a small part.
  img.height = pins == 6 ? 150000 : pins == 4 ? 800000 : 60000;
  return img;
}

std::string ShapeName(int pins) { return "SHP" + std::to_string(pins); }

// A placed part as the program places one: its shape read from its part-file
// image, the part made from the shape at its place, then each pin's reference
// joined to its net.
bool AddPart(DDMContext* ctx, const Part& p) {
  const std::string bytes = PartImage(p.pins).Build();
  ChiFile file = ChiFileOnMemory(bytes.data(), bytes.size());
  const std::string shapeName = ShapeName(p.pins);
  DataPH* shape = PDP_SameShapeUseCheck(shapeName.c_str(), nullptr);
  if (!shape && PartLoadChiShape(ctx, &file, nullptr, shapeName.c_str(), 1, nullptr, "sample") != 1) return false;
  shape = PDP_SameShapeUseCheck(shapeName.c_str(), nullptr);
  DataPH* part = shape ? PDP_AllocNewDataArea_Sym() : nullptr;
  if (!part) return false;
  PDP_MakeQnSymbolData(ctx, part, shape, shapeName.c_str(), p.name, p.x, p.y, 0, kPdpSideFront);
  PDP_MakeQnSymbolViaData(ctx, part, shape, p.x, p.y, 0);
  if (DDM_OneSymAndShpEmulationQN(ctx, part) != 1) return false;
  SymPlace* place = SymPartAt(ctx, SymPartCount(ctx) - 1);
  if (!place || std::strcmp(place->assignName, p.name) != 0) return false;
  const DAMPageNo placeNo = DAM_GetPageNo(ctx->dam, place);
  for (int k = 0; k < p.pins; ++k) {
    if (p.nets[k] < 0) continue;
    PinRef ref{};
    DDM_MakeFmtPinRef(&ref, ctx, placeNo, k, -1);
    if (DDM_RegistorPinRef(ctx, &ref, p.nets[k], NetName(p.nets[k]), "") <= 0) return false;
    // The pin's own records carry the net too, as the net-in leaves them:
    // the part commands find a pin's traces and rats through it.
    if (!DDM_EdtNetList_SetPinNet(ctx, &ref, DDM_GetNetGrpPageNo(ctx, p.nets[k]), p.nets[k], nullptr)) return false;
  }
  return true;
}

bool AddTrace(DDMContext* ctx, const Trace& t) {
  std::vector<char> rec(SigStringBytes(t.count));
  auto* s = reinterpret_cast<SigStringData*>(rec.data());
  s->length = static_cast<uint16_t>(rec.size());
  s->kind = kSigKindString;
  s->level = t.level;
  s->lineNo = kTraceRow;
  s->physNet = -1;
  s->capacity = s->used = t.count;
  for (int i = 0; i < t.count; ++i) {
    SigPoint* p = SigStringPoint(rec.data(), i);
    p->kind = i == 0 ? kSigPointFirst : kSigPointLine;
    p->x = t.points[i].x, p->y = t.points[i].y;
  }
  return DDM_RegistorSigLine(ctx, rec.data(), t.net, NetName(t.net), "") > 0;
}

bool AddVia(DDMContext* ctx, const Via& v) {
  SigVia rec{};
  rec.length = kSigViaBytes;
  rec.kind = kSigKindVia;
  rec.viaNo = kViaRow;
  rec.physNet = -1;
  rec.x = v.x, rec.y = v.y;
  return DDM_RegistorSigVia(ctx, &rec, v.net, NetName(v.net), "", nullptr) != nullptr;
}

// A fill on the level, on the net (0 none), with an island cut out when one
// is given.
DataPH* Fill(DDMContext*, int16_t level, int32_t net, const PlaneBox& outline, const PlaneBox* island) {
  const int32_t islandN[1] = {5};
  DataPH* h = PZB_AllocNewDataArea(level, net, 5, island ? 1 : 0, islandN);
  if (!h) return nullptr;
  auto* r = static_cast<PzbRec*>(DAM_GetPageData(h));
  int32_t i = 0;
  auto contour = [&](uint16_t kind, const PlaneBox& b) {
    r[i++].head = MakePzbHead(kind, 1, 5, 0);
    const int32_t pts[5][2] = {{b.x0, b.y0}, {b.x0, b.y0}, {b.x1, b.y0}, {b.x1, b.y1}, {b.x0, b.y1}};
    for (int k = 0; k < 5; ++k) {
      PzbPoint& p = r[i++].pt;
      p.kind = k == 1 ? kPzbStartPoint : kPzbPoint;
      p.lineNo = kThinRow;
      p.x = pts[k][0], p.y = pts[k][1];
    }
  };
  contour(kPzbOutlineHead, outline);
  if (island) contour(kPzbIslandHead, *island);
  h->cnt = i;
  r[0].head.phNet = net;
  PZB_TurnRegular(h);
  for (int32_t k = 0; k < i; k += 6) PZB_ReCalcSideLength(&r[k]);
  MinMaxRect a;
  PZB_ReCalcArea(&a, h);
  dam_Set_area_of_DataPH(h, a.minx, a.miny, a.maxx, a.maxy, nullptr);
  return h;
}

bool AddText(DDMContext* ctx, const Text& t) {
  TextRec rec{};
  rec.kind = kTextKind;
  rec.textLineNo = kTextRow;
  rec.x = t.x, rec.y = t.y;
  rec.height = t.height;
  const std::string sjis = plat::ToSjis(t.utf8);
  uint16_t codes[kTextMaxCodes];
  const int count = Char2Short(codes, sjis.c_str(), static_cast<int>(sjis.size()));
  rec.count = static_cast<int16_t>(count);
  std::memcpy(rec.codes, codes, sizeof(uint16_t) * size_t(count));
  rec.width = FNT_CalcStrWidth(ctx, kTextRow, codes, t.height, count).x;
  FmtXY c[4];
  FNT_CalcArea(0, t.x, t.y, rec.width, t.height, &c[0], &c[1], &c[2], &c[3]);
  for (int i = 0; i < 4; ++i) rec.corner[i] = {c[i].x, c[i].y};
  return PDT_InsertNewData(t.level, &rec, nullptr) != nullptr;
}

// The part library of the sample's parts, shipped with it: a part file of
// each shape and the part table that lists them ("[part/symbol/comment]",
// CR LF), in "<folder>/parts/".
bool WritePartLibrary(const std::string& folder) {
  const std::string parts = folder + "parts/";
  std::error_code ec;
  std::filesystem::create_directories(parts, ec);
  std::string table;
  std::vector<int> written;
  for (const Part& p : kParts) {
    if (std::find(written.begin(), written.end(), p.pins) != written.end()) continue;
    written.push_back(p.pins);
    const std::string name = ShapeName(p.pins), bytes = PartImage(p.pins).Build();
    std::ofstream chi(parts + name + ".CHI", std::ios::binary);
    chi.write(bytes.data(), std::streamsize(bytes.size()));
    if (!chi.flush()) return false;
    table += "[" + name + "/" + name + "/" + std::to_string(p.pins) + " pins 2.54mm]\r\n";
  }
  std::ofstream plb(parts + "sample.plb", std::ios::binary);
  plb << table;
  return bool(plb.flush());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  std::string folder = argv[1];
  if (folder.back() != '/') folder += '/';
  // Text widths come from the stroke font the program ships.
  if (!FntReadFontPath(plat::ResourceFolder() + "text.fnt")) {
    std::fprintf(stderr, "no stroke font in %s\n", plat::ResourceFolder().c_str());
    return 1;
  }
  WPSHandle store = WPS_OpenInMemory(16u << 20);
  DDMContext* ctx = store ? DDM_Open(store) : nullptr;
  if (!ctx) return 1;
  DDM_Initialize(ctx, nullptr);
  bool ok = board_tables::SetUpTables(ctx) && CheckOutput(ctx) && Outlines(ctx);
  Nets(ctx);
  for (const Part& p : kParts) ok = ok && AddPart(ctx, p);
  for (const Trace& t : kTraces) ok = ok && AddTrace(ctx, t);
  for (const Via& v : kVias) ok = ok && AddVia(ctx, v);
  ok = ok && Fill(ctx, kPlaneLevel, kGroundNet, kPlaneOutline, &kPlaneIsland) != nullptr;
  for (const Text& t : kTexts) ok = ok && AddText(ctx, t);
  ok = ok && DDM_SigRats_ReOpti(ctx, nullptr) == 1;
  // The table numbers every record uses must pass the check a load makes.
  const std::string log = plat::WindowsPath(folder) + "sample_check.log";
  if (ok && !DDM_TabalNoCheck(ctx, nullptr, log.c_str())) {
    std::fprintf(stderr, "records name rows their tables lack: see %ssample_check.log\n", folder.c_str());
    ok = false;
  } else {
    std::remove((folder + "sample_check.log").c_str());
  }
  if (!ok) {
    std::fprintf(stderr, "the board could not be built\n");
    return 1;
  }
  DdmPathRecord path{};
  std::snprintf(path.folder, sizeof path.folder, "%s", plat::WindowsPath(folder).c_str());
  std::snprintf(path.file, sizeof path.file, "%s", kFileName);
  const int saved = DDM_SaveTPW(nullptr, ctx, &path, 0, "make_sample_board", nullptr) && WritePartLibrary(folder);
  DDM_Close(ctx);
  WPS_Close(store);
  return saved ? 0 : 1;
}
