// The text panels' procedures. Numbers come only from the keyboard value box
// a field opens when it takes the focus; a box closed without accepting
// changes nothing. The angle arrows step by 90 degrees from the angle shown.
// The procedure sets both radios of a free/fixed pair from its switch.
#include "editor/parts/text_panels.h"

#include <cmath>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/text_kind.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "editor/common/panel_design.h"
#include "editor/parts/part_panels.h"
#include "editor/shell/din_request.h"
#include "keyin/quillet.h"

namespace {

// The numbers must equal those of the templates in text_panels_window.cpp. Some serve two panels
// (1039, 1083 and 1086), which does no harm because each procedure compares only with its own
// panel's names.
enum : int {
  kArrowUp = 1088, kArrowDown = 10880,
  // text place
  kPlaceHeight = 1039, kPlaceAngle = 1083, kPlaceMirror = 1086,
  // text move
  kMoveHeight = 1684, kMoveAngle = 1685, kMoveMirror = 1086, kMoveToActive = 1087,
  kHeightFree = 1678, kHeightFixed = 1679, kAngleFree = 1680, kAngleFixed = 1681, kMirrorFree = 1682,
  kMirrorFixed = 1683,
  // placement
  kTxMode = 1272, kTxAngle = 1083, kTxMirror = 1084, kTxHeight = 1039, kTxAngleFree = 1268, kTxAngleFixed = 1269,
  kTxMirrorFree = 1270, kTxMirrorFixed = 1271,
};

// The index of a line is the mode value that is stored, so the order is fixed: in mode 1,
// "180-270", PdtPartTextAngle turns a text to 180 degrees for a part at 0 or 180 and to 270 for
// one at 90 or 270.
constexpr const char* kModes[] = {"  0- 90", "180-270", "  0-270", "180- 90", "指定なし"};

TextPlaceSettings g_place;
TextMoveSettings g_move;
// Indexed by PdtTxKind, so the assign-name and the part-name panel never share a block.
TxPlaceSettings g_tx[2];

template <typename T>
void Put(std::atomic<T>& f, T v) {
  // Relaxed order keeps each field whole but promises nothing between fields: a command reading
  // during a change may see a new angle beside an old height.
  f.store(v, std::memory_order_relaxed);
}
template <typename T>
T Got(const std::atomic<T>& f) {
  return f.load(std::memory_order_relaxed);
}

// The Command methods call this last, when the settings already hold the new value, and return
// before it when a value box was closed or the control is not theirs.
void Changed() { DIN_Answer(DIN_ANS_PANEL, 0, nullptr); }

std::string HeightText(double v) { return PartPanel_Format("%5.3lf", v); }
std::string AngleText(double v) { return PartPanel_Format("%3.3lf", v); }

// The height range of the design (size limit 8), in mm; the defaults' without one.
void HeightRange(double* lo, double* hi) {
  *lo = 0.01, *hi = 15.0;
  PanelWithDesign([&](DDMContext*) {
    if (EnvironTable* env = ENV_Of(DDM_SessionContext())) {
      // The limits are kept in 1/100000 mm: 1500000 gives 15.0.
      const EnvSizeLimit l = ENV_GetSizeLimit(env, 8);
      *lo = l.min / 100000.0, *hi = l.max / 100000.0;
    }
  });
}

bool AskReal(PanelControls& c, double lo, double hi, double* out) {
  double v = 0.0;
  // Only an answer of 1 reaches the caller's variable; with any other the caller must not use it,
  // as AskHeight's callers show by returning at once.
  if (QuilletFloat(c.Window(), &v, lo, hi, 1, 0) != 1) return false;
  *out = v;
  return true;
}

bool AskHeight(PanelControls& c, double* out) {
  double lo = 0.0, hi = 0.0;
  HeightRange(&lo, &hi);
  return AskReal(c, lo, hi, out);
}

// A free/fixed pair shown from its switch.
void Pair(PanelControls& c, int freeId, int fixedId, int32_t fixed) {
  c.SetCheck(freeId, fixed == 0);
  c.SetCheck(fixedId, fixed != 0);
}

// The angle field of a panel with its arrows and value box: the new angle,
// or false when nothing changed.
bool AngleCommand(PanelControls& c, int id, int code, int angleId, const std::string& shown, double hi, double* v) {
  // An arrow steps from the text on the panel, which is rounded to three decimals, and not from
  // the stored double.
  if (code == kPanelClicked && (id == kArrowUp || id == kArrowDown)) {
    *v = PartPanel_RotationStep(shown, id == kArrowUp);
    return true;
  }
  // The order of the tests matters: AskReal opens the value box, so it may run only once the focus
  // is known to be on this panel's angle field.
  return code == kPanelFocused && id == angleId && AskReal(c, 0.0, hi, v);
}

// Changes only g_place; unlike the placement panels it writes nothing into the design. The block
// outlives the panel, so Create has nothing to load and each showing fills the fields from it.
class TextPlacePanel : public PanelProc {
 public:
  void Create(PanelControls&) override {}
  void Shown(PanelControls& c, bool on) override {
    if (!on) return;
    c.SetText(kPlaceHeight, HeightText(Got(g_place.height)));
    SetAngle(c, Got(g_place.angle));
    c.SetCheck(kPlaceMirror, Got(g_place.mirror) != 0);
  }
  void Command(PanelControls& c, int id, int code) override {
    double v = 0.0;
    // After a cancelled angle box this is false and the tests below fail as well, so the method
    // ends without an answer.
    if (AngleCommand(c, id, code, kPlaceAngle, angle_, 359.9, &v)) {
      Put(g_place.angle, v);
      SetAngle(c, v);
    } else if (code == kPanelFocused && id == kPlaceHeight) {
      if (!AskHeight(c, &v)) return;
      Put(g_place.height, v);
      c.SetText(kPlaceHeight, HeightText(v));
    } else if (code == kPanelClicked && id == kPlaceMirror) {
      Put(g_place.mirror, int32_t(c.Checked(kPlaceMirror)));
    } else {
      return;
    }
    Changed();
  }

