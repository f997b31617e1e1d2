// Fuzz target of the application of received updates: every input is the
// body of one update message, applied to a small design of every record kind
// the updates name (figure lines, a figure via, a text, a rat, a signal
// string, a signal via, a shape and a part placed on it). The data code is
// picked from the codes the application knows by the first byte, so every
// handler is reached; the rest of the body is as it came. A fresh design each
// input.
//
// With TOLVA_TZM_UPDATE_SEEDS set to a folder, the program writes its seeds
// there (part streams of 0x64090 and 0xF00F0 built from the design's own part
// pages, part-page updates, a figure line and a signal string) and ends.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/concurrent/apply/apply_update.h"
#include "core/concurrent/mem_blocks.h"
#include "core/concurrent/member_client.h"
#include "core/concurrent/tzm_packet.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/parts/part_class.h"
#include "core/db/planes/plane_page.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/work_file_internal.h"
#include "core/nets/rats.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_walk_internal.h"
#include "core/tables/display_mode.h"
#include "platform/msgbox.h"
#include "tests/support/merge_source_design.h"

namespace {

constexpr uint32_t kCodes[] = {0,       5,       13,      14,      0x2060,  0x14000, 0x24010, 0x34020,
                               0x44030, 0x64090, 0x740A0, 0x840C0, 0xA5000, 0xA5020, 0xA5030, 0xA5040,
                               0xA50D0, 0xA50E0, 0xF00B0, 0xF00C0, 0xF00D0, 0xF00E0, 0xF00F0};

// A signal string record of 'points' points (all zero), element number 'no'.
std::vector<char> StringRecord(int32_t points, int32_t no) {
  std::vector<char> s(size_t(SigStringBytes(points)), 0);
  auto* head = reinterpret_cast<SigStringData*>(s.data());
  head->length = uint16_t(s.size());
  head->kind = kSigKindString;
  head->capacity = points;
  head->used = points;
  head->elementNo = no;
  return s;
}

TzcClientRec* Client() {
  static TzcClientRec* client = [] {
    plat::SetMessageBoxHook([](const plat::MessageBoxCall&) { return plat::IDOK; });
    const char* dir = std::getenv("TOLVA_FUZZ_DIR");
    std::string f = std::string(dir ? dir : "/dev/shm") + "/tzm_update_fuzz." + std::to_string(::getpid()) + "/";
    std::string cmd = "mkdir -p '" + f + "'";
    if (std::system(cmd.c_str()) != 0) std::abort();
    ::setenv("TOLVA_HOME", f.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", f.c_str(), 1);
    TzcClientRec* c = TZMC_Open(nullptr, 0);
    if (!c) std::abort();
    TZMC_SetNoticeSink(c, [](const TzcNotice&) {});
    return c;
  }();
  return client;
}

void Seed(DDMContext* ctx) {
  WIN_ModuleInit(ctx, 0);
  for (int32_t e = 1; e <= 3; ++e) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, 5, 6, -1, 0, 0, 10 * e, 10);
    DataPH* page = nullptr;
    PDL_InsertNewData_NoENo(2, &r, &page, e);
  }
  QNFigRec via{};
  via.kind = kFigKindVia;
  DataPH* page = nullptr;
  PDV_InsertNewData_NoENo(&via, &page, 4);
  TextRec text{};
  text.kind = 0x3300;
  text.elementNo = 5;
  if (TextRec* t = PDT_AllocNewDataArea(2, &page)) {
    *t = text;
    ++page->cnt;
  }
  Rats rat{};
  rat.length = kRatsBytes;
  rat.kind = kSigKindRats;
  rat.elementNo = 6;
  DDM_RegistorRats(ctx, &rat, 7, "N", "");
  std::vector<char> s = StringRecord(3, 7);
  for (int32_t i = 0; i < 3; ++i) SigStringPoint(s.data(), i)->y = 100 * i;
  DAMPageNo no{};
  DDM_RegistorSigLine2(ctx, s.data(), 7, "N", "", &no);
  SigVia v{};
  DDM_MakeFmtSigVia(ctx, 1, 7, 0, 10, 10, &v);
  v.elementNo = 8;
  DDM_RegistorSigVia(ctx, &v, 7, "N", "", nullptr);
  PDP_ModuleInit(ctx);
  DataPH* shape = merge_source::MakeShape("SHP3", 3);
  DataPH* part = PDP_AllocNewDataArea_Sym();
  const DAMPageNo partNo = part->pageNo;
  PDP_MakeQnSymbolData(ctx, part, shape, "PARTA", "U1", 1000000, 2000000, 0, kPdpSideFront);
  PdpRecords<SymbolRec>(part)->elementNo = 9;
  PDP_MakeQnSymbolViaData(ctx, part, shape, 1000000, 2000000, 0);
  DDM_OneSymAndShpEmulationQN(ctx, dAM_GetPage(ctx->dam, partNo));
}

