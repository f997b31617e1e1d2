/*
 * Runs option panels 229, 231, 232 and 233, in which the user sets old and new table numbers, a
 * text height, and a pin name with its start and step. UpdatePanelWindows_Register ties each panel
 * number to a template and a PanelProc. When an edit field gets focus, the proc asks for a value
 * in a prompt box and stores an accepted one in the words of the panel's PanelRecord. Commands
 * read those words back as structs through the UpdatePanel_ getters. The pin-name panel also works
 * in reverse: commands put text into a shared map under a lock, and a refresh copies it into the
 * controls.
 */
#include "editor/edit/update_panels.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/tables/defvia_table.h"
#include "core/tables/line_table.h"
#include "core/tables/text_line_table.h"
#include "core/tables/via_table.h"
#include "editor/edit/edit_panels.h"
#include "editor/common/panel_design.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/panel_template.h"
#include "keyin/quillet.h"
#include "platform/sjis.h"
#include "platform/ui_thread.h"

namespace {

using zev::DlgKind;

// Words of the pin-name record after its 64-byte name.
enum PinWord { kPinStart = 16, kPinStep = 17, kPinVias = 18, kPinLines = 19, kPinPlanes = 20 };
// Control ids are distinct only within one panel: 1485 to 1487 are also used by the text-line
// panel, so an id means nothing without its panel.
enum PinField { kFieldName = 1500, kFieldStart = 1485, kFieldStep = 1486, kFieldVias = 1487, kFieldLines = 1488,
                kFieldPlanes = 1489 };

// Guards both the name bytes in the pin-name record and gPinFields. It is not recursive, so
// PutName, GetName and ShowPinField must not be called while it is held.
std::mutex gPinNameLock;
// What the pin-name panel's fields show, written by the command's Show
// operations and shown by the panel's refresh.
std::map<int, std::string> gPinFields;

// Clears all 64 bytes before copying at most 63, so the stored name stays terminated and no tail
// of a longer earlier name remains.
void PutName(PanelRecord* rec, const char* name) {
  std::lock_guard<std::mutex> g(gPinNameLock);
  std::memset(rec->words, 0, 64);
  std::memcpy(rec->words, name, strnlen(name, 63));
}
// Copies the whole 64 bytes under the lock, so a reader can't see a name that PutName has half
// written.
void GetName(const PanelRecord* rec, char out[64]) {
  std::lock_guard<std::mutex> g(gPinNameLock);
  std::memcpy(out, rec->words, 64);
  out[63] = '\0';
}

std::string Int(int32_t v) { return std::to_string(v); }
std::string Height(int32_t h) {
  char b[32];
  std::snprintf(b, sizeof b, "%5.3lf", h / kUnitsPerMm);
  return b;
}

// Gives null when there is no main window state, so callers must test the result.
PanelRecord* Record(int panelNo) {
  MainWndState* st = MAIN_GetState();
  return st ? PANEL_Record(st, panelNo) : nullptr;
}

// One integer from the value box, or false when it was not accepted.
bool AskInt(PanelControls& c, int32_t minimum, int32_t maximum, int32_t* out) {
  int32_t v = 0;
  if (QuilletInteger(c.Window(), &v, minimum, maximum, 1, 0) != 1) return false;
  *out = v;
  return true;
}

// Limits the answer to rows the table has in use, and to cap if that is lower. The row count is
// read afresh for each prompt; if the table can't be opened, no prompt appears and the result is
// false.
bool AskRowsInt(PanelControls& c, UpdateTable t, int32_t cap, int32_t* out) {
  int32_t rows = 0;
  return UpdatePanel_RowsInUse(t, &rows) && AskInt(c, 1, std::min(rows, cap), out);
}

// What differs between the via and line panels, so that one proc and one row layout can serve
// both. newCap bounds the new number only.
struct NumberIds {
  int check, oldField, newField;
  UpdateTable table;
  int32_t newCap;
};
// With 2000 via rows in use, the old number may be 1 to 2000 but the new one only 1 to 1023; with
// 40 rows both end at 40. The line panel has no such extra bound.
constexpr NumberIds kViaIds{1475, 1476, 1477, UpdateTable::kVia, 1023};
constexpr NumberIds kLineIds{1482, 1483, 1484, UpdateTable::kLine, INT32_MAX};

// Panels 229 and 231: the target switch, the old and the new number.
class NumberProc : public PanelProc {
 public:
  NumberProc(const NumberIds& ids, PanelRecord* rec) : ids_(ids), rec_(rec) {}
  // Record words are 0 for the target switch, 1 for the old number and 2 for the new one. Record
  // and controls are set to the same defaults together, so choices from an earlier opening of the
  // panel don't carry over.
  void Create(PanelControls& c) override {
    edit_panel::Set(rec_, 0, 0);
    edit_panel::Set(rec_, 1, 1);
    edit_panel::Set(rec_, 2, 1);
    c.SetCheck(ids_.check, false);
    c.SetText(ids_.oldField, Int(1));
    c.Enable(ids_.oldField, false);
    c.SetText(ids_.newField, Int(1));
  }
  // Switching the target off disables the old-number field but leaves word 1 in place, so a reader
  // has to check word 0 before using it. In the focus branches the id test stands before
  // AskRowsInt because that call opens the prompt; swapped, focus on one field would also prompt
  // for the other.
  void Command(PanelControls& c, int id, int code) override {
    int32_t v = 0;
    if (id == ids_.check && code == kPanelClicked) {
      const int on = c.Checked(id) ? 1 : 0;
      edit_panel::Set(rec_, 0, on);
      c.Enable(ids_.oldField, on != 0);
    } else if (code == kPanelFocused && id == ids_.oldField && AskRowsInt(c, ids_.table, INT32_MAX, &v)) {
      edit_panel::Set(rec_, 1, v);
      c.SetText(id, Int(v));
    } else if (code == kPanelFocused && id == ids_.newField && AskRowsInt(c, ids_.table, ids_.newCap, &v)) {
      edit_panel::Set(rec_, 2, v);
      c.SetText(id, Int(v));
    }
  }

