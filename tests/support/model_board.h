// The shared synthetic model boards built through the core's API from their
// JSON model, for
// the tests and the benchmarks: levels 1-4 on layers 1-4 (a two-layer board
// uses levels 1 and 4), parts placed from shapes with their pads (one via row
// per pad size: rectangles on level 1, round through-hole pads with drills on
// every level; placed as the check and the outputs read parts, and as the
// void pass reads them), the segments as two-point signal strings of the
// line rows of their widths, the through vias, and the planes as fills of
// their nets on their levels. VoidPlanes voids every plane as the command does, with the
// model's object clearance.
//
// Two families of boards: the easy ones (tools/synth_board.py, presets small,
// medium and large: planes where little is routed) and the crossed ones
// (tools/crossed_planes.py, presets crossed-small, crossed-medium and
// crossed-large: planes on every layer crossed by tracks and vias of other
// nets, SMD pads on both sides), whose model tools/model_convert.py turns into
// the easy boards' format.
//
// The JSON is made once per preset, with /usr/bin/python3 from the copies of
// the generators in tools/, into a folder of the build tree, and read from
// there after (made again when the generator is newer).
//
// Model units are micrometres with y down; the design's are 1/100 um with y
// up: (x, y) becomes (100 x, 100 (height - y)).
#pragma once
#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/db/parts/part_class.h"
#include "core/db/parts/part_emulation.h"
#include "core/nets/net_group_query.h"
#include "core/nets/netlist_edit_pins.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register_internal.h"
#include "core/nets/sym_walk_internal.h"
#include "tests/support/seeded_board.h"

#ifndef TOLVA_MODEL_BOARD_TOOL
#error "the test target gives TOLVA_MODEL_BOARD_TOOL (the easy boards' generator, beside the others) and TOLVA_MODEL_BOARD_DIR (their outputs)"
#endif

namespace model_board {

using void_passes_test::VoidDesign;

inline constexpr int32_t kUnitsPerUm = 100;
inline constexpr int16_t kTopLevel = 1, kBottomLevel = 4;
inline constexpr int32_t kViaRow = 11, kFirstPadRow = 12;
inline constexpr int32_t kViaHole = 5, kPadHole = 6, kLastHole = 8;  // the fixture's eight holes
inline constexpr int32_t kViaApt = 40, kFirstPadApt = 41;
inline constexpr int32_t kFirstLineApt = 30;  // rows 1-4: 150, 200, 250, 300 um
inline constexpr int32_t kPlaneApt = 34;
inline constexpr int32_t kPlaneLineWidth = 50000;  // 0.5 mm
inline constexpr int32_t kLineWidthsUm[] = {150, 200, 250, 300};

inline constexpr const char kCrossed[] = "crossed-";

inline bool IsCrossed(const std::string& preset) { return preset.rfind(kCrossed, 0) == 0; }

// The generators and the converter lie side by side in tools/.
inline std::string ToolBeside(const char* name) {
  const std::string easy = TOLVA_MODEL_BOARD_TOOL;
  return easy.substr(0, easy.rfind('/') + 1) + name;
}

// The model's JSON for the preset, made when missing or older than the
// generator; its path.
inline std::string JsonPath(const std::string& preset) {
  const std::string dir = TOLVA_MODEL_BOARD_DIR;
  const std::string tool = IsCrossed(preset) ? ToolBeside("crossed_planes.py") : TOLVA_MODEL_BOARD_TOOL;
  const std::string path = dir + "/" + preset + ".json";
  struct stat made{}, script{};
  if (::stat(tool.c_str(), &script) != 0) throw std::runtime_error("no generator at " + tool);
  if (::stat(path.c_str(), &made) == 0 && made.st_mtime >= script.st_mtime) return path;
  ::mkdir(dir.c_str(), 0755);
  // Written beside and renamed, so that test programs running at once never
  // read a half-written model.
  const std::string part = path + "." + std::to_string(::getpid());
  std::string cmd;
  if (IsCrossed(preset)) {
    const std::string raw = part + ".k";
    cmd = "/usr/bin/python3 '" + tool + "' --preset " + preset.substr(sizeof kCrossed - 1) +
          " --model-only --model-out '" + raw + "' >/dev/null 2>&1 && /usr/bin/python3 '" +
          ToolBeside("model_convert.py") + "' k2s '" + raw + "' '" + part + "' >/dev/null 2>&1; s=$?; rm -f '" + raw +
          "'; exit $s";
  } else {
    cmd = "/usr/bin/python3 '" + tool + "' --preset " + preset + " -o /dev/null --json '" + part + "' 2>/dev/null";
  }
  if (std::system(cmd.c_str()) != 0 || std::rename(part.c_str(), path.c_str()) != 0)
    throw std::runtime_error("the generator failed: " + cmd);
  return path;
}

inline QJsonObject ReadModel(const std::string& path) {
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path);
  const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
  if (!doc.isObject()) throw std::runtime_error("not a model: " + path);
  return doc.object();
}