 private:
  // Keeps the text in angle_ as well as on the panel, because the next arrow click steps from it.
  void SetAngle(PanelControls& c, double v) { c.SetText(kPlaceAngle, angle_ = AngleText(v)); }
  std::string angle_ = AngleText(0.0);
};

// Takes height, angle and mirror from the design once and from then on works on g_move alone; the
// design's own settings are not written. Each free/fixed pair is one switch in the block, shown by
// Pairs.
class TextMovePanel : public PanelProc {
 public:
  void Create(PanelControls& c) override {
    Load();
    // g_move outlives the panel, so without this reset a new panel would start with the switches
    // of the one before.
    Put(g_move.heightFixed, 0), Put(g_move.angleFixed, 0), Put(g_move.mirrorFixed, 0), Put(g_move.toActive, 0);
    Pairs(c);
  }
  void Shown(PanelControls& c, bool on) override {
    if (!on) return;
    // Tries again only if no design was open at creation. Once loaded, a later showing keeps what
    // the user has set.
    if (!loaded_) Load();
    c.SetText(kMoveHeight, HeightText(Got(g_move.height)));
    SetAngle(c, Got(g_move.angle));
    c.SetCheck(kMoveMirror, Got(g_move.mirror) != 0);
  }
  void Command(PanelControls& c, int id, int code) override {
    double v = 0.0;
    if (AngleCommand(c, id, code, kMoveAngle, angle_, 359.9, &v)) {
      Put(g_move.angle, v);
      SetAngle(c, v);
    } else if (code == kPanelFocused && id == kMoveHeight) {
      if (!AskHeight(c, &v)) return;
      Put(g_move.height, v);
      c.SetText(kMoveHeight, HeightText(v));
    } else if (code != kPanelClicked) {
      // From here on an id counts only when clicked, so a radio or box that merely takes the focus
      // changes nothing.
      return;
    } else if (id == kMoveMirror) {
      Put(g_move.mirror, int32_t(c.Checked(kMoveMirror)));
    } else if (id == kMoveToActive) {
      Put(g_move.toActive, int32_t(c.Checked(kMoveToActive)));
    } else if (std::atomic<int32_t>* f = Switch(id)) {
      // Both radios of a pair lead to the same switch, and the id gives the value: 1679 puts 1
      // into heightFixed, 1678 puts 0.
      Put(*f, int32_t(id == kHeightFixed || id == kAngleFixed || id == kMirrorFixed));
      Pairs(c);
    } else {
      return;
    }
    Changed();
  }