 private:
  NumberIds ids_;
  // Borrowed, not owned: the proc writes through this pointer and never frees it, so the record
  // must outlive the proc.
  PanelRecord* rec_;
};

enum TextIds { kTextTarget = 1485, kTextOld = 1486, kTextNewCheck = 1753, kTextNew = 1487, kTextHeightCheck = 1702,
               kTextHeight = 1478 };

// Panel 232: target switch and old number, then the new number and the
// height, each with its own switch.
class TextLineProc : public PanelProc {
 public:
  explicit TextLineProc(PanelRecord* rec) : rec_(rec) {}
  void Create(PanelControls& c) override {
    // Words run in switch and value pairs: 0 and 1 target and old number, 2 and 3 new number, 4
    // and 5 height in internal units. The target starts off while the new number and the height
    // start on, matching the check boxes set below.
    const int32_t init[6] = {0, 1, 1, 1, 1, 100000};
    for (int w = 0; w < 6; ++w) edit_panel::Set(rec_, w, init[w]);
    c.SetCheck(kTextTarget, false);
    c.SetText(kTextOld, Int(1));
    c.Enable(kTextOld, false);
    c.SetCheck(kTextNewCheck, true);
    c.SetText(kTextNew, Int(1));
    c.SetCheck(kTextHeightCheck, true);
    c.SetText(kTextHeight, Height(100000));
  }
  void Command(PanelControls& c, int id, int code) override {
    if (code == kPanelClicked) {
      // Maps a check box to its switch word, with -1 for other controls. The field chosen next
      // falls back to the height for an unknown id, so the test on word must come before field is
      // used.
      const int word = id == kTextTarget ? 0 : id == kTextNewCheck ? 2 : id == kTextHeightCheck ? 4 : -1;
      const int field = id == kTextTarget ? kTextOld : id == kTextNewCheck ? kTextNew : kTextHeight;
      if (word < 0) return;
      const int on = c.Checked(id) ? 1 : 0;
      edit_panel::Set(rec_, word, on);
      c.Enable(field, on != 0);
      return;
    }
    if (code != kPanelFocused) return;
    int32_t v = 0;
    if ((id == kTextOld || id == kTextNew) && AskRowsInt(c, UpdateTable::kTextLine, INT32_MAX, &v)) {
      edit_panel::Set(rec_, id == kTextOld ? 1 : 3, v);
      c.SetText(id, Int(v));
    } else if (id == kTextHeight) {
      double mm = 0;
      // The prompt works in millimetres, from 0.15 to 15, while the record holds internal units.
      if (QuilletFloat(c.Window(), &mm, 0.15, 15, 1, 0) != 1) return;
      edit_panel::Set(rec_, 5, dtol(mm * kUnitsPerMm));
      // Shows the height read back from the record rather than the typed number, so the field
      // displays what was really stored after conversion to an integer.
      c.SetText(id, Height(edit_panel::Get(rec_, 5)));
    }
  }