// ---- seeds

// The body of an update message whose first byte picks 'code' (the permit
// number's low byte, as LLVMFuzzerTestOneInput reads it).
std::vector<unsigned char> Body(uint32_t code, int operation, int32_t subMode, int16_t level, int32_t elno,
                                const std::vector<unsigned char>& payload) {
  size_t pick = 0;
  while (kCodes[pick] != code) ++pick;
  std::vector<unsigned char> m(kTzmUpdateHeadBytes + payload.size(), 0);
  TzmPut16(m.data(), int16_t(pick));
  TzmPut16(m.data() + 2, int16_t(operation));
  TzmPut32(m.data() + 4, int32_t(code));
  TzmPut32(m.data() + 8, subMode);
  TzmPut16(m.data() + 12, level);
  TzmPut32(m.data() + 14, elno);
  TzmPut16(m.data() + 50, int16_t(payload.size()));
  std::copy(payload.begin(), payload.end(), m.begin() + kTzmUpdateHeadBytes);
  return m;
}

void AddBlock(std::vector<unsigned char>* s, const void* data, int32_t bytes, int32_t type, int32_t index) {
  MemBlockHead h{};
  std::memcpy(h.tag, "MemBlks", 8);
  h.dataLength = bytes;
  h.value1 = type;
  h.value2 = index;
  const auto* head = reinterpret_cast<const unsigned char*>(&h);
  s->insert(s->end(), head, head + sizeof h);
  const auto* d = static_cast<const unsigned char*>(data);
  s->insert(s->end(), d, d + bytes);
}

// The blocks of one part as the copy command sends them: the part page, its
// pin page with one byte more, the placement block.
void AddPart(std::vector<unsigned char>* s, DataPH* part, int32_t elno, int32_t index) {
  std::vector<unsigned char> page(reinterpret_cast<unsigned char*>(part), reinterpret_cast<unsigned char*>(part) + 290);
  std::memcpy(page.data() + kDataPHBytes + 174, &elno, 4);
  AddBlock(s, page.data(), 290, 1, index);
  DataPH* pins = PDP_GetCripSymUsePinData(part);
  std::vector<unsigned char> pinBytes(kDataPHBytes + 60 * size_t(pins ? pins->cnt : 0) + 1, 0);
  if (pins) std::memcpy(pinBytes.data(), pins, pinBytes.size() - 1);
  AddBlock(s, pinBytes.data(), int32_t(pinBytes.size()), 2, index);
  const std::vector<unsigned char> place(172, 0);
  AddBlock(s, place.data(), 172, 3, index);
}

