/*
 * Keeps three copies of the seven taper words in step: the design's common settings page, a panel
 * record and the controls on screen. TaperProc reads the page into the record when a panel is made
 * or shown, and an accepted change goes to the record, then the page, then the controls. If the
 * design cannot be reached, the change stays in the record and the save is tried again at the next
 * event. Records are reached through TaperWords, so the same procedure can serve panels that store
 * their words elsewhere.
 */
#include "editor/edit/taper_panels.h"

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/geometry_types.h"
#include "core/tables/defvia_table.h"
#include "core/tables/line_table.h"
#include "core/tables/via_table.h"
#include "editor/edit/edit_panels.h"
#include "editor/common/panel_design.h"
#include "editor/shell/din_request.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/panel_template.h"
#include "keyin/quillet.h"

namespace {

using zev::DlgKind;

// kSingle and kBox stand in both templates below, so one enable call fits either panel. kArcWidth
// and kArcWidthLabel are in neither; only TaperPanel_EnableWidth uses them.
enum Id {
  kSmooth = 1751, kLength = 1745, kVia = 1746, kDefVia = 1747, kNumber = 1748, kLine = 1752, kSingle = 1749,
  kBox = 1750, kViaGroup = 1904, kLineGroup = 1905, kArcWidth = 1753, kArcWidthLabel = 1943
};
// Positions in the record. Put writes by bare index, so its array must keep this order: index 4,
// for example, is kWDefViaNo and takes t.defViaNo.
enum Word { kWSmooth, kWLength, kWDefVia, kWVia, kWDefViaNo, kWLine, kWMode };

// The format must take exactly one double. "%7.4lf" turns 2.5 into " 2.5000", padded to seven
// characters; text beyond 31 characters would be cut.
std::string Format(const char* f, double v) {
  char b[32];
  std::snprintf(b, sizeof b, f, v);
  return b;
}
std::string Number(int32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "%5d", static_cast<int>(v));
  return b;
}

// The braces fill PdsTaper by position, so these reads must follow the order in which it declares
// its fields.
PdsTaper Get(const PanelRecord* r) {
  return {edit_panel::Get(r, kWSmooth), edit_panel::Get(r, kWLength),  edit_panel::Get(r, kWDefVia),
          edit_panel::Get(r, kWVia),    edit_panel::Get(r, kWDefViaNo), edit_panel::Get(r, kWLine),
          edit_panel::Get(r, kWMode)};
}
void Put(PanelRecord* r, const PdsTaper& t) {
  const int32_t w[7] = {t.smooth, t.length, t.defViaFlag, t.viaNo, t.defViaNo, t.lineNo, t.mode};
  for (int i = 0; i < 7; ++i) edit_panel::Set(r, i, w[i]);
}

// The figure panels' words: the first seven of their shared record.
class RecordWords : public TaperWords {
 public:
  // The record is borrowed, not owned, and must outlive the panel procedure that holds this
  // object.
  explicit RecordWords(PanelRecord* r) : r_(r) {}
  // The :: is needed: a plain Get would find this member and not the free function above.
  PdsTaper Get() const override { return ::Get(r_); }
  void Put(const PdsTaper& t) override { ::Put(r_, t); }

 private:
  PanelRecord* r_;
};

// Does nothing while the enable hook is unset, so commands may call the functions below at any
// time.
void Enable(plat::Hwnd panel, std::initializer_list<int> ids, int on) {
  if (!gSelPanelEnableControl) return;
  for (int id : ids) gSelPanelEnableControl(panel, id, on);
}