 private:
  PanelRecord* rec_;
};

// Takes the lock through PutName, so call it without holding gPinNameLock. The loop relies on the
// five PinWord values being consecutive: 16 and 17 (start and step) get 1, and 18 to 20 (the
// counts) get 0.
void ResetPinRecord(PanelRecord* rec) {
  PutName(rec, "*");
  const int32_t init[5] = {1, 1, 0, 0, 0};
  for (int w = 0; w < 5; ++w) edit_panel::Set(rec, kPinStart + w, init[w]);
}

// The inner block releases the lock before the refresh, because PinNameProc::Refresh takes the
// same lock and would deadlock if it ran on this thread inside the call.
void ShowPinField(int id, const std::string& text) {
  {
    std::lock_guard<std::mutex> g(gPinNameLock);
    gPinFields[id] = text;
  }
  PANEL_Refresh(kPinNamePanelNo);
}

// Panel 233: name, start and step; the counts are the command's.
class PinNameProc : public PanelProc {
 public:
  explicit PinNameProc(PanelRecord* rec) : rec_(rec) {}
  void Create(PanelControls& c) override {
    // Has to come before the guard below, since it locks the same mutex itself.
    ResetPinRecord(rec_);
    std::lock_guard<std::mutex> g(gPinNameLock);
    gPinFields = {{kFieldName, "*"}, {kFieldStart, "1"}, {kFieldStep, "1"},
                  {kFieldVias, "0"}, {kFieldLines, "0"}, {kFieldPlanes, "0"}};
    for (const auto& [id, text] : gPinFields) c.SetText(id, text);
  }
  // Redraws every field from the map, not from the record, so a record change stays invisible
  // until the map is changed too.
  void Refresh(PanelControls& c) override {
    std::lock_guard<std::mutex> g(gPinNameLock);
    for (const auto& [id, text] : gPinFields) c.SetText(id, text);
  }
  // An accepted value goes to three places: the record for commands, the control for display, and
  // the map. Without the map update, the next Refresh would bring back the old text. The count
  // fields have no branch here, so focusing them does nothing.
  void Command(PanelControls& c, int id, int code) override {
    if (code != kPanelFocused) return;
    if (id == kFieldName) {
      char name[64] = {};
      if (QuilletString(c.Window(), name, 63, 0, 2) != 1) return;
      // The record keeps the Shift-JIS bytes as entered, while the control and the map get
      // converted text. PutName locks for itself, hence the guard is taken only afterwards.
      PutName(rec_, name);
      c.SetText(id, plat::FromSjis(name));
      std::lock_guard<std::mutex> g(gPinNameLock);
      gPinFields[id] = plat::FromSjis(name);
    } else if (id == kFieldStart || id == kFieldStep) {
      int32_t v = 0;
      // The upper limit of 32000 keeps start and step within the int16_t that UpdatePanel_PinName
      // narrows them to.
      if (!AskInt(c, 1, 32000, &v)) return;
      edit_panel::Set(rec_, id == kFieldStart ? kPinStart : kPinStep, v);
      c.SetText(id, Int(v));
      std::lock_guard<std::mutex> g(gPinNameLock);
      gPinFields[id] = Int(v);
    }
  }

 private:
  PanelRecord* rec_;
};

}  // namespace

// Serves both panels 229 and 231, whose records share one layout. Without a state or a record the
// result is a value-initialised struct, not the panel's defaults.
NumberUpdatePanelRec UpdatePanel_Numbers(MainWndState* st, int panelNo) {
  const PanelRecord* r = st ? PANEL_Record(st, panelNo) : nullptr;
  if (!r) return {};
  return {edit_panel::Get(r, 0), edit_panel::Get(r, 1), edit_panel::Get(r, 2)};
}

TextLineUpdatePanelRec UpdatePanel_TextLine(MainWndState* st) {
  const PanelRecord* r = st ? PANEL_Record(st, kTextLinePanelNo) : nullptr;
  if (!r) return {};
  return {edit_panel::Get(r, 0), edit_panel::Get(r, 1), edit_panel::Get(r, 2),
          edit_panel::Get(r, 3), edit_panel::Get(r, 4), edit_panel::Get(r, 5)};
}

