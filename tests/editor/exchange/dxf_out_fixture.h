// A small design for the DXF output: levels 1-8 (level 1 on via layer 1,
// via row 5 with aperture 7 there), line row 5 of aperture 8 (0.2 mm), text
// row 4 of aperture 9 (0.1 mm), the design folder in the test folder, grid
// origin 0 at (0, 0); helpers that add signal lines and vias, figure lines,
// arcs and vias, texts, planes, placed parts with shape pages and pins; and
// readers of what was written: the file, its entities in a short form, and
// the same entities as ezdxf reads them, with what its audit says.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/font/font.h"
#include "core/base/grid/grid.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_kind.h"
#include "core/db/figures/text_record.h"
#include "core/db/pages/env_paths.h"
#include "core/db/parts/part_records.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/design_session.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/root_pages.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_via.h"
#include "core/tables/system_table.h"
#include "core/tables/text_line_table.h"
#include "editor/exchange/dxf_out_cmd.h"
#include "editor/exchange/dxf_out_passes.h"
#include "platform/paths.h"
#include "tests/core/db/files/design_fixture.h"
#include "tests/editor/figure/fig_paint_fixture.h"
#include "tests/support/test_env.h"

namespace dxf_out_test {

constexpr int32_t kMm = 100000;
constexpr int32_t kLineRow = 5, kTextRow = 4;

// The level slots of a file.
struct Slots {
  int16_t l[8] = {};
  Slots(std::initializer_list<int16_t> levels) {
    int i = 0;
    for (int16_t v : levels) l[i++] = v;
  }
};

// The entities of a DXF text, one string each: "LINE x1 y1 x2 y2", "CIRCLE
// x y r", "ARC x y r start end", "POLY width x,y[,bulge] x,y[,bulge]" (values
// as written).
inline std::vector<std::string> EntitiesOf(const std::string& dxf) {
  std::vector<std::pair<std::string, std::string>> items;
  for (size_t at = 0; at < dxf.size();) {
    const size_t a = dxf.find("\r\n", at);
    if (a == std::string::npos) break;
    const size_t b = dxf.find("\r\n", a + 2);
    if (b == std::string::npos) break;
    std::string code = dxf.substr(at, a - at);
    code.erase(0, code.find_first_not_of(' '));
    items.push_back({code, dxf.substr(a + 2, b - a - 2)});
    at = b + 2;
  }
  std::vector<std::string> out;
  bool inEntities = false;
  for (size_t i = 0; i < items.size(); ++i) {
    const auto& [code, value] = items[i];
    if (code == "2" && value == "ENTITIES") inEntities = true;
    if (!inEntities || code != "0") continue;
    auto field = [&](const char* c) {
      for (size_t k = i + 1; k < items.size() && items[k].first != "0"; ++k)
        if (items[k].first == c) return items[k].second;
      return std::string("?");
    };
    auto fields = [&](std::initializer_list<const char*> codes) {
      std::string s;
      for (const char* c : codes) s += " " + field(c);
      return s;
    };
    if (value == "LINE") out.push_back("LINE" + fields({"10", "20", "11", "21"}));
    else if (value == "CIRCLE") out.push_back("CIRCLE" + fields({"10", "20", "40"}));
    else if (value == "ARC") out.push_back("ARC" + fields({"10", "20", "40", "50", "51"}));
    else if (value == "POLYLINE")
      out.push_back("POLY " + field("40") + (field("41") == field("40") ? "" : "/" + field("41")));
    else if (value == "VERTEX" && !out.empty()) {
      const std::string b = field("42");
      out.back() += " " + field("10") + "," + field("20") + (b == "?" ? "" : "," + b);
    } else if (value != "SEQEND" && value != "ENDSEC" && value != "EOF") out.push_back("OTHER " + value);
  }
  return out;
}

// What ezdxf reads from each DXF file once its audit has run, in the form of
// EntitiesOf (numbers with six decimals), then one "AUDIT ..." line for each
// error and each fix the audit reports, and for a file with a header one
// "EXTENT ..." line when the entities' bounding box leaves the header's
// extent; one python run for all the files. Nullopt when the system python
// has no ezdxf.
inline std::optional<std::vector<std::vector<std::string>>> EzdxfEntities(const std::vector<std::string>& natives) {
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) return std::nullopt;
  const std::string script = tolva::test::TempDir() + "read_dxf.py";
  tolva::test::WriteFileBytes(script,
                              "import sys, ezdxf, ezdxf.bbox\n"
                              "f = lambda v: '%f' % v\n"
                              "for path in sys.argv[1:]:\n"
                              "  print('FILE')\n"
                              "  doc = ezdxf.readfile(path)\n"
                              "  a = doc.audit()\n"
                              "  for e in doc.modelspace():\n"
                              "    t = e.dxftype()\n"
                              "    if t == 'LINE':\n"
                              "        print('LINE', f(e.dxf.start.x), f(e.dxf.start.y),\n"
                              "              f(e.dxf.end.x), f(e.dxf.end.y))\n"
                              "    elif t == 'CIRCLE':\n"
                              "        print('CIRCLE', f(e.dxf.center.x), f(e.dxf.center.y), f(e.dxf.radius))\n"
                              "    elif t == 'ARC':\n"
                              "        print('ARC', f(e.dxf.center.x), f(e.dxf.center.y), f(e.dxf.radius),\n"
                              "              f(e.dxf.start_angle), f(e.dxf.end_angle))\n"
                              "    elif t == 'POLYLINE':\n"
                              "        w = f(e.dxf.default_start_width)\n"
                              "        if e.dxf.default_end_width != e.dxf.default_start_width:\n"
                              "            w += '/' + f(e.dxf.default_end_width)\n"
                              "        vs = []\n"
                              "        for v in e.vertices:\n"
                              "            s = f(v.dxf.location.x) + ',' + f(v.dxf.location.y)\n"
                              "            if v.dxf.hasattr('bulge'):\n"
                              "                s += ',' + f(v.dxf.bulge)\n"
                              "            vs.append(s)\n"
                              "        print('POLY', w, *vs)\n"
                              "    else:\n"
                              "        print('OTHER', t)\n"
                              "  for x in a.errors:\n"
                              "    print('AUDIT error', x.code, x.message)\n"
                              "  for x in a.fixes:\n"
                              "    print('AUDIT fix', x.code, x.message)\n"
                              "  if b'$EXTMAX' in open(path, 'rb').read():\n"
                              "    lo, hi = doc.header['$EXTMIN'], doc.header['$EXTMAX']\n"
                              "    box = ezdxf.bbox.extents(doc.modelspace())\n"
                              "    e = 1e-6\n"
                              "    if box.has_data and not (lo[0] - e <= box.extmin.x and lo[1] - e <= box.extmin.y and\n"
                              "                             box.extmax.x <= hi[0] + e and box.extmax.y <= hi[1] + e):\n"
                              "      print('EXTENT', box.extmin, box.extmax, 'outside', lo, hi)\n");
  const std::string out = tolva::test::TempDir() + "ezdxf_out.txt";
  std::string cmd = "/usr/bin/python3 '" + script + "'";
  for (const std::string& n : natives) cmd += " '" + n + "'";
  cmd += " >'" + out + "' 2>&1";
  std::system(cmd.c_str());
  std::vector<std::vector<std::string>> files;
  std::istringstream in(tolva::test::ReadFileBytes(out));
  for (std::string l; std::getline(in, l);) {
    if (l == "FILE") files.emplace_back();
    else if (!files.empty()) files.back().push_back(l);
    else files.push_back({"ezdxf: " + l});
  }
  return files;
}

