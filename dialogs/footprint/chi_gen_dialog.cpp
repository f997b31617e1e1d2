// The footprint generators' dialog windows and the exports.
//
// NOTES ON THE DESIGN
// (1) The four templates share one layout: the dimension group on the left
//     (each generator's own fields, two to a row, its picture beside them),
//     the pad elements, silk and outline on the right, the folder, part name
//     and parameter file below, the three buttons at the bottom.
// (2) Lists are drop-down lists; a position the record names beyond a list
//     shows no selection.
#include "dialogs/footprint/chi_gen_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <vector>

#include "dialogs/footprint/footprint_dialogs.h"
#include "dialogs/options/option_frame.h"
#include "dialogs/tables/table_frame.h"
#include "dialogs/tables/zev_message.h"
#include "dialogs/zevdlg_strings.h"
#include "platform/file_dialog.h"
#include "platform/resource_images.h"
#include "platform/sjis.h"
#include "platform/ui_thread.h"

namespace zev {
namespace {

using K = DlgKind;

struct Cell {
  int label;  // string id, 0 for an empty cell
  int id;     // the field; kChiTransfer for the button
};

// picture serves twice: as the id of the label control and as the number of the bitmap loaded into
// it.
struct Layout {
  ChiGenKind kind;
  int id, caption, width, height, picture;
};
// The entries must stand in the order of ChiGenKind's values, because BuiltOf and the dialog's
// constructor use the kind as the index.
constexpr Layout kLayouts[] = {
    {ChiGenKind::Qfp, 391, kStrChiQfpCaption, 563, 351, 358},
    {ChiGenKind::Sop, 340, kStrChiSopCaption, 543, 361, 342},
    {ChiGenKind::Chip, 343, kStrChiChipCaption, 547, 351, 355},
    {ChiGenKind::Bga, 361, kStrChiBgaCaption, 550, 369, 362},
};

// The right-hand column's width.
constexpr int kRightWidth = 280;

// Each inner list is one row of at most two fields, and the order here is the order on the screen.
// The SOP shows its pin count in the X count field and labels the chamfer fields as radii; the BGA
// has chamfer fields of its own.
std::vector<std::vector<Cell>> DimensionRows(ChiGenKind kind) {
  const std::vector<Cell> parts1 = {{kStrChiTermOuter, kChiTermOuter}, {kStrChiTermLand, kChiTermLand}};
  const std::vector<Cell> parts2 = {{kStrChiTermInner, kChiTermInner}, {kStrChiTermSum, kChiTermSum}};
  // The empty first cell only moves the button into the second column, under the edit fields.
  const std::vector<Cell> transfer = {{0, 0}, {0, kChiTransfer}};
  const std::vector<Cell> silk = {{kStrChiSilkX, kChiSilkX}, {kStrChiSilkY, kChiSilkY}};
  const std::vector<Cell> outline = {{kStrChiOutlineX, kChiOutlineX}, {kStrChiOutlineY, kChiOutlineY}};
  switch (kind) {
    case ChiGenKind::Qfp:
      return {parts1, parts2, transfer,
              {{kStrChiPitch, kChiPitch}, {kStrChiTermLen, kChiTermLen}},
              {{kStrChiSpanX, kChiSpanX}, {kStrChiSpanY, kChiSpanY}},
              {{kStrChiCountX, kChiCountX}, {kStrChiCountY, kChiCountY}},
              silk, {{kStrChiSilkChamfer, kChiSilkChamfer}},
              outline, {{kStrChiOutlineChamfer, kChiOutlineChamfer}}};
    case ChiGenKind::Sop:
      return {parts1, parts2, transfer,
              {{kStrChiPitch, kChiPitch}, {kStrChiTermLen, kChiTermLen}},
              {{kStrChiSopCount, kChiCountX}, {kStrChiSpanY, kChiSpanY}},
              silk, {{kStrChiSilkRadiusLabel, kChiSilkChamfer}},
              outline, {{kStrChiOutlineRadiusLabel, kChiOutlineChamfer}}};
    case ChiGenKind::Chip:
      return {parts1, parts2, transfer, {{kStrChiSpanX, kChiSpanX}, {kStrChiTermLen, kChiTermLen}}, silk, outline};
    case ChiGenKind::Bga:
      return {{{kStrChiBgaPitchX, kChiBgaPitchX}, {kStrChiBgaPitchY, kChiBgaPitchY}},
              {{kStrChiBgaColumns, kChiBgaColumns}, {kStrChiBgaRows, kChiBgaRows}},
              {{kStrChiBgaTotal, kChiBgaPinTotal}},
              silk, {{kStrChiBgaSilkChamfer, kChiBgaSilkChamfer}},
              outline, {{kStrChiBgaOutlineChamfer, kChiBgaOutlineChamfer}}};
  }
  return {};
}

// Lays the controls out from top to bottom with running y positions, so a row added to
// DimensionRows pushes down what follows in the left group. The template's height is fixed in
// kLayouts and has to be raised by hand when the rows no longer fit above the buttons.
std::vector<DlgControl> BuildControls(const Layout& l) {
  std::vector<DlgControl> c;
  auto add = [&c](K kind, int id, int text, int x, int y, int w, int h) { c.push_back({kind, id, text, x, y, w, h}); };
  const bool bga = l.kind == ChiGenKind::Bga;
  // For the QFP, 563 - 7 - 280 puts the right-hand column at 276. The left group is then 264 wide
  // and ends at 271, which leaves a gap of 5.
  const int rx = l.width - 7 - kRightWidth;  // the right-hand column
  const int leftW = rx - 12;

  // The dimensions, two fields a row, the picture right of them.
  const int labelW = bga ? 54 : 46, editW = 36, colW = labelW + editW + 4;
  const auto rows = DimensionRows(l.kind);
  int y = 16;
  for (const auto& row : rows) {
    for (size_t i = 0; i < row.size(); ++i) {
      const int x = 12 + int(i) * colW;
      if (row[i].id == kChiTransfer) add(K::PushButton, kChiTransfer, kStrChiTransfer, x + labelW + 2, y - 1, editW, 14);
      else if (row[i].id) {
        add(K::Static, -1, row[i].label, x, y + 2, labelW, 9);
        add(K::Edit, row[i].id, 0, x + labelW + 2, y, editW, 12);
      }
    }
    y += 16;
  }
  if (bga) {
    add(K::Static, -1, kStrChiBgaLetters, 12, y + 2, 2 * colW - 4, 9);
    add(K::Edit, kChiBgaLetters, 0, 12, y + 13, 2 * labelW, 12);
    add(K::PushButton, kChiBgaLettersClear, kStrChiBgaLettersClear, 16 + 2 * labelW, y + 12, 30, 14);
    y += 30;
  }
  add(K::Static, -1, kStrChiUnit, 12, y + 2, 60, 9);
  // The picture starts after two full field columns and ends 4 units inside the group. For the QFP
  // that is 12 + 2 * 86 + 2 = 186, with a width of 81.
  const int pictureX = 12 + 2 * colW + 2;
  add(K::Static, l.picture, 0, pictureX, 16, 7 + leftW - pictureX - 4, 120);
  // The QFP's ten rows bring y to 176, so its group ends at 190. The chip's six rows reach only
  // 112, and the minimum of 172 applies.
  const int dimsBottom = std::max(y + 14, 172);
  add(K::GroupBox, -1, kStrChiDimsGroup, 7, 4, leftW, dimsBottom - 4);

  // The pad elements.
  const int padBottom = bga ? 166 : 152;
  add(K::GroupBox, -1, kStrChiPadGroup, rx, 4, kRightWidth, padBottom - 4);
  // The BGA uses the same id under another label, so the model sees VIA mode as pad mode 0, like
  // line mode.
  add(K::RadioButton, kChiLineMode, bga ? kStrChiBgaViaMode : kStrChiLineMode, rx + 6, 15, 44, 10);
  add(K::RadioButton, kChiFillMode, kStrChiFillMode, rx + 54, 15, 44, 10);
  // One table serves both layouts: the BGA takes bgaLabel and diameter, the others rowLabel and
  // line.
  struct Element {
    int rowLabel, bgaLabel, diameter, level, line, width, fill;
  };
  constexpr Element kElements[] = {
      {kStrChiTermRow, kStrChiTermLevel, kStrChiTermDiameter, kChiTermLevel, kChiTermLine, kChiTermWidth, kChiTermFill},
      {kStrChiResistRow, kStrChiResistLevel, kStrChiResistDiameter, kChiResistLevel, kChiResistLine, kChiResistWidth,
       kChiResistFill},
      {kStrChiMaskRow, kStrChiMaskLevel, kStrChiMaskDiameter, kChiMaskLevel, kChiMaskLine, kChiMaskWidth, kChiMaskFill},
      {kStrChiOtherRow, kStrChiOtherLevel, kStrChiOtherDiameter, kChiOtherLevel, kChiOtherLine, kChiOtherWidth,
       kChiOtherFill},
  };
  // Set in both branches below, to the first free y under the four element rows: 39 + 4 * 15 + 4 =
  // 103, or 70 + 4 * 15 + 6 = 136 for the BGA.
  int noteY;
  if (!bga) {
    add(K::Static, -1, kStrChiLevelHead, rx + 38, 28, 52, 9);
    add(K::Static, -1, kStrChiLineHead, rx + 92, 28, 74, 9);
    add(K::Static, -1, kStrChiFillHead, rx + 168, 28, 106, 9);
    int ey = 39;
    for (const Element& e : kElements) {
      add(K::Static, -1, e.rowLabel, rx + 6, ey + 2, 30, 9);
      add(K::ComboBox, e.level, 0, rx + 38, ey, 52, 12);
      add(K::ComboBox, e.line, 0, rx + 92, ey, 74, 12);
      add(K::Edit, e.width, 0, rx + 168, ey, 30, 12);
      add(K::ComboBox, e.fill, 0, rx + 200, ey, 74, 12);
      ey += 15;
    }
    noteY = ey + 4;
  } else {
    add(K::GroupBox, -1, kStrChiBgaViaGroup, rx + 6, 27, kRightWidth - 12, 28);
    // In VIA mode a single via list stands in for the four line lists, so the BGA template has no
    // line list per element.
    add(K::ComboBox, kChiBgaViaList, 0, rx + 12, 38, kRightWidth - 24, 12);
    add(K::GroupBox, -1, kStrChiBgaPadGroup, rx + 6, 58, kRightWidth - 12, 76);
    int ey = 70;
    for (const Element& e : kElements) {
      add(K::Static, -1, e.bgaLabel, rx + 12, ey + 2, 46, 9);
      add(K::ComboBox, e.level, 0, rx + 60, ey, 56, 12);
      add(K::Static, -1, e.diameter, rx + 118, ey + 2, 34, 9);
      add(K::Edit, e.width, 0, rx + 154, ey, 28, 12);
      add(K::ComboBox, e.fill, 0, rx + 184, ey, 84, 12);
      ey += 15;
    }
    noteY = ey + 6;
  }
  add(K::Static, -1, kStrChiDummyVia, rx + 6, noteY + 2, 62, 9);
  add(K::Edit, kChiDummyVia, 0, rx + 70, noteY, 30, 12);
  add(K::Static, -1, kStrChiDummyNote, rx + 104, noteY + 2, kRightWidth - 108, 9);
  // The BGA template lacks these four fields. Code that looks them up by id has to expect null.
  if (!bga) {
    add(K::CheckBox, kChiPrefixOn, kStrChiPrefixOn, rx + 6, noteY + 16, 66, 10);
    add(K::Edit, kChiPrefix, 0, rx + 74, noteY + 15, 44, 12);
    add(K::Static, -1, kStrChiPrefixNote, rx + 122, noteY + 17, kRightWidth - 126, 9);
    add(K::CheckBox, kChiMaskShortenOn, kStrChiShortenOn, rx + 6, noteY + 31, 76, 10);
    add(K::Edit, kChiMaskShorten, 0, rx + 84, noteY + 30, 34, 12);
    add(K::Static, -1, kStrChiShortenNote, rx + 122, noteY + 32, kRightWidth - 126, 9);
  }

  // Silk and outline.
  const int half = kRightWidth / 2 - 2;
  add(K::GroupBox, -1, kStrChiSilkGroup, rx, padBottom + 2, half, 30);
  add(K::ComboBox, kChiSilkLevel, 0, rx + 6, padBottom + 14, 52, 12);
  add(K::ComboBox, kChiSilkLine, 0, rx + 60, padBottom + 14, half - 66, 12);
  // Two boxes of 138 in a column of 280 leave a gap of 4 between silk and outline.
  const int ox = rx + kRightWidth - half;
  add(K::GroupBox, -1, kStrChiOutlineGroup, ox, padBottom + 2, half, 30);
  add(K::ComboBox, kChiOutlineLevel, 0, ox + 6, padBottom + 14, 52, 12);
  // The BGA's outline line list has an id of its own; code that handles the outline line by id has
  // to cover both.
  add(K::ComboBox, bga ? kChiBgaOutlineLine : kChiOutlineLine, 0, ox + 60, padBottom + 14, half - 66, 12);

  // Folder, part name, parameter file.
  int fy = std::max(dimsBottom, padBottom + 32) + 12;
  // The path field takes what the buttons to its right leave over. For the QFP it is 378 wide, and
  // the save button ends at 555, just inside the right margin at 556.
  const int editX = 72, pathW = l.width - editX - 7 - 22 - 84;
  add(K::Static, -1, kStrChiFolder, 7, fy + 2, 62, 9);
  add(K::Edit, kChiFolder, 0, editX, fy, pathW, 12);
  add(K::PushButton, kChiFolderBrowse, kStrChiBrowse, editX + pathW + 3, fy, 18, 12);
  fy += 16;
  add(K::Static, -1, kStrChiPartName, 7, fy + 2, 62, 9);
  add(K::Edit, kChiPartName, 0, editX, fy, 140, 12);
  add(K::Static, -1, kStrChiExt, editX + 143, fy + 2, 24, 9);
  fy += 16;
  add(K::Static, -1, kStrChiParamFile, 7, fy + 2, 62, 9);
  add(K::Edit, kChiParamFile, 0, editX, fy, pathW, 12);
  add(K::PushButton, kChiParamBrowse, kStrChiBrowse, editX + pathW + 3, fy, 18, 12);
  add(K::PushButton, kChiParamLoad, kStrChiParamLoad, editX + pathW + 25, fy - 1, 38, 14);
  add(K::PushButton, kChiParamSave, kStrChiParamSave, editX + pathW + 67, fy - 1, 38, 14);

  // The buttons.
  const int by = l.height - 21;
  add(K::PushButton, kChiClear, kStrChiClear, 7, by, 50, 14);
  add(K::DefPushButton, kChiRegister, kStrChiRegister, l.width - 7 - 196, by, 64, 14);
  add(K::PushButton, kChiExpand, kStrChiExpand, l.width - 7 - 128, by, 68, 14);
  add(K::PushButton, kChiCancel, kStrChiCancel, l.width - 7 - 56, by, 56, 14);
  return c;
}

// tmpl holds a bare pointer into controls, so controls must not grow or be replaced once tmpl is
// filled.
struct Built {
  std::vector<DlgControl> controls;
  DlgTemplate tmpl;
};

// Builds all four templates on the first call and keeps them until the program ends, so the
// references handed out stay valid.
const Built& BuiltOf(ChiGenKind kind) {
  static const std::vector<Built> kBuilt = [] {
    std::vector<Built> out;
    for (const Layout& l : kLayouts) out.push_back({BuildControls(l), {}});
    // A second pass, so the pointers are taken only when every control list is complete. Returning
    // the vector moves it and leaves the lists' memory where it is.
    for (size_t i = 0; i < out.size(); ++i) {
      const Layout& l = kLayouts[i];
      out[i].tmpl = {l.id, kDlgFontPGothic, 9, l.width, l.height, l.caption, out[i].controls.data(),
                     int(out[i].controls.size())};
    }
    return out;
  }();
  return kBuilt[static_cast<int>(kind)];
}

// Controls carry their id as a decimal object name. The result is null when this generator's
// template has no such button.
QAbstractButton* Button(const QWidget* d, int id) {
  return d->findChild<QAbstractButton*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

}  // namespace

const DlgTemplate& ChiGenTemplate(ChiGenKind kind) { return BuiltOf(kind).tmpl; }

// Connects the controls to the model. Button clicks change the model first, and Refresh then reads
// everything back, so the widgets hold no state of their own that could drift from the record.
ChiGenDialog::ChiGenDialog(ChiGenModel& model) : OptionDialog(ChiGenTemplate(model.Frame().kind)), model_(model) {
  const Layout& l = kLayouts[static_cast<int>(model.Frame().kind)];
  if (auto* picture = qobject_cast<QLabel*>(Control(l.picture))) {
    // The picture keeps its proportions inside the space it has.
    plat::SetLabelBitmap(picture, l.picture);
    picture->setPixmap(picture->pixmap().scaled(picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    picture->setAlignment(Qt::AlignCenter);
  }
  // Group boxes frame their controls from behind: clicks reach the controls.
  for (QGroupBox* g : findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly)) g->lower();
  auto* modes = new QButtonGroup(this);
  // Both mode buttons exist in all four templates, so they are used without a null test.
  for (int id : {kChiLineMode, kChiFillMode}) {
    modes->addButton(Button(this, id));
    // clicked comes from the user's action and not from setChecked, so Refresh can set the buttons
    // without calling back into the model.
    connect(Button(this, id), &QAbstractButton::clicked, this, [this, id] {
      model_.SetPadMode(id == kChiFillMode ? 1 : 0);
      Refresh();
    });
  }
  for (int id : {kChiPrefixOn, kChiMaskShortenOn})
    if (QAbstractButton* b = Button(this, id))
      connect(b, &QAbstractButton::clicked, this, [this, id](bool on) {
        model_.SetSwitch(id, on);
        Refresh();
      });
  for (QComboBox* combo : findChildren<QComboBox*>(Qt::FindDirectChildrenOnly)) {
    const int id = combo->objectName().toInt();
    // currentIndexChanged also fires when the program fills or sets a list. Without the flag,
    // Refresh would write its intermediate selections, such as the -1 after clear, into the
    // record.
    connect(combo, &QComboBox::currentIndexChanged, this, [this, id](int index) {
      if (!refreshing_) model_.SelectList(id, index);
    });
  }
  // Runs the action and then refreshes. Ids missing from this template are skipped, so the list
  // below can name every generator's buttons: Transfer, for one, is absent from the BGA, and the
  // letters' clear button is only there.
  auto on = [this](int id, auto act) {
    if (QAbstractButton* b = Button(this, id))
      connect(b, &QAbstractButton::clicked, this, [this, act] {
        act();
        Refresh();
      });
  };
  on(kChiTransfer, [this] { model_.Transfer(); });
  on(kChiClear, [this] { model_.Clear(); });
  on(kChiBgaLettersClear, [this] { model_.ClearLetters(); });
  on(kChiFolderBrowse, [this] { model_.PickFolder(); });
  on(kChiParamBrowse, [this] { BrowseParam(); });
  on(kChiParamSave, [this] { model_.SaveParam(); });
  on(kChiParamLoad, [this] { model_.LoadParam(); });
  // The result is not looked at: the dialog stays open after registering, whereas a successful
  // expand closes it with OK.
  on(kChiRegister, [this] { model_.Register(this); });
  on(kChiExpand, [this] {
    if (model_.Expand(this)) accept();
  });
  for (QLineEdit* e : findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
    const int id = e->objectName().toInt();
    if (id == kChiFolder) {
      // The folder is the one field typed in directly. textEdited reports only the user's typing,
      // so the setText in Refresh does not come back here.
      connect(e, &QLineEdit::textEdited, this, [this](const QString& text) { model_.SetFolderText(text.toStdString()); });
      continue;
    }
    e->setReadOnly(true);
    // Focus opens the entry box for these fields, so they take it by click only. Moving through
    // the dialog with Tab would otherwise open one box after another.
    e->setFocusPolicy(Qt::ClickFocus);
    e->installEventFilter(this);
  }
  Refresh();
}

void ChiGenDialog::showEvent(QShowEvent* event) {
  OptionDialog::showEvent(event);
  Control(kChiRegister)->setFocus();
}

void ChiGenDialog::BrowseParam() {
  plat::FileDialogCall call;
  // The same path serves loading and saving, and a save dialog also accepts the name of a file
  // that does not exist yet.
  call.kind = plat::FileDialogKind::Save;
  call.owner = this;
  call.name = "*.amc";
  call.defaultExt = "amc";
  call.filters = {{ZevLoadString(kStrChiParamFilter), "*.amc"}};
  const std::string chosen = plat::RunFileDialog(call);
  // An empty result means that nothing was chosen; the record keeps its path.
  if (!chosen.empty()) model_.SetParamFile(chosen);
}

bool ChiGenDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && qobject_cast<QLineEdit*>(watched)) {
    const int id = watched->objectName().toInt();
    // The field gives the focus away first, so the box does not open again
    // when it closes.
    Control(kChiRegister)->setFocus();
    // The zero timer opens the entry box from the event loop, after this focus event has been
    // dealt with, and not from inside it. With the dialog as its context, the call is dropped if
    // the dialog is gone by then.
    if (model_.HasField(id)) QTimer::singleShot(0, this, [this, id] { Enter(id); });
  }
  return OptionDialog::eventFilter(watched, event);
}

void ChiGenDialog::Enter(int id) {
  model_.Enter(id, this);
  Refresh();
}

// Brings every control into line with the model: lists, texts, switches and what is enabled. It
// may be called at any time, as it changes only widgets and leaves the record alone.
void ChiGenDialog::Refresh() {
  refreshing_ = true;
  for (QComboBox* combo : findChildren<QComboBox*>(Qt::FindDirectChildrenOnly)) {
    const int id = combo->objectName().toInt();
    const std::vector<std::string>& items = model_.ListItems(id);
    // The list is rebuilt only when its items differ. The count is compared first, which keeps the
    // index into items within range.
    bool same = combo->count() == int(items.size());
    for (int i = 0; same && i < combo->count(); ++i) same = combo->itemText(i).toStdString() == items[i];
    if (!same) {
      combo->clear();
      for (const std::string& item : items) combo->addItem(QString::fromStdString(item));
    }
    combo->setCurrentIndex(model_.ListSelection(id));
    combo->setEnabled(model_.Enabled(id));
  }
  for (QLineEdit* e : findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
    const int id = e->objectName().toInt();
    const QString text = QString::fromStdString(model_.Text(id));
    // setText moves the cursor to the end and drops the undo history, so a text that already
    // matches is left alone.
    if (e->text() != text) e->setText(text);
    e->setEnabled(model_.Enabled(id));
  }
  // The order of the two mode buttons does not matter. Unchecking the checked button of an
  // exclusive group has no effect, but checking the other one releases it. So when the mode goes
  // from line to fill, the first call does nothing and the second switches both.
  for (int id : {kChiLineMode, kChiFillMode, kChiPrefixOn, kChiMaskShortenOn})
    if (QAbstractButton* b = Button(this, id)) b->setChecked(model_.Checked(id));
  refreshing_ = false;
}

}  // namespace zev