PinNamePanelRec UpdatePanel_PinName(MainWndState* st) {
  PinNamePanelRec out{};
  const PanelRecord* r = st ? PANEL_Record(st, kPinNamePanelNo) : nullptr;
  if (!r) return out;
  GetName(r, out.name);
  out.start = static_cast<int16_t>(edit_panel::Get(r, kPinStart));
  out.step = static_cast<int16_t>(edit_panel::Get(r, kPinStep));
  out.viaCount = edit_panel::Get(r, kPinVias);
  out.lineCount = edit_panel::Get(r, kPinLines);
  out.planeCount = edit_panel::Get(r, kPinPlanes);
  return out;
}

// Changes only the record; the visible field follows when PinNamePanel_ShowStart is called with
// the same number.
void UpdatePanel_SetPinStart(MainWndState* st, int16_t start) {
  if (PanelRecord* r = st ? PANEL_Record(st, kPinNamePanelNo) : nullptr) edit_panel::Set(r, kPinStart, start);
}

// Restores record and display separately, as neither updates the other. The Show calls run even if
// there is no record, and each one triggers its own refresh.
void PinNamePanel_Reset(plat::Hwnd panel) {
  if (PanelRecord* r = Record(kPinNamePanelNo)) ResetPinRecord(r);
  PinNamePanel_ShowName(panel, "*");
  PinNamePanel_ShowStart(panel, 1);
  PinNamePanel_ShowStep(panel, 1);
  PinNamePanel_ShowViaCount(panel, 0);
  PinNamePanel_ShowLineCount(panel, 0);
  PinNamePanel_ShowPlaneCount(panel, 0);
}

void PinNamePanel_ShowName(plat::Hwnd, const char* name) { ShowPinField(kFieldName, plat::FromSjis(name)); }
// Start and step are cut to 16 bits as in UpdatePanel_PinName, so the panel shows the number a
// command would read: 40000 appears as -25536. The window handle is ignored, because the refresh
// goes by panel number.
void PinNamePanel_ShowStart(plat::Hwnd, int32_t start) { ShowPinField(kFieldStart, Int(static_cast<int16_t>(start))); }
void PinNamePanel_ShowStep(plat::Hwnd, int32_t step) { ShowPinField(kFieldStep, Int(static_cast<int16_t>(step))); }
void PinNamePanel_ShowViaCount(plat::Hwnd, int32_t n) { ShowPinField(kFieldVias, Int(n)); }
void PinNamePanel_ShowLineCount(plat::Hwnd, int32_t n) { ShowPinField(kFieldLines, Int(n)); }
void PinNamePanel_ShowPlaneCount(plat::Hwnd, int32_t n) { ShowPinField(kFieldPlanes, Int(n)); }

// Returns an empty string for an id not in the map, which includes every id until the panel is
// created or a Show call has stored it.
std::string PinNamePanel_FieldText(int id) {
  std::lock_guard<std::mutex> g(gPinNameLock);
  auto it = gPinFields.find(id);
  return it == gPinFields.end() ? std::string() : it->second;
}

// Returns false and leaves *rows untouched when the table can't be opened. A true result can still
// come with zero rows.
bool UpdatePanel_RowsInUse(UpdateTable table, int32_t* rows) {
  bool ok = false;
  PanelWithDesign([&](DDMContext* ctx) {
    // The handle is a void pointer, so the compiler can't catch a mismatch: this chain and the one
    // reading the count must pick the same table for each UpdateTable value. Any value not named
    // falls to the default-via table in both.
    void* t = table == UpdateTable::kVia       ? DDM_Open_ViaTable(ctx)
              : table == UpdateTable::kLine    ? DDM_Open_LineLineTable(ctx)
              : table == UpdateTable::kTextLine ? DDM_Open_TextLineTable(ctx)
                                               : DDM_Open_DefViaTable(ctx);
    if (!t) return;
    ok = true;
    *rows = table == UpdateTable::kVia       ? TVT_Get_ViaTbl_UseNum(t)
            : table == UpdateTable::kLine    ? TLL_Get_ZLinTbl_UseNum(t)
            : table == UpdateTable::kTextLine ? TTL_Get_TLtbl_UseNum(t)
                                             : TDV_Get_DefViaTbl_UseNum(t);
  });
  return ok;
}