// Holds no copy of the words: each command and each redraw reads the record afresh, so a change
// made through another panel on the same record is seen.
class TaperProc : public PanelProc {
 public:
  TaperProc(std::unique_ptr<TaperWords> words, const TaperPanelIds& ids, bool modeOnly)
      : words_(std::move(words)), id_(ids), modeOnly_(modeOnly) {}
  void Create(PanelControls& c) override {
    Load();
    Show(c);
  }
  void Shown(PanelControls& c, bool) override {
    SaveMissed();
    // The page may have changed meanwhile (the other taper panels and the
    // surface-mount taper panel share its words); a change still to be
    // saved is kept instead.
    if (!missed_) Load();
    Show(c);
  }
  void Command(PanelControls& c, int id, int code) override {
    SaveMissed();
    // A save writes all seven words: never from a record the page was not
    // read into (panels made during a design load cannot read it).
    if (!loaded_ && !Load()) return;
    PdsTaper t = words_->Get();
    if (code == kPanelClicked && (id == id_.single || id == id_.box)) {
      t.mode = id == id_.box ? 2 : 0;
      words_->Put(t);
      missed_ = !Save();
      Show(c);
      // Answered last, when the record already holds the new mode, so a command that restarts on
      // this answer finds it there. It goes out even if the save failed.
      DIN_Answer(DIN_ANS_PANEL, t.mode, nullptr);
      return;
    }
    if (modeOnly_) return;
    if (code == kPanelClicked && (id == id_.via || id == id_.defVia)) {
      t.defViaFlag = id == id_.via ? 0 : 1;
    } else if (code == kPanelClicked && id == id_.smooth) {
      // Takes the state from the control instead of flipping the word, so the record follows what
      // the box shows.
      t.smooth = c.Checked(id_.smooth) ? 1 : 0;
    } else if (code == kPanelFocused && id == id_.length) {
      // The field is not typed into: gaining the focus opens the quillet. The focus is moved away
      // first so that the field can gain it again later.
      c.FocusTo(id_.smooth);
      double mm = 0;
      // Any result but 1 leaves the record, the page and the controls as they were.
      if (QuilletFloat(c.Window(), &mm, 0, 100, 1, 0) != 1) return;
      t.length = dtol(mm * kUnitsPerMm);
    } else if (code == kPanelFocused && (id == id_.number || id == id_.line)) {
      c.FocusTo(id_.smooth);
      // One number field serves two words, and the via or defined-via choice decides which table
      // is counted and which word is changed.
      const bool def = t.defViaFlag == 1;
      int32_t rows = 0;
      // The row count of the matching table is needed before asking. A table that does not open
      // counts as 0 rows; if the design cannot be reached, nothing is asked or changed.
      if (!PanelWithDesign([&](DDMContext* ctx) {
            if (id == id_.line) {
              void* tbl = DDM_Open_LineLineTable(ctx);
              rows = tbl ? TLL_Get_ZLinTbl_UseNum(tbl) : 0;
            } else if (def) {
              void* tbl = DDM_Open_DefViaTable(ctx);
              rows = tbl ? TDV_Get_DefViaTbl_UseNum(tbl) : 0;
            } else {
              void* tbl = DDM_Open_ViaTable(ctx);
              rows = tbl ? TVT_Get_ViaTbl_UseNum(tbl) : 0;
            }
          }))
        return;
      int32_t v = 0;
      // The conditional below selects the field itself, so v lands in one word only: with
      // defViaFlag 1 the number field sets defViaNo, and viaNo keeps its value for when the choice
      // goes back.
      if (QuilletInteger(c.Window(), &v, 0, rows, 1, 0) != 1) return;
      (id == id_.line ? t.lineNo : def ? t.defViaNo : t.viaNo) = v;
    } else {
      return;
    }
    words_->Put(t);
    missed_ = !Save();
    Show(c);
  }

 private:
  // The record's words into the page, with the design at hand; false when
  // the design could not be reached now.
  bool Save() {
    // Writes the whole record, so one successful save also carries earlier changes that missed the
    // page; a single missed_ flag is enough.
    const PdsTaper t = words_->Get();
    return PanelWithDesign([&](DDMContext* ctx) { PdsTaperPut(DDM_Open_PDSCommon(ctx), t); });
  }
  // A change made while the command thread worked reaches the page at the
  // panel's next event.
  void SaveMissed() {
    if (missed_) missed_ = !Save();
  }
  // The page's words into the record; false when the design could not be
  // reached now.
  bool Load() {
    // Read into a local first, so a failed load leaves the record untouched.
    PdsTaper t{};
    if (!PanelWithDesign([&](DDMContext* ctx) { t = PdsTaperGet(DDM_Open_PDSCommon(ctx)); })) return false;
    words_->Put(t);
    loaded_ = true;
    return true;
  }
  // Draws from the record, not the page, so a change still waiting to be saved is shown too. A
  // mode other than 0 or 2 leaves both mode buttons unchecked.
  void Show(PanelControls& c) {
    const PdsTaper t = words_->Get();
    c.SetCheck(id_.single, t.mode == 0);
    c.SetCheck(id_.box, t.mode == 2);
    if (modeOnly_) return;
    c.SetCheck(id_.smooth, t.smooth != 0);
    c.SetText(id_.length, Format("%7.4lf", t.length / kUnitsPerMm));
    // The length can be edited only while smooth is off.
    c.Enable(id_.length, t.smooth == 0);
    c.SetCheck(id_.via, t.defViaFlag == 0);
    c.SetCheck(id_.defVia, t.defViaFlag != 0);
    c.SetText(id_.number, Number(t.defViaFlag == 0 ? t.viaNo : t.defViaNo));
    c.SetText(id_.line, Number(t.lineNo));
  }

