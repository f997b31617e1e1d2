// The part-file choosers over Qt. The platform's own file dialog cannot hold
// the facts panel and the square, so the choosers list the folder themselves.
#include "editor/info/chi_preview_dialog.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "core/display/display_context.h"
#include "dialogs/tables/level_table_model.h"
#include "editor/info/chi_preview_draw.h"
#include "editor/info/chi_print_model.h"
#include "editor/parts/preview_draw.h"
#include "editor/parts/preview_map.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/dialog_script.h"
#include "platform/dc_painter.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace {

namespace fs = std::filesystem;

QString Q(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size())); }

// The slot is built on first use and shared by ChiChooser_SetScript, which fills it, and
// RunChooser, which reads it.
ScriptSlot<ChiChooserDialog>& Script() {
  static ScriptSlot<ChiChooserDialog> s;
  return s;
}

// Where the level table opens from the choosers, and its selected row.
int32_t g_levelPos[2] = {0, 0};
// Position and row live at file scope, so they outlast a chooser and both choosers hand the same
// pair to the level table.
int16_t g_levelRow = 0;

constexpr int kSquare = 300;

// The controls of both templates; the read-HD chooser has no "開く" or "印刷".
constexpr zev::DlgControl kControls[] = {
    {zev::DlgKind::ListBox, kChiFileList, 0, 8, 8, 170, 176},
    {zev::DlgKind::Edit, kChiFileName, 0, 8, 188, 120, 12},
    {zev::DlgKind::DefPushButton, 1, EDS_CHIP_OPEN, 132, 187, 46, 14},
    {zev::DlgKind::Static, -1, EDS_CHIP_DATE, 186, 8, 60, 10},
    {zev::DlgKind::Edit, kChiFactFirst, 0, 248, 7, 60, 12},
    {zev::DlgKind::Static, -1, EDS_CHIP_SIZE, 186, 22, 60, 10},
    {zev::DlgKind::Edit, kChiFactFirst + 1, 0, 248, 21, 60, 12},
    {zev::DlgKind::Static, -1, EDS_CHIP_VERSION, 186, 36, 60, 10},
    {zev::DlgKind::Edit, kChiFactFirst + 2, 0, 248, 35, 60, 12},
    {zev::DlgKind::Static, -1, EDS_CHIP_HEIGHT, 186, 50, 60, 10},
    {zev::DlgKind::Edit, kChiFactFirst + 3, 0, 248, 49, 60, 12},
    {zev::DlgKind::Static, -1, EDS_CHIP_PINS, 186, 64, 60, 10},
    {zev::DlgKind::Edit, kChiFactFirst + 4, 0, 248, 63, 60, 12},
    {zev::DlgKind::Static, -1, EDS_CHIP_DISTANCE, 186, 78, 60, 10},
    {zev::DlgKind::Edit, kChiFactFirst + 5, 0, 248, 77, 60, 12},
    {zev::DlgKind::PushButton, kChiPinNames, EDS_CHIP_PIN_NAMES, 186, 96, 58, 14},
    {zev::DlgKind::PushButton, kChiLevels, EDS_CHIP_LEVELS, 250, 96, 58, 14},
    {zev::DlgKind::PushButton, kChiPrint, EDS_CHIP_PRINT, 186, 114, 58, 14},
    {zev::DlgKind::PushButton, kChiClose, EDS_CHIP_CLOSE, 250, 114, 58, 14},
    {zev::DlgKind::Static, kChiMessage, 0, 186, 134, 122, 40},
};
// Both templates share kControls, and the closing 20 is its row count. Adding or removing a row
// means changing that number in both templates.
constexpr zev::DlgTemplate kPreviewTemplate{kChiPreviewDialogId, zev::kDlgFontPGothic, 9, 316, 206,
                                            EDS_CHIP_PREVIEW_TITLE, kControls, 20};
constexpr zev::DlgTemplate kReadHdTemplate{kReadHdDialogId, zev::kDlgFontPGothic, 9, 316, 206,
                                           EDS_CHIP_READHD_TITLE, kControls, 20};

// The black square with the shown part drawn about its middle.
class Square : public QWidget {
 public:
  // The panel is held by reference, not copied. The dialog assigns new contents into the same
  // object, so an update() is enough to make the next paint show the new part.
  Square(QWidget* parent, const ChiPanel& panel, std::function<void(const std::string&)> onMessage)
      : QWidget(parent), panel_(panel), onMessage_(std::move(onMessage)) {
    setFixedSize(kSquare, kSquare);
    setObjectName("1878");
  }

