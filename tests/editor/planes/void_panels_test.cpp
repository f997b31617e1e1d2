// The void panels: their settings as the void commands read them (the
// records of the automatic and manual void panels, handed to the void
// engine, and the manual void's choices in the plane class page), the panels
// made alone offscreen with keyboard boxes by script, and their two dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/db/planes/plane_class.h"
#include "core/db/store/page_store.h"
#include "core/db/store/root_pages.h"
#include "core/nets/sig_pages.h"
#include "core/tables/system_table.h"
#include "editor/planes/plane_edit_work.h"
#include "editor/planes/plane_panels_model.h"
#include "editor/planes/void_clearance_dialog.h"
#include "editor/planes/void_dialogs_model.h"
#include "platform/sjis.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/main_state.h"
#include "tests/editor/figure/fig_panel_fixture.h"
#include "tests/editor/planes/plane_panel_fixture.h"

namespace {

// Two bases for tests that write void settings in one place and read them back in another: the
// panel's record, the plane class page, or the settings block given to the engine. PageWord copies
// a raw word out of the class page, so the page layout is checked without the accessors. The
// second base builds on the first and shows the real panels offscreen. A test sets up page, nets
// and system table first, then shows a panel, then types or clicks and compares the answer, the
// texts, the record and the page. Dialog handlers are installed before the click that opens the
// dialog.
struct VoidPanels : plane_panel_test::PlanePanelDesign {
  static int32_t PageWord(size_t offset) {
    int32_t v = 0;
    std::memcpy(&v, static_cast<const char*>(DAM_GetPageData(Cls())) + offset, sizeof v);
    return v;
  }
};

// Each field has its own value in the two records, so a swapped field or a record shared by both
// panels would show up. The -1 clearances must come through unchanged.
TEST_F(VoidPanels, EachPanelsRecordIsReadWholeAndHandedToTheEngineFieldByField) {
  VoidPanelParam a{{0.1, 0.2, 0.3, 0.4, -1}, "GND", 77, 5.5, 12.25, 0x15};
  VoidPanelParam m{{-1, 1.5, -1, 2.5, 3.5}, "VCC", 9, 0.5, 0, 0x0a};
  VoidPanels_Write(false, a);
  VoidPanels_Write(true, m);
  const VoidPanelParam readA = VoidPanels_Read(false), readM = VoidPanels_Read(true);
  EXPECT_EQ(std::memcmp(&a, &readA, sizeof a), 0);
  EXPECT_EQ(std::memcmp(&m, &readM, sizeof m), 0) << "the manual record is its own";

  // The names differ between the two structs: the record's carried value arrives as hatchAngle
  // (12.25) and its nonTargetBits as exclusionBits (0x15). Clearances go by index: 0 pins, 1 VIAs,
  // 2 lines, 3 fills, 4 holes.
  const VoidSettings v = VoidPanels_Settings(VoidPanels_Read(false));
  EXPECT_EQ((std::vector{v.pinClearance, v.viaClearance, v.lineClearance, v.fillClearance, v.holeClearance}),
            (std::vector{0.1, 0.2, 0.3, 0.4, -1.0}));
  EXPECT_STREQ(v.excludedNet, "GND");
  EXPECT_EQ(v.maxPoints, 77);
  EXPECT_EQ(v.minPerimeter, 5.5);
  EXPECT_EQ(v.hatchAngle, 12.25);
  EXPECT_EQ(v.exclusionBits, 0x15);

  // Kept for last because the reads above need the main state. The manual record's VIA clearance
  // was 1.5, so the 0.0 below cannot be a leftover.
  MAIN_SetState(nullptr);
  const VoidPanelParam none = VoidPanels_Read(true);
  EXPECT_EQ(none.clearances[1], 0.0) << "without a main window the record reads as zeros";
}

TEST_F(VoidPanels, TheManualVoidsChoicesLieAtTheirClassPageOffsets) {
  EXPECT_EQ((std::vector{PzbGetVoidSelectMode(Cls()), PzbGetVoidAddSelect(Cls()), PzbGetVoidTarget(Cls())}),
            (std::vector{0, 0, 0}))
      << "BOX, no additional selection, whole parts";
  PzbSetVoidSelectMode(Cls(), kVoidSelectPolygon);
  PzbSetVoidAddSelect(Cls(), 1);
  PzbSetVoidTarget(Cls(), 1);
  // The target lies at 368, apart from the other two choices at 116 and 120. The word just before
  // it, at 364, holds the active clearance set, so a target written one word too early would be
  // caught by the next check.
  EXPECT_EQ((std::vector{PageWord(116), PageWord(120), PageWord(368)}), (std::vector{2, 1, 1}));
  EXPECT_EQ(PageWord(364), 0) << "the active clearance set is untouched";
  EXPECT_EQ(PzbGetVoidTarget(nullptr), 0);
}

// ---- the panels, made alone, offscreen, with keyboard boxes by script ----

using fig_panel_test::kNoAnswer;
using tolva::test::PanelHarness;

// What Enter and Click return when the panel answers the command: the answer kind together with
// the id of the control group that changed. An input that only changes settings gives kNoAnswer
// instead.
constexpr std::pair<int, int> Answered(int v) { return {int(DIN_ANS_PANEL), v}; }

// Acts on the modal dialog of that id once it is up (polled on the UI thread).
void WhenDialog(int id, std::function<void(QWidget*)> act) {
  // Must be called before the click that opens the dialog, because that click does not return
  // until the dialog closes; the timer fires inside the dialog's own event loop.
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, id, act] {
    QWidget* d = QApplication::activeModalWidget();
    // With no dialog up, or another one in front, the timer keeps running and looks again 10 ms
    // later.
    if (!d || d->objectName() != QString::number(id)) return;
    // Stopped before act runs: act may process events itself, and a live timer would then start it
    // a second time on the same dialog. The timer is in its own slot here, hence deleteLater and
    // not delete.
    poll->stop();
    poll->deleteLater();
    act(d);
  });
  poll->start(10);
}
template <typename W>
W* In(QWidget* d, int id) {
  // The dialogs name their widgets by decimal control id; an unknown id gives null.
  return d->findChild<W*>(QString::number(id));
}