 private:
  // The settings once, at creation, or at the first showing with a design
  // when the panel was made before one was open.
  void Load() {
    // False without a design, which makes Shown try again.
    loaded_ = PanelWithDesign([&](DDMContext*) {
      DataPH* cls = PDT_GetPDTClass();
      const uint32_t word = PdtGetTextAngle(cls);
      Put(g_move.height, PdtGetTextHeight(cls) / kUnitsPerMm);
      // Bits 8-31 hold signed thousandths of a degree. The cast before the shift keeps the sign:
      // 90000 in those bits gives 90.0, -90000 gives -90.0.
      Put(g_move.angle, (static_cast<int32_t>(word) >> 8) / 1000.0);
      Put(g_move.mirror, int32_t(word & 1u));
    });
  }
  bool loaded_ = false;
  // Null for an id that is no free/fixed radio, which ends the chain in Command without an answer.
  static std::atomic<int32_t>* Switch(int id) {
    if (id == kHeightFree || id == kHeightFixed) return &g_move.heightFixed;
    if (id == kAngleFree || id == kAngleFixed) return &g_move.angleFixed;
    if (id == kMirrorFree || id == kMirrorFixed) return &g_move.mirrorFixed;
    return nullptr;
  }
  static void Pairs(PanelControls& c) {
    Pair(c, kHeightFree, kHeightFixed, Got(g_move.heightFixed));
    Pair(c, kAngleFree, kAngleFixed, Got(g_move.angleFixed));
    Pair(c, kMirrorFree, kMirrorFixed, Got(g_move.mirrorFixed));
  }
  void SetAngle(PanelControls& c, double v) { c.SetText(kMoveAngle, angle_ = AngleText(v)); }
  std::string angle_ = AngleText(0.0);
};

// One procedure for both placement panels: kind_ chooses the block and the setters. A change goes
// into s_ first, then through Store into the design, and then Changed answers, so a command that
// reads either place after the answer finds the new value.
class TxPlacePanel : public PanelProc {
 public:
  explicit TxPlacePanel(PdtTxKind kind) : kind_(kind), s_(g_tx[kind]) {}