void WriteSeeds(DDMContext* ctx, const std::string& folder) {
  DataPH* part = dam_NextPage(nullptr, kKindSymbol, 0, 0);
  DataPH* shape = dam_NextPage(nullptr, kKindShape, 0, 0);
  if (!part || !shape) std::abort();
  std::vector<std::pair<std::string, std::vector<unsigned char>>> seeds;
  std::vector<unsigned char> two;
  AddPart(&two, part, 71, 0);
  AddPart(&two, part, 72, 1);
  seeds.emplace_back("part_stream_two", Body(0x64090, 1, 500, 0, 0, two));
  std::vector<unsigned char> withShape;
  std::vector<unsigned char> shapeBlock(reinterpret_cast<unsigned char*>(shape),
                                        reinterpret_cast<unsigned char*>(shape) + 206);
  std::memcpy(PdpRecords<ShapeRec>(reinterpret_cast<DataPH*>(shapeBlock.data()))->name, "NEWSHAPE", 9);
  AddBlock(&withShape, shapeBlock.data(), 206, 4, 0);
  AddPart(&withShape, part, 81, 0);
  seeds.emplace_back("part_stream_shape_new", Body(0xF00F0, 1, 600, 0, 0, withShape));
  std::vector<unsigned char> sameShape;
  AddBlock(&sameShape, shape, 206, 4, 0);
  AddPart(&sameShape, part, 82, 0);
  AddPart(&sameShape, part, 83, 1);
  seeds.emplace_back("part_stream_shape_known", Body(0xF00F0, 1, 610, 0, 0, sameShape));
  std::vector<unsigned char> lone(reinterpret_cast<unsigned char*>(part), reinterpret_cast<unsigned char*>(part) + 290);
  seeds.emplace_back("part_page_lone", Body(0x64090, 1, 700, 0, 0, lone));
  seeds.emplace_back("part_update", Body(0x64090, 3, 0, 0, 9, lone));
  for (int op : {2, 4, 5}) seeds.emplace_back("part_op" + std::to_string(op), Body(0x64090, op, 0, 0, 9, {}));
  if (SymPlace* placed = SymPartCount(ctx) > 0 ? SymPartAt(ctx, 0) : nullptr) {
    const auto* b = reinterpret_cast<const unsigned char*>(placed);
    for (int sub : {1, 2})
      seeds.emplace_back("part_place_sub" + std::to_string(sub),
                         Body(0x64090, 3, sub, 0, 9, std::vector<unsigned char>(b, b + 200)));
  }
  QNFigRec line{};
  PDL_MakeNewQNLine(kFigKindLine, &line, 1, 5, 6, -1, 0, 0, 30, 40);
  line.elementNo = 20;
  const auto* lb = reinterpret_cast<const unsigned char*>(&line);
  seeds.emplace_back("figure_line_register", Body(0x14000, 1, 0, 2, 20, std::vector<unsigned char>(lb, lb + 60)));
  std::vector<char> str = StringRecord(4, 7);
  for (int32_t i = 0; i < 4; ++i) SigStringPoint(str.data(), i)->x = 50 * i;
  seeds.emplace_back("sig_string_longer", Body(0xA5030, 3, 0, 7, 7, std::vector<unsigned char>(str.begin(), str.end())));
  for (const auto& [name, bytes] : seeds) {
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* folder = std::getenv("TOLVA_TZM_UPDATE_SEEDS");
  if (!folder) return 0;
  Client();
  WPSHandle store = WPS_OpenInMemory(16u * 1048576u);
  DDMContext* ctx = store ? DDM_Open(store) : nullptr;
  if (!ctx) std::abort();
  Seed(ctx);
  WriteSeeds(ctx, folder);
  DDM_Close(ctx);
  WPS_Close(store);
  std::exit(0);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TzcClientRec* client = Client();
  WPSHandle store = WPS_OpenInMemory(16u * 1048576u);
  DDMContext* ctx = store ? DDM_Open(store) : nullptr;
  if (!ctx) std::abort();
  Seed(ctx);
  std::vector<unsigned char> body(data, data + size);
  if (body.size() >= 8) TzmPut32(body.data() + 4, int32_t(kCodes[body[0] % (sizeof kCodes / sizeof kCodes[0])]));
  tzc_ApplyUpdate(client, body.data(), body.size());
  DDM_Close(ctx);
  WPS_Close(store);
  return 0;
}