struct VoidPanelWindows : VoidPanels {
  void SetUp() override {
    VoidPanels::SetUp();
    // An easily recognised maximum, which a panel shows when its page holds none.
    DDM_Open_SystemTable(ctx)->figPlanePointMax = 4321;
  }
  // The class page's clearances: current (offset 20) and set s of kind k.
  static double Current(int k) { return PageDouble(20 + 8 * size_t(k)); }
  // The sets are stored by kind, six sets to a kind. The VIA clearance (k = 1) of set C (s = 2) is
  // at 124 + 8 * (6 + 2) = 188, and the five kinds end at 364, where the active set number begins.
  static double InSet(int k, int s) { return PageDouble(124 + 8 * size_t(k * 6 + s)); }
  static double PageDouble(size_t offset) {
    double v = 0;
    std::memcpy(&v, static_cast<const char*>(DAM_GetPageData(Cls())) + offset, sizeof v);
    return v;
  }
  std::unique_ptr<PanelHarness> Shown(bool manual) {
    auto p = Make(manual ? kManualVoidTemplate : kAutoVoidTemplate, manual ? kManualVoidPanelNo : kAutoVoidPanelNo);
    fig_panel_test::AnswerOf([&] { p->Show(true); });
    return p;
  }
  // Call it before showing a panel: the name in the page is checked against the design's nets when
  // the panel is shown.
  void Net(int32_t no, const char* name) { DDM_PCBInf_AddNetPage(ctx, DDM_NetGrpCreate(ctx, no, name, "", 4)); }
};