 protected:
  // Each repaint draws the part afresh: ChiPreview_Draw loads the file into the design store as a
  // temporary shape, draws it and deletes it. Without a shown part, a work store or a context, the
  // square stays black.
  void paintEvent(QPaintEvent*) override {
    // Drawing goes to an off-screen image first; the widget gets the finished picture in one step
    // at the end.
    plat::ImageDc dc(kSquare, kSquare);
    DSP_SelectDesignPalette(&dc);
    dc.SelectStockObject(plat::BLACK_BRUSH);
    dc.SelectStockObject(plat::BLACK_PEN);
    dc.Rectangle(0, 0, kSquare, kSquare);
    if (panel_.shown && ENGENV_WorkStore())
      if (DDMContext* ctx = DDM_Open(ENGENV_WorkStore())) {
        // The centre is state shared by the preview drawing code, not a property of this dc. It
        // moves to 150,150 for this square and must go back to the default afterwards, or later
        // previews would be drawn off their middle.
        PreviewSetCentre(kSquare / 2, kSquare / 2);
        std::string message;
        ChiPreview_Draw(ctx, this, &dc, panel_.folder, panel_.name, &message);
        // The message is filled when a defined via could not be converted. An empty one is not
        // passed on, so the text ShowPanel put in the label stays.
        if (!message.empty() && onMessage_) onMessage_(message);
        PreviewSetCentre(kPreviewCentreX, kPreviewCentreY);
        DDM_Close(ctx);
      }
    QPainter painter(this);
    painter.drawImage(0, 0, dc.Image());
  }

 private:
  const ChiPanel& panel_;
  std::function<void(const std::string&)> onMessage_;
};

// Takes the part-library folder from the session's environment and falls back to the root of drive
// c when that is empty or not a directory. The length is bounded by the field size, so a name that
// fills the field without a terminator is not read past its end.
std::string StartFolder() {
  std::string folder;
  if (EnvironTable* env = ENV_Of(DDM_SessionContext()))
    if (const EnvPathFile* p = ENV_GetPLBpathfile(env)) folder = std::string(p->folder, strnlen(p->folder, sizeof p->folder));
  std::error_code ec;
  std::string native = folder.empty() ? std::string() : plat::NativePath(folder);
  if (native.empty() || !fs::is_directory(native, ec)) native = plat::NativePath("c:\\");
  return native;
}

}  // namespace

