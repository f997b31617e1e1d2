// The print dialog, its abort box and the preview over Qt.
#include "editor/files/print_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "core/display/print_contexts.h"
#include "editor/files/print_command.h"
#include "editor/files/print_dialog_model.h"
#include "editor/files/print_levels.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "platform/dc_painter.h"
#include "platform/printer_choice.h"
#include "platform/sjis.h"

namespace {

QString Text(int id) { return QString::fromUtf8(EDT_LoadString(id)); }

// Null when there is no work store. A non-null context belongs to the caller, which has to give it
// back with DDM_Close.
DDMContext* OpenDesign() {
  WPSHandle store = ENGENV_WorkStore();
  return store ? DDM_Open(store) : nullptr;
}

// Counts as off when there is no design or it has no environ table. The context is closed before
// the answer is returned, so nothing of the table is kept.
bool GridVisible() {
  DDMContext* ctx = OpenDesign();
  EnvironTable* env = ctx ? DDM_Open_EnvironTable(ctx) : nullptr;
  const bool on = env && ENV_GetGridVisible(env) != 0;
  if (ctx) DDM_Close(ctx);
  return on;
}

// The page window: the preview of the settings' current page.
class PreviewPage : public QWidget {
 public:
  PreviewPage(QWidget* parent, PrintSettings* s) : QWidget(parent), s_(s) { setObjectName("QN-PreViewM"); }

 protected:
  // The grey ground goes down first and stays as it is when no design is open.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xC0, 0xC0, 0xC0));
    plat::PainterDc dc(&painter);
    DDMContext* ctx = OpenDesign();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The layout is worked out again on each paint, so the zoom, page size and page counts in the
    // setup match the settings before the core reads them.
    PrintPageLayout(s_);
    if (ctx) DDM_PrintPreview(ctx, this, s_->setup, &dc, plat::Rect{0, 0, width(), height()});
    // Override cursors stack in Qt, so this has to pair with the call above or the wait cursor
    // would stay on for the whole application.
    QApplication::restoreOverrideCursor();
    if (ctx) DDM_Close(ctx);
  }

 private:
  PrintSettings* s_;
};