TEST_F(VoidPanelWindows, AClearanceEnteredGoesToTheRecordThePageAndTheActiveSet) {
  struct Case {
    bool manual;
    int field;
    const char* typed;
    // Compared exactly, so the 1e-10 the manual panel adds to a VIA clearance counts, though three
    // decimals hide it on screen. Negative entries are stored as -1, which switches the kind off;
    // 0 remains a real clearance.
    double stored;
    const char* shown;
  } cases[] = {
      {false, kVpClearPins, "-0.5", -1, "-1"},
      {false, kVpClearLines, "0", 0, "0.000"},
      {false, kVpClearVias, "0.25", 0.25, "0.250"},
      {true, kVpClearVias, "0.25", 0.25 + 1e-10, "0.250"},  // the manual void's VIA clearance
      {true, kVpClearVias, "-0.2", -1, "-1"},
      {true, kVpClearHoles, "10", 10, "10.000"},
  };
  PzbSetVoidSelectMode(Cls(), kVoidSelectBox);
  for (const Case& t : cases) {
    SCOPED_TRACE(std::string(t.manual ? "manual " : "automatic ") + std::to_string(t.field) + " " + t.typed);
    auto p = Shown(t.manual);
    EXPECT_EQ(Enter(*p, t.field, {t.typed}), kNoAnswer);
    // Field ids of the clearances run in the same order as the array, so the distance from the
    // pins field is the index for record, page and set alike.
    const int k = t.field - kVpClearPins;
    EXPECT_EQ(p->Text(t.field), t.shown);
    EXPECT_EQ(VoidPanels_Read(t.manual).clearances[k], t.stored);
    EXPECT_EQ(Current(k), t.stored);
    EXPECT_EQ(InSet(k, 0), t.stored) << "set A is the active one";
  }
  auto p = Shown(false);
  // An empty script cancels the keyboard box. The -1 expected below is what the first case stored
  // for the pins; the later cases leave that kind alone.
  EXPECT_EQ(Enter(*p, kVpClearPins, {}), kNoAnswer);
  EXPECT_EQ(Current(0), -1) << "a cancelled box changes nothing";
}

TEST_F(VoidPanelWindows, ShowingTakesThePageAndFillsItsGaps) {
  VoidPanelParam page{{0.1, 0.2, 0.3, 0.4, 0.5}, "GND", 0, 0, 7.5, 3};
  // Written straight to the page, past any panel. The gaps are the two zeros, maximum and minimum
  // perimeter, and a net name the design does not have yet; 7.5 and the bits 3 must pass through
  // untouched.
  std::memcpy(PzbGetAutoVoidParam(Cls()), &page, sizeof page);
  {
    auto p = Shown(false);
    EXPECT_EQ(p->Text(kVpNetName), "設定なし") << "no net list";
    EXPECT_EQ(p->Text(kVpMaxFigures), "4321");
    // The perimeter is padded to seven characters, unlike the clearance below it.
    EXPECT_EQ(p->Text(kVpMinPerimeter), "  5.000");
    EXPECT_EQ(p->Text(kVpClearPlanes), "0.400");
    const VoidPanelParam r = VoidPanels_Read(false);
    EXPECT_EQ((std::tuple{r.maxFigures, r.minPerimeter, r.carried, r.nonTargetBits}), (std::tuple{4321, 5.0, 7.5, 3}));
  }
  // GNDA also begins with GND, so the page's name has to settle on the right one of two
  // candidates.
  Net(1, "GND");
  Net(2, "GNDA");
  auto p = Shown(true);
  EXPECT_EQ(p->Text(kVpNetName), "GND") << "a net of the design stays";
  EXPECT_STREQ(VoidPanels_Read(true).netName, "GND");
  EXPECT_EQ(PageWord(92), 0) << "the gaps are filled in the record only";
  // The page's maximum is still 0, as checked above, so the next panel falls back on the system
  // table; with 0 there too it shows 1445.
  DDM_Open_SystemTable(ctx)->figPlanePointMax = 0;  // what a new design's system table holds
  EXPECT_EQ(Shown(false)->Text(kVpMaxFigures), "1445") << "an unset maximum still lets a void be made";
}