// What the tests need of a built board.
struct Board {
  int32_t heightUm = 0;
  int32_t clearance = 0;  // the object clearance, units
  std::map<std::string, int32_t> nets;   // name -> number
  std::vector<DAMPageNo> planes;        // the nominal planes, in model order
  std::vector<int16_t> levels;          // the copper levels in use
};

inline int16_t LevelOf(const QJsonArray& layers, const QString& layer) {
  if (layer == layers.first().toString()) return kTopLevel;
  if (layer == layers.last().toString()) return kBottomLevel;
  for (int i = 1; i + 1 < layers.size(); ++i)
    if (layers[i].toString() == layer) return int16_t(1 + i);
  throw std::runtime_error("unknown layer " + layer.toStdString());
}

// Net numbers from 1 in the order the model's net list gives them, then nets
// named only by copper.
inline int32_t NetOf(DDMContext* ctx, Board* b, const QJsonValue& v) {
  if (v.isNull() || v.isUndefined()) return -1;
  const std::string name = v.toString().toStdString();
  auto it = b->nets.find(name);
  if (it != b->nets.end()) return it->second;
  const int32_t n = int32_t(b->nets.size()) + 1;
  DDM_PCBInf_AddNetPage(ctx, DDM_NetGrpCreate(ctx, n, name.c_str(), "", 4));
  b->nets.emplace(name, n);
  return n;
}

// A via row per pad size, kind and side: rectangles on the level of their
// side only (level 1 unless the model puts the pad on the bottom), round
// through-hole pads on every level with their drill.
class PadRows {
 public:
  explicit PadRows(VoidDesign& d) : d_(d) {}
  int32_t RowOf(const QJsonObject& pad) {
    const bool tht = pad["kind"].toString() == "tht";
    const int16_t side = !tht && pad["layer"].toString() == "bottom" ? kBottomLevel : kTopLevel;
    const int32_t w = pad["w"].toInt() * kUnitsPerUm, h = pad["h"].toInt() * kUnitsPerUm;
    const int32_t drill = pad["drill"].toInt() * kUnitsPerUm;
    const std::string key = std::to_string(tht) + ":" + std::to_string(side) + ":" + std::to_string(w) + "x" +
                            std::to_string(h) + ":" + std::to_string(drill);
    auto it = rows_.find(key);
    if (it != rows_.end()) return it->second;
    const int32_t k = int32_t(rows_.size());
    const int32_t row = kFirstPadRow + k, apt = kFirstPadApt + k;
    d_.SetAperture(apt, w, h, tht ? 0 : 3);
    int32_t hole = 0;
    if (tht) {
      hole = kPadHole + holes_++;
      if (hole > kLastHole) throw std::runtime_error("more drill sizes than the fixture's holes");
      d_.SetHole(hole, drill, 0, 0, 0);
    }
    QNViaTblRec* r = d_.Via(row);
    r->viaNo = row;
    r->setMode = kViaSetUser;
    r->drlNo = hole;
    for (int k2 = 1; k2 <= 4; ++k2) r->apt[k2] = tht || k2 == side ? uint32_t(apt) : 0;
    rows_.emplace(key, row);
    return row;
  }

 private:
  VoidDesign& d_;
  std::map<std::string, int32_t> rows_;
  int32_t holes_ = 0;
};