// The preview frame: page buttons above the page window.
class PreviewFrame : public QWidget {
 public:
  // A window of the dialog's own, modal to it: the dialog runs modally, so a
  // window of nobody's would get no input at all, and a disabled dialog would
  // disable its child windows with it.
  PreviewFrame(QWidget* dialog, PrintSettings* s) : QWidget(dialog, Qt::Window), dialog_(dialog), s_(s) {
    // Runs the layout, builds the three buttons in a row and puts the page window below them.
    // Positions are set by hand, without a layout object, so resizeEvent has to keep the page
    // window fitted.
    setObjectName("QN-PreView");
    setWindowModality(Qt::WindowModal);
    setWindowTitle(Text(EDS_PRINT_PREVIEW_TITLE));
    setAttribute(Qt::WA_DeleteOnClose);
    // Has to come before the buttons: Total() multiplies the columns and rows that this call
    // writes, and the state of the next button depends on it.
    PrintPageLayout(s_);
    const QFontMetrics m(font());
    // Sizes follow the window's font: 12 average characters wide and one and a half lines high.
    // With a font height of 16 the buttons are 24 pixels high.
    const int w = 12 * m.averageCharWidth(), h = m.height() * 3 / 2;
    prev_ = Button(160, EDS_PRINT_PREV_PAGE, 0, w, h);
    auto* close = Button(1, EDS_PRINT_PREVIEW_CLOSE, w, w, h);
    next_ = Button(161, EDS_PRINT_NEXT_PAGE, 2 * w, w, h);
    // PreviewOpen sets page 1 before it makes the frame, so there is no page to go back to.
    prev_->setEnabled(false);
    // A layout that gives 0 pages disables this button too, as page 1 is not below 0.
    next_->setEnabled(PreviewNextEnabled(s_->setup.previewPage, Total()));
    connect(prev_, &QPushButton::clicked, this, [this] { Step(-1); });
    connect(next_, &QPushButton::clicked, this, [this] { Step(1); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    page_ = new PreviewPage(this, s_);
    buttonHeight_ = h;
    page_->setGeometry(0, h, width(), height() - h);
  }

 protected:
  void resizeEvent(QResizeEvent*) override { page_->setGeometry(0, buttonHeight_, width(), height() - buttonHeight_); }
  // Hands activation and keyboard focus back to the dialog. dialog_ turns null by itself if the
  // dialog is destroyed first, and then there is nothing to do.
  void closeEvent(QCloseEvent*) override {
    if (!dialog_) return;
    dialog_->setEnabled(true);
    dialog_->activateWindow();
    dialog_->setFocus();
  }

 private:
  int32_t Total() const { return s_->setup.columns * s_->setup.rows; }
  QPushButton* Button(int id, int text, int x, int w, int h) {
    auto* b = new QPushButton(Text(text), this);
    b->setObjectName(QString::number(id));
    b->setGeometry(x, 0, w, h);
    return b;
  }
  // Moves the page held in the shared settings, which is where the page window's next paint takes
  // it from; the frame keeps no page number of its own.
  void Step(int step) {
    int32_t& page = s_->setup.previewPage;
    const int32_t before = page;
    page = PreviewStep(page, Total(), step);
    prev_->setEnabled(PreviewPrevEnabled(page));
    next_->setEnabled(PreviewNextEnabled(page, Total()));
    // PreviewStep stops at the first and last page, so a step may change nothing; on page 3 of 3 a
    // step of 1 stays at 3 and the slow redraw is skipped.
    if (page != before) page_->update();
  }

  QPointer<QWidget> dialog_;
  PrintSettings* s_;
  QPushButton* prev_;
  QPushButton* next_;
  PreviewPage* page_;
  int buttonHeight_ = 0;
};

// The abort box: its button only sets the flag and closes; the print stops
// after the page in progress.
struct PrintAbortRec {
  // Lives on the stack of PrintDialog::Print for one run; the stop button and the abort procedure
  // both refer to it.
  QWidget* owner;
  // Goes from 0 to 1 when the user stops the print. PrintRunDocument gets its address, and the
  // abort procedure reads it between events.
  volatile int abort = 0;
  QDialog* box = nullptr;
};

class PrintDialog : public QDialog {
 public:
  // Builds the controls row by row and ties them to the settings record. Edits are written to the
  // record at once, with no apply step, so closing the dialog does not undo them. The record is
  // not owned and must outlive the dialog.
  PrintDialog(QWidget* owner, PrintSettings* s) : QDialog(owner), s_(s) {
    setObjectName("201");
    setWindowTitle(Text(EDS_PRINT_CAPTION));
    auto* grid = new QGridLayout(this);
    int row = 0;
    // An empty printer name stands for output to a PDF file, so the file's path is shown in its
    // place.
    printer_ = Label(1334, QString::fromStdString(s_->printer.printerName.empty() ? s_->printer.pdfPath
                                                                                   : s_->printer.printerName));
    paper_ = Label(1356, QString::fromStdString(s_->printer.paperName));
    orientation_ = Label(1357, QString::fromUtf8(s_->orientation.c_str()));
    grid->addWidget(printer_, row, 0, 1, 2);
    grid->addWidget(paper_, row, 2);
    grid->addWidget(orientation_, row, 3);
    auto* setup = Push(1329, EDS_PRINT_SETUP);
    grid->addWidget(setup, row++, 4);
    connect(setup, &QPushButton::clicked, this, [this] { PrinterSetup(); });
    // Range and scale.
    Radios(&range_, {{1330, EDS_PRINT_RANGE_VIEW}, {1331, EDS_PRINT_RANGE_BOARD}}, &s_->range, grid, row++);
    // The order of the choices is their meaning: Radios stores the index, which PrintPageLayout
    // reads as 0 for the view's zoom, 1 for fit and 2 for the given scale.
    Radios(&scale_, {{1332, EDS_PRINT_SCALE_VIEW}, {1343, EDS_PRINT_SCALE_FIT}, {1333, EDS_PRINT_SCALE_GIVEN}},
           &s_->scaleMode, grid, row++);
    char zoom[64];
    // The loaded string is itself the printf format, so it has to hold exactly one conversion, for
    // a double.
    std::snprintf(zoom, sizeof zoom, EDT_LoadString(EDS_PRINT_ZOOM_FORMAT), s_->screenZoom);
    grid->addWidget(Label(1344, QString::fromUtf8(zoom)), row, 0);
    scaleEdit_ = new QLineEdit(this);
    scaleEdit_->setObjectName("1346");
    grid->addWidget(scaleEdit_, row, 1);
    // textEdited comes from typing only, not from setText, so ShowScale can rewrite the field
    // without changing the stored scale. Just the first 15 characters count, and text that is no
    // number gives 0.0, for which the layout has no pages in the given-scale mode.
    connect(scaleEdit_, &QLineEdit::textEdited, this, [this](const QString& t) {
      s_->givenScale = std::atof(t.left(15).toStdString().c_str());
    });
    scaleUp_ = Push(0, 0, "1347+", "▲");
    scaleDown_ = Push(0, 0, "1347-", "▼");
    grid->addWidget(scaleUp_, row, 2);
    grid->addWidget(scaleDown_, row++, 3);
    connect(scaleUp_, &QPushButton::clicked, this, [this] { ScaleArrow(true); });
    connect(scaleDown_, &QPushButton::clicked, this, [this] { ScaleArrow(false); });
    // Needs the edit and both arrows to exist, since it sets the state of all three.
    ShowScale();
    // Margins: only the arrows change them.
    PrintSetup& p = s_->setup;
    Margin(1337, 1335, &p.marginLeft, grid, row, 0);
    Margin(1338, 1336, &p.marginRight, grid, row++, 3);
    Margin(1339, 1340, &p.marginTop, grid, row, 0);
    Margin(1341, 1342, &p.marginBottom, grid, row++, 3);
    // Header, date and time.
    Switch(1348, EDS_PRINT_HEADER, &p.headerOn, {Field(1353, p.headerText, sizeof p.headerText)}, grid, row++);
    // The room counts the closing NUL: 5 keeps a year of four characters, 3 a month or day of two.
    Switch(1349, EDS_PRINT_DATE, &p.dateOn,
           {Field(1354, p.year, 5), Field(1360, p.month, 3), Field(1361, p.day, 3)}, grid, row++);
    Switch(1350, EDS_PRINT_TIME, &p.timeOn,
           {Field(1362, p.hour, 3), Field(1363, p.minute, 3), Field(1364, p.second, 3)}, grid, row++);
    // Colour, fills and grid.
    int32_t colour = p.monochrome ? 1 : 0;
    // Kept in a member because the radio group writes through a pointer to it long after the
    // constructor has returned. The value is the radio index: 0 colour, 1 monochrome.
    monochrome_ = colour;
    Radios(&colour_, {{1358, EDS_PRINT_COLOUR}, {1359, EDS_PRINT_MONO}}, &monochrome_, grid, row++);
    // Connected after the handler made in Radios. Qt runs handlers in the order of connection, so
    // monochrome_ already holds the new choice here. The level list's solid and dashed styles can
    // be edited only in monochrome.
    connect(colour_, &QButtonGroup::idClicked, this, [this](int) {
      s_->setup.monochrome = monochrome_;
      levels_->setEnabled(monochrome_ != 0);
    });
    grid->addWidget(new QLabel(Text(EDS_PRINT_LEVEL_HEADS), this), row++, 0, 1, 5);
    Levels(grid, row++);
    // The two fill styles exclude each other. Should both be set in the record, CAM wins: this box
    // starts unchecked and disabled.
    pdf_ = Check(1701, EDS_PRINT_FILL_PDF, s_->pdfFill && !s_->camFill);
    cam_ = Check(1702, EDS_PRINT_FILL_CAM, s_->camFill != 0);
    pdf_->setEnabled(!s_->camFill);
    cam_->setEnabled(!pdf_->isChecked());
    connect(pdf_, &QCheckBox::clicked, this, [this](bool on) { Fill(1701, on, cam_); });
    connect(cam_, &QCheckBox::clicked, this, [this](bool on) { Fill(1702, on, pdf_); });
    // A grid that the design does not display cannot be printed, so a setting left from an earlier
    // use is dropped before the box is made.
    if (!GridVisible()) s_->printGrid = 0;
    grid_ = Check(1703, EDS_PRINT_GRID, s_->printGrid != 0);
    // Display of the grid is asked again at each click. If the check is refused, setChecked puts
    // the box back; it does not emit clicked, so the handler is not entered again.
    connect(grid_, &QCheckBox::clicked, this, [this](bool on) {
      grid_->setChecked(PrintGridCheck(s_, on, GridVisible(), this));
    });
    grid->addWidget(pdf_, row, 0, 1, 2);
    grid->addWidget(cam_, row, 2, 1, 2);
    grid->addWidget(grid_, row++, 4);
    auto* print = Push(1, EDS_PRINT_PRINT);
    auto* preview = Push(3, EDS_PRINT_PREVIEW);
    auto* close = Push(2, EDS_PRINT_CLOSE);
    grid->addWidget(print, row, 0);
    grid->addWidget(preview, row, 1);
    grid->addWidget(close, row, 4);
    connect(print, &QPushButton::clicked, this, [this] { Print(); });
    connect(preview, &QPushButton::clicked, this, [this] { PreviewOpen(this, s_); });
    connect(close, &QPushButton::clicked, this, [this] { done(1); });
    QCursor::setPos(mapToGlobal(rect().center()));
  }

  // The window's close button and Escape act as "閉じる(&C)": the dialog
  // ends with 1, so closing it never reports a print that was not asked for.
  void reject() override { done(1); }

 private:
  QLabel* Label(int id, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QString::number(id));
    return l;
  }
  // A label given directly takes the place of the string id, and a name takes the place of the
  // number as object name. The arrow buttons use both and pass 0 for the ids.
  QPushButton* Push(int id, int text, const char* name = nullptr, const char* label = nullptr) {
    auto* b = new QPushButton(label ? QString::fromUtf8(label) : Text(text), this);
    b->setObjectName(name ? QString(name) : QString::number(id));
    return b;
  }
  QCheckBox* Check(int id, int text, bool on) {
    auto* c = new QCheckBox(Text(text), this);
    c->setObjectName(QString::number(id));
    c->setChecked(on);
    return c;
  }
  struct Choice {
    int id, text;
  };
  // Makes one exclusive group whose button ids are the positions in the list, so a click stores 0,
  // 1, 2 and so on in *value. The pointer is kept by the handler and must stay valid as long as
  // the dialog. A value outside the list leaves no button checked.
  void Radios(QButtonGroup** group, std::initializer_list<Choice> choices, int32_t* value, QGridLayout* grid, int row) {
    *group = new QButtonGroup(this);
    int col = 0, index = 0;
    for (const Choice& c : choices) {
      auto* r = new QRadioButton(Text(c.text), this);
      r->setObjectName(QString::number(c.id));
      r->setChecked(*value == index);
      (*group)->addButton(r, index++);
      grid->addWidget(r, row, col++);
    }
    connect(*group, &QButtonGroup::idClicked, this, [this, value](int id) {
      *value = id;
      // Needed for the scale group, whose choice decides whether the scale can be edited; for the
      // other groups it only shows the same state again.
      ShowScale();
    });
  }
  // Shows one decimal while the record keeps the full value: a typed 1.26 reads "1.3" after this,
  // but 1.26 is still what prints.
  void ShowScale() {
    char text[32];
    std::snprintf(text, sizeof text, "%.1lf", s_->givenScale);
    scaleEdit_->setText(text);
    const bool given = s_->scaleMode == 2;
    scaleEdit_->setEnabled(given);
    scaleUp_->setEnabled(given);
    scaleDown_->setEnabled(given);
  }
  void ScaleArrow(bool up) {
    s_->givenScale = PrintScaleArrow(s_->givenScale, up);
    ShowScale();
  }
  // Makes a read-only field with two arrows. The lambdas hold copies of the field and value
  // pointers, so *value has to lie in the settings record and not in a local.
  void Margin(int edit, int arrows, int32_t* value, QGridLayout* grid, int row, int col) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::number(edit));
    e->setReadOnly(true);
    auto show = [e, value] {
      char text[16];
      std::snprintf(text, sizeof text, "%3d", *value);
      e->setText(text);
    };
    show();
    auto* up = Push(0, 0, (std::to_string(arrows) + "+").c_str(), "▲");
    auto* down = Push(0, 0, (std::to_string(arrows) + "-").c_str(), "▼");
    connect(up, &QPushButton::clicked, this, [value, show] {
      *value = PrintMarginArrow(*value, true);
      show();
    });
    connect(down, &QPushButton::clicked, this, [value, show] {
      *value = PrintMarginArrow(*value, false);
      show();
    });
    grid->addWidget(e, row, col);
    grid->addWidget(up, row, col + 1);
    grid->addWidget(down, row, col + 2);
  }
  // The record holds Shift-JIS in fixed arrays: the text is converted to UTF-8 for showing and
  // back on each edit. room is the array's full size with its NUL, and text must outlive the
  // field.
  QLineEdit* Field(int id, char* text, size_t room) {
    auto* e = new QLineEdit(QString::fromUtf8(plat::FromSjis(text).c_str()), this);
    e->setObjectName(QString::number(id));
    connect(e, &QLineEdit::textEdited, this, [text, room](const QString& t) {
      std::snprintf(text, room, "%s", plat::ToSjis(t.toStdString()).c_str());
    });
    return e;
  }
  void Switch(int id, int label, int32_t* flag, std::initializer_list<QLineEdit*> edits, QGridLayout* grid, int row) {
    auto* c = Check(id, label, *flag != 0);
    grid->addWidget(c, row, 0);
    int col = 1;
    for (QLineEdit* e : edits) {
      e->setEnabled(*flag != 0);
      grid->addWidget(e, row, col++);
    }
    // A copy is needed because the array behind an initializer_list ends with the call, while the
    // handler runs later.
    std::vector<QLineEdit*> list(edits);
    connect(c, &QCheckBox::clicked, this, [flag, list](bool on) {
      *flag = on ? 1 : 0;
      for (QLineEdit* e : list) e->setEnabled(on);
    });
  }
  // The level list: a double click toggles the level's print style.
  void Levels(QGridLayout* grid, int row) {
    levels_ = new QListWidget(this);
    levels_->setObjectName("1352");
    DDMContext* ctx = OpenDesign();
    // The rows are copies, so the context can be closed right after. Index i in rows_ has to stay
    // the same level as line i of the list, as the double click looks it up by position.
    rows_ = PrintLevelRows(ctx);
    if (ctx) DDM_Close(ctx);
    for (const PrintLevelRow& r : rows_) levels_->addItem(QString::fromUtf8(PrintLevelRowText(r).c_str()));
    levels_->setEnabled(s_->setup.monochrome != 0);
    connect(levels_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
      const int i = levels_->row(item);
      if (i < 0 || size_t(i) >= rows_.size()) return;
      DDMContext* ctx = OpenDesign();
      // If the toggle fails the old row comes back, so the text written below still matches the
      // table.
      rows_[size_t(i)] = PrintLevelToggle(ctx, rows_[size_t(i)]);
      if (ctx) DDM_Close(ctx);
      item->setText(QString::fromUtf8(PrintLevelRowText(rows_[size_t(i)]).c_str()));
    });
    grid->addWidget(levels_, row, 0, 1, 5);
  }
  void Fill(int control, bool on, QCheckBox* other) {
    // Updates both settings; the lines below only bring the other box in line. setChecked does not
    // emit clicked, so the other box's handler does not run in turn.
    const bool enableOther = PrintFillCheck(s_, control, on);
    if (on) other->setChecked(false);
    other->setEnabled(enableOther);
  }
  void PrinterSetup() {
    // Works on a copy: after Cancel, or when the chosen printer cannot be opened, the record and
    // the labels stay as they were.
    plat::PrinterChoice choice = s_->printer;
    if (!plat::PrinterSetupDialog(this, &choice)) return;
    std::unique_ptr<plat::PrinterDc> dc = plat::OpenPrinter(choice);
    if (!dc) return;
    s_->dc = std::move(dc);
    s_->printer = choice;
    // A plain pointer to what s_->dc owns. The assignment above destroyed the former device, so
    // this must change along with it.
    s_->setup.printerDc = s_->dc.get();
    printer_->setText(QString::fromStdString(choice.printerName.empty() ? choice.pdfPath : choice.printerName));
    paper_->setText(QString::fromStdString(choice.paperName));
    orientation_->setText(Text(choice.portrait ? EDS_PRINT_PORTRAIT : EDS_PRINT_LANDSCAPE));
  }
  // Shows the abort box, runs the print on this same thread and reports the result. After success
  // the dialog stays open for another print; after a failure it says so and ends with 1.
  void Print() {
    PrintAbortRec rec{this};
    // The box is the dialog's own and modal to it, which keeps the dialog
    // from a second print or preview while this one runs (disabling the
    // dialog would disable the box with it).
    rec.box = new QDialog(this);
    rec.box->setWindowModality(Qt::WindowModal);
    rec.box->setObjectName("203");
    rec.box->setWindowTitle(Text(EDS_PRINT_CAPTION));
    auto* layout = new QVBoxLayout(rec.box);
    layout->addWidget(new QLabel(Text(EDS_PRINT_PRINTING), rec.box));
    auto* stop = new QPushButton(Text(EDS_PRINT_ABORT), rec.box);
    stop->setObjectName("2");
    layout->addWidget(stop);
    connect(stop, &QPushButton::clicked, rec.box, [&rec] {
      rec.abort = 1;
      rec.box->hide();
    });
    rec.box->show();
    // The abort procedure: pending events go through while the flag is clear.
    if (s_->dc) s_->dc->SetAbortProc([&rec] {
        // The print holds up the event loop, so the click on the stop button can arrive only
        // through this call. The false returned afterwards tells the device to give up.
        if (!rec.abort) QApplication::processEvents();
        return rec.abort == 0;
      });
    const int r = PrintRunDocument(this, s_, &rec.abort);
    // The procedure refers to rec on this stack frame, so it has to be taken off before the
    // function returns.
    if (s_->dc) s_->dc->SetAbortProc(nullptr);
    delete rec.box;
    if (r) {
      // A print to the PDF file says where the file is.
      if (s_->printer.printerName.empty() && QFileInfo::exists(QString::fromStdString(s_->printer.pdfPath))) {
        std::string text(EDT_LoadString(EDS_PRINT_PDF_WRITTEN));
        // The loaded text has to contain "%s", the place the path takes.
        text.replace(text.find("%s"), 2, s_->printer.pdfPath);
        plat::MessageBox(this, text, EDT_LoadString(EDS_PRINT_CAPTION), plat::MB_OK | plat::MB_ICONINFORMATION);
      }
      return;
    }
    plat::MessageBox(this, EDT_LoadString(EDS_PRINT_NOT_DONE), EDT_LoadString(EDS_PRINT_CAPTION),
                     plat::MB_OK | plat::MB_ICONINFORMATION);
    done(1);
  }

  PrintSettings* s_;
  QLabel* printer_;
  QLabel* paper_;
  QLabel* orientation_;
  QButtonGroup* range_ = nullptr;
  QButtonGroup* scale_ = nullptr;
  QButtonGroup* colour_ = nullptr;
  int32_t monochrome_ = 1;
  QLineEdit* scaleEdit_ = nullptr;
  QPushButton* scaleUp_ = nullptr;
  QPushButton* scaleDown_ = nullptr;
  QListWidget* levels_ = nullptr;
  std::vector<PrintLevelRow> rows_;
  QCheckBox* pdf_;
  QCheckBox* cam_;
  QCheckBox* grid_;
};

}  // namespace

// The dialog deletes itself when it ends, so the handle is good only until then. The settings
// record has to outlive it.
plat::Hwnd PrintDlg_Create(plat::Hwnd owner, PrintSettings* s) {
  auto* d = new PrintDialog(static_cast<QWidget*>(owner), s);
  d->setAttribute(Qt::WA_DeleteOnClose);
  d->show();
  return d;
}

int PrintDlg_Run(plat::Hwnd owner, PrintSettings* s) {
  PrintDialog d(static_cast<QWidget*>(owner), s);
  return d.exec();
}

plat::Hwnd PreviewOpen(plat::Hwnd dialog, PrintSettings* s) {
  auto* owner = static_cast<QWidget*>(dialog);
  // Set before the frame is made, because its constructor enables the page buttons for this page.
  s->setup.previewPage = 1;
  // The frame deletes itself on closing, so the caller must not keep the handle beyond that.
  auto* frame = new PreviewFrame(owner, s);
  frame->showMaximized();
  frame->raise();
  frame->activateWindow();
  return frame;
}