TEST_F(VoidPanelWindows, WithoutLineClearancesTheChainGivesWayToTheBox) {
  auto p = Shown(true);
  // Whichever selection button is clicked, the answer carries kMvBox, the id standing for the
  // whole group; the mode itself is read from the page.
  EXPECT_EQ(Click(*p, kMvChain), Answered(kMvBox));
  EXPECT_EQ(PzbGetVoidSelectMode(Cls()), kVoidSelectChain);
  EXPECT_FALSE(p->Enabled(kMvParts)) << "the target does not apply to chains";
  // Switching the lines off disables the chain, moves the page's mode to BOX and frees the target
  // buttons again, yet the entry itself gives no answer.
  EXPECT_EQ(Enter(*p, kVpClearLines, {"-1"}), kNoAnswer);
  EXPECT_FALSE(p->Enabled(kMvChain));
  EXPECT_TRUE(p->Checked(kMvBox));
  EXPECT_FALSE(p->Checked(kMvChain));
  EXPECT_TRUE(p->Enabled(kMvParts));
  EXPECT_EQ(PzbGetVoidSelectMode(Cls()), kVoidSelectBox);
  EXPECT_EQ(Enter(*p, kVpClearLines, {"0.2"}), kNoAnswer);
  EXPECT_TRUE(p->Enabled(kMvChain));

  // The other switches answer the command, which reads the page.
  EXPECT_EQ(Click(*p, kMvAddSelect), Answered(kMvBox));
  EXPECT_EQ(PzbGetVoidAddSelect(Cls()), 1);
  // The target is a group of its own, so its answer carries kMvParts even though the pins button
  // was clicked.
  EXPECT_EQ(Click(*p, kMvPins), Answered(kMvParts));
  EXPECT_EQ(PzbGetVoidTarget(Cls()), 1);
  EXPECT_FALSE(p->Checked(kMvParts));

  auto automatic = Shown(false);
  EXPECT_EQ(Enter(*automatic, kVpMaxFigures, {"40"}), kNoAnswer) << "the automatic void's panel never answers";
  // The entry goes through to the page: the automatic void's maximum lies at offset 92.
  EXPECT_EQ(PageWord(92), 40);
}

TEST_F(VoidPanelWindows, TheChosenSetBecomesTheCurrentClearancesOfBothPanels) {
  // Starts from the chain so that choosing a set without a line clearance has a mode to displace.
  PzbSetVoidSelectMode(Cls(), kVoidSelectChain);
  auto manual = Shown(true);
  EXPECT_EQ(manual->Text(kVpSetLetter), "A");
  // Set C gets its values in the dialog, line clearance -1, and is chosen.
  WhenDialog(kVoidClearanceDialog, [](QWidget* d) {
    const char* typed[5] = {"0.1", "-0.5", "-1", "0.4", "0"};
    for (int k = 0; k < 5; ++k) {
      // Drops any answer left over, so that each field's keyboard box gets the text meant for it.
      quillet::ClearScript();
      quillet::ScriptAnswer({{typed[k]}});
      QLineEdit* f = In<QLineEdit>(d, VoidClearanceFieldId(k, 2));
      // A field is filled through the keyboard box that a press on it opens, not by typing, so the
      // press is built by hand and sent to the widget.
      QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), f->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(f, &press);
      QApplication::processEvents();
    }
    // The -0.5 already reads -1 inside the dialog, before OK.
    EXPECT_EQ(In<QLineEdit>(d, VoidClearanceFieldId(1, 2))->text().toStdString(), "-1");
    In<QRadioButton>(d, VoidClearanceSetId(2))->click();
    // Button 1 is OK; the cancelled run further down uses button 2.
    In<QPushButton>(d, 1)->click();
  });
  EXPECT_EQ(Click(*manual, kVpSets), Answered(kMvBox)) << "the chain, now without lines, became BOX";
  EXPECT_EQ(manual->Text(kVpSetLetter), "C");
  EXPECT_EQ(manual->Text(kVpClearVias), "-1");
  EXPECT_EQ(PzbGetVoidSelectMode(Cls()), kVoidSelectBox);
  // Read in index order: VIAs were typed as -0.5 and come out as -1, and the holes' 0 stays 0.
  EXPECT_EQ((std::vector{Current(0), Current(1), Current(2), Current(3), Current(4)}),
            (std::vector{0.1, -1.0, -1.0, 0.4, 0.0}));
  // The values were typed into set C's column only, so set A still has its 0.3 for pins.
  EXPECT_EQ(InSet(0, 0), 0.3) << "set A keeps its defaults";
  EXPECT_EQ(VoidPanels_Read(true).clearances[3], 0.4);

  // Made after the choice, this panel takes letter and clearances from the class page, which both
  // panels share.
  auto automatic = Shown(false);
  EXPECT_EQ(automatic->Text(kVpSetLetter), "C");
  EXPECT_EQ(automatic->Text(kVpClearPins), "0.100");

  // Cancel changes nothing.
  WhenDialog(kVoidClearanceDialog, [](QWidget* d) {
    In<QRadioButton>(d, VoidClearanceSetId(0))->click();
    In<QPushButton>(d, 2)->click();
  });
  // Set A was picked before Cancel, so a dialog that stored its choice at once would show A and
  // 0.3 here.
  Click(*automatic, kVpSets);
  EXPECT_EQ(automatic->Text(kVpSetLetter), "C");
  EXPECT_EQ(Current(0), 0.1);
}