// planeLine: the width of the plane line (row 1), units.
inline void Tables(VoidDesign& d, const QJsonObject& m, int32_t planeLine = kPlaneLineWidth) {
  for (int16_t k = 1; k <= 4; ++k) {
    d.SetLevel(k, k, 2);
    tables2_test::Put<int32_t>(d.Level(k), seeded_board::kLevelViaLayer, k);
  }
  d.SetLevel(5, 0, 1);  // the fixture's second level of layer 1 goes off the board
  const QJsonObject via = m["vias"].toArray().first().toObject();
  d.SetAperture(kViaApt, via["dia"].toInt() * kUnitsPerUm, via["dia"].toInt() * kUnitsPerUm, 0);
  d.SetHole(kViaHole, via["drill"].toInt() * kUnitsPerUm, 0, 0, 0);
  QNViaTblRec* r = d.Via(kViaRow);
  r->viaNo = kViaRow;
  r->setMode = kViaSetUser;
  r->drlNo = kViaHole;
  for (int k = 1; k <= 4; ++k) r->apt[k] = kViaApt;
  for (int k = 0; k < 4; ++k) {
    const int32_t w = kLineWidthsUm[k] * kUnitsPerUm;
    d.SetLineWidth(k + 1, w);
    d.SetAperture(kFirstLineApt + k, w, w, 0);
    reinterpret_cast<ZLinTbl*>(static_cast<char*>(DDM_Open_LineLineTable(d.ctx)) + kDataPHBytes + 16 +
                               size_t(k + 1) * 72)
        ->aptNo = kFirstLineApt + k;
  }
  d.SetPlaneLineWidth(1, planeLine);
  d.SetAperture(kPlaneApt, planeLine, planeLine, 0);
  tables2_test::Put<int32_t>(static_cast<char*>(DDM_Open_PlaneLineTable(d.ctx)) + kDataPHBytes + 16 + 72, 4,
                             kPlaneApt);
  ENV_SetLineLenMin(DDM_Open_EnvironTable(d.ctx), 10);
}

inline int32_t LineRowOf(int32_t widthUm) {
  for (int k = 0; k < 4; ++k)
    if (kLineWidthsUm[k] == widthUm) return k + 1;
  throw std::runtime_error("no line row of width " + std::to_string(widthUm));
}

// The board's height, clearance and copper levels (no nets or planes yet).
inline Board Measures(const QJsonObject& m) {
  Board b;
  const QJsonObject board = m["board"].toObject();
  b.heightUm = board["height"].toInt();
  b.clearance = m["rules"].toObject()["obj_clearance"].toInt() * kUnitsPerUm;
  const QJsonArray layers = board["layers"].toArray();
  for (const QJsonValue& l : layers) b.levels.push_back(LevelOf(layers, l.toString()));
  return b;
}

// A part placed from its shape made a part of the design as the program
// makes one, each pin's reference joined to its net.
inline void PlacedAsInTheProgram(DDMContext* ctx, DataPH* placed, const std::vector<VoidDesign::Pin>& pins,
                                 const Board& b) {
  if (DDM_OneSymAndShpEmulationQN(ctx, placed) != 1) throw std::runtime_error("a part not made");
  const DAMPageNo placeNo = DAM_GetPageNo(ctx->dam, SymPartAt(ctx, SymPartCount(ctx) - 1));
  for (size_t k = 0; k < pins.size(); ++k) {
    if (pins[k].net <= 0) continue;
    std::string name;
    for (const auto& [n, no] : b.nets)
      if (no == pins[k].net) name = n;
    PinRef ref{};
    DDM_MakeFmtPinRef(&ref, ctx, placeNo, int32_t(k), -1);
    if (DDM_RegistorPinRef(ctx, &ref, pins[k].net, name.c_str(), "") <= 0 ||
        !DDM_EdtNetList_SetPinNet(ctx, &ref, DDM_GetNetGrpPageNo(ctx, pins[k].net), pins[k].net, nullptr))
      throw std::runtime_error("a pin not joined to its net");
  }
}

// How the parts are placed: from shapes as the check and the outputs read
// them (kShapes); that and on pages of their own as the void pass reads them
// (kBoth); or as the program places a part, its pin pages shared by both
// readers and its pins joined to their nets (kProgram: what a saved design
// keeps).
enum class PartForm { kShapes, kBoth, kProgram };