  void Create(PanelControls& c) override {
    Load();
    ShowModes(c);
    EnableAll(c);
  }
  void Shown(PanelControls& c, bool on) override {
    if (!on) return;
    if (!loaded_) Load();
    ShowModes(c);
    SetAngle(c, Got(s_.angle));
    Pair(c, kTxAngleFree, kTxAngleFixed, Got(s_.angleFixed));
    c.SetText(kTxMirror, Got(s_.mirrorX) ? " ON" : " OFF");
    Pair(c, kTxMirrorFree, kTxMirrorFixed, Got(s_.mirrorFixed));
    c.Enable(kTxMirror, Got(s_.mirrorFixed) != 0);
    // In the other modes the angle controls stay as EnableAll left them.
    if (Got(s_.mode) == kPdtPlaceFree) EnableAngle(c, Got(s_.angleFixed) != 0);
    c.SetText(kTxHeight, HeightText(Got(s_.height)));
    // Each showing also writes the height back to the design, without an answer.
    StoreHeight();
  }
  void Command(PanelControls& c, int id, int code) override {
    double v = 0.0;
    if (id == kTxMode && code == kPanelSelChanged) {
      const std::vector<bool> sel = c.ListSelection(kTxMode);
      const int32_t old = Got(s_.mode);
      int32_t mode = old;
      for (int i = 0; i < int(sel.size()); ++i)
        if (sel[i] && i != old) mode = i;  // the line the user added
      Put(s_.mode, mode);
      Store([&](DataPH* cls) { Set(cls, &PdtSetAsnTxPlaceMode, &PdtSetPartTxPlaceMode, mode); });
      ShowModes(c);
      EnableAll(c);
    } else if (AngleCommand(c, id, code, kTxAngle, angle_, kind_ == kPdtTxPart ? 359.999 : 359.9, &v)) {
      Put(s_.angle, v);
      SetAngle(c, v);
      StoreAngleWord();
    } else if (code == kPanelFocused && id == kTxMirror) {
      // The mirror field takes no typing: getting the focus is what toggles it.
      Put(s_.mirrorX, int32_t(!Got(s_.mirrorX)));
      c.SetText(kTxMirror, Got(s_.mirrorX) ? " ON" : " OFF");
      StoreAngleWord();
      // Moves the focus away so that the next click on the mirror field brings a new focus event
      // and toggles again.
      c.FocusTo(kTxMirrorFixed);
    } else if (code == kPanelFocused && id == kTxHeight) {
      if (!AskHeight(c, &v)) return;
      Put(s_.height, v);
      c.SetText(kTxHeight, HeightText(v));
      StoreHeight();
    } else if (code == kPanelClicked && (id == kTxAngleFree || id == kTxAngleFixed)) {
      const int32_t fixed = id == kTxAngleFixed;
      Put(s_.angleFixed, fixed);
      Store([&](DataPH* cls) { Set(cls, &PdtSetAsnTxAngleFixed, &PdtSetPartTxAngleFixed, fixed); });
      Pair(c, kTxAngleFree, kTxAngleFixed, fixed);
      c.Enable(kTxAngle, fixed != 0);
      if (fixed) c.Enable(kArrowUp, true), c.Enable(kArrowDown, true);
    } else if (code == kPanelClicked && (id == kTxMirrorFree || id == kTxMirrorFixed)) {
      const int32_t fixed = id == kTxMirrorFixed;
      Put(s_.mirrorFixed, fixed);
      Store([&](DataPH* cls) { Set(cls, &PdtSetAsnTxMirrorFixed, &PdtSetPartTxMirrorFixed, fixed); });
      Pair(c, kTxMirrorFree, kTxMirrorFixed, fixed);
      c.Enable(kTxMirror, fixed != 0);
    } else {
      return;
    }
    Changed();
  }