TEST_F(VoidPanelWindows, TheNetDialogsChoiceAndItsDataBitsGoToThePage) {
  Net(1, "VCC");
  Net(2, "GND");
  auto p = Shown(false);
  // Row 0 is the line for no net, which makes three rows for two nets; sorted by name, VCC is row
  // 2 although it was added first. The boxes 1702 and 1705 give bits 1 and 4: 0x02 + 0x10 = 0x12.
  WhenDialog(kNonTargetNetDialog, [](QWidget* d) {
    auto* list = In<QListWidget>(d, 1710);
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(1)->text().toStdString(), "GND") << "by name";
    list->setCurrentRow(2);
    EXPECT_EQ(In<QLineEdit>(d, 1413)->text().toStdString(), "VCC");
    In<QCheckBox>(d, 1702)->setChecked(true);
    In<QCheckBox>(d, 1705)->setChecked(true);
    In<QPushButton>(d, 1)->click();
  });
  Click(*p, kVpNetBrowse);
  EXPECT_EQ(p->Text(kVpNetName), "VCC");
  // A reference into the page itself, not a copy: the check after the clear button sees the new
  // name through it.
  const VoidPanelParam& page = *static_cast<const VoidPanelParam*>(PzbGetAutoVoidParam(Cls()));
  EXPECT_STREQ(page.netName, "VCC");
  EXPECT_EQ(PageWord(112), 0x12) << "VIAs and holes";

  EXPECT_EQ(Click(*p, kVpNetClear), kNoAnswer);
  EXPECT_EQ(p->Text(kVpNetName), "設定なし");
  EXPECT_EQ(plat::FromSjis(page.netName), "設定なし");
  EXPECT_EQ(PageWord(112), 0x12) << "clearing the name keeps the data bits";
}

// The non-target net dialog's choices, without its window.
TEST(VoidNetDlg, TheBlocksNameChoosesTheFirstLineItBegins) {
  // Nets start at row 1, after the line for no net.
  const VoidNetList nets{true, {"GND", "GND2", "VCC"}};
  struct Case {
    const char* name;
    int row;
    const char* shown;
  } cases[] = {{"GND2", 2, "GND2"}, {"gnd", 1, "gnd"}, {"", 0, "設定なし"}, {"X", 0, "設定なし"}};
  // GND2 passes over row 1 because GND does not begin with it. The match ignores case but keeps
  // the block's spelling, so gnd picks row 1 and still shows gnd. An empty or unknown name falls
  // to row 0.
  for (const Case& t : cases) {
    VoidPanelParam b{};
    std::strcpy(b.netName, t.name);
    const VoidNetDlgModel m(&b, nets);
    EXPECT_EQ(m.Selected(), t.row) << t.name;
    EXPECT_EQ(plat::FromSjis(m.Name()), t.shown) << t.name;
    EXPECT_STREQ(b.netName, t.name) << "nothing is stored before OK";
  }
  VoidPanelParam b{};
  // Bits 5 and 6, outside the five the dialog's boxes stand for; OK with no box checked must leave
  // them.
  b.nonTargetBits = 0x60;
  VoidNetDlgModel m(&b, nets);
  // The arguments are row and data bits. A warning needs a net and no bits; row 0 or a set bit
  // gives none.
  EXPECT_TRUE(m.Warns(3, 0)) << "a net with no data to leave alone";
  EXPECT_FALSE(m.Warns(0, 0));
  EXPECT_FALSE(m.Warns(3, 4));
  m.Ok(3, 0);
  EXPECT_STREQ(b.netName, "VCC");
  EXPECT_EQ(b.nonTargetBits, 0x60) << "bits above 4 are kept";

  // Without a net list only the line for no net remains, and the list is disabled.
  const VoidNetDlgModel none(&b, VoidNetList{});
  EXPECT_FALSE(none.ListEnabled());
  EXPECT_EQ(none.Rows().size(), 1u);
}

}  // namespace