// Places the model's parts in the given form; the pads' nets from the
// board's nets (new ones added). The design holds the model's tables
// (Tables).
inline void PlaceParts(VoidDesign& d, const QJsonObject& m, Board* bp, PartForm form) {
  DDMContext* ctx = d.ctx;
  Board& b = *bp;
  const auto X = [](int32_t um) { return um * kUnitsPerUm; };
  const auto Y = [&](int32_t um) { return (b.heightUm - um) * kUnitsPerUm; };
  // Parts: one shape per footprint and rotation (the model's pads are
  // already turned), placed at the part's origin unturned.
  PadRows rows(d);
  const QJsonArray pads = m["pads"].toArray();
  std::map<std::string, DAMPageNo> shapes;
  DAMHandle* dam = DDM_GetDamHandle(ctx);
  for (const QJsonValue& pv : m["parts"].toArray()) {
    const QJsonObject part = pv.toObject();
    const int32_t px = X(part["x"].toInt()), py = Y(part["y"].toInt());
    const QJsonArray idx = part["pads"].toArray();
    const std::string key = part["footprint"].toString().toStdString() + "/" + std::to_string(part["rot"].toInt());
    auto it = shapes.find(key);
    if (it == shapes.end()) {
      DataPH* shape = PDP_AllocNewDataArea_Shp();
      ShapeRec* sr = PdpRecords<ShapeRec>(shape);
      const QJsonArray o = part["outline"].toArray();
      const int32_t body[4] = {X(o[0].toInt()) - px, Y(o[3].toInt()) - py, X(o[2].toInt()) - px,
                               Y(o[1].toInt()) - py};
      std::memcpy(sr->body, body, sizeof body);
      sr->height = -1;
      DataPH* vias = PDP_AllocNewDataArea_ShpVia(shape->key[3].value, int32_t(idx.size()));
      for (const QJsonValue& i : idx) {
        const QJsonObject pad = pads[i.toInt()].toObject();
        QNFigRec& r = PdpRecords<QNFigRec>(vias)[vias->cnt++];
        r = QNFigRec{};
        r.status = kPdpPinPad;
        r.kind = kFigKindVia;
        r.tableNo = rows.RowOf(pad);
        r.p.pos.x = X(pad["x"].toInt()) - px;
        r.p.pos.y = Y(pad["y"].toInt()) - py;
        std::snprintf(r.u.via.name, sizeof r.u.via.name, "%s", pad["num"].toString().toStdString().c_str());
        r.phNet = r.lgNet = -1;
        r.pinNo = int16_t(vias->cnt);
      }
      it = shapes.emplace(key, shape->pageNo).first;
    }
    DataPH* shape = DAM_GetPageHeader(DAM_GetPage(dam, it->second));
    DataPH* placed = PDP_AllocNewDataArea_Sym();
    const std::string ref = part["ref"].toString().toStdString();
    PDP_MakeQnSymbolData(ctx, placed, shape, "PART", ref.c_str(), px, py, 0, kPdpSideFront);
    DataPH* pins = PDP_MakeQnSymbolViaData(ctx, placed, shape, px, py, 0);
    std::vector<VoidDesign::Pin> voided;
    for (int32_t i = 0; i < idx.size(); ++i) {
      const QJsonObject pad = pads[idx[i].toInt()].toObject();
      const int32_t net = NetOf(ctx, bp, pad["net"]);
      if (pins && i < pins->cnt) PdpRecords<QNFigRec>(pins)[i].lgNet = net;
      voided.push_back({rows.RowOf(pad), X(pad["x"].toInt()), Y(pad["y"].toInt()), net, int16_t(i + 1)});
    }
    // The void pass reads placed parts from pages of its own.
    if (form == PartForm::kBoth) d.Part(voided);
    if (form == PartForm::kProgram) PlacedAsInTheProgram(ctx, placed, voided, *bp);
  }
}

