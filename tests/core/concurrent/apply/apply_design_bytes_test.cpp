// A design carried whole to another member: the pieces one member sends,
// applied in order by another, give that member the sender's design, with
// its own display choices kept; pieces out of order and a file that fails
// its check leave the design as it was.
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/concurrent/design_carry.h"
#include "core/concurrent/member_client_internal.h"
#include "core/db/files/db_init.h"
#include "core/db/files/design_file.h"
#include "core/db/files/design_reader_internal.h"
#include "core/nets/sig_register.h"
#include "core/tables/level_table.h"
#include "platform/paths.h"
#include "tests/core/concurrent/apply/apply_fixture.h"
#include "tests/core/concurrent/apply/tzm_design_ops.h"
#include "tests/support/test_env.h"

namespace {

using apply_test::Update;
using tzm_scripts::Kind;

// One design plays both members. A test saves it as a file, collects the pieces the client would
// send, changes the design, and then applies those pieces to it as if they came from elsewhere.
// Design gives the text compared before and after, and DesignNotices the outcome the client
// announced.
struct ApplyDesignBytes : apply_test::ApplyFixture {
  TzmcReportRecorder recorder;

  void SetUp() override {
    ApplyFixture::SetUp();
    DDM_Initialize(ctx, nullptr);
    AddRats(1, 11);
    // Discards what set-up reported. PiecesOf returns every pending report, so anything left here
    // would pass for a piece.
    TZMC_TestTakeReports();
  }
  void AddRats(int32_t elno, uint32_t content) {
    const std::vector<unsigned char> rats = tzm_scripts::RecordBytes(Kind::Rats, elno, content);
    ASSERT_GT(DDM_RegistorRats(ctx, rats.data(), tzm_scripts::kNet, "N3", ""), 0);
  }
  // The design as a design file's bytes.
  std::string FileBytes() {
    // Goes through a real save into the temporary folder; each call writes to the same file name.
    DdmPathRecord path{};
    TPW_MakePathRecord(plat::WindowsPath(tolva::test::TempDir()).c_str(), "carried.tpw", &path);
    EXPECT_EQ(DDM_SaveTPW(nullptr, ctx, &path, 0, "save", nullptr), 1);
    std::ifstream in(tolva::test::TempDir() + "carried.tpw", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // The pieces the sender's member client reports for the file.
  std::vector<TzmcReport> PiecesOf(const std::string& file) {
    EXPECT_GT(TZMC_SendDesignBytes(client, reinterpret_cast<const unsigned char*>(file.data()), file.size()), 0);
    return TZMC_TestTakeReports();
  }
  void Apply(const TzmcReport& r) {
    // The element number takes the first value slot and the report's three values the next ones;
    // the fifth stays 0. The sender is the builder's default member.
    ApplyFixture::Apply(Update(r.operation, r.dataCode, r.subMode, int16_t(r.levelOrMode),
                               {r.elementNo, r.values[0], r.values[1], r.values[2]}, r.payload.data(),
                               int32_t(r.payload.size())));
  }
  // The records of the design, one line each.
  std::string Design() {
    // Each line holds the key, the status and the raw record bytes, so the text serves for
    // comparison and not for reading. The active level and the levels' colours are checked
    // separately.
    std::string out;
    for (const auto& [key, r] : tzm_design::Snapshot(ctx).recs) {
      out += std::to_string(key.first) + " " + std::to_string(key.second) + " " + std::to_string(r.status) + " ";
      out.append(r.bytes.begin(), r.bytes.end());
      out += "\n";
    }
    return out;
  }
  int16_t ActiveLevel() { return TLV_GetActiveLevel(DDM_Open_LevelTable(ctx)); }
  std::vector<uintptr_t> DesignNotices() {
    std::vector<uintptr_t> out;
    // The notice's value tells the outcome: 1 for a design taken, 0 for a complete file that
    // failed its check.
    for (const TzcNotice& n : notices)
      if (n.message == kTzcMsgDesignNotice) out.push_back(n.wparam);
    notices.clear();
    return out;
  }
};

TEST_F(ApplyDesignBytes, TheSendersDesignTakesThePlaceOfThisMembersOwnChoicesKept) {
  AddRats(2, 22);
  // Level 3 and colour 4 go into the file. The receiver later has 5 and 7, so a choice overwritten
  // by the transfer would show.
  TLV_SetActiveLevel(DDM_Open_LevelTable(ctx), 3);
  tLV_Set_DispColor(DDM_Open_LevelTable(ctx), 2, 4);
  const std::string sent = Design();
  const std::vector<TzmcReport> pieces = PiecesOf(FileBytes());
  ASSERT_GE(pieces.size(), 2u) << "a design file is larger than one piece";
  for (const TzmcReport& r : pieces) {
    EXPECT_EQ(r.dataCode, kTzcDesignBytesCode);
    EXPECT_LE(r.payload.size(), kTzcDesignPieceBytes);
  }
  // This member's design before: another record, another active level.
  AddRats(3, 33);
  TLV_SetActiveLevel(DDM_Open_LevelTable(ctx), 5);
  tLV_Set_DispColor(DDM_Open_LevelTable(ctx), 2, 7);
  // Without a difference here, the equality after the last piece would prove nothing.
  ASSERT_NE(Design(), sent);
  // Written as i + 1 < size, since size() - 1 would wrap round on an empty list.
  for (size_t i = 0; i + 1 < pieces.size(); ++i) Apply(pieces[i]);
  EXPECT_NE(Design(), sent) << "nothing is applied before the last piece";
  Apply(pieces.back());
  EXPECT_EQ(Design(), sent);
  EXPECT_EQ(ActiveLevel(), 5) << "the active level is this designer's own";
  EXPECT_EQ(TLV_Get_DispColor(DDM_Open_LevelTable(ctx), 2), 7) << "so are the levels' colours";
  EXPECT_EQ(DesignNotices(), std::vector<uintptr_t>{1});
  EXPECT_EQ(TakeBoxes(), (std::vector<std::pair<std::string, std::string>>{}));
}

TEST_F(ApplyDesignBytes, PiecesOutOfOrderOrAFileThatFailsItsCheckChangeNothing) {
  const std::string file = FileBytes();
  std::string broken = file;
  // Damages 64 bytes right behind the header and keeps the length, so the file is still cut and
  // sent like a good one.
  std::memset(broken.data() + kTpwHeaderBytes, 0x7F, 64);  // the directory
  // Two separate sends, hence two transfers, whose pieces must not be mixed.
  const std::vector<TzmcReport> good = PiecesOf(file), bad = PiecesOf(broken);
  ASSERT_GE(good.size(), 2u);
  struct Case {
    const char* what;
    std::vector<TzmcReport> pieces;
    std::vector<uintptr_t> notices;
  };
  std::vector<TzmcReport> missing = good, mixed = good;
  // Index 1 exists thanks to the ASSERT above. With just two pieces this drops the last one, with
  // more it leaves a gap.
  missing.erase(missing.begin() + 1);
  mixed[1] = bad[1];  // a piece of another transfer
  // An incomplete or mixed transfer ends without any notice; only a file that arrived whole and
  // failed its check announces 0.
  const Case cases[] = {
      {"a piece missing", missing, {}},
      {"a piece of another transfer between", mixed, {}},
      {"a file that fails its check", bad, {0}},
  };
  // Added after the file was made, so the good transfer at the end visibly changes the design.
  AddRats(4, 44);
  const std::string here = Design();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases run one after another on the same client, so what a refused transfer leaves behind
    // must not spoil the next.
    for (const TzmcReport& r : c.pieces) Apply(r);
    EXPECT_EQ(Design(), here);
    EXPECT_EQ(DesignNotices(), c.notices);
  }
  // A whole transfer after them is taken.
  for (const TzmcReport& r : good) Apply(r);
  EXPECT_NE(Design(), here);
  EXPECT_EQ(DesignNotices(), std::vector<uintptr_t>{1});
}

}  // namespace