std::unique_ptr<PanelProc> NumberUpdatePanelProc(int templateId, PanelRecord* record) {
  // Any id other than 229 gets the line set, so a further number panel would need its own case
  // here.
  return std::make_unique<NumberProc>(templateId == 229 ? kViaIds : kLineIds, record);
}
std::unique_ptr<PanelProc> TextLineUpdatePanelProc(PanelRecord* record) {
  return std::make_unique<TextLineProc>(record);
}
std::unique_ptr<PanelProc> PinNamePanelProc(PanelRecord* record) { return std::make_unique<PinNameProc>(record); }

void UpdatePanelWindows_Register() {
  // Builds the rows from the same id set that NumberProc handles, which keeps template and proc in
  // step. Labels carry -1 because no code addresses them.
  auto numbers = [](const NumberIds& ids, int numberText) {
    return std::vector<PanelRow>{{DlgKind::CheckBox, ids.check, EDS_PANEL_TARGET},
                                 {DlgKind::Static, -1, EDS_PANEL_BEFORE},
                                 {DlgKind::Static, -1, numberText},
                                 {DlgKind::Edit, ids.oldField, 0},
                                 {DlgKind::Static, -1, EDS_PANEL_AFTER},
                                 {DlgKind::Static, -1, numberText},
                                 {DlgKind::Edit, ids.newField, 0}};
  };
  // The registrations below keep pointers into these templates, so they are static: locals would
  // be gone once this function returns.
  static const PanelTemplate via(229, 52, numbers(kViaIds, EDS_PANEL_VIA_NO));
  static const PanelTemplate line(231, 52, numbers(kLineIds, EDS_PANEL_LINE_NO));
  static const PanelTemplate text(232, 52,
                                  {{DlgKind::CheckBox, kTextTarget, EDS_PANEL_TARGET},
                                   {DlgKind::Static, -1, EDS_PANEL_BEFORE},
                                   {DlgKind::Static, -1, EDS_PANEL_TEXT_LINE_NO},
                                   {DlgKind::Edit, kTextOld, 0},
                                   {DlgKind::CheckBox, kTextNewCheck, EDS_PANEL_AFTER},
                                   {DlgKind::Static, -1, EDS_PANEL_TEXT_LINE_NO},
                                   {DlgKind::Edit, kTextNew, 0},
                                   {DlgKind::CheckBox, kTextHeightCheck, EDS_PANEL_AFTER},
                                   {DlgKind::Static, -1, EDS_PANEL_TEXT_HEIGHT},
                                   {DlgKind::Edit, kTextHeight, 0}});
  static const PanelTemplate pin(233, 52,
                                 {{DlgKind::Static, -1, EDS_PANEL_PIN_NAME},
                                  {DlgKind::Edit, kFieldName, 0},
                                  {DlgKind::Static, -1, EDS_PANEL_START},
                                  {DlgKind::Edit, kFieldStart, 0},
                                  {DlgKind::Static, -1, EDS_PANEL_STEP},
                                  {DlgKind::Edit, kFieldStep, 0},
                                  {DlgKind::Static, -1, EDS_PANEL_SELECTED},
                                  {DlgKind::Static, -1, EDS_PANEL_VIA},
                                  {DlgKind::Edit, kFieldVias, 0},
                                  {DlgKind::Static, -1, EDS_PANEL_LINE},
                                  {DlgKind::Edit, kFieldLines, 0},
                                  {DlgKind::Static, -1, EDS_PANEL_FILL_SHORT},
                                  {DlgKind::Edit, kFieldPlanes, 0}});
  // The factory passes a fixed panel number instead of its own first argument, and that number
  // selects the via or line ids.
  PANEL_RegisterWindow(229, {&via.Template(), [](int, PanelRecord* r) { return NumberUpdatePanelProc(229, r); }});
  PANEL_RegisterWindow(231, {&line.Template(), [](int, PanelRecord* r) { return NumberUpdatePanelProc(231, r); }});
  PANEL_RegisterWindow(232, {&text.Template(), [](int, PanelRecord* r) { return TextLineUpdatePanelProc(r); }});
  PANEL_RegisterWindow(233, {&pin.Template(), [](int, PanelRecord* r) { return PinNamePanelProc(r); }});
}
