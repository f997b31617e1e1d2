// The net-check panel's connection list: its lines from the pad list, on a
// new design with placed parts and their pin pages, and its window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/files/db_init.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "editor/figure/connect_list_dialog.h"
#include "editor/figure/connect_list_model.h"
#include "platform/sjis.h"
#include "tests/core/db/store/memory_store.h"

namespace {

// Text into a fixed field, zero-filled, without a zero when it fills it.
void Fill(char* field, size_t bytes, const char* text) {
  std::memset(field, 0, bytes);
  // Copies the text without its terminator and cuts it at the field's size, so a text as long as
  // the field leaves no zero for a reader to stop at.
  std::memcpy(field, text, std::min(std::strlen(text), bytes));
}

// Sets up an in-memory design in which Part makes a part and its pin page and Pin makes the
// pad-list entry for one of those pins. The entry points into the page itself, so asking for the
// same pin twice gives the same record. Pin's first argument counts the Part calls from 0, which
// makes their order matter.
struct ConnectList : tolva::test::MemoryStore {
  void SetUp() override {
    MemoryStore::SetUp();
    ASSERT_EQ(DDM_Initialize(ctx, nullptr), 1);
  }
  // A placed part and its pin page with one pin per name.
  DataPH* Part(const char* assign, const std::vector<const char*>& pins) {
    DataPH* part = PDP_AllocNewDataArea_Sym();
    Fill(PdpRecords<SymbolRec>(part)->assignName, kSymAssignBytes, assign);
    // The part's key goes into the pin page and is the way from a pin back to its part's assign
    // name; the orphan page below has a key that no part owns.
    DataPH* page = PDP_AllocNewDataArea_Pin(dam_Get_key_of_DataPH(part, 4), int32_t(pins.size()));
    for (size_t i = 0; i < pins.size(); ++i) {
      SymPinRec& pin = PdpRecords<SymPinRec>(page)[i];
      pin.kind = 1328;
      Fill(pin.u.via.name, sizeof pin.u.via.name, pins[i]);
    }
    pinPages.push_back(page);
    return part;
  }
  NetCheckPadEntry Pin(size_t part, int i) {
    return {1328, &PdpRecords<SymPinRec>(const_cast<DataPH*>(pinPages[part]))[i], pinPages[part], 0};
  }
  std::vector<const DataPH*> pinPages;
};

TEST_F(ConnectList, OneLinePerPinOnceEachWithoutVias) {
  Part(" U 1", {"3", ""});
  Part("R2", {"A1"});
  QNFigRec via{};
  via.kind = 1328;
  const std::vector<NetCheckPadEntry> pads = {Pin(0, 0), {1328, &via, nullptr, 1}, Pin(1, 0), Pin(0, 1), Pin(0, 0),
                                             Pin(1, 0)};
  // The spaces in " U 1" are dropped, an empty pin name becomes the bracketed text, and the via
  // and the two repeated pins add nothing. The lines keep the order in which the pins first
  // appear.
  EXPECT_EQ(ConnectListLines(pads.data(), int32_t(pads.size())),
            (std::vector<std::string>{"U1-3", "R2-A1", "U1-" + plat::ToSjis("(なし)")}));
  EXPECT_TRUE(ConnectListLines(nullptr, 0).empty());
}

TEST_F(ConnectList, APinWhosePartIsGoneIsPassedOver) {
  Part("U1", {"1"});
  Part("U2", {"1"});
  // Made without Part, which would supply an owner. It stands between two good pins to show that
  // the list goes on after it.
  DataPH* orphan = PDP_AllocNewDataArea_Pin(99999, 1);
  std::strcpy(PdpRecords<SymPinRec>(orphan)[0].u.via.name, "9");
  const std::vector<NetCheckPadEntry> pads = {Pin(0, 0), {1328, &PdpRecords<SymPinRec>(orphan)[0], orphan, 0},
                                             Pin(1, 0)};
  EXPECT_EQ(ConnectListLines(pads.data(), 3), (std::vector<std::string>{"U1-1", "U2-1"}));
}

TEST_F(ConnectList, TheListKeepsFiveHundredTextsAndReadsNamesNoFurtherThanTheirFields) {
  std::vector<std::string> names;
  for (int i = 0; i < 600; ++i) names.push_back("P" + std::to_string(i));
  // Filled after names is complete: a growing vector moves its strings, and pointers taken earlier
  // from short ones would dangle.
  std::vector<const char*> raw;
  for (const std::string& n : names) raw.push_back(n.c_str());
  Part("U1", raw);
  std::vector<NetCheckPadEntry> pads;
  for (int i = 0; i < 600; ++i) pads.push_back(Pin(0, i));
  const std::vector<std::string> lines = ConnectListLines(pads.data(), int32_t(pads.size()));
  ASSERT_EQ(lines.size(), kConnectListMaxTexts);
  // Pins P0 to P499 make the 500 texts, so the limit keeps the first ones and drops the rest.
  EXPECT_EQ(lines.back(), "U1-P499");

  SymPinRec pin{};
  pin.kind = 1328;
  std::memset(pin.u.via.name, 'N', sizeof pin.u.via.name);  // no zero in the field
  // The record lies outside the page, but the entry names the page of U1, and the part is found
  // through that.
  const NetCheckPadEntry full{1328, &pin, pinPages[0], 0};
  const std::vector<std::string> one = ConnectListLines(&full, 1);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0], "U1-" + std::string(14, 'N')) << "the pin name read no further than its field";
}

TEST_F(ConnectList, AnAssignFillingItsFieldIsReadWhole) {
  // Nine double-byte characters fill the 18-byte assign field, no zero.
  const std::string kanji = plat::ToSjis("部品部品部品部品部");
  ASSERT_EQ(kanji.size(), 18u);
  Part(kanji.c_str(), {"1"});
  const NetCheckPadEntry pad = Pin(0, 0);
  const std::vector<std::string> lines = ConnectListLines(&pad, 1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], kanji + "-1") << "the assign read no further than its field";
}

TEST(ConnectListWindow, ListsItsLinesUntilOkAndNeverOpensEmpty) {
  ConnectListDlg_Run(nullptr, {});  // returns at once: a modal box would hang the test
  std::vector<std::string> seen;
  bool found = false;
  // The window blocks in its own event loop, so the check is queued beforehand and runs inside
  // that loop. Capturing locals by reference works because ConnectListDlg_Run returns after the
  // click, while they still exist.
  QTimer::singleShot(0, [&] {
    QWidget* d = QApplication::activeModalWidget();
    found = d && d->objectName() == QString::number(kConnectListDialog);
    if (!d) return;
    if (auto* list = d->findChild<QListWidget*>(QString::number(kConnectListBox)))
      for (int i = 0; i < list->count(); ++i) seen.push_back(list->item(i)->text().toStdString());
    // The click is what ends the modal loop; without it the call below would not return.
    if (auto* ok = d->findChild<QPushButton*>("1")) ok->click();
  });
  ConnectListDlg_Run(nullptr, {"U1-3", "U1-" + plat::ToSjis("(なし)")});
  EXPECT_TRUE(found);
  // The lines go in as Shift-JIS, while toStdString gives UTF-8, so the expected text is the plain
  // literal.
  EXPECT_EQ(seen, (std::vector<std::string>{"U1-3", "U1-(なし)"}));
}

}  // namespace
