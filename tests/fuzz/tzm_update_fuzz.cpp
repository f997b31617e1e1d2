// Fuzz target of the application of received updates: every input is the
// body of one update message, applied to a small design of every record kind
// the updates name (figure lines, a figure via, a text, a plane, a rat, a
// signal string and a signal via). The data code is picked from the codes the
// application knows by the first byte, so every handler is reached; the rest
// of the body is as it came. A fresh design each input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/concurrent/apply/apply_update.h"
#include "core/concurrent/member_client.h"
#include "core/concurrent/tzm_packet.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/planes/plane_page.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/work_file_internal.h"
#include "core/nets/rats.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_via.h"
#include "core/tables/display_mode.h"
#include "platform/msgbox.h"

namespace {

constexpr uint32_t kCodes[] = {0,       5,       13,      14,      0x2060,  0x14000, 0x24010, 0x34020,
                               0x44030, 0x64090, 0x740A0, 0x840C0, 0xA5000, 0xA5020, 0xA5030, 0xA5040,
                               0xA50D0, 0xA50E0, 0xF00B0, 0xF00C0, 0xF00D0, 0xF00E0, 0xF00F0};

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
  std::vector<char> s(size_t(SigStringBytes(3)));
  auto* head = reinterpret_cast<SigStringData*>(s.data());
  head->length = uint16_t(s.size());
  head->kind = kSigKindString;
  head->capacity = 3;
  head->used = 3;
  head->elementNo = 7;
  for (int32_t i = 0; i < 3; ++i) SigStringPoint(s.data(), i)->y = 100 * i;
  DAMPageNo no{};
  DDM_RegistorSigLine2(ctx, s.data(), 7, "N", "", &no);
  SigVia v{};
  DDM_MakeFmtSigVia(ctx, 1, 7, 0, 10, 10, &v);
  v.elementNo = 8;
  DDM_RegistorSigVia(ctx, &v, 7, "N", "", nullptr);
}

}  // namespace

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
