// A small design with a recording view, a member client whose notices are
// recorded, and a builder of update messages as another member sends them.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "core/concurrent/apply/apply_update.h"
#include "core/concurrent/mem_blocks.h"
#include "core/concurrent/member_client.h"
#include "core/concurrent/tzm_packet.h"
#include "core/tables/display_mode.h"
#include "tests/core/display/display_fixture.h"

namespace apply_test {

struct Values {
  int32_t v1 = 0, v2 = 0, v3 = 0, v4 = 0, v5 = 0;
};

// The body of an update message (command 0x1000) from the member 'permit'.
inline std::vector<unsigned char> Update(int operation, uint32_t code, int32_t subMode, int16_t level, Values v,
                                         const void* payload = nullptr, int32_t bytes = 0, int16_t permit = 2) {
  std::vector<unsigned char> m(kTzmUpdateHeadBytes + size_t(bytes), 0);
  TzmPut16(m.data(), permit);
  TzmPut16(m.data() + 2, operation);
  TzmPut32(m.data() + 4, int32_t(code));
  TzmPut32(m.data() + 8, subMode);
  TzmPut16(m.data() + 12, level);
  const int32_t values[5] = {v.v1, v.v2, v.v3, v.v4, v.v5};
  for (int i = 0; i < 5; ++i) TzmPut32(m.data() + 14 + 4 * i, values[i]);
  TzmPut16(m.data() + 50, bytes);
  if (bytes > 0) std::memcpy(m.data() + kTzmUpdateHeadBytes, payload, size_t(bytes));
  return m;
}

// A memory-block stream's bytes.
struct Stream {
  MemBlocks* s = MBLK_Create(nullptr, 0);
  ~Stream() { MBLK_Release(s); }
  Stream& Add(const void* data, int32_t bytes, int32_t type, int32_t index = 0) {
    s = MBLK_StoreMemBlock(s, data, bytes, type, index);
    return *this;
  }
  const void* data() const { return MBLK_GetBlock(s); }
  int32_t size() const { return MBLK_GetSize(s); }
};

struct ApplyFixture : tolva::test::DisplayFixture {
  plat::Hwnd mainWindow = reinterpret_cast<plat::Hwnd>(static_cast<intptr_t>(0x7002));
  TzcClientRec* client = nullptr;
  std::vector<TzcNotice> notices;

  void SetUp() override {
    DisplayFixture::SetUp();
    ASSERT_EQ(WIN_ModuleInit(ctx, 0), 1);  // display modes the painters read
    client = TZMC_Open(mainWindow, 0);
    ASSERT_NE(client, nullptr);
    TZMC_SetPlumeWnd(client, window);
    TZMC_SetNoticeSink(client, [this](const TzcNotice& n) { notices.push_back(n); });
    TZC_ResetAccessWarning();
  }
  void TearDown() override {
    TZMC_SetNoticeSink(client, nullptr);
    TZMC_Close(client);
    DisplayFixture::TearDown();
  }
  void Apply(const std::vector<unsigned char>& m) { tzc_ApplyUpdate(client, m.data(), m.size()); }
  // The boxes posted (text, caption), taken.
  std::vector<std::pair<std::string, std::string>> TakeBoxes() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const TzcNotice& n : notices)
      if (n.message == 0) out.emplace_back(n.text, n.caption);
    notices.clear();
    return out;
  }
};

}  // namespace apply_test