// Builds the model on the design (set up by VoidDesign, its store large
// enough) with a plane line of planeLine units; the planes are not voided yet.
// With PartForm::kProgram the parts are placed as the program places them
// (a design saved for the program to open).
inline Board Build(VoidDesign& d, const QJsonObject& m, int32_t planeLine = kPlaneLineWidth,
                   PartForm form = PartForm::kBoth) {
  DDMContext* ctx = d.ctx;
  Board b = Measures(m);
  const QJsonArray layers = m["board"].toObject()["layers"].toArray();
  const auto X = [](int32_t um) { return um * kUnitsPerUm; };
  const auto Y = [&](int32_t um) { return (b.heightUm - um) * kUnitsPerUm; };
  Tables(d, m, planeLine);
  if (PDP_ModuleInit(ctx) != 1) throw std::runtime_error("no part class page");
  const QJsonObject nets = m["nets"].toObject();
  for (auto it = nets.begin(); it != nets.end(); ++it) NetOf(ctx, &b, it.key());
  PlaceParts(d, m, &b, form);
  std::vector<char> rec(SigStringBytes(2));
  for (const QJsonValue& sv : m["segments"].toArray()) {
    const QJsonObject s = sv.toObject();
    std::memset(rec.data(), 0, rec.size());
    auto* str = reinterpret_cast<SigStringData*>(rec.data());
    str->length = uint16_t(rec.size());
    str->kind = kSigKindString;
    str->level = LevelOf(layers, s["layer"].toString());
    str->lineNo = LineRowOf(s["width"].toInt());
    str->physNet = -1;
    str->capacity = str->used = 2;
    SigPoint* a = SigStringPoint(rec.data(), 0);
    SigPoint* e = SigStringPoint(rec.data(), 1);
    a->kind = kSigPointFirst;
    e->kind = kSigPointLine;
    a->x = X(s["x1"].toInt()), a->y = Y(s["y1"].toInt());
    e->x = X(s["x2"].toInt()), e->y = Y(s["y2"].toInt());
    const int32_t net = NetOf(ctx, &b, s["net"]);
    const std::string name = s["net"].toString().toStdString();
    DDM_RegistorSigLine(ctx, rec.data(), net, name.c_str(), "");
  }
  for (const QJsonValue& vv : m["vias"].toArray()) {
    const QJsonObject v = vv.toObject();
    SigVia sv{};
    sv.length = kSigViaBytes;
    sv.kind = kSigKindVia;
    sv.viaNo = kViaRow;
    sv.physNet = -1;
    sv.x = X(v["x"].toInt());
    sv.y = Y(v["y"].toInt());
    const int32_t net = NetOf(ctx, &b, v["net"]);
    const std::string name = v["net"].toString().toStdString();
    DDM_RegistorSigVia(ctx, &sv, net, name.c_str(), "", nullptr);
  }
  for (const QJsonValue& pv : m["polygons"].toArray()) {
    const QJsonObject p = pv.toObject();
    std::vector<FmtXY> pts;
    for (const QJsonValue& q : p["points"].toArray()) pts.push_back({X(q[0].toInt()), Y(q[1].toInt())});
    // Turned counterclockwise in the design's y-up frame.
    int64_t twice = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
      const FmtXY& u = pts[i];
      const FmtXY& w = pts[(i + 1) % pts.size()];
      twice += int64_t(u.x) * w.y - int64_t(w.x) * u.y;
    }
    if (twice < 0) std::reverse(pts.begin(), pts.end());
    DataPH* f = d.PolygonFill(LevelOf(layers, p["layer"].toString()), pts, NetOf(ctx, &b, p["net"]));
    b.planes.push_back(f->pageNo);
  }
  return b;
}

// The void settings of a plane: every clearance the model's object
// clearance, the plane's own net spared with every bit.
inline VoidSettings SettingsFor(const Board& b, const DataPH* plane) {
  VoidSettings vs{};
  vs.pinClearance = vs.viaClearance = vs.lineClearance = vs.fillClearance = vs.holeClearance =
      double(b.clearance) / seeded_board::kUnits;
  for (const auto& [name, n] : b.nets)
    if (n == plane->key[2].value) std::strncpy(vs.excludedNet, name.c_str(), sizeof vs.excludedNet - 1);
  vs.maxPoints = 1 << 30;
  vs.exclusionBits = kVoidSpareAll;
  return vs;
}

// The design fixture on its own, outside a test (the benchmarks).
struct StandaloneDesign : VoidDesign {
  void TestBody() override {}
};

// A fresh design of 'megabytes' holding the model's board with a plane line
// of planeLine units, its planes not voided yet (in *b).
inline std::unique_ptr<StandaloneDesign> FreshBoard(const QJsonObject& m, Board* b,
                                                    int32_t planeLine = kPlaneLineWidth,
                                                    uint32_t megabytes = 2048) {
  auto d = std::make_unique<StandaloneDesign>();
  d->storeBytes = megabytes * 1048576u;
  d->SetUp();
  *b = Build(*d, m, planeLine);
  return d;
}

// Voids every plane in turn as the command does; the result codes.
inline std::vector<int> VoidPlanes(DDMContext* ctx, const Board& b, int threads = 1) {
  std::vector<VoidBatchFill> items;
  DAMHandle* dam = DDM_GetDamHandle(ctx);
  for (DAMPageNo no : b.planes) items.push_back({no, SettingsFor(b, DAM_GetPageHeader(DAM_GetPage(dam, no)))});
  std::vector<int> codes(items.size(), -1);
  VoidFillsInTurn(ctx, items, threads, nullptr, [&](size_t i, int code, const VoidOpeBack*) { codes[i] = code; });
  return codes;
}

}  // namespace model_board