// ezdxf reads each file as its entities, its audit finds nothing to report
// or mend (so it has kept every entity), and the entities lie within the
// header's extent.
inline void ExpectEzdxfReads(const std::vector<std::string>& natives,
                             const std::vector<std::vector<std::string>>& entities) {
  const auto read = EzdxfEntities(natives);
  if (!read) {
    std::printf("ezdxf is not installed (apt-get install python3-ezdxf): the outside check is skipped\n");
    return;
  }
  ASSERT_EQ(read->size(), natives.size()) << (read->empty() || read->front().empty() ? "" : read->front().front());
  for (size_t i = 0; i < natives.size(); ++i) {
    std::vector<std::string> got, audit;
    for (const std::string& l : (*read)[i])
      (l.rfind("AUDIT ", 0) == 0 || l.rfind("EXTENT ", 0) == 0 ? audit : got).push_back(l);
    EXPECT_EQ(got, entities[i]) << natives[i];
    EXPECT_EQ(audit, std::vector<std::string>{}) << natives[i];
  }
}

struct DxfOutDesign : tolva::test::FigPaintFixture {
  void SetUp() override {
    FigPaintFixture::SetUp();
    ASSERT_EQ(PDT_ModuleInit(ctx), 1);
    GRD_SetGenten(SYS_GetGridBlock(DDM_SessionContext()), 0, 0, 0);
    tolva::test::MsgBoxScript::AllowAll();
    EnvPathFile design{};
    std::snprintf(design.folder, sizeof design.folder, "%s", plat::WindowsPath(tolva::test::TempDir()).c_str());
    std::snprintf(design.file, sizeof design.file, "board");
    ENV_SetPCBpathfile(env, &design);
    SetAperture(8, 20000, 20000);
    SetAperture(9, 10000, 10000);
    LineRow(kLineRow)->aptNo = 8;
    TextRow(kTextRow)->aptNo = 9;
    TextRow(kTextRow)->widthScale = 100000;
    TextRow(kTextRow)->fontGap = 5;
  }
  void TearDown() override {
    GRD_SetGenten(SYS_GetGridBlock(DDM_SessionContext()), 0, 0, 0);
    tolva::test::MsgBoxScript::Clear();
    FigPaintFixture::TearDown();
  }