// The order matters: square_ has to exist before SetFolder runs, because that ends in ShowPanel,
// which updates the square.
ChiChooserDialog::ChiChooserDialog(QWidget* owner, bool readHd)
    : zev::TemplateDialog(readHd ? kReadHdTemplate : kPreviewTemplate, owner, Qt::Dialog, EditorControlText),
      readHd_(readHd) {
  setWindowTitle(Q(EDT_LoadString(readHd ? EDS_CHIP_READHD_TITLE : EDS_CHIP_PREVIEW_TITLE)));
  for (int i = 0; i < 6; ++i)
    if (auto* e = qobject_cast<QLineEdit*>(Control(kChiFactFirst + i))) e->setReadOnly(true);
  if (auto* e = qobject_cast<QLineEdit*>(Control(kChiFileName))) e->setReadOnly(true);
  // The square right of the panel.
  square_ = new Square(this, panel_, [this](const std::string& m) {
    if (auto* l = qobject_cast<QLabel*>(Control(kChiMessage))) l->setText(Q(m));
  });
  // The facts column starts at unit 186 and its widest control is 122 units, so it ends at unit
  // 308. The square goes 8 pixels to the right of that edge.
  const QRect panel = ToPixels(186, 0, 122, 1);
  square_->move(panel.right() + 8, ToPixels(0, 7, 1, 1).top());
  // The dialog only grows from its template size, as far as needed to leave 8 pixels right of and
  // below the square.
  setFixedSize(std::max(width(), square_->geometry().right() + 8), std::max(height(), square_->geometry().bottom() + 8));
  if (readHd_) {
    // With these two hidden, a double-click in the list is the read-HD chooser's visible way to
    // pick a file.
    for (int id : {1, kChiPrint})
      if (QWidget* w = Control(id)) w->hide();
  }
  if (QListWidget* list = List()) {
    connect(list, &QListWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
    connect(list, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { Activate(item->text().toStdString()); });
  }
  for (int id : {1, kChiClose, kChiPinNames, kChiLevels, kChiPrint}) {
    auto* b = qobject_cast<QAbstractButton*>(Control(id));
    if (!b) continue;
    // Qt makes a focused auto-default button the dialog's default. Switching this off leaves that
    // role to button 1.
    if (auto* p = qobject_cast<QPushButton*>(b); p && id != 1) p->setAutoDefault(false);
    connect(b, &QAbstractButton::clicked, this, [this, id] { Command(id); });
  }
  // The pin-name switch is the design's pin-name display: taken at each
  // opening, written back on each toggle.
  if (EnvironTable* env = ENV_Of(DDM_SessionContext())) ChiPreview_SetPinNames(ENV_GetPinNameDisp(env) != 0);
  // ShowPanel indexes entries 0 to 5 unchecked, so wherever the panel is reset it must get six
  // fields again.
  panel_.fields.assign(6, " ");
  SetFolder(StartFolder());
  if (QWidget* c = Control(kChiClose)) c->setFocus();
}

QListWidget* ChiChooserDialog::List() const { return qobject_cast<QListWidget*>(Control(kChiFileList)); }

void ChiChooserDialog::SetFolder(const std::string& native) {
  std::error_code ec;
  folder_ = fs::weakly_canonical(native, ec).string();
  // On failure weakly_canonical returns an empty path, so the name is kept as it was given.
  if (ec) folder_ = native;
  QListWidget* list = List();
  if (!list) return;
  list->clear();
  std::vector<std::string> dirs, files;
  // The error-code forms keep an unreadable folder from throwing; the loop just ends and the list
  // holds what was read so far.
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // A separate code is used because the loop condition tests ec: one entry that cannot be
    // examined must not end the listing.
    std::error_code e2;
    // The brackets are the only mark of a folder in the list; Activate, SelectionChanged and Print
    // all tell folders from files by them.
    if (it->is_directory(e2)) dirs.push_back("[" + name + "]");
    else if (ChiFacts_IsPartFile(name)) files.push_back(name);
  }
  std::sort(dirs.begin(), dirs.end());
  std::sort(files.begin(), files.end());
  if (fs::path(folder_).has_parent_path() && fs::path(folder_) != fs::path(folder_).root_path()) list->addItem("[..]");
  for (const std::string& d : dirs) list->addItem(Q(d));
  for (const std::string& f : files) list->addItem(Q(f));
  // Emptying the panel stops the square from showing a part of the folder just left.
  panel_ = ChiPanel{};
  panel_.fields.assign(6, " ");
  ShowPanel();
}

// Making the item current also selects it, so a change of selection runs SelectionChanged and the
// panel is filled before this returns.
bool ChiChooserDialog::Select(const std::string& entry) {
  QListWidget* list = List();
  const QList<QListWidgetItem*> found = list ? list->findItems(Q(entry), Qt::MatchExactly) : QList<QListWidgetItem*>{};
  if (found.isEmpty()) return false;
  list->setCurrentItem(found.first());
  return true;
}

// "[lib]" is cut to "lib" and opened below the current folder, while "[..]" opens the parent. A
// file name must be in the list; then its path is stored and the dialog ends with 1, in either
// chooser.
void ChiChooserDialog::Activate(const std::string& entry) {
  if (entry.size() > 2 && entry.front() == '[' && entry.back() == ']') {
    const std::string name = entry.substr(1, entry.size() - 2);
    SetFolder(name == ".." ? fs::path(folder_).parent_path().string() : (fs::path(folder_) / name).string());
    return;
  }
  if (!Select(entry)) return;
  // The path is set before done(), since ReadHd_FileDialog rejects a result of 1 with an empty
  // path.
  chosen_ = plat::WindowsPath((fs::path(folder_) / entry).string());
  done(1);
}

void ChiChooserDialog::SelectionChanged() {
  QListWidget* list = List();
  QListWidgetItem* item = list ? list->currentItem() : nullptr;
  const std::string entry = item ? item->text().toStdString() : std::string();
  const bool file = !entry.empty() && !(entry.front() == '[' && entry.back() == ']');
  if (file) {
    // The chooser runs on the UI thread over the design the window shows.
    panel_ = ChiPreview_Select(plat::WindowsPath((fs::path(folder_) / entry).string()),
                               ChiFacts_DesignWidths(DDM_SessionContext()));
  } else {
    panel_ = ChiPanel{};
    panel_.fields.assign(6, " ");
  }
  if (auto* e = qobject_cast<QLineEdit*>(Control(kChiFileName)))
    e->setText(file ? Q(entry) : (readHd_ ? QStringLiteral("*.chi") : QStringLiteral(" ")));
  ShowPanel();
}