// ---- The exports --------------------------------------------------------------

namespace {

// When set, it is called with the started model in place of the window; null means the real
// dialog.
zev::ChiGenDialogHook g_hook = nullptr;

// The common path of the four exports: 1 when the dialog ended with OK, 0 for everything else, so
// a caller cannot tell a cancel from a failure by the result.
int RunGenerator(ChiGenKind kind, ChiGenParam* param) {
  if (!param) {
    zev::ZevMessage(zev::kMsgNotGiven, zev::ZevLoadString(zev::kStrChiNoRecord));
    return 0;
  }
  try {
    DDMContext* ctx = zev::ChiGenContextOf(param->contextToken);
    if (g_hook) {
      zev::ChiGenModel model(kind, param, ctx);
      model.Start();
      // The hook runs on the calling thread and needs no QApplication. Any result other than 1
      // counts as a cancel.
      return g_hook(model) == 1 ? 1 : 0;
    }
    // Widgets need a QApplication; with none, or with only a QCoreApplication, the call returns 0
    // without a message.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 0;
    int result = 0;
    // The lambda writes to result by reference and result is read right after, so this relies on
    // the call returning only when the dialog has closed.
    plat::CallOnUiThread([&] {
      zev::ChiGenModel model(kind, param, ctx);
      model.Start();
      // Declared after the model, so the dialog and its connections are destroyed while the model
      // still exists.
      zev::ChiGenDialog dlg(model);
      result = dlg.RunModal() == zev::kModalOk ? 1 : 0;
    });
    return result;
  } catch (...) {
    // An exception that gets this far becomes a plain 0 and does not pass through the exported
    // function into its caller.
    return 0;
  }
}

}  // namespace

// Applies to all four generators from the next call on; passing null brings the real dialogs back.
void zev::ChiGenSetDialogHook(ChiGenDialogHook hook) { g_hook = hook; }

int DLG_CHIQFP(plat::Hwnd, ChiGenParam* param) { return RunGenerator(ChiGenKind::Qfp, param); }
int DLG_CHISOP(plat::Hwnd, ChiGenParam* param) { return RunGenerator(ChiGenKind::Sop, param); }
int DLG_CHIPCHI(plat::Hwnd, ChiGenParam* param) { return RunGenerator(ChiGenKind::Chip, param); }
int DLG_CHIBGA(plat::Hwnd, ChiGenParam* param) { return RunGenerator(ChiGenKind::Bga, param); }