 private:
  // As the move panel's: once, when a design is first reachable.
  void Load() {
    loaded_ = PanelWithDesign([&](DDMContext*) {
      const PdtTxSettings t = PdtGetTxSettings(PDT_GetPDTClass(), kind_);
      Put(s_.mode, t.mode);
      Put(s_.angle, (static_cast<int32_t>(t.angle) >> 8) / 1000.0);
      // Mirror y has no control on the panel; it is kept so that StoreAngleWord can write it back
      // with the rest of the word.
      Put(s_.mirrorX, int32_t(t.angle & 1u)), Put(s_.mirrorY, int32_t((t.angle >> 1) & 1u));
      Put(s_.angleFixed, t.angleFixed), Put(s_.mirrorFixed, t.mirrorFixed);
      Put(s_.height, t.height / kUnitsPerMm);
    });
  }
  bool loaded_ = false;
  // T is deduced from both setters and from the value, so the value must have exactly the setters'
  // parameter type; a plain int for the angle word would not compile.
  template <typename T>
  void Set(DataPH* cls, void (*asn)(DataPH*, T), void (*part)(DataPH*, T), T v) {
    (kind_ == kPdtTxAssign ? asn : part)(cls, v);
  }
  template <typename Fn>
  static void Store(Fn fn) {
    // Without a design nothing is stored, and the change stays in the block alone.
    PanelWithDesign([&](DDMContext*) { fn(PDT_GetPDTClass()); });
  }
  void StoreAngleWord() {
    // Angle and mirrors share one word, so a change of one rewrites all three from the block.
    const uint32_t word = TextPanel_AngleWord(Got(s_.angle), Got(s_.mirrorX), Got(s_.mirrorY));
    Store([&](DataPH* cls) { Set(cls, &PdtSetAsnTxAngle, &PdtSetPartTxAngle, word); });
  }
  void StoreHeight() {
    // Rounded, since a product just below a whole unit would lose that unit in a plain cast.
    const int32_t h = static_cast<int32_t>(std::lround(Got(s_.height) * kUnitsPerMm));
    Store([&](DataPH* cls) { Set(cls, &PdtSetAsnTxHeight, &PdtSetPartTxHeight, h); });
  }
  void ShowModes(PanelControls& c) {
    std::vector<std::string> lines(std::begin(kModes), std::end(kModes));
    std::vector<bool> sel(lines.size(), false);
    const int32_t mode = Got(s_.mode);
    // A mode outside the five lines selects none.
    if (mode >= 0 && mode < int32_t(sel.size())) sel[size_t(mode)] = true;
    c.SetList(kTxMode, lines, sel);
  }
  static void EnableAngle(PanelControls& c, bool on) {
    c.Enable(kTxAngle, on), c.Enable(kArrowUp, on), c.Enable(kArrowDown, on);
  }
  void EnableAll(PanelControls& c) {
    // The free/fixed choice of the angle counts only in this mode; the other four turn the text by
    // the part's own angle and do not use the set one. The mirror switch counts in every mode, so
    // it is not tied to it.
    const bool free = Got(s_.mode) == kPdtPlaceFree;
    c.Enable(kTxMirror, Got(s_.mirrorFixed) != 0);
    c.Enable(kTxAngleFree, free), c.Enable(kTxAngleFixed, free);
    EnableAngle(c, free && Got(s_.angleFixed) != 0);
  }
  void SetAngle(PanelControls& c, double v) { c.SetText(kTxAngle, angle_ = AngleText(v)); }

  PdtTxKind kind_;
  TxPlaceSettings& s_;
  std::string angle_ = AngleText(0.0);
};

}  // namespace

TextPlaceSettings& TEXT_PlaceSettings() { return g_place; }
TextMoveSettings& TEXT_MoveSettings() { return g_move; }
TxPlaceSettings& TEXT_TxSettings(PdtTxKind kind) { return g_tx[kind]; }

uint32_t TextPanel_AngleWord(double angle, int32_t mirrorX, int32_t mirrorY) {
  // 90.0 degrees gives 90000, shifted 23040000, and 23040001 with mirror x. Load reads the word
  // back by the opposite shift.
  const auto thousandths = static_cast<int32_t>(angle * 1000.0);  // truncated toward zero
  return (static_cast<uint32_t>(thousandths) << 8) | (mirrorX ? 1u : 0u) | (mirrorY ? 2u : 0u);
}

// Each call makes a new procedure that the caller owns; the settings stay in the blocks above. An
// unknown number gives null.
std::unique_ptr<PanelProc> TextPanelProc(int number) {
  switch (number) {
    case kTextPlacePanelNo: return std::make_unique<TextPlacePanel>();
    case kTextMovePanelNo: return std::make_unique<TextMovePanel>();
    case kAsnTxPanelNo: return std::make_unique<TxPlacePanel>(kPdtTxAssign);
    case kPartTxPanelNo: return std::make_unique<TxPlacePanel>(kPdtTxPart);
    default: return nullptr;
  }
}