  TLtblRec* TextRow(int32_t k) {
    return reinterpret_cast<TLtblRec*>(static_cast<char*>(DDM_Open_TextLineTable(ctx)) + kDataPHBytes + 16 +
                                       size_t(k) * sizeof(TLtblRec));
  }
  // The level lies on via layer 'layer'; via row 5 has aperture 'apt' there.
  void ViaLayer(int16_t level, int32_t layer, int32_t apt) {
    tables2_test::Put<int32_t>(Level(level), 12, layer);
    TVT_Get_TvtViaLayerTbl(Vias())[layer].layer = int16_t(layer);
    TVT_Get_TvtViaLayerTbl(Vias())[layer].levelCode = 2;
    Via(5)->apt[layer] = uint32_t(apt);
  }
  void SwapLevels(int16_t a, int16_t b) {
    tables2_test::Put<int16_t>(Level(a), 32, b);
    tables2_test::Put<int16_t>(Level(b), 32, a);
  }

  // ---- Design data --------------------------------------------------------

  std::set<int32_t> nets;
  void Net(int32_t net) {
    const std::string name = "N" + std::to_string(net);
    if (!nets.insert(net).second) return;
    NetGrpData* grp = DDM_NetGrpCreate(ctx, net, name.c_str(), "", 0);
    ASSERT_NE(grp, nullptr);
    ASSERT_GT(DDM_PCBInf_AddNetPage(ctx, grp), 0);
  }
  // A signal string of straight segments through the points.
  void SigLine(int32_t net, int16_t level, std::initializer_list<FmtXY> points) {
    Net(net);
    const auto n = int32_t(points.size());
    std::vector<char> rec(size_t(SigStringBytes(n)));
    auto* s = reinterpret_cast<SigStringData*>(rec.data());
    s->length = uint16_t(rec.size());
    s->kind = kSigKindString;
    s->level = level;
    s->lineNo = kLineRow;
    s->physNet = -1;
    s->capacity = s->used = n;
    int k = 0;
    for (const FmtXY& p : points) {
      SigPoint* sp = SigStringPoint(rec.data(), k);
      sp->kind = k++ == 0 ? kSigPointFirst : kSigPointLine;
      sp->x = p.x;
      sp->y = p.y;
    }
    const std::string name = "N" + std::to_string(net);
    ASSERT_GT(DDM_RegistorSigLine(ctx, rec.data(), net, name.c_str(), ""), 0);
  }
  void SigVia(int32_t net, int32_t x, int32_t y, int32_t viaNo = 5) {
    Net(net);
    ::SigVia v{};
    v.length = kSigViaBytes;
    v.kind = kSigKindVia;
    v.viaNo = viaNo;
    v.physNet = -1;
    v.x = x;
    v.y = y;
    const std::string name = "N" + std::to_string(net);
    ASSERT_NE(DDM_RegistorSigVia(ctx, &v, net, name.c_str(), "", nullptr), nullptr);
  }
  static QNFigRec LineRec(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t lineNo = kLineRow) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, lineNo, -1, -1, -1, x1, y1, x2, y2);
    return r;
  }
  static QNFigRec ArcRec(int16_t kind, FmtXY s, FmtXY e, FmtXY c, int32_t radius, int32_t lineNo = kLineRow) {
    QNFigRec r{};
    PDL_MakeNewQNArc(kind, &r, lineNo, -1, -1, -1, kPdlArcGiven, &s, &e, nullptr, &c, &radius);
    return r;
  }
  static void FigRec(int16_t level, QNFigRec r) { ASSERT_NE(PDL_InsertNewData(level, &r, nullptr), nullptr); }
  static void FigVia(int32_t x, int32_t y, int32_t viaNo = 5) {
    QNFigRec r = ViaRec(x, y, 0);
    r.tableNo = viaNo;
    ASSERT_NE(PDV_InsertNewData(&r, nullptr), nullptr);
  }
  static TextRec TextOf(const char* chars, int32_t x, int32_t y, int32_t height = kMm) {
    TextRec t{};
    t.kind = kTextKind;
    t.textLineNo = kTextRow;
    t.x = x, t.y = y;
    t.width = t.height = height;
    t.count = int16_t(std::strlen(chars));
    for (int i = 0; i < t.count; ++i) t.codes[i] = uint8_t(chars[i]);
    return t;
  }
  static void Text(int16_t level, const TextRec& t) {
    TextRec copy = t;
    ASSERT_NE(PDT_InsertNewData(level, &copy, nullptr), nullptr);
  }
  // The records of a w x h mm rectangle plane at (x, y) mm; 'broken' gives
  // its loop more points than the page holds.
  static std::vector<PzbRec> PlaneRecs(int32_t x, int32_t y, int32_t w, int32_t h, bool broken = false) {
    std::vector<PzbRec> recs(6);
    recs[0].head = MakePzbHead(kPzbOutlineHead, 4, broken ? 50 : 5, 0);
    recs[0].head.ox = x * kMm, recs[0].head.oy = y * kMm;
    const int32_t corners[5][2] = {{0, 0}, {0, 0}, {w, 0}, {w, h}, {0, h}};
    for (int i = 0; i < 5; ++i) {
      recs[1 + i] = PzbRec{};
      recs[1 + i].pt.kind = i == 1 ? kPzbStartPoint : kPzbPoint;
      recs[1 + i].pt.x = corners[i][0] * kMm, recs[1 + i].pt.y = corners[i][1] * kMm;
    }
    return recs;
  }
  static void Plane(int16_t level, const std::vector<PzbRec>& recs) {
    DataPH* plane = PZB_AppendPlanePage(level, 0, int32_t(recs.size()), 0, nullptr);
    ASSERT_NE(plane, nullptr);
    std::memcpy(DAM_GetPageData(plane), recs.data(), recs.size() * sizeof(PzbRec));
    plane->cnt = int32_t(recs.size());
  }

  // A page of records of a kind with level key 1 and owner key 4.
  template <typename T>
  static DataPH* KindPage(int kind, int16_t level, int32_t owner, const std::vector<T>& recs) {
    const auto bytes = int32_t(kDataPHBytes + sizeof(T) * (recs.size() + 1));
    DataPH* h = dam_AppendPage(kind, bytes, level, 0, 0, owner, nullptr);
    EXPECT_NE(h, nullptr);
    if (!h) return nullptr;
    if (!recs.empty()) std::memcpy(DAM_GetPageData(h), recs.data(), recs.size() * sizeof(T));
    h->cnt = int32_t(recs.size());
    return h;
  }
  // A placed part of shape 'shape' (part key = shape + 100).
  static void PlacedPart(int32_t shape, int32_t x, int32_t y, bool mirrored, int32_t angleMilli = 0) {
    SymbolRec s{};
    s.shapeKey = shape;
    s.x = x, s.y = y;
    s.placement = (uint32_t(angleMilli) << 8) | (mirrored ? 1u : 0u);
    KindPage<SymbolRec>(kKindParts, 0, shape + 100, {s});
  }
  static QNFigRec Pin(int32_t x, int32_t y, int32_t viaNo, bool back) {
    QNFigRec r = ViaRec(x, y, back ? uint32_t(kPdpMirrorX) : 0u);
    r.tableNo = viaNo;
    return r;
  }

  // ---- Writing and reading ----------------------------------------------

  std::string Path() const { return tolva::test::TempDir() + "t.dxf"; }
  // One file of the given slots through DxfWriteFile: its bytes.
  std::string WriteFile(const Slots& s) {
    DxfOutFile f;
    f.h = DrcFile_Open(nullptr, plat::WindowsPath(Path()).c_str(), true);
    EXPECT_NE(f.h, nullptr);
    EXPECT_EQ(DxfWriteFile(f, s.l, ctx), 1);
    DrcFile_Close(nullptr, f.h);
    return tolva::test::ReadFileBytes(Path());
  }
  // The entities of one file, checked against what ezdxf reads from it.
  std::vector<std::string> Entities(const Slots& s) {
    const std::vector<std::string> ours = EntitiesOf(WriteFile(s));
    ExpectEzdxfReads(ours);
    return ours;
  }
  // ezdxf reads the last file written as these entities.
  void ExpectEzdxfReads(const std::vector<std::string>& entities) {
    dxf_out_test::ExpectEzdxfReads({Path()}, {entities});
  }
};

}  // namespace dxf_out_test