void ChiChooserDialog::ShowPanel() {
  for (int i = 0; i < 6; ++i)
    if (auto* e = qobject_cast<QLineEdit*>(Control(kChiFactFirst + i))) e->setText(Q(panel_.fields[size_t(i)]));
  if (auto* m = qobject_cast<QLabel*>(Control(kChiMessage))) m->setText(Q(panel_.message));
  // update() only schedules the paint, so a message raised while drawing reaches the label after
  // the panel's own text and replaces it.
  square_->update();
}

void ChiChooserDialog::Print() {
  QListWidget* list = List();
  QListWidgetItem* item = list ? list->currentItem() : nullptr;
  const std::string entry = item ? item->text().toStdString() : std::string();
  const bool file = !entry.empty() && !(entry.front() == '[' && entry.back() == ']');
  if (file && !ChiFacts_IsPartFile(entry)) {
    if (entry.size() >= 4 && entry[entry.size() - 4] == '.') plat::MessageBeep(0xFFFFFFFFu);
    return;
  }
  if (!file) {
    panel_ = ChiPanel{};
    panel_.fields.assign(6, " ");
    ShowPanel();
    return;
  }
  std::string folder = plat::WindowsPath(folder_);
  // Folder and name are passed on separately and the drawing code joins them without a separator,
  // so the folder must end in a backslash. A drive root already does and gets no second one.
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  // Drops the four characters of the extension, so "ab12.chi" gives "ab12", and converts the rest
  // to Shift-JIS.
  const std::string name = plat::ToSjis(entry.substr(0, entry.size() - 4));
  ChiPrint_Open(this, folder, name);
  square_->update();
}

std::string ChiChooserDialog::FieldText(int id) const {
  if (auto* e = qobject_cast<QLineEdit*>(Control(id))) return e->text().toStdString();
  if (auto* l = qobject_cast<QLabel*>(Control(id))) return l->text().toStdString();
  return {};
}

// Buttons and scripts both come through here. Opening goes through Activate, so with a folder
// selected it enters the folder instead of ending the dialog.
void ChiChooserDialog::Command(int id) {
  if (id == kChiClose) {
    done(0);
  } else if (id == 1) {
    QListWidget* list = List();
    if (list && list->currentItem()) Activate(list->currentItem()->text().toStdString());
  } else if (id == kChiPinNames) {
    // The switch lives in two places: the flag the drawing reads and the design's environment,
    // from which the next chooser takes it. Both are set before the repaint.
    const bool on = !ChiPreview_PinNames();
    ChiPreview_SetPinNames(on);
    if (EnvironTable* env = ENV_Of(DDM_SessionContext())) ENV_SetPinNameDisp(env, on ? 1 : 0);
    square_->update();
  } else if (id == kChiPrint && !readHd_) {
    Print();
  } else if (id == kChiLevels) {
    if (WPSHandle wps = ENGENV_WorkStore()) DLG_Level(wps, g_levelPos, &g_levelRow);
  }
}

void ChiChooser_SetScript(std::function<void(ChiChooserDialog&)> script) {
  Script().Set(std::move(script));
}

namespace {
// With a script set, no event loop runs: the script drives the dialog directly, and the result
// stays 0 unless it led to done() with another value.
int RunChooser(ChiChooserDialog& d) {
  std::function<void(ChiChooserDialog&)> script = Script().Get();
  if (!script) return d.exec();
  script(d);
  return d.result();
}
}  // namespace

int ChiPreview_Open(plat::Hwnd owner) {
  ChiChooserDialog d(static_cast<QWidget*>(owner), false);
  return RunChooser(d) == 1 ? 1 : 0;
}

// The caller's buffer is written only after ReadHd_Accept succeeds, so it is untouched whenever 0
// is returned. It must have room for a whole ReadHdResult; a null pointer skips the copy and still
// gives 1.
int ReadHd_FileDialog(plat::Hwnd owner, void* result) {
  ChiChooserDialog d(static_cast<QWidget*>(owner), true);
  if (RunChooser(d) != 1 || d.Chosen().empty()) return 0;
  ReadHdResult r{};
  if (!ReadHd_Accept(owner, d.Chosen(), &r)) return 0;
  if (result) std::memcpy(result, &r, sizeof r);
  return 1;
}