  std::unique_ptr<TaperWords> words_;
  TaperPanelIds id_;
  bool modeOnly_;
  bool missed_ = false;
  // Set by the first successful Load and never cleared. Command changes nothing before that, so
  // missed_ can be true only when this is.
  bool loaded_ = false;
};

// Filled by position: the order must match the fields of TaperPanelIds, or clicks and values would
// go to the wrong controls.
constexpr TaperPanelIds kFigIds{kSmooth, kLength, kVia, kDefVia, kNumber, kLine, kSingle, kBox};

}  // namespace

// Reads the record alone, without opening the design, and also gives all zeros when the state has
// no such record.
PdsTaper TaperPanel_Record(MainWndState* st) {
  const PanelRecord* r = st ? PANEL_Record(st, kTaperPanelNo) : nullptr;
  return r ? Get(r) : PdsTaper{};
}

void SingleBoxPanel_Enable(plat::Hwnd panel, int on) { Enable(panel, {kSingle, kBox}, on); }
void SingleBoxPanel_Enable2(plat::Hwnd panel, int on) { Enable(panel, {kSingle, kBox}, on); }
void TaperPanel_EnableWidth(plat::Hwnd panel, int on) { Enable(panel, {kArcWidth, kArcWidthLabel}, on); }
// The smooth switch, the length and the mode buttons are left as they are.
void TaperPanel_EnableNumbers(plat::Hwnd panel, int on) {
  Enable(panel, {kVia, kDefVia, kNumber, kViaGroup, kLine, kLineGroup}, on);
}

std::unique_ptr<PanelProc> TaperWordsPanelProc(std::unique_ptr<TaperWords> words, const TaperPanelIds& ids,
                                               bool modeOnly) {
  return std::make_unique<TaperProc>(std::move(words), ids, modeOnly);
}
std::unique_ptr<PanelProc> TaperPanelProc(PanelRecord* record, bool modeOnly) {
  return TaperWordsPanelProc(std::make_unique<RecordWords>(record), kFigIds, modeOnly);
}

// The templates are static because registration is given their addresses, which must stay valid
// after this function returns.
void TaperPanelWindows_Register() {
  static const PanelTemplate taper(300, 52,
                                   {{DlgKind::CheckBox, kSmooth, EDS_PANEL_SMOOTH},
                                    {DlgKind::Static, -1, EDS_PANEL_TAPER_LENGTH},
                                    {DlgKind::Edit, kLength, 0},
                                    {DlgKind::GroupBox, kViaGroup, EDS_PANEL_VIA_NO_GROUP, false, 3},
                                    {DlgKind::RadioButton, kVia, EDS_PANEL_VIA_WIDE},
                                    {DlgKind::RadioButton, kDefVia, EDS_PANEL_DEF_VIA},
                                    {DlgKind::Edit, kNumber, 0},
                                    {DlgKind::GroupBox, kLineGroup, EDS_PANEL_LINE_NO_GROUP, false, 1},
                                    {DlgKind::Edit, kLine, 0},
                                    {DlgKind::GroupBox, -1, 0, false, 2},
                                    {DlgKind::RadioButton, kSingle, EDS_PANEL_SINGLE_HALF},
                                    {DlgKind::RadioButton, kBox, EDS_PANEL_BOX}});
  static const PanelTemplate mode(301, 52,
                                  {{DlgKind::GroupBox, -1, 0, false, 2},
                                   {DlgKind::RadioButton, kSingle, EDS_PANEL_SINGLE_HALF},
                                   {DlgKind::RadioButton, kBox, EDS_PANEL_BOX}});
  PANEL_RegisterWindow(300, {&taper.Template(), [](int, PanelRecord* r) { return TaperPanelProc(r, false); }});
  // The mode panel works on the taper panel's record: a mode chosen for
  // taper deletion is the mode of taper creation too.
  PANEL_RegisterWindow(301, {&mode.Template(), [](int, PanelRecord* r) {
                              // Looked up when the panel is made, not at registration. Without a
                              // main state or a taper record the panel falls back on its own
                              // record.
                              MainWndState* st = MAIN_GetState();
                              PanelRecord* shared = st ? PANEL_Record(st, kTaperPanelNo) : nullptr;
                              return TaperPanelProc(shared ? shared : r, true);
                            }});
}
