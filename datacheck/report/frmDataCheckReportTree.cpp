#include "datacheck/report/frmDataCheckReportTree.h"

#include "common/basDeviceBits.h"
#include "common/basMoveForm.h"
#include "common/basRegCtrl2.h"
#include "common/Hourglass.h"
#include "datacheck/engine/CheckErrTag.h"
#include "datacheck/engine/frmSelectSave.h"
#include "datacheck/engine/mdlAppCommon.h"
#include "datacheck/engine/mdlMain.h"
#include "datacheck/report/cOutlookLikeTree.h"
#include "datacheck/report/frmResizer.h"
#include "datacheck/report/frmSetCols.h"
#include "datacheck/report/ReportTables.h"
#include "platform/base/Cp932.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/DialogHelpers.h"
#include "platform/ui/DropAndClipboard.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/SplitterBar.h"
#include "platform/ui/TreeView.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QPainter>
#include <QSaveFile>
#include <QScreen>
#include <QStyle>
#include <QToolBar>

namespace DvDCD2 {

using namespace ReportTables;

namespace {

// The window's placement and columns live beside the main program's check settings; the standalone
// checker (the wizard) keeps its own under its profile key, so that it never writes the main program's.
const QString kSection = QStringLiteral("xmlchkd");
const QString kWizardSection = QStringLiteral("xmlckwd");

QVariant Reg(const QString& section, const QString& name, const QVariant& def) {
    return basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, section, name, def);
}

void SaveReg(const QString& section, const QString& name, const QVariant& value) {
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, section, name, value);
}

// A stored number; a text that does not read as one counts as 0.
double RegNumber(const QString& section, const QString& name, double def) {
    bool ok = false;
    const double v = Reg(section, name, def).toString().trimmed().toDouble(&ok);
    return ok ? v : 0;
}

QColor Bgr(quint32 value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }
// One field of the saved CSV list (RFC 4180): always quoted, quotes doubled. A value read from the
// medium that a spreadsheet would take for a formula gets a leading apostrophe.
QString CsvField(const QString& text) {
    QString value = text;
    if (!value.isEmpty() && QStringLiteral("=+-@").contains(value.at(0)))
        value.prepend(QLatin1Char('\''));
    value.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + value + QLatin1Char('"');
}

// A grid row's cells as one line; the comma-separated form is the CSV file's.
QString RowLine(FlexGrid* grid, int row, const QString& separator) {
    const bool csv = separator == QLatin1String(",");
    QStringList cells;
    for (int c = 1; c < grid->Cols(); ++c)
        cells.append(csv ? CsvField(grid->TextMatrix(row, c)) : grid->TextMatrix(row, c));
    return cells.join(separator) + QStringLiteral("\r\n");
}

// A picture with a red mark in its corner: the form of a node that stands for findings.
QIcon Marked(const QIcon& icon) {
    QPixmap pixmap = icon.pixmap(16, 16);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::red);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(9, 9, 6.5, 6.5));
    return QIcon(pixmap);
}

qint32 TagCount(const QString& tag) { return tag.section(QLatin1Char('#'), 1, 1).toInt(); }

const char* const kSurvWords[6] = {"survey_kiten", "survey_suijun", "survey_chikei",
                                   "survey_rosen", "survey_kasen",  "survey_youchi"};

// The node keys of the finding categories: the file kind's word and the category ("index18",
// "survey42", "survey12" for the survey documents), 0 for the kind's general category ("index0").
// A survey-result kind k has the folder "survey" k ("survey6"), and "surveysub" and the category
// for its general category k and its sections ("surveysub6", "surveysub47"). The geology nodes
// are numbered on their own ("boring3", "boringsub952").
QString CategoryKey(const QString& word, qint32 category, qint32 general = -1) {
    return word + QString::number(category == general ? 0 : category);
}
// The number after the word in a key of that word ("index20" -> 20); 0 for any other key.
qint32 CategoryOfKey(const QString& key, const QString& word) {
    return key.startsWith(word) ? key.mid(word.size()).toInt() : 0;
}
const QString kIndexWord = QStringLiteral("index");
const QString kReportWord = QStringLiteral("report");
const QString kDrawingWord = QStringLiteral("drawing");
const QString kPhotoWord = QStringLiteral("photo");
const QString kSurveyWord = QStringLiteral("survey");
const QString kSurveyResultWord = QStringLiteral("surveysub");

}  // namespace

// ---------------------------------------------------------------------------------------------
// Frame

frmDataCheckReportTree::frmDataCheckReportTree(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("チェック結果"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    BuildControls();
    BuildTools();
}

frmDataCheckReportTree::~frmDataCheckReportTree() {
    m_outlook.reset();
    if (m_resizer)
        delete m_resizer;
}

QRect frmDataCheckReportTree::PlacementTwips() const {
    const QRect g = normalGeometry().isValid() ? normalGeometry() : geometry();
    const double tpp = Tpp();
    return QRect(qRound(g.x() * tpp), qRound(g.y() * tpp), qRound(g.width() * tpp), qRound(g.height() * tpp));
}

double frmDataCheckReportTree::Tpp() const { return KeyedItemView::TwipsX(); }

void frmDataCheckReportTree::BuildControls() {
    ilstIcons = new ImageList(this);
    QStyle* style = QApplication::style();
    const QIcon root = style->standardIcon(QStyle::SP_DriveHDIcon);
    const QIcon folder = style->standardIcon(QStyle::SP_DirIcon);
    const QIcon category = style->standardIcon(QStyle::SP_FileIcon);
    const QIcon categories = style->standardIcon(QStyle::SP_FileDialogListView);
    for (const QString& digit : {QStringLiteral("1"), QStringLiteral("2")}) {
        ilstIcons->Add(QStringLiteral("ROOT") + digit, root);
        ilstIcons->Add(QStringLiteral("ROOT") + digit + QStringLiteral("b"), Marked(root));
        ilstIcons->Add(QStringLiteral("FOLDER") + digit, folder);
        ilstIcons->Add(QStringLiteral("FOLDER") + digit + QStringLiteral("b"), Marked(folder));
        ilstIcons->Add(QStringLiteral("CATEGORY") + digit, category);
        ilstIcons->Add(QStringLiteral("CATEGORY") + digit + QStringLiteral("b"), Marked(category));
        ilstIcons->Add(QStringLiteral("CATEGORYS") + digit, categories);
        ilstIcons->Add(QStringLiteral("CATEGORYS") + digit + QStringLiteral("b"), Marked(categories));
    }
    ilstIcons->Add(QStringLiteral("FORM"), style->standardIcon(QStyle::SP_FileDialogDetailedView));
    ilstIcons->Add(QStringLiteral("CLOSE"), style->standardIcon(QStyle::SP_DialogCloseButton));
    ilstIcons->Add(QStringLiteral("SAVEAS"), style->standardIcon(QStyle::SP_DialogSaveButton));
    ilstIcons->Add(QStringLiteral("COPY"), style->standardIcon(QStyle::SP_FileDialogContentsView));
    ilstIcons->Add(QStringLiteral("EXPAND"), style->standardIcon(QStyle::SP_ArrowDown));
    ilstIcons->Add(QStringLiteral("COLLAPSE"), style->standardIcon(QStyle::SP_ArrowUp));
    ilstIcons->Add(QStringLiteral("JUMP"), style->standardIcon(QStyle::SP_ArrowForward));
    ilstIcons->Add(QStringLiteral("OPTION"), style->standardIcon(QStyle::SP_FileDialogDetailedView));

    m_body = new QWidget(this);
    setCentralWidget(m_body);
    m_body->installEventFilter(this);
    fraMain = new QFrame(m_body);
    fraMain->setFrameShape(QFrame::NoFrame);
    tvwMain = new TreeView(fraMain);
    imgSplitter = new SplitterBar(Qt::Vertical, m_body);
    picSplitter = new QWidget(m_body);
    picSplitter->setAutoFillBackground(true);
    QPalette grey = picSplitter->palette();
    grey.setColor(QPalette::Window, Bgr(0x808080));
    picSplitter->setPalette(grey);
    picSplitter->hide();
    faReport0 = new FlexGrid(m_body);
    faReport1 = new FlexGrid(m_body);
    faReport2 = new FlexGrid(m_body);
    picLineErase = new QWidget(m_body);
    picLineErase->setAutoFillBackground(true);
    picLineErase->hide();
    for (FlexGrid* grid : {faReport1, faReport2}) {
        connect(grid, &FlexGrid::BeforeUserResize, this, [](int row, int col, bool& cancel) {
            if (row == 0 || col == 0)
                cancel = true;
        });
        connect(grid, &FlexGrid::AfterUserResize, this, [grid](int row, int) {
            if (row < 0) {
                // Rows follow their texts; the user's widths stay.
                grid->SetAutoSizeMode(FlexGrid::flexAutoSizeRowHeight);
                grid->AutoSize(1, grid->Cols() - 1);
            }
        });
        connect(grid, &FlexGrid::DblClick, this, [this] {
            if (!m_checkWizard)
                JumpToItem();
        });
        connect(grid, &FlexGrid::MouseUp, this, [this](int button, int, int, int) {
            if (button == 2)
                atbMain->PopupMenu(QStringLiteral("IDM_PopUp"));
        });
        connect(grid, &FlexGrid::GotFocus, this, [this, grid] { OnGridFocus(grid, true); });
        connect(grid, &FlexGrid::LostFocus, this, [this, grid] { OnGridFocus(grid, false); });
    }
    connect(tvwMain, &TreeView::NodeClick, this, &frmDataCheckReportTree::OnNodeClick);
    connect(imgSplitter, &SplitterBar::MouseDown, this, &frmDataCheckReportTree::OnSplitterDown);
    connect(imgSplitter, &SplitterBar::MouseMove, this, &frmDataCheckReportTree::OnSplitterMove);
    connect(imgSplitter, &SplitterBar::MouseUp, this, &frmDataCheckReportTree::OnSplitterUp);
    resize(qRound(8055 / Tpp()), qRound(5940 / Tpp()));
}

void frmDataCheckReportTree::BuildTools() {
    atbMain = new CommandBars(this);
    struct Tool {
        const char* Id;
        const char* Caption;
        const char* Description;
        const char* Tip;
        QKeySequence Keys;
    };
    const Tool tools[] = {
        {"IDM_CLOSE", "閉じる(&X)", "このダイアログを閉じます", "閉じる", QKeySequence(Qt::ALT | Qt::Key_X)},
        {"IDM_JUMP", "ジャンプ", "エラーの該当箇所へジャンプします", "", QKeySequence()},
        {"IDM_SAVEDATA", "保存(&S)", "一覧を CSV ファイルに保存します", "チェック結果の保存",
         QKeySequence(Qt::ALT | Qt::Key_S)},
        {"IDM_COPYDATA", "コピー(&C)", "選択した項目をコピーします", "コピー", QKeySequence(Qt::ALT | Qt::Key_C)},
        {"IDM_PopCopy", "コピー(&C)", "", "", QKeySequence()},
        {"IDM_OPTION", "列の設定...", "", "列の設定", QKeySequence()},
        {"IDM_EXPAND", "フォルダ展開(&+)", "", "フォルダ展開", QKeySequence(Qt::ALT | Qt::Key_Plus)},
        {"IDM_COLLAPSE", "フォルダ省略(&-)", "", "フォルダ省略", QKeySequence(Qt::ALT | Qt::Key_Minus)},
    };
    for (const Tool& t : tools) {
        CommandTool* tool = atbMain->AddTool(QString::fromUtf8(t.Id), QString::fromUtf8(t.Caption));
        tool->SetDescription(QString::fromUtf8(t.Description));
        if (*t.Tip)
            tool->SetToolTip(QString::fromUtf8(t.Tip));
        tool->SetCategory(QStringLiteral("全般"));
        if (!t.Keys.isEmpty())
            tool->SetShortcut(t.Keys);
    }
    CommandTool* popup =
        atbMain->AddTool(QStringLiteral("IDM_PopUp"), QStringLiteral("ポップアップ"), CommandTool::Menu);
    popup->SetCategory(QStringLiteral("全般"));
    atbMain->SetMenuItems(QStringLiteral("IDM_PopUp"), {QStringLiteral("IDM_PopCopy")});
    atbMain->AddBar(QStringLiteral("ToolBar"),
                    {QStringLiteral("IDM_CLOSE"), QStringLiteral("IDM_JUMP"), QStringLiteral("IDM_SAVEDATA"),
                     QStringLiteral("IDM_COPYDATA"), QStringLiteral("IDM_OPTION"), QStringLiteral("IDM_EXPAND"),
                     QStringLiteral("IDM_COLLAPSE")});
    connect(atbMain, &CommandBars::ToolClick, this, &frmDataCheckReportTree::OnToolClick);
}

void frmDataCheckReportTree::LoadWindow() {
    // Placement: stored values, held on the screen.
    const double state = RegNumber(SettingsSection(), QStringLiteral("WndState"), 0);
    double left = RegNumber(SettingsSection(), QStringLiteral("WndLeft"), 0);
    double top = RegNumber(SettingsSection(), QStringLiteral("WndTop"), 0);
    double width = RegNumber(SettingsSection(), QStringLiteral("WndWidth"), 0);
    double height = RegNumber(SettingsSection(), QStringLiteral("WndHeight"), 0);
    const double screenW = basMoveForm::ScreenWidthTwips();
    const double screenH = basMoveForm::ScreenHeightTwips();
    if (left < 0 || left > screenW)
        left = 0;
    if (top < 0 || top > screenH)
        top = 0;
    if (width < 0 || width > screenW)
        width = 12100;
    if (height < 0 || height > screenH)
        height = 9000;
    const double tpp = Tpp();
    // Placements are those of the window's own area, as they are stored: a frame, unknown until the
    // window shows, never makes the window grow from one start to the next.
    const auto place = [this, tpp](double l, double t, double w, double h) {
        setGeometry(qRound(l / tpp), qRound(t / tpp), qRound(w / tpp), qRound(h / tpp));
    };
    if (left != 0 || top != 0 || width != 0 || height != 0) {
        if (isMinimized() || isMaximized())
            showNormal();
        place(left, top, width, height);
        if (state == 2)
            setWindowState(windowState() | Qt::WindowMaximized);
    } else {
        place((screenW - 8055) / 3, (screenH - 5940) / 3, 12100, 9000);
    }
    AlignPanes();
    if (m_checkWizard)
        atbMain->Tool(QStringLiteral("IDM_JUMP"))->SetVisible(false);
    setWindowIcon(ilstIcons->Icon(QStringLiteral("FORM")));
    if (basDeviceBits::GetColorDepth() >= 9) {
        atbMain->AddPicture(QStringLiteral("CLOSE"), ilstIcons->Icon(QStringLiteral("CLOSE")));
        atbMain->AddPicture(QStringLiteral("SAVEAS"), ilstIcons->Icon(QStringLiteral("SAVEAS")));
        atbMain->AddPicture(QStringLiteral("COPY"), ilstIcons->Icon(QStringLiteral("COPY")));
        atbMain->AddPicture(QStringLiteral("EXPAND"), ilstIcons->Icon(QStringLiteral("EXPAND")));
        atbMain->AddPicture(QStringLiteral("COLLAPSE"), ilstIcons->Icon(QStringLiteral("COLLAPSE")));
        atbMain->AddPicture(QStringLiteral("JUMP"), ilstIcons->Icon(QStringLiteral("JUMP")));
        atbMain->AddPicture(QStringLiteral("OPTION"), ilstIcons->Icon(QStringLiteral("OPTION")));
        atbMain->SetToolPicture(QStringLiteral("IDM_CLOSE"), QStringLiteral("CLOSE"));
        atbMain->SetToolPicture(QStringLiteral("IDM_SAVEDATA"), QStringLiteral("SAVEAS"));
        atbMain->SetToolPicture(QStringLiteral("IDM_COPYDATA"), QStringLiteral("COPY"));
        atbMain->SetToolPicture(QStringLiteral("IDM_PopCopy"), QStringLiteral("COPY"));
        atbMain->SetToolPicture(QStringLiteral("IDM_EXPAND"), QStringLiteral("EXPAND"));
        atbMain->SetToolPicture(QStringLiteral("IDM_COLLAPSE"), QStringLiteral("COLLAPSE"));
        atbMain->SetToolPicture(QStringLiteral("IDM_JUMP"), QStringLiteral("JUMP"));
        atbMain->SetToolPicture(QStringLiteral("IDM_OPTION"), QStringLiteral("OPTION"));
    }
    LayoutSummary();
    LayoutErrorList();
    faReport2->hide();
    m_viewMode = 3;
    m_dragging = false;
    m_outlook = std::make_unique<cOutlookLikeTree>();
    m_outlook->SetTarget(fraMain);
    m_loaded = true;
    FormResize();
    update();
}

void frmDataCheckReportTree::AlignPanes() {
    fraMain->move(0, 0);
    tvwMain->move(0, 0);
    const QRect tree = tvwMain->geometry();
    imgSplitter->setGeometry(imgSplitter->x(), tree.top(), imgSplitter->width(), tree.height());
    for (FlexGrid* grid : {faReport0, faReport1, faReport2})
        grid->setGeometry(grid->x(), tree.top(), grid->width(), tree.height());
}

void frmDataCheckReportTree::LayoutPanes(double x) {
    const double tpp = Tpp();
    const double formWidth = width() * tpp;
    if (x < 2500)
        x = 2500;
    if (x > formWidth - 2500)
        x = std::floor(formWidth - 2500);
    const int innerW = m_body->width();
    const int innerH = m_body->height();
    const int splitterW = qMax(1, qRound(75 / tpp));
    imgSplitter->setGeometry(qRound(x / tpp), 0, splitterW, innerH);
    const int gx = imgSplitter->x() + splitterW;
    const int gw = qMax(qRound(100 / tpp), innerW - gx);
    const int gh = qMax(qRound(100 / tpp), innerH);
    for (FlexGrid* grid : {faReport0, faReport1, faReport2})
        grid->setGeometry(gx, 0, gw, gh);
    const int fw = qMax(qRound(100 / tpp), qRound(x / tpp));
    fraMain->setGeometry(0, 0, fw, gh);
    tvwMain->setGeometry(0, 0, fw, gh);
    update();
}

void frmDataCheckReportTree::FormResize() {
    if (isMinimized() || !m_loaded)
        return;
    LayoutPanes(RegNumber(SettingsSection(), QStringLiteral("SplitterLeft"), 3000));
    const double tpp = Tpp();
    const double available = m_body->width() * tpp - imgSplitter->x() * tpp - imgSplitter->width() * tpp;
    double used = 0;
    for (int c = 1; c <= 4 && c < faReport0->Cols(); ++c)
        used += faReport0->ColWidth(c);
    if (faReport0->Cols() > 0)
        faReport0->SetColWidth(0, available - used < 1 ? 0 : static_cast<int>((available - used) / 2));
    if (faReport0->isVisible() && faReport0->Cols() > 0 && faReport0->ColWidth(0) >= 40) {
        picLineErase->setGeometry(faReport0->x() + qRound(40 / tpp), faReport0->y() + qRound(40 / tpp),
                                  qRound((faReport0->ColWidth(0) - 40) / tpp), m_body->height() - qRound(100 / tpp));
        picLineErase->show();
        picLineErase->raise();
    } else {
        picLineErase->hide();
    }
}

bool frmDataCheckReportTree::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_body && event->type() == QEvent::Resize)
        FormResize();
    return QMainWindow::eventFilter(watched, event);
}

void frmDataCheckReportTree::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_checkWizard && !m_activated) {
        // The first activation attaches the placement watcher.
        m_activated = true;
        if (!m_resizer) {
            m_resizer = new frmResizer;
            connect(m_resizer, &frmResizer::SizeChanged, this, &frmDataCheckReportTree::OnSizeChanged);
        }
        m_resizer->Attach(this);
    }
}

QString frmDataCheckReportTree::SettingsSection() const { return m_checkWizard ? kWizardSection : kSection; }

void frmDataCheckReportTree::OnSizeChanged() {
    if (m_checkWizard || windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        return;
    const QRect placement = PlacementTwips();
    SaveReg(SettingsSection(), QStringLiteral("WndLeft"), placement.left());
    SaveReg(SettingsSection(), QStringLiteral("WndTop"), placement.top());
    SaveReg(SettingsSection(), QStringLiteral("WndWidth"), placement.width());
    SaveReg(SettingsSection(), QStringLiteral("WndHeight"), placement.height());
}

void frmDataCheckReportTree::OnSplitterDown(int, int, double, double) {
    if (m_dragging)
        return;
    picSplitter->setGeometry(imgSplitter->x(), imgSplitter->y(), qMax(1, imgSplitter->width() - qRound(20 / Tpp())),
                             qMax(1, imgSplitter->height() - qRound(20 / Tpp())));
    picSplitter->show();
    picSplitter->raise();
    m_dragging = true;
}

void frmDataCheckReportTree::OnSplitterMove(int, int, double x, double) {
    if (!m_dragging)
        return;
    const double tpp = Tpp();
    const double p = imgSplitter->x() * tpp + x;
    const double formWidth = width() * tpp;
    double left = p;
    if (p < 2500)
        left = 2500;
    else if (p > formWidth - 2500)
        left = formWidth - 2500;
    picSplitter->move(qRound(left / tpp), picSplitter->y());
    update();
}

void frmDataCheckReportTree::OnSplitterUp(int, int, double, double) {
    if (!m_dragging)
        return;
    fraMain->setUpdatesEnabled(false);
    LayoutPanes(std::floor(picSplitter->x() * Tpp()));
    picSplitter->hide();
    SaveReg(SettingsSection(), QStringLiteral("SplitterLeft"), qRound(imgSplitter->x() * Tpp()));
    m_dragging = false;
    FormResize();
    fraMain->setUpdatesEnabled(true);
}

void frmDataCheckReportTree::OnGridFocus(FlexGrid* grid, bool gained) {
    CommandTool* copy = atbMain->Tool(QStringLiteral("IDM_COPYDATA"));
    copy->SetEnabled(gained && grid->Rows() > grid->FixedRows());
}

void frmDataCheckReportTree::SetListTools(bool saveAndOption, bool copy) {
    atbMain->Tool(QStringLiteral("IDM_SAVEDATA"))->SetEnabled(saveAndOption);
    atbMain->Tool(QStringLiteral("IDM_OPTION"))->SetEnabled(saveAndOption);
    if (!copy)
        atbMain->Tool(QStringLiteral("IDM_COPYDATA"))->SetEnabled(false);
}

void frmDataCheckReportTree::OnToolClick(const QString& id) {
    if (m_saving)
        return;  // the window takes no commands while a save runs
    RunTool(id);
}

void frmDataCheckReportTree::RunTool(const QString& id) {
    if (id == QLatin1String("IDM_CLOSE")) {
        StoreColumnLayout();
        hide();
        if (!m_checkWizard)
            emit ListHide();
    } else if (id == QLatin1String("IDM_JUMP")) {
        if (!m_checkWizard)
            JumpToItem();
    } else if (id == QLatin1String("IDM_SAVEDATA")) {
        int type = 0;
        if (AskSaveType(type))
            SaveCheckResults(type);
    } else if (id == QLatin1String("IDM_COPYDATA") || id == QLatin1String("IDM_PopCopy")) {
        CopyLog();
    } else if (id == QLatin1String("IDM_OPTION")) {
        ShowColumnChooser();
    } else if (id == QLatin1String("IDM_EXPAND")) {
        ExpandToLevel(2);
    } else if (id == QLatin1String("IDM_COLLAPSE")) {
        CollapseToLevel(1);
    }
}

bool frmDataCheckReportTree::AskSaveType(int& saveType) {
    frmSelectSave dialog(this);
    DialogHelpers::ShowModal(&dialog, this);
    if (!dialog.Edit())
        return false;
    saveType = dialog.SaveType();
    return true;
}

void frmDataCheckReportTree::closeEvent(QCloseEvent* event) {
    const bool byUser = event->spontaneous();
    if (m_busy > 0 || m_saving) {
        // Done once the work in hand has ended; the window never goes inside its own loop.
        event->ignore();
        m_closePending = true;
        return;
    }
    if (byUser && !m_checkWizard) {
        event->ignore();
        hide();
        emit ListHide();
        return;
    }
    event->accept();
    if (byUser && m_checkWizard) {
        UnloadWindow();
        deleteLater();
    }
}

void frmDataCheckReportTree::CloseByUser() {
    if (!m_checkWizard) {
        hide();
        emit ListHide();
        return;
    }
    hide();
    UnloadWindow();
    deleteLater();
}

void frmDataCheckReportTree::FinishBusy() {
    if (m_busy == 0 && !m_saving && m_closePending) {
        m_closePending = false;
        QMetaObject::invokeMethod(
            this, [this] { CloseByUser(); }, Qt::QueuedConnection);
    }
}

void frmDataCheckReportTree::UnloadWindow() {
    if (!m_loaded)
        return;
    m_loaded = false;
    m_outlook.reset();
    m_infos = CheckInfoCollections();
    const bool maximized = isMaximized();
    SaveReg(SettingsSection(), QStringLiteral("WndState"), maximized ? 2 : 0);
    if (isMinimized() || maximized)
        showNormal();
    if (m_checkWizard) {
        const QRect placement = PlacementTwips();
        SaveReg(SettingsSection(), QStringLiteral("WndLeft"), placement.left());
        SaveReg(SettingsSection(), QStringLiteral("WndTop"), placement.top());
        SaveReg(SettingsSection(), QStringLiteral("WndWidth"), placement.width());
        SaveReg(SettingsSection(), QStringLiteral("WndHeight"), placement.height());
    } else {
        m_activated = false;
        if (m_resizer)
            delete m_resizer;
    }
}

// ---------------------------------------------------------------------------------------------
// Editions, counts and the tree

void frmDataCheckReportTree::SetAppliedStandards(const AppliedStandards& standards) {
    m_std = standards;
    m_blockRows = {10, 3, DrawingNewer(m_std.Drawing) ? 4 : 3, 4, 13, m_std.Boring == 1 ? 11 : 12, 0};
    m_captionBase[0] = IndexNewer(m_std.IndexD) ? 36000 : 26000;
    m_captionBase[1] = IndexNewer(m_std.IndexD) ? 37000 : 27000;
    m_captionBase[2] = DrawingNewer(m_std.Drawing) ? 34000 : 24000;
    // The older photo edition shows its own five rows only where the photo folder is shown.
    const bool olderPhoto = m_checkWizard && !PhotoNewer(m_std.Photo);
    m_blockRows[3] = olderPhoto ? 5 : 4;
    m_captionBase[3] = olderPhoto ? 20000 : 30000;
    m_captionBase[4] = SurveyNewer(m_std.Survey) ? 63000 : 51000;
    m_captionBase[5] = SurveyNewer(m_std.Survey) ? 64000 : 52000;
    m_captionBase[6] = 53000;
}

void frmDataCheckReportTree::InitEditionTables() {
    m_indexList = IndexCategoryList(IndexNewer(m_std.IndexD));
    m_reportList = ReportCategoryList(IndexNewer(m_std.IndexD));
    m_drawingList = DrawingCategoryList(DrawingNewer(m_std.Drawing));
    m_photoList = PhotoCategoryList(PhotoNewer(m_std.Photo));
    m_surveyList = SurveyCategoryList(SurveyNewer(m_std.Survey));
    for (int k = CheckErrTag::SurveyResultFirstKind; k <= CheckErrTag::SurveyResultLastKind; ++k)
        m_survList[k - CheckErrTag::SurveyResultFirstKind] = SurvCategoryList(k, SurveyNewer(m_std.Survey));
}

QList<qint32> frmDataCheckReportTree::CategoryList(int kind) const {
    switch (kind) {
    case 1: return m_indexList;
    case 2: return m_reportList;
    case 3: return m_drawingList;
    case 4: return m_photoList;
    case 5: return m_surveyList;
    default: return {};
    }
}

void frmDataCheckReportTree::CountLogs() {
    m_logCount.fill(0);
    m_survLogCount.fill(0);
    m_geologyGroupLogCount.fill(0);
    m_dataSheetLogCount.fill(0);
    if (m_errorLogs) {
        for (const auto& log : *m_errorLogs) {
            const qint32 c = log->ErrTagID();
            if (c >= CheckErrTag::DataSheetFirst) {
                if (c <= CheckErrTag::DataSheetLast)
                    ++m_dataSheetLogCount[c - CheckErrTag::DataSheetFirst];
                ++m_dataSheetLogCount[AllDataSheetsSlot];
            } else if (c >= 0) {
                ++m_logCount[c];
            }
        }
    }
    // The totals: per survey-result kind, per geology group, per file kind (127 to 132).
    using CheckErrTag::Group;
    for (int i = 1; i < CheckErrTag::DataSheetFirst; ++i) {
        const qint32 n = m_logCount[i];
        const Group group = CheckErrTag::GroupOf(i);
        if (group == Group::SurveyResult)
            m_survLogCount[CheckErrTag::SurveyResultKindOfTag(i) - CheckErrTag::SurveyResultFirstKind] += n;
        if (group == Group::CorePic)
            m_geologyGroupLogCount[CorePicGroup] += n;
        if (group == Group::GrndTst || group == Group::StList)
            m_geologyGroupLogCount[GrndTstGroup] += n;
        if (group == Group::StList)
            m_geologyGroupLogCount[StListGroup] += n;
        if (group == Group::OthrFls)
            m_geologyGroupLogCount[OthrFlsGroup] += n;
        switch (group) {
        case Group::Index: m_logCount[TotalSlotFirst] += n; break;
        case Group::Report: m_logCount[TotalSlotFirst + 1] += n; break;
        case Group::Drawing: m_logCount[TotalSlotFirst + 2] += n; break;
        case Group::Photo: m_logCount[TotalSlotFirst + 3] += n; break;
        case Group::Survey:
        case Group::SurveyResult:
        case Group::SurveyDocuments: m_logCount[TotalSlotFirst + 4] += n; break;
        case Group::Boring:
        case Group::BoringExchange:
        case Group::BoringLog:
        case Group::BoringSimpleLog:
        case Group::CorePic:
        case Group::GrndTst:
        case Group::StList:
        case Group::OthrFls: m_logCount[TotalGeologySlot] += n; break;
        case Group::DataSheet:
        case Group::None: break;
        }
    }
    m_survLogCount[SurveyDocumentsSlot] = m_logCount[CheckErrTag::SurveyDocuments];
    if (m_std.Boring == 2) {
        m_geologyGroupLogCount[GrndTstGroup] += m_dataSheetLogCount[AllDataSheetsSlot];
        m_logCount[TotalGeologySlot] += m_dataSheetLogCount[AllDataSheetsSlot];
    }
    m_logCount[TotalAllSlot] = 0;
    for (int i = TotalSlotFirst; i <= TotalGeologySlot; ++i)
        m_logCount[TotalAllSlot] += m_logCount[i];
}

qint32 frmDataCheckReportTree::ExchangeFileCount() const {
    qint32 n = 0;
    for (qint32 c = CheckErrTag::BoringExchangeFirst; c <= CheckErrTag::BoringExchangeLast; ++c)
        n += m_logCount[c];
    return n;
}

void frmDataCheckReportTree::SetErrorLogs(const std::shared_ptr<CErrorLogs>& logs) {
    m_errorLogs = logs;
    InitEditionTables();
    CountLogs();
    BuildFindingTree();
}

QString frmDataCheckReportTree::IconKey(const QString& base, qint64 count) const {
    const QString digit = basDeviceBits::GetColorDepth() >= 9 ? QStringLiteral("2") : QStringLiteral("1");
    return base + digit + (count > 0 ? QStringLiteral("b") : QString());
}

TreeNode* frmDataCheckReportTree::AddNode(const QString& parentKey, const QString& key, const QString& caption,
                                          const QString& icon, const QString& tag) {
    TreeNode* node = parentKey.isEmpty() ? tvwMain->AddNode(QString(), TreeView::tvwLast, key, caption, icon)
                                         : tvwMain->AddNode(parentKey, TreeView::tvwChild, key, caption, icon);
    if (node)
        node->SetTag(tag);
    return node;
}

bool frmDataCheckReportTree::IsWizardOnly(qint32 c) const { return CheckErrTag::IsWizardOnly(c); }

void frmDataCheckReportTree::BuildFindingTree() {
    tvwMain->SetHideSelection(false);
    tvwMain->SetIndentation(300);
    tvwMain->SetBorderStyle(0);
    tvwMain->SetImageList(ilstIcons);
    if (tvwMain->ItemHeight() > 0)
        tvwMain->SetItemHeight(tvwMain->ItemHeight() + 4);
    tvwMain->ClearNodes();

    QString work = mdlMain::ReportWorkName();
    if (work.isEmpty())
        work = m_checkWizard ? QStringLiteral("(業務名称未記入)") : QStringLiteral("(業務名称なし)");
    AddNode(QString(), QStringLiteral("root"), work, IconKey(QStringLiteral("ROOT"), 0), QStringLiteral("0"));

    struct Kind {
        int Number;
        const char* Word;
        const char* Caption;
        qint32 General;
    };
    const Kind kinds[] = {{1, "index", "業務管理", CheckErrTag::IndexGeneral},
                          {2, "report", "報告書", CheckErrTag::ReportGeneral},
                          {3, "drawing", "図面", CheckErrTag::DrawingGeneral},
                          {4, "photo", "写真管理", CheckErrTag::PhotoGeneral},
                          {5, "survey", "測量データ", CheckErrTag::SurveyGeneral}};
    for (const Kind& k : kinds) {
        if (k.Number == 4 && !m_checkWizard)
            continue;
        const QString word = QString::fromLatin1(k.Word);
        const qint32 total = m_logCount[TotalSlotFirst - 1 + k.Number];
        const QString sub = k.Number == 5 ? QStringLiteral("#0") : QString();
        const QString kindTag = QString::number(k.Number) + QLatin1Char('#');
        AddNode(QStringLiteral("root"), word, QString::fromUtf8(k.Caption), IconKey(QStringLiteral("FOLDER"), total),
                kindTag + QString::number(total) + sub);
        AddNode(word, CategoryKey(word, k.General, k.General), QStringLiteral("全般"),
                IconKey(QStringLiteral("CATEGORY"), m_logCount[k.General]),
                kindTag + QString::number(m_logCount[k.General]) + sub);
        const QList<qint32> list = CategoryList(k.Number);
        for (int p = 1; p < list.size(); ++p) {
            const qint32 c = list[p];
            if (!m_checkWizard && IsWizardOnly(c))
                continue;
            const QString tag = kindTag + QString::number(m_logCount[c]) +
                                (k.Number == 5 ? QStringLiteral("#") + QString::number(c) : QString());
            AddNode(word, CategoryKey(word, c, k.General), Str(m_captionBase[k.Number - 1] + p),
                    IconKey(QStringLiteral("CATEGORY"), m_logCount[c]), tag);
        }
        if (k.Number != 5)
            continue;
        for (int n = CheckErrTag::SurveyResultFirstKind; n <= CheckErrTag::SurveyDocuments; ++n) {
            const qint32 count = m_survLogCount[n - CheckErrTag::SurveyResultFirstKind];
            const QString key = CategoryKey(kSurveyWord, n);
            const QString tag = QStringLiteral("5#") + QString::number(count) + QLatin1Char('#') + QString::number(n);
            AddNode(kSurveyWord, key, Str(m_captionBase[4] + n), IconKey(QStringLiteral("FOLDER"), count), tag);
            if (n == CheckErrTag::SurveyDocuments)
                continue;
            const QList<qint32>& sl = m_survList[n - CheckErrTag::SurveyResultFirstKind];
            const QString subTag = QLatin1Char('#') + QString::number(n);
            AddNode(key, CategoryKey(kSurveyResultWord, n), QStringLiteral("全般"),
                    IconKey(QStringLiteral("CATEGORY"), m_logCount[n]),
                    QStringLiteral("5#") + QString::number(m_logCount[n]) + subTag);
            for (int p = 1; p < sl.size(); ++p) {
                const qint32 c = sl[p];
                if (!m_checkWizard && IsWizardOnly(c))
                    continue;
                AddNode(key, CategoryKey(kSurveyResultWord, c), Str(m_captionBase[5] + p),
                        IconKey(QStringLiteral("CATEGORY"), m_logCount[c]),
                        QStringLiteral("5#") + QString::number(m_logCount[c]) + subTag);
            }
        }
    }

    // Geology.
    const auto geo = [this](const QString& parent, const QString& key, const QString& caption, const QString& icon,
                            qint64 count, int sub) {
        AddNode(parent, key, caption, IconKey(icon, count),
                QStringLiteral("6#") + QString::number(count) + QLatin1Char('#') + QString::number(sub));
    };
    const QString boring = QStringLiteral("boring");
    geo(QStringLiteral("root"), boring, QStringLiteral("地質データ"), QStringLiteral("FOLDER"),
        m_logCount[TotalGeologySlot], 0);
    geo(boring, QStringLiteral("boring0"), QStringLiteral("全般"), QStringLiteral("CATEGORY"),
        m_logCount[CheckErrTag::BoringGeneral], 0);
    if (m_checkWizard)
        geo(boring, QStringLiteral("boring2"), Str(53002), QStringLiteral("CATEGORY"),
            m_logCount[CheckErrTag::BoringSoftware], 2);
    geo(boring, QStringLiteral("boring3"), Str(53003), QStringLiteral("CATEGORY"), m_logCount[CheckErrTag::BoringInfo],
        3);
    geo(boring, QStringLiteral("boring4"), Str(53004), QStringLiteral("CATEGORY"),
        m_logCount[CheckErrTag::BoringComment], 4);
    geo(boring, QStringLiteral("boring5"), Str(53005), QStringLiteral("FOLDER"), ExchangeFileCount(), 5);
    geo(boring, QStringLiteral("boring6"), Str(53006), QStringLiteral("FOLDER"), m_logCount[CheckErrTag::BoringLog], 6);
    geo(boring, QStringLiteral("boring7"), Str(53007), QStringLiteral("FOLDER"),
        m_logCount[CheckErrTag::BoringSimpleLog], 7);
    geo(boring, QStringLiteral("boring8"), Str(53008), QStringLiteral("FOLDER"), m_geologyGroupLogCount[CorePicGroup],
        8);
    const QString b8 = QStringLiteral("boring8");
    geo(b8, QStringLiteral("boringsub80"), QStringLiteral("全般"), QStringLiteral("CATEGORY"),
        m_logCount[CheckErrTag::CorePicGeneral], 8);
    if (m_checkWizard)
        geo(b8, QStringLiteral("boringsub82"), Str(55502), QStringLiteral("CATEGORY"),
            m_logCount[CheckErrTag::CorePicSoftware], 8);
    geo(b8, QStringLiteral("boringsub83"), Str(55503), QStringLiteral("CATEGORY"), m_logCount[CheckErrTag::CorePicInfo],
        8);
    geo(b8, QStringLiteral("boringsub84"), Str(55504), QStringLiteral("CATEGORY"),
        m_logCount[CheckErrTag::CorePicComment], 8);
    geo(boring, QStringLiteral("boring9"), Str(53009), QStringLiteral("FOLDER"), m_geologyGroupLogCount[GrndTstGroup],
        9);
    const QString b9 = QStringLiteral("boring9");
    geo(b9, QStringLiteral("boringsub90"), QStringLiteral("全般"), QStringLiteral("CATEGORY"),
        m_logCount[CheckErrTag::GrndTstGeneral], 9);
    if (m_checkWizard)
        geo(b9, QStringLiteral("boringsub92"), Str(56002), QStringLiteral("CATEGORY"),
            m_logCount[CheckErrTag::GrndTstSoftware], 92);
    geo(b9, QStringLiteral("boringsub93"), Str(56003), QStringLiteral("CATEGORY"), m_logCount[CheckErrTag::GrndTstInfo],
        93);
    geo(b9, QStringLiteral("boringsub94"), Str(56004), QStringLiteral("CATEGORY"),
        m_logCount[CheckErrTag::GrndTstComment], 94);
    geo(b9, QStringLiteral("boringsub95"), Str(56005), QStringLiteral("CATEGORYS"), m_geologyGroupLogCount[StListGroup],
        95);
    const QString b95 = QStringLiteral("boringsub95");
    geo(b95, QStringLiteral("boringsub950"), QStringLiteral("全般"), QStringLiteral("CATEGORY"),
        m_logCount[CheckErrTag::StListGeneral], 95);
    geo(b95, QStringLiteral("boringsub951"), Str(57001), QStringLiteral("CATEGORY"),
        m_logCount[CheckErrTag::StListTitle], 95);
    geo(b95, QStringLiteral("boringsub952"), Str(57002), QStringLiteral("CATEGORY"),
        m_logCount[CheckErrTag::StListTest], 95);
    geo(b95, QStringLiteral("boringsub953"), Str(57003), QStringLiteral("CATEGORY"),
        m_logCount[CheckErrTag::StListComment], 95);
    BuildDataSheetNodes();
    geo(boring, QStringLiteral("boring10"), Str(53011), QStringLiteral("FOLDER"), m_geologyGroupLogCount[OthrFlsGroup],
        10);
    const QString b10 = QStringLiteral("boring10");
    geo(b10, QStringLiteral("boringsub100"), QStringLiteral("全般"), QStringLiteral("CATEGORY"),
        m_logCount[CheckErrTag::OthrFlsGeneral], 10);
    if (m_checkWizard)
        geo(b10, QStringLiteral("boringsub102"), Str(58002), QStringLiteral("CATEGORY"),
            m_logCount[CheckErrTag::OthrFlsSoftware], 10);
    geo(b10, QStringLiteral("boringsub103"), Str(58003), QStringLiteral("CATEGORY"),
        m_logCount[CheckErrTag::OthrFlsInfo], 10);
    geo(b10, QStringLiteral("boringsub104"), Str(58004), QStringLiteral("CATEGORY"),
        m_logCount[CheckErrTag::OthrFlsComment], 10);

    // Expansion: a file-kind folder opens when a node below it stands for findings.
    const QStringList folders = {kIndexWord, kReportWord, kDrawingWord,
                                 kPhotoWord, kSurveyWord, QStringLiteral("boring")};
    const QStringList notCounting = {QStringLiteral("boring8"), QStringLiteral("boring9"), QStringLiteral("boring10")};
    for (const QString& key : folders) {
        TreeNode* folder = FindNodeByKey(key);
        if (!folder)
            continue;
        bool any = false;
        std::function<void(TreeNode*)> walk = [&](TreeNode* n) {
            for (int i = 0; i < n->Children() && !any; ++i) {
                TreeNode* child = n->ChildAt(i);
                if (!notCounting.contains(child->Key()) && TagCount(child->Tag()) >= 1)
                    any = true;
                walk(child);
            }
        };
        walk(folder);
        folder->SetExpanded(any);
    }
    tvwMain->update();
    TreeNode* root = FindNodeByKey(QStringLiteral("root"));
    if (root) {
        root->SetExpanded(true);
        tvwMain->SetSelectedItem(root);
        OnNodeClick(root);
    }
}

qint32 frmDataCheckReportTree::CountDataSheetFindings(qint32 category, qint32 grndTstId, qint32 section) const {
    qint32 n = 0;
    if (!m_errorLogs)
        return 0;
    for (const auto& log : *m_errorLogs) {
        if (log->ErrTagID() == category && log->ErrInfoID() == grndTstId && log->ErrSubTagID() == section)
            ++n;
    }
    return n;
}

void frmDataCheckReportTree::BuildDataSheetNodes() {
    if (m_std.Boring != 2)
        return;
    m_groundTestFolderKeys.clear();
    m_dataSheetFileKeys.clear();
    m_dataSheetSectionKeys.clear();
    if (!m_isCheckDataSheet || !m_infos.GrndTstInfoDts || m_infos.GrndTstInfoDts->Count() == 0)
        return;
    int w = 5;
    static const char* const letters[4] = {"A", "B", "C", "D"};
    static const char* const sections[4] = {"標題情報", "試験情報", "グラフ", "コメント"};
    for (const auto& record : *m_infos.GrndTstInfoDts) {
        if (record->FolderName.isEmpty())
            continue;
        ++w;
        // "-" keeps the keys of folder w, file f and the result-list nodes apart.
        const QString folderKey = QStringLiteral("boringsub9-") + QString::number(w);
        TreeNode* folder = AddNode(QStringLiteral("boring9"), folderKey, record->FolderName,
                                   IconKey(QStringLiteral("FOLDER"), 0), QStringLiteral("6#0#9") + QString::number(w));
        if (!folder)
            continue;
        m_groundTestFolderKeys.append(folderKey);
        qint64 folderCount = 0;
        int f = 0;
        for (const auto& file : *record->TestInfos) {
            ++f;  // every test file of the record counts
            const qint32 kind = mdlAppCommon::GetDataSheetKind(file->TestCode);
            if (file->SrcFileName.isEmpty() || kind < 0)
                continue;
            const qint32 category = CheckErrTag::DataSheet(kind);
            qint32 counts[4];
            qint32 fileCount = 0;
            for (int s = 0; s < 4; ++s) {
                counts[s] = CountDataSheetFindings(category, record->GrndTstID, s + 1);
                fileCount += counts[s];
            }
            QString base = file->SrcFileName;
            const int dot = base.lastIndexOf(QLatin1Char('.'));
            if (dot >= 0)
                base = base.left(dot);
            const QString fileKey = folderKey + QLatin1Char('-') + QString::number(f - 1);
            TreeNode* fileNode =
                AddNode(folderKey, fileKey,
                        base + QStringLiteral("（") + mdlAppCommon::GetTestName(file->TestCode) + QStringLiteral("）"),
                        IconKey(QStringLiteral("CATEGORYS"), fileCount),
                        QStringLiteral("6#") + QString::number(fileCount) + QStringLiteral("#9") + QString::number(w) +
                            QString::number(f));
            if (!fileNode)
                continue;
            folderCount += fileCount;
            m_dataSheetFileKeys.append(fileKey);
            for (int s = 0; s < 4; ++s) {
                const QString sectionKey = fileKey + QLatin1String(letters[s]);
                const QString tag = QStringLiteral("6#") + QString::number(counts[s]) + QStringLiteral("#9") +
                                    QString::number(w) + QString::number(f - 1) + QLatin1String(letters[s]) +
                                    QLatin1Char('#') + QString::number(category) + QLatin1Char('#') +
                                    QString::number(record->GrndTstID);
                if (AddNode(fileKey, sectionKey, QString::fromUtf8(sections[s]),
                            IconKey(QStringLiteral("CATEGORY"), counts[s]), tag))
                    m_dataSheetSectionKeys.append(sectionKey);
            }
        }
        folder->SetTag(QStringLiteral("6#") + QString::number(folderCount) + QStringLiteral("#9") + QString::number(w));
        folder->SetImage(IconKey(QStringLiteral("FOLDER"), folderCount));
    }
}

int frmDataCheckReportTree::NodeDepth(const TreeNode* node) {
    int depth = 0;
    for (const TreeNode* n = node ? node->Parent() : nullptr; n; n = n->Parent())
        ++depth;
    return depth;
}

TreeNode* frmDataCheckReportTree::FindNodeByKey(const QString& key) const {
    for (TreeNode* node : tvwMain->Nodes()) {
        if (node->Key() == key)
            return node;
    }
    return nullptr;
}

QString frmDataCheckReportTree::SelectedKey() const {
    TreeNode* node = tvwMain->SelectedItem();
    return node ? node->Key() : QString();
}

bool frmDataCheckReportTree::ChooseNode(const QString& key) {
    TreeNode* node = FindNodeByKey(key);
    if (!node)
        return false;
    tvwMain->SetSelectedItem(node);
    OnNodeClick(node);
    return true;
}

void frmDataCheckReportTree::OnNodeClick(TreeNode* node) {
    if (!node || (m_saving && sender() == tvwMain))
        return;
    StoreColumnLayout();
    const QString key = node->Key();
    const QStringList tag = node->Tag().split(QLatin1Char('#'));
    // The nodes that list the records of a file kind, and those that show the overview.
    static const QStringList infoNodes = [] {
        QStringList keys = {
            CategoryKey(kReportWord, CheckErrTag::ReportFile), CategoryKey(kDrawingWord, CheckErrTag::DrawingFile),
            CategoryKey(kPhotoWord, CheckErrTag::PhotoFile), CategoryKey(kSurveyWord, CheckErrTag::SurveyPlace),
            CategoryKey(kSurveyWord, CheckErrTag::SurveyInfo)};
        for (qint32 k = CheckErrTag::SurveyResultFirstKind; k <= CheckErrTag::SurveyResultLastKind; ++k)
            keys << CategoryKey(kSurveyResultWord, CheckErrTag::SurveyResultInfo(k));
        return keys + QStringList{QStringLiteral("boring3"),      QStringLiteral("boring5"),
                                  QStringLiteral("boring6"),      QStringLiteral("boring7"),
                                  QStringLiteral("boringsub83"),  QStringLiteral("boringsub93"),
                                  QStringLiteral("boringsub952"), QStringLiteral("boringsub103")};
    }();
    static const QStringList overviewNodes = [] {
        QStringList keys = {QStringLiteral("root"), kIndexWord, kReportWord, kDrawingWord, kPhotoWord, kSurveyWord};
        for (qint32 k = CheckErrTag::SurveyResultFirstKind; k <= CheckErrTag::SurveyResultLastKind; ++k)
            keys << CategoryKey(kSurveyWord, k);
        return keys + QStringList{QStringLiteral("boring"), QStringLiteral("boring8"), QStringLiteral("boring9"),
                                  QStringLiteral("boringsub95"), QStringLiteral("boring10")};
    }();
    if (infoNodes.contains(key)) {
        m_viewMode = 1;
        m_listKind = tag.value(0).toInt();
        int sub = 0;
        if (m_listKind == 5 || m_listKind == 6) {
            m_listSubKind = tag.value(2).toInt();
            sub = m_listSubKind;
        }
        if (m_listKind == 5 && m_listSubKind >= 6 && m_listSubKind <= 11)
            m_lastColumn = 6;
        LayoutInfoList(m_listKind, sub);
        SetListTools(true, true);
        CreateLog();
    } else if (overviewNodes.contains(key) || KeyInList(m_groundTestFolderKeys, key) ||
               KeyInList(m_dataSheetFileKeys, key)) {
        m_viewMode = 3;
        SetListTools(false, false);
        ShowSummary();
    } else if (KeyInList(m_dataSheetSectionKeys, key)) {
        m_viewMode = 4;
        m_lastColumn = 3;
        LayoutDataSheetList();
        SetListTools(true, true);
        CreateLog();
    } else {
        m_viewMode = 2;
        SetListTools(true, true);
        LayoutErrorList();
        CreateLog();
    }
    if (tvwMain->isVisible())
        tvwMain->setFocus();
}

namespace {

// The chosen node's tag: file kind "#" count "#" sub-kind, and for a data-sheet section "#" its
// category "#" the ground test's id.
struct ChosenNode {
    explicit ChosenNode(const QString& tag)
        : f(tag.split(QLatin1Char('#'))), f0(f.value(0).toInt()), f2(f.value(2)), n2(f2.toInt()) {}
    QStringList f;
    int f0;
    QString f2;
    int n2;
};

// Which findings a node lists: per group of categories, the nodes that show them and the writer of
// their rows.
struct GroupList {
    CheckErrTag::Group group;
    bool (*shows)(const ChosenNode& node, const CErrorLog& log);
    void (*add)(frmDataCheckReportTree& window, const CErrorLog& log, qint32 category, const QString& subKind);
};

}  // namespace

void frmDataCheckReportTree::CreateLog() {
    // Defined here, so that the writers of the rows may stay private.
    static const GroupList kGroupLists[] = {
        {CheckErrTag::Group::Index, [](const ChosenNode& n, const CErrorLog&) { return n.f0 == 1; },
         [](frmDataCheckReportTree& w, const CErrorLog& l, qint32 c, const QString&) { w.AddIndexLog(l, c); }},
        {CheckErrTag::Group::Report, [](const ChosenNode& n, const CErrorLog&) { return n.f0 == 2; },
         [](frmDataCheckReportTree& w, const CErrorLog& l, qint32 c, const QString&) { w.AddReportLog(l, c); }},
        {CheckErrTag::Group::Drawing, [](const ChosenNode& n, const CErrorLog&) { return n.f0 == 3; },
         [](frmDataCheckReportTree& w, const CErrorLog& l, qint32 c, const QString&) { w.AddDrawingLog(l, c); }},
        {CheckErrTag::Group::Photo, [](const ChosenNode& n, const CErrorLog&) { return n.f0 == 4; },
         [](frmDataCheckReportTree& w, const CErrorLog& l, qint32 c, const QString&) { w.AddPhotoLog(l, c); }},
        {CheckErrTag::Group::Survey,
         [](const ChosenNode& n, const CErrorLog&) {
             return n.f0 == 5 &&
                    (n.f2 == QLatin1String("0") || (n.f2 >= QLatin1String("40") && n.f2 <= QLatin1String("45")));
         },
         [](frmDataCheckReportTree& w, const CErrorLog& l, qint32 c, const QString&) { w.AddSurveyLog(l, c); }},
        {CheckErrTag::Group::SurveyResult,
         [](const ChosenNode& n, const CErrorLog& l) {
             return n.f0 == 5 && n.n2 == CheckErrTag::SurveyResultKindOfTag(l.ErrTagID());
         },
         [](frmDataCheckReportTree& w, const CErrorLog& l, qint32 c, const QString& sub) { w.AddSurvLog(l, c, sub); }},
        {CheckErrTag::Group::SurveyDocuments,
         [](const ChosenNode& n, const CErrorLog&) { return n.f0 == 5 && n.n2 == CheckErrTag::SurveyDocuments; },
         [](frmDataCheckReportTree& w, const CErrorLog& l, qint32 c, const QString&) { w.AddSurveyDocLog(l, c); }},
        {CheckErrTag::Group::Boring,
         [](const ChosenNode& n, const CErrorLog&) {
             return n.f0 == 6 && QStringList({"0", "1", "2", "3", "4"}).contains(n.f2);
         },
         [](frmDataCheckReportTree& w, const CErrorLog& l, qint32 c, const QString&) { w.AddBoringLog(l, c); }},
        {CheckErrTag::Group::CorePic,
         [](const ChosenNode& n, const CErrorLog&) { return n.f0 == 6 && n.f2 == QLatin1String("8"); },
         [](frmDataCheckReportTree& w, const CErrorLog& l, qint32 c, const QString&) { w.AddCorePicLog(l, c); }},
        {CheckErrTag::Group::GrndTst,
         [](const ChosenNode& n, const CErrorLog&) {
             return n.f0 == 6 &&
                    (n.f2 == QLatin1String("9") || (n.f2 >= QLatin1String("90") && n.f2 <= QLatin1String("94")));
         },
         [](frmDataCheckReportTree& w, const CErrorLog& l, qint32 c, const QString&) { w.AddGrndTstLog(l, c); }},
        {CheckErrTag::Group::StList,
         [](const ChosenNode& n, const CErrorLog&) { return n.f0 == 6 && n.f2 == QLatin1String("95"); },
         [](frmDataCheckReportTree& w, const CErrorLog& l, qint32 c, const QString&) { w.AddStListLog(l, c); }},
        {CheckErrTag::Group::OthrFls,
         [](const ChosenNode& n, const CErrorLog&) { return n.f0 == 6 && n.f2 == QLatin1String("10"); },
         [](frmDataCheckReportTree& w, const CErrorLog& l, qint32 c, const QString&) { w.AddOthrFlsLog(l, c); }},
        {CheckErrTag::Group::BoringExchange,
         [](const ChosenNode& n, const CErrorLog&) { return n.f0 == 6 && n.f2 == QLatin1String("5"); },
         [](frmDataCheckReportTree& w, const CErrorLog& l, qint32 c, const QString&) { w.AddBedLog(l, c); }},
        {CheckErrTag::Group::BoringLog,
         [](const ChosenNode& n, const CErrorLog&) { return n.f0 == 6 && n.f2 == QLatin1String("6"); },
         [](frmDataCheckReportTree& w, const CErrorLog& l, qint32 c, const QString&) { w.AddPillarLog(l, c); }},
        {CheckErrTag::Group::BoringSimpleLog,
         [](const ChosenNode& n, const CErrorLog&) { return n.f0 == 6 && n.f2 == QLatin1String("7"); },
         [](frmDataCheckReportTree& w, const CErrorLog& l, qint32 c, const QString&) { w.AddCoPillarLog(l, c); }},
        // A data-sheet section node: its tag names the category and the ground test it lists.
        {CheckErrTag::Group::DataSheet,
         [](const ChosenNode& n, const CErrorLog& l) {
             return n.f0 == 6 && n.f.size() >= 5 && !n.f2.isEmpty() && QStringLiteral("ABCD").contains(n.f2.right(1)) &&
                    n.f.value(3).toInt() == l.ErrTagID() && n.f.value(4).toInt() == l.ErrInfoID();
         },
         [](frmDataCheckReportTree& w, const CErrorLog& l, qint32 c, const QString&) { w.AddDataSheetLog(l, c); }},
    };
    faReport1->SetRows(faReport1->FixedRows());
    FlexGrid* shown = nullptr;
    if (m_viewMode == 1) {
        faReport0->hide();
        faReport1->hide();
        faReport2->show();
        shown = faReport2;
    } else if (m_viewMode == 2 || m_viewMode == 4) {
        faReport1->show();
        faReport2->hide();
        faReport0->hide();
        shown = faReport1;
    } else {
        return;
    }
    shown->SetRedraw(false);
    picLineErase->hide();
    Hourglass hourglass;
    TreeNode* node = tvwMain->SelectedItem();
    const ChosenNode chosen(node ? node->Tag() : QString());
    const quint64 generation = ++m_fillGeneration;
    ++m_busy;
    const QList<CErrorLogs::Record> logs = m_errorLogs ? m_errorLogs->NewEnum() : QList<CErrorLogs::Record>();
    for (const auto& record : logs) {
        QCoreApplication::processEvents();
        if (generation != m_fillGeneration)
            break;  // a newer node choice has listed its own findings
        const CErrorLog& log = *record;
        const qint32 c = log.ErrTagID();
        const CheckErrTag::Group group = CheckErrTag::GroupOf(c);
        for (const GroupList& list : kGroupLists) {
            if (list.group == group && list.shows(chosen, log)) {
                list.add(*this, log, c, chosen.f2);
                break;
            }
        }
    }
    --m_busy;
    if (generation == m_fillGeneration) {
        // Rows follow their texts; the widths stay as the layout set them.
        shown->SetAutoSizeMode(FlexGrid::flexAutoSizeRowHeight);
        shown->AutoSize(1, shown->Cols() - 1);
        shown->SetRedraw(true);
    }
    FinishBusy();
}

void frmDataCheckReportTree::ExpandToLevel(int level) {
    for (TreeNode* node : tvwMain->Nodes()) {
        if (NodeDepth(node) <= level)
            node->SetExpanded(true);
    }
    if (TreeNode* root = FindNodeByKey(QStringLiteral("root")))
        root->EnsureVisible();
    else if (TreeNode* selected = tvwMain->SelectedItem())
        selected->EnsureVisible();
}

void frmDataCheckReportTree::CollapseToLevel(int level) {
    TreeNode* node = tvwMain->SelectedItem();
    while (node && NodeDepth(node) > level)
        node = node->Parent();
    for (TreeNode* n : tvwMain->Nodes()) {
        if (NodeDepth(n) == level)
            n->SetExpanded(false);
    }
    if (node) {
        tvwMain->SetSelectedItem(node);
        OnNodeClick(node);
    }
}

// ---------------------------------------------------------------------------------------------
// Lists and the overview

void frmDataCheckReportTree::PrepareListGrid(FlexGrid* grid) {
    grid->SetRows(1);
    grid->SetCols(1);
    grid->SetFixedRows(1);
    grid->SetFixedCols(1);
    grid->SetWordWrap(true);
    grid->SetAllowUserResizing(FlexGrid::flexResizeBoth);
    grid->SetRowHeight(0, 400);
    grid->SetRowHeightMin(400);
    grid->SetRowHeightMax(3000);
    grid->SetColWidthPixels(0, 13);
    grid->SetColData(0, 999);
}

void frmDataCheckReportTree::LayoutErrorList() {
    PrepareListGrid(faReport1);
    faReport1->SetCols(3);
    faReport1->SetTextMatrix(0, 1, QStringLiteral("項目名"));
    faReport1->SetTextMatrix(0, 2, QStringLiteral("エラーメッセージ"));
    faReport1->SetCellAlignment(0, 1, 0, 2, FlexGrid::flexAlignCenterCenter);
    int w1 = qRound(RegNumber(SettingsSection(), QStringLiteral("ColWidth1"), 200));
    int w2 = qRound(RegNumber(SettingsSection(), QStringLiteral("ColWidth2"), 300));
    const int free = qMax(0, m_body->width() - fraMain->width() - imgSplitter->width() - 13);
    if (w1 >= free)
        w1 = 200;
    if (w2 >= free)
        w2 = 300;
    faReport1->SetColWidthPixels(1, w1);
    faReport1->SetColWidthPixels(2, w2);
    m_columnList = {QString::number(w1), QString::number(w2)};
}

bool frmDataCheckReportTree::InfoListEdition(int kind) const {
    switch (kind) {
    case 2: return IndexNewer(m_std.IndexD);
    case 3: return DrawingNewer(m_std.Drawing);
    case 4: return PhotoNewer(m_std.Photo);
    case 5: return SurveyNewer(m_std.Survey);
    default: return false;
    }
}

void frmDataCheckReportTree::LayoutConfigurableList(FlexGrid* grid, long captionBase) {
    PrepareListGrid(grid);
    const int screenWidth =
        QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry().width() : 1024;
    ColumnListInfo list;
    list.CaptionBase = captionBase;
    for (int p = 0; p <= m_lastColumn && p < m_columnList.size(); ++p) {
        const QStringList parts = m_columnList[p].split(QLatin1Char('#'));
        if (parts.size() != 3 || parts[1] != QLatin1String("VisibleTrue"))
            continue;
        bool idOk = false, widthOk = false;
        const int id = parts[0].toInt(&idOk);
        const int width = parts[2].toInt(&widthOk);
        if (!idOk || !widthOk)
            continue;
        const int c = grid->Cols();
        grid->SetCols(c + 1);
        grid->SetColData(c, id);
        grid->SetColWidthPixels(c, qBound(10, width, screenWidth));
        grid->SetTextMatrix(0, c, ColumnCaption(list, id));
    }
    if (grid->Cols() > 1)
        grid->SetCellAlignment(0, 1, 0, grid->Cols() - 1, FlexGrid::flexAlignCenterCenter);
}

QString frmDataCheckReportTree::ReadColumnSetting(int kind, int subKind, int position) const {
    const ColumnListInfo list = kind == 0 ? DataSheetList() : InfoList(kind, subKind, InfoListEdition(kind));
    if (list.Prefix.isEmpty() || position < 0 || position > list.LastColumn)
        return QString();
    return Reg(SettingsSection(), list.Prefix + QString::number(position), DefaultSetting(list.Columns[position]))
        .toString();
}

void frmDataCheckReportTree::LayoutInfoList(int kind, int subKind) {
    if (kind == 1)
        return;
    const ColumnListInfo list = InfoList(kind, subKind, InfoListEdition(kind));
    m_columnPrefix = list.Prefix;
    m_columnList.clear();
    if (!list.Prefix.isEmpty()) {
        m_lastColumn = list.LastColumn;
        for (int p = 0; p <= m_lastColumn; ++p)
            m_columnList.append(ReadColumnSetting(kind, subKind, p));
    }
    LayoutConfigurableList(faReport2, list.CaptionBase);
}

void frmDataCheckReportTree::LayoutDataSheetList() {
    m_columnPrefix = DataSheetList().Prefix;
    m_lastColumn = 3;
    m_columnList.clear();
    for (int p = 0; p <= 3; ++p)
        m_columnList.append(ReadColumnSettingDSheet(p));
    LayoutConfigurableList(faReport1, 0);
}

namespace {
const char* const kBlockCaptions[6] = {"業務管理", "報告書", "図面", "写真管理", "測量", "地質"};
}

void frmDataCheckReportTree::LayoutSummary() {
    FlexGrid* g = faReport0;
    g->SetFixedRows(0);
    g->SetFixedCols(0);
    int rows = 7;
    for (int k = 0; k < 6; ++k)
        rows += m_blockRows[k];
    g->SetRows(rows);
    g->SetCols(6);
    g->SetWordWrap(true);
    g->SetMergeCells(FlexGrid::flexMergeFree);
    g->SetMergeRow(0, true);
    for (int c : {0, 1, 4})
        g->SetMergeCol(c, true);
    for (int c = 1; c <= 4; ++c)
        g->SetTextMatrix(0, c, QStringLiteral("カテゴリ別エラー数一覧表"));
    g->SetCellFontSize(0, 1, 0, 3, 18);
    g->SetCellFontUnderline(0, 1, 0, 3, true);
    g->SetCellBackColor(0, 1, 0, 4, Bgr(0xE0E0E0));
    g->SetCellAlignment(0, 1, 0, 3, FlexGrid::flexAlignCenterCenter);
    g->SetCellFontSize(1, 1, rows - 1, 4, 11);
    const QStringList headers = {QStringLiteral("管理項目"), QStringLiteral("カテゴリ"), QStringLiteral("エラー数"),
                                 QStringLiteral("合計")};
    for (int c = 1; c <= 4; ++c)
        g->SetTextMatrix(1, c, headers[c - 1]);
    g->SetCellBackColor(1, 1, 1, 4, Bgr(0x99FFFF));
    g->SetCellAlignment(1, 1, 1, 4, FlexGrid::flexAlignCenterCenter);
    int start = 2;
    for (int k = 0; k < 6; ++k) {
        QString caption = QString::fromUtf8(kBlockCaptions[k]);
        if (k == 3 && !m_checkWizard) {
            caption = QStringLiteral(
                "写真管理\r\n（ Imvara \r\nまたはお使いの\r\n写真管理ソフトで\r\nチェックしてください）");
            // Five lines in the block's four rows: a smaller font keeps them readable.
            g->SetCellFontSize(start, 1, start + m_blockRows[k] - 1, 1, 8);
        }
        for (int r = start; r < start + m_blockRows[k]; ++r)
            g->SetTextMatrix(r, 1, caption);
        if (k < 5) {
            const int sep = start + m_blockRows[k];
            g->SetTextMatrix(sep, 4, QStringLiteral("@@"));
            g->SetRowHeight(sep, 0);
            start = sep + 1;
        }
    }
    for (int r = 0; r < rows; ++r)
        g->SetTextMatrix(r, 0, QStringLiteral("  "));
    for (int c : {1, 3, 4})
        g->SetColAlignment(c, FlexGrid::flexAlignCenterCenter);
    g->SetColAlignment(2, FlexGrid::flexAlignLeftCenter);
    g->SetCellAlignment(2, 1, rows - 1, 1, FlexGrid::flexAlignCenterCenter);
    g->SetCellAlignment(2, 2, rows - 1, 2, FlexGrid::flexAlignLeftCenter);
    g->SetCellAlignment(2, 3, rows - 1, 4, FlexGrid::flexAlignCenterCenter);
    g->SetColWidth(0, 0);
    g->SetColWidth(1, 2000);
    g->SetColWidth(2, 3000);
    g->SetColWidth(3, 1500);
    g->SetColWidth(4, 1500);
    g->SetColWidth(5, 0);
    for (int r = 0; r < rows; ++r) {
        if (g->TextMatrix(r, 4) != QLatin1String("@@"))
            g->SetRowHeight(r, r == 0 ? 800 : 320);
    }
}

void frmDataCheckReportTree::ShowSummary() {
    FlexGrid* g = faReport0;
    g->show();
    faReport1->hide();
    faReport2->hide();
    const auto count = [](qint64 n) { return QString::number(n) + QStringLiteral("個"); };
    int starts[6];
    int s = 2;
    for (int k = 0; k < 6; ++k) {
        starts[k] = s;
        s += m_blockRows[k] + 1;
    }
    const qint32 generals[6] = {CheckErrTag::IndexGeneral, CheckErrTag::ReportGeneral, CheckErrTag::DrawingGeneral,
                                CheckErrTag::PhotoGeneral, CheckErrTag::SurveyGeneral, CheckErrTag::BoringGeneral};
    for (int k = 0; k < 6; ++k) {
        const int start = starts[k];
        const int rows = m_blockRows[k];
        g->SetTextMatrix(start, 2, QStringLiteral("全般"));
        g->SetTextMatrix(start, 3, count(m_logCount[generals[k]]));
        if (k <= 3) {
            const QList<qint32> list = CategoryList(k + 1);
            for (int p = 1; p < rows; ++p) {
                g->SetTextMatrix(start + p, 2, Str(m_captionBase[k] + p));
                g->SetTextMatrix(start + p, 3, count(p < list.size() ? m_logCount[list[p]] : 0));
            }
        } else if (k == 4) {
            for (int p = 1; p <= 5; ++p) {
                g->SetTextMatrix(start + p, 2, Str(m_captionBase[4] + p));
                g->SetTextMatrix(start + p, 3, count(p < m_surveyList.size() ? m_logCount[m_surveyList[p]] : 0));
            }
            for (int p = CheckErrTag::SurveyResultFirstKind; p <= CheckErrTag::SurveyDocuments; ++p) {
                g->SetTextMatrix(start + p, 2, Str(m_captionBase[4] + p));
                g->SetTextMatrix(start + p, 3, count(m_survLogCount[p - CheckErrTag::SurveyResultFirstKind]));
            }
        } else {
            const long labels[3] = {53002, 53003, 53004};
            for (int p = 1; p <= 3; ++p) {
                g->SetTextMatrix(start + p, 2, Str(labels[p - 1]));
                g->SetTextMatrix(start + p, 3, count(m_logCount[CheckErrTag::BoringCounted + p]));
            }
            g->SetTextMatrix(start + 4, 2, Str(53005));
            g->SetTextMatrix(start + 4, 3, count(ExchangeFileCount()));
            g->SetTextMatrix(start + 5, 2, Str(53006));
            g->SetTextMatrix(start + 5, 3, count(m_logCount[CheckErrTag::BoringLog]));
            g->SetTextMatrix(start + 6, 2, Str(53007));
            g->SetTextMatrix(start + 6, 3, count(m_logCount[CheckErrTag::BoringSimpleLog]));
            g->SetTextMatrix(start + 7, 2, Str(53008));
            g->SetTextMatrix(start + 7, 3, count(m_geologyGroupLogCount[CorePicGroup]));
            g->SetTextMatrix(start + 8, 2, Str(53009));
            g->SetTextMatrix(start + 8, 3, count(m_geologyGroupLogCount[GrndTstGroup]));
            g->SetTextMatrix(start + 9, 2, QStringLiteral("（") + Str(53010) + QStringLiteral("）"));
            g->SetTextMatrix(start + 9, 3,
                             QStringLiteral("（") + count(m_geologyGroupLogCount[StListGroup]) + QStringLiteral("）"));
            if (m_std.Boring == 1) {
                g->SetTextMatrix(start + 10, 2, Str(53011));
                g->SetTextMatrix(start + 10, 3, count(m_geologyGroupLogCount[OthrFlsGroup]));
            } else {
                g->SetTextMatrix(start + 10, 2, QStringLiteral("（データシート交換用データ）"));
                g->SetTextMatrix(start + 10, 3,
                                 QStringLiteral("（") + count(m_dataSheetLogCount[AllDataSheetsSlot]) +
                                     QStringLiteral("）"));
                g->SetTextMatrix(start + 11, 2, Str(53011));
                g->SetTextMatrix(start + 11, 3, count(m_geologyGroupLogCount[OthrFlsGroup]));
            }
        }
        for (int p = 0; p < rows; ++p)
            g->SetTextMatrix(start + p, 4, count(m_logCount[TotalSlotFirst + k]));
    }
    const int last = g->Rows() - 1;
    g->SetCellBackColor(2, 1, last, 4, Bgr(0xFFFFFF));
    g->SetCol(2);

    // Mark the chosen node's rows and bring them into view.
    const QString key = SelectedKey();
    const QColor mark = Bgr(0xFFFFCC);
    const auto current = [g](int first, int second) {
        for (int row : {first, second}) {
            if (row >= 0 && row < g->Rows()) {
                g->SetRow(row);
                g->ShowCell(row, 2);
            }
        }
    };
    const QStringList blocks = {kIndexWord, kReportWord, kDrawingWord,
                                kPhotoWord, kSurveyWord, QStringLiteral("boring")};
    const int geo = starts[5];
    const int geoEnd = geo + m_blockRows[5] - 1;
    const qint32 surveyKind = CategoryOfKey(key, kSurveyWord);
    if (key == QLatin1String("root")) {
        current(0, 0);
    } else if (blocks.contains(key)) {
        const int k = static_cast<int>(blocks.indexOf(key));
        const int e = starts[k] + m_blockRows[k] - 1;
        g->SetCellBackColor(starts[k], 1, e, 4, mark);
        current(e, e - 2);
    } else if (surveyKind >= CheckErrTag::SurveyResultFirstKind && surveyKind <= CheckErrTag::SurveyResultLastKind) {
        const int n = surveyKind;
        const int row = starts[4] + n;  // survey-result category n sits at block position n
        g->SetCellBackColor(row, 1, row, 3, mark);
        current(starts[4] + 1 + (n - 6), starts[4] - 1 + (n - 6));
    } else if (key == QLatin1String("boring5") || key == QLatin1String("boring8") || key == QLatin1String("boring9") ||
               key == QLatin1String("boringsub95")) {
        const int p = key == QLatin1String("boring5")   ? 4
                      : key == QLatin1String("boring8") ? 7
                      : key == QLatin1String("boring9") ? 8
                                                        : 9;
        g->SetCellBackColor(geo + p, 1, geo + p, 3, mark);
        current(geo + p, geo + p - 2);
    } else if (key == QLatin1String("boring10")) {
        g->SetCellBackColor(geoEnd, 1, geoEnd, 3, mark);
        current(geoEnd, geoEnd - 2);
    } else if ((KeyInList(m_groundTestFolderKeys, key) || KeyInList(m_dataSheetFileKeys, key)) && m_std.Boring != 1) {
        // The data-sheet part of the tree: the row of the data-sheet findings.
        g->SetCellBackColor(geo + 10, 1, geo + 10, 3, mark);
        current(geo + 10, geo + 8);
    }
    if (!m_checkWizard)
        g->SetCellBackColor(starts[3], 1, starts[3] + m_blockRows[3] - 1, 4, palette().color(QPalette::Button));
    if (g->Cols() > 0 && g->ColWidth(0) >= 40) {
        const double tpp = Tpp();
        picLineErase->setGeometry(g->x() + qRound(40 / tpp), g->y() + qRound(40 / tpp),
                                  qRound((g->ColWidth(0) - 38) / tpp), m_body->height() - qRound(100 / tpp));
        picLineErase->show();
        picLineErase->raise();
    }
}

// ---------------------------------------------------------------------------------------------
// Row writers

namespace {

// A label from the string table, or the fallback when the item has no entry.
QString Label(long number, const QString& fallback) { return number ? Str(number) : fallback; }

QString Degrees(const QString& d, const QString& m, const QString& s) {
    return d + QStringLiteral("度") + m + QStringLiteral("分") + s + QStringLiteral("秒");
}

}  // namespace

void frmDataCheckReportTree::AddListRow(const QString& label, const CErrorLog& log, const QVariant& rowData) {
    const int r = faReport1->Rows();
    faReport1->SetRows(r + 1);
    faReport1->SetTextMatrix(r, 1, label);
    faReport1->SetTextMatrix(r, 2, log.ShownMessage());
    faReport1->SetRowHeight(r, 400);
    if (rowData.isValid() && !m_checkWizard)
        faReport1->SetRowData(r, rowData);
}

void frmDataCheckReportTree::AddInfoRow(const CErrorLog& log, const QString& label,
                                        const std::function<QString(qint32 id, bool& haveRecord)>& field) {
    const QString key = QStringLiteral("K") + QString::number(log.ErrInfoID());
    QStringList cells;
    for (int c = 1; c < faReport2->Cols(); ++c) {
        const qint32 id = faReport2->ColData(c).toInt();
        if (id == 0) {
            cells.append(label.isEmpty() ? log.ShownMessage()
                                         : QLatin1Char('[') + label + QStringLiteral("] ") + log.ShownMessage());
        } else {
            bool have = false;
            const QString text = field(id, have);
            cells.append(have ? text : QString());
        }
    }
    // Cells go in one by one: a tab inside a value must not move the columns.
    const int r = faReport2->Rows();
    faReport2->SetRows(r + 1);
    for (int c = 1; c <= cells.size(); ++c)
        faReport2->SetTextMatrix(r, c, cells[c - 1]);
    faReport2->SetRowHeight(r, 400);
    if (!m_checkWizard)
        faReport2->SetRowData(r, key);
}

void frmDataCheckReportTree::AddIndexLog(const CErrorLog& log, qint32 c) {
    const bool newer = IndexNewer(m_std.IndexD);
    const qint32 item = log.ErrSubTagID();
    const QString key = SelectedKey();
    if (key != CategoryKey(kIndexWord, c, CheckErrTag::IndexGeneral))
        return;
    QString label;
    switch (c) {
    case CheckErrTag::IndexGeneral: label = QStringLiteral("業務管理"); break;
    case CheckErrTag::IndexBase:
        label = Label(LabelNumber(CheckErrTag::IndexBase, newer, item), QStringLiteral("基礎情報"));
        break;
    case CheckErrTag::IndexSoftware: label = SoftwareLabel(item, QStringLiteral("ソフトウェア情報")); break;
    case CheckErrTag::IndexWorkTitle:
        label = Label(LabelNumber(CheckErrTag::IndexWorkTitle, newer, item), QString());
        break;
    case CheckErrTag::IndexPlace: label = Label(LabelNumber(CheckErrTag::IndexPlace, newer, item), QString()); break;
    case CheckErrTag::IndexFacility: label = QStringLiteral("施設情報"); break;
    case CheckErrTag::IndexOrderer:
        label = Label(LabelNumber(CheckErrTag::IndexOrderer, newer, item), QStringLiteral("発注者情報"));
        break;
    case CheckErrTag::IndexContractor:
        label = Label(LabelNumber(CheckErrTag::IndexContractor, newer, item), QStringLiteral("受注者情報"));
        break;
    case CheckErrTag::IndexWork:
        label = Label(LabelNumber(CheckErrTag::IndexWork, newer, item), QStringLiteral("業務情報"));
        break;
    case CheckErrTag::IndexReserve: label = QStringLiteral("予備"); break;
    default: return;  // "index27" lists nothing
    }
    AddListRow(label, log, log.ErrInfoID() >= 1 ? QVariant(log.ErrInfoID()) : QVariant());
}

void frmDataCheckReportTree::AddReportLog(const CErrorLog& log, qint32 c) {
    const bool newer = IndexNewer(m_std.IndexD);
    if (SelectedKey() != CategoryKey(kReportWord, c, CheckErrTag::ReportGeneral))
        return;
    if (c == CheckErrTag::ReportGeneral) {
        AddListRow(QStringLiteral("報告書管理"), log);
    } else if (c == CheckErrTag::ReportSoftware) {
        AddListRow(SoftwareLabel(log.ErrSubTagID(), QStringLiteral("ソフトウェア情報")), log);
    } else if (c == CheckErrTag::ReportFile) {
        const auto record = m_infos.ReportInfoDts
                                ? m_infos.ReportInfoDts->Item(QStringLiteral("K") + QString::number(log.ErrInfoID()))
                                : nullptr;
        AddInfoRow(
            log,
            Label(LabelNumber(CheckErrTag::ReportFile, newer, log.ErrSubTagID()), QStringLiteral("報告書ファイル情報")),
            [&](qint32 id, bool& have) -> QString {
                have = record != nullptr;
                if (!record)
                    return QString();
                switch (id) {
                case 1: return record->Name;
                case 2: return record->SubTitle;
                case 3: return record->FileName;
                case 4: return newer ? record->FileNameJP : record->SoftName;
                case 5: return newer ? record->SoftName : record->Sekkei;
                case 6: return newer ? record->Sekkei : record->Seika;
                default: return QString();
                }
            });
    }
}

void frmDataCheckReportTree::AddDrawingLog(const CErrorLog& log, qint32 c) {
    const bool newer = DrawingNewer(m_std.Drawing);
    if (SelectedKey() != CategoryKey(kDrawingWord, c, CheckErrTag::DrawingGeneral))
        return;
    const qint32 item = log.ErrSubTagID();
    if (c == CheckErrTag::DrawingGeneral) {
        AddListRow(QStringLiteral("図面管理"), log);
    } else if (c == CheckErrTag::DrawingSoftware) {
        AddListRow(SoftwareLabel(item, QStringLiteral("ソフトウェア情報")), log);
    } else if (c == CheckErrTag::DrawingCommon) {
        AddListRow(QStringLiteral("共通情報"), log);
    } else if (c == CheckErrTag::DrawingFile) {
        const auto record = m_infos.DRInfoDts
                                ? m_infos.DRInfoDts->Item(QStringLiteral("K") + QString::number(log.ErrInfoID()))
                                : nullptr;
        AddInfoRow(log,
                   Label(LabelNumber(CheckErrTag::DrawingFile, newer, item, m_std.Drawing), QStringLiteral("図面情報")),
                   [&](qint32 id, bool& have) -> QString {
                       have = record != nullptr;
                       if (!record)
                           return QString();
                       switch (id) {
                       case 1: return record->ZumenName;
                       case 2: return record->ZumenFileName;
                       case 3: return record->Maker;
                       case 4: return record->SoftwareName;
                       case 5: return record->ZumenRatio;
                       case 6: return record->ZumenNo;
                       case 7: return newer ? record->TargetKosyu : QString();  // the older header names no field
                       default: return QString();
                       }
                   });
    }
}

void frmDataCheckReportTree::AddPhotoLog(const CErrorLog& log, qint32 c) {
    const bool newer = PhotoNewer(m_std.Photo);
    if (SelectedKey() != CategoryKey(kPhotoWord, c, CheckErrTag::PhotoGeneral))
        return;
    const qint32 item = log.ErrSubTagID();
    if (c == CheckErrTag::PhotoGeneral) {
        AddListRow(QStringLiteral("写真管理"), log);
    } else if (c == CheckErrTag::PhotoBase) {
        AddListRow(Label(LabelNumber(CheckErrTag::PhotoBase, newer, item), QStringLiteral("基礎情報")), log);
    } else if (c == CheckErrTag::PhotoSoftware) {
        AddListRow(SoftwareLabel(item, QStringLiteral("ソフトウェア情報")), log);
    } else if (c == CheckErrTag::PhotoWork) {
        AddListRow(Str(20003), log);
    } else if (c == CheckErrTag::PhotoFile) {
        const auto record = m_infos.PicInfoDts
                                ? m_infos.PicInfoDts->Item(QStringLiteral("K") + QString::number(log.ErrInfoID()))
                                : nullptr;
        AddInfoRow(log, Label(LabelNumber(CheckErrTag::PhotoFile, newer, item), QStringLiteral("写真情報")),
                   [&](qint32 id, bool& have) -> QString {
                       have = record != nullptr;
                       if (!record)
                           return QString();
                       if (id == 1)
                           return record->SerialNo;
                       if (id == 2)
                           return record->PicFileName;
                       if (id == 3)
                           return record->PicFileNameJP;
                       if (id == 4)
                           return record->MediaNo;
                       if (newer) {
                           const QString fields[] = {record->Folder1,  record->Folder2,   record->Folder3,
                                                     record->Folder4,  record->Folder5,   record->PicFileTitle,
                                                     record->Place,    record->ShootDate, record->ManagedVal,
                                                     record->StateNote};
                           return id >= 5 && id <= 14 ? fields[id - 5] : QString();
                       }
                       const QString fields[] = {record->PicFileMIME,   record->PicFileNote,  record->Folder1,
                                                 record->Folder2,       record->Folder3,      record->Folder4,
                                                 record->Folder5,       record->PicFileTitle, record->Place,
                                                 record->ShootDate,     record->ManagedVal,   record->StateNote,
                                                 record->ContractorNote};
                       return id >= 5 && id <= 17 ? fields[id - 5] : QString();
                   });
    }
}

void frmDataCheckReportTree::AddSurveyLog(const CErrorLog& log, qint32 c) {
    const bool newer = SurveyNewer(m_std.Survey);
    if (SelectedKey() != CategoryKey(kSurveyWord, c, CheckErrTag::SurveyGeneral))
        return;
    const qint32 item = log.ErrSubTagID();
    switch (c) {
    case CheckErrTag::SurveyGeneral: AddListRow(QStringLiteral("測量情報管理"), log); break;
    case CheckErrTag::SurveyBase:
        AddListRow(item < 1 ? QStringLiteral("基礎情報")
                            : Label(LabelNumber(CheckErrTag::SurveyBase, newer, item), QStringLiteral("基礎情報")),
                   log);
        break;
    case CheckErrTag::SurveySoftware: AddListRow(SoftwareLabel(item, QStringLiteral("ソフトウェア情報")), log); break;
    case CheckErrTag::SurveyOther:
        AddListRow(item < 1 ? QStringLiteral("その他")
                            : Label(LabelNumber(CheckErrTag::SurveyOther, newer, item), QString()),
                   log);
        break;
    case CheckErrTag::SurveyPlace:
    case CheckErrTag::SurveyInfo: {
        const auto& collection = c == CheckErrTag::SurveyPlace ? m_infos.SVPlaceInfoDts : m_infos.SVSurveyInfoDts;
        const auto record =
            collection ? collection->Item(QStringLiteral("K") + QString::number(log.ErrInfoID())) : nullptr;
        const QString fallback =
            c == CheckErrTag::SurveyPlace ? QStringLiteral("場所情報") : QStringLiteral("測量情報");
        AddInfoRow(log, Label(LabelNumber(c, newer, item), fallback), [&](qint32 id, bool& have) -> QString {
            have = record != nullptr;
            if (!record)
                return QString();
            if (c == CheckErrTag::SurveyPlace) {
                const QString fields[] = {record->AreaNo,      record->AreaName,   record->West,
                                          record->East,        record->North,      record->South,
                                          record->Heimen,      record->WestHeimen, record->EastHeimen,
                                          record->NorthHeimen, record->SouthHeimen};
                return id >= 1 && id <= 11 ? fields[id - 1] : QString();
            }
            const QString head[] = {record->Kubun, record->Saikubun, record->KirokuFolder, record->SeikaFolder};
            if (id >= 1 && id <= 4)
                return head[id - 1];
            const QString tail[] = {record->SurveyAreaNo, record->Rank,     record->InfoLevel, record->ColorKind,
                                    record->Resolution,   record->AD,       record->NewRepair, record->Volume,
                                    record->Length,       record->PointNum, record->ModelNum};
            if (newer) {
                // The newer headers repeat the result folder at id 5 and run one place later.
                if (id == 5)
                    return record->SeikaFolder;
                return id >= 6 && id <= 15 ? tail[id - 6] : QString();
            }
            return id >= 5 && id <= 15 ? tail[id - 5] : QString();
        });
        break;
    }
    default: break;
    }
}

void frmDataCheckReportTree::AddSurveyDocLog(const CErrorLog& log, qint32 c) {
    if (c == CheckErrTag::SurveyDocuments && SelectedKey() == CategoryKey(kSurveyWord, c))
        AddListRow(QStringLiteral("ドキュメントファイル"), log);
}

void frmDataCheckReportTree::AddSurvLog(const CErrorLog& log, qint32 c, const QString& survCategory) {
    const bool newer = SurveyNewer(m_std.Survey);
    bool ok = false;
    const int k = survCategory.toInt(&ok);
    if (!ok || k < CheckErrTag::SurveyResultFirstKind || k > CheckErrTag::SurveyResultLastKind)
        return;
    static const char* const labels[6] = {"基準点測量成果管理", "水準測量成果管理", "地形測量成果管理",
                                          "路線測量成果管理",   "河川測量成果管理", "用地測量成果管理"};
    const QString management = QString::fromUtf8(labels[k - CheckErrTag::SurveyResultFirstKind]);
    const int s = CheckErrTag::SurveyResultSoftware(k);
    const QString key = SelectedKey();
    const qint32 item = log.ErrSubTagID();
    const auto is = [&key](qint32 category) { return key == CategoryKey(kSurveyResultWord, category); };
    if (is(k) && c == k) {
        AddListRow(management, log);
    } else if (is(s) && c == s) {
        AddListRow(item > 5 ? management : SoftwareLabel(item, QStringLiteral("ソフトウェア情報")), log);
    } else if (is(CheckErrTag::SurveyResultInfo(k)) && c == CheckErrTag::SurveyResultInfo(k)) {
        std::shared_ptr<CSurvInfos> collections[6] = {m_infos.SSKitenInfoDts,  m_infos.SSSuijunInfoDts,
                                                      m_infos.SSChikeiInfoDts, m_infos.SSRosenInfoDts,
                                                      m_infos.SSKasenInfoDts,  m_infos.SSYouchiInfoDts};
        const auto& collection = collections[k - CheckErrTag::SurveyResultFirstKind];
        const auto record =
            collection ? collection->Item(QStringLiteral("K") + QString::number(log.ErrInfoID())) : nullptr;
        AddInfoRow(log,
                   Label(LabelNumber(CheckErrTag::SurveyResultInfo(k), newer, item), QStringLiteral("測量成果情報")),
                   [&](qint32 id, bool& have) -> QString {
                       have = record != nullptr;
                       if (!record)
                           return QString();
                       const QString fields[] = {record->KubunFolder, record->SeikaFolder, record->SaikubunFolder,
                                                 record->SeikaName,   record->FileType,    record->RecordFormat};
                       return id >= 1 && id <= 6 ? fields[id - 1] : QString();
                   });
    } else if (is(CheckErrTag::SurveyResultOther(k)) && c == CheckErrTag::SurveyResultOther(k)) {
        AddListRow(item < 1 ? QStringLiteral("その他")
                            : Label(LabelNumber(CheckErrTag::SurveyResultOther(k), newer, item), management),
                   log);
    }
}

void frmDataCheckReportTree::AddBoringLog(const CErrorLog& log, qint32 c) {
    const QString key = SelectedKey();
    const qint32 item = log.ErrSubTagID();
    if (key == QLatin1String("boring0") && c == CheckErrTag::BoringGeneral) {
        AddListRow(QStringLiteral("地質情報管理"), log);
    } else if (key == QLatin1String("boring1") && c == CheckErrTag::BoringCounted) {
        AddListRow(Str(53001), log);
    } else if (key == QLatin1String("boring2") && c == CheckErrTag::BoringSoftware) {
        AddListRow(SoftwareLabel(item, QStringLiteral("ソフトウェア情報")), log);
    } else if (key == QLatin1String("boring3") && c == CheckErrTag::BoringInfo) {
        const auto record = m_infos.BoringInfoDts
                                ? m_infos.BoringInfoDts->Item(QStringLiteral("K") + QString::number(log.ErrInfoID()))
                                : nullptr;
        const bool one = m_std.Boring == 1;
        AddInfoRow(log, Label(LabelNumber(CheckErrTag::BoringInfo, false, item), Str(53003)),
                   [&](qint32 id, bool& have) -> QString {
                       have = record != nullptr;
                       if (!record)
                           return QString();
                       if (id == 3 && !one)
                           return Degrees(record->LongitudeDO, record->LongitudeFUN, record->LongitudeBYO);
                       if (id == 4 && !one)
                           return Degrees(record->LatitudeDO, record->LatitudeFUN, record->LatitudeBYO);
                       const QString fields[] = {
                           record->BoringName,       record->BoringNo,       record->Longitude,
                           record->Latitude,         record->Altitude,       record->Length,
                           record->PillarKubun,      record->DataFileName,   record->DataSoftName,
                           record->PillarFileName,   record->PillarSoftName, record->CoPillarFileName,
                           record->CoPillarSoftName, record->BoringComment,  record->Sokutikei};
                       return id >= 1 && id <= 15 ? fields[id - 1] : QString();
                   });
    } else if (key == QLatin1String("boring4") && c == CheckErrTag::BoringComment) {
        AddListRow(Str(53004), log);
    }
}

void frmDataCheckReportTree::AddBedLog(const CErrorLog& log, qint32 c) {
    if (SelectedKey() != QLatin1String("boring5") || c < CheckErrTag::BoringExchangeFirst ||
        c > CheckErrTag::BoringExchangeLast)
        return;
    const qint32 item = log.ErrSubTagID();
    QString label, section;
    if (c == CheckErrTag::BoringExchangeFirst) {
        label = Str(53005);
        section = QStringLiteral("全般");
    } else if (c == (CheckErrTag::BoringExchangeFirst + 1)) {
        label = Label(LabelNumber((CheckErrTag::BoringExchangeFirst + 1), false, item), Str(54001));
        section = QStringLiteral("標題情報");
    } else {
        label = Label(LabelNumber(CheckErrTag::BoringExchangeLast, false, item), Str(54002));
        section = QStringLiteral("コア情報");
    }
    const auto record = m_infos.BoringInfoDts
                            ? m_infos.BoringInfoDts->Item(QStringLiteral("K") + QString::number(log.ErrInfoID()))
                            : nullptr;
    AddInfoRow(log, label, [&](qint32 id, bool& have) -> QString {
        if (id == 2) {
            have = true;
            return section;
        }
        have = record != nullptr;
        if (!record)
            return QString();
        return id == 1 ? record->DataFileName : id == 3 ? record->BoringName : id == 4 ? record->BoringNo : QString();
    });
}

void frmDataCheckReportTree::AddPillarLog(const CErrorLog& log, qint32 c) {
    if (SelectedKey() != QLatin1String("boring6") || c != CheckErrTag::BoringLog)
        return;
    const auto record = m_infos.BoringInfoDts
                            ? m_infos.BoringInfoDts->Item(QStringLiteral("K") + QString::number(log.ErrInfoID()))
                            : nullptr;
    AddInfoRow(log, QStringLiteral("電子柱状図"), [&](qint32 id, bool& have) -> QString {
        have = record != nullptr;
        if (!record)
            return QString();
        return id == 1 ? record->PillarFileName : id == 2 ? record->BoringName : id == 3 ? record->BoringNo : QString();
    });
}

void frmDataCheckReportTree::AddCoPillarLog(const CErrorLog& log, qint32 c) {
    if (SelectedKey() != QLatin1String("boring7") || c != CheckErrTag::BoringSimpleLog)
        return;
    const auto record = m_infos.BoringInfoDts
                            ? m_infos.BoringInfoDts->Item(QStringLiteral("K") + QString::number(log.ErrInfoID()))
                            : nullptr;
    AddInfoRow(log, QStringLiteral("電子簡略柱状図"), [&](qint32 id, bool& have) -> QString {
        have = record != nullptr;
        if (!record)
            return QString();
        return id == 1   ? record->CoPillarFileName
               : id == 2 ? record->BoringName
               : id == 3 ? record->BoringNo
                         : QString();
    });
}

void frmDataCheckReportTree::AddCorePicLog(const CErrorLog& log, qint32 c) {
    const QString key = SelectedKey();
    const qint32 item = log.ErrSubTagID();
    if (key == QLatin1String("boringsub80") && c == CheckErrTag::CorePicGeneral) {
        AddListRow(QStringLiteral("コア写真管理"), log);
    } else if (key == QLatin1String("boringsub81") && c == CheckErrTag::CorePicCounted) {
        AddListRow(Str(55501), log);
    } else if (key == QLatin1String("boringsub82") && c == CheckErrTag::CorePicSoftware) {
        AddListRow(SoftwareLabel(item, QStringLiteral("ソフトウェア情報")), log);
    } else if (key == QLatin1String("boringsub83") && c == CheckErrTag::CorePicInfo) {
        const auto record = m_infos.CorePicInfoDts
                                ? m_infos.CorePicInfoDts->Item(QStringLiteral("K") + QString::number(log.ErrInfoID()))
                                : nullptr;
        AddInfoRow(log, Label(LabelNumber(CheckErrTag::CorePicInfo, false, item), Str(55503)),
                   [&](qint32 id, bool& have) -> QString {
                       have = record != nullptr;
                       if (!record)
                           return QString();
                       const QString fields[] = {record->FileName,  record->BoringName,   record->BoringNumber,
                                                 record->UpDepth,   record->DownDepth,    record->ShootDate,
                                                 record->ShootTime, record->ShootWeather, record->ShootPlace,
                                                 record->Comment};
                       return id >= 1 && id <= 10 ? fields[id - 1] : QString();
                   });
    } else if (key == QLatin1String("boringsub84") && c == CheckErrTag::CorePicComment) {
        AddListRow(Str(55504), log);
    }
}

void frmDataCheckReportTree::AddGrndTstLog(const CErrorLog& log, qint32 c) {
    const QString key = SelectedKey();
    const qint32 item = log.ErrSubTagID();
    if (key == QLatin1String("boringsub90") && c == CheckErrTag::GrndTstGeneral) {
        AddListRow(QStringLiteral("土質試験及び地盤調査管理"), log);
    } else if (key == QLatin1String("boringsub91") && c == CheckErrTag::GrndTstCounted) {
        AddListRow(Str(56001), log);
    } else if (key == QLatin1String("boringsub92") && c == CheckErrTag::GrndTstSoftware) {
        AddListRow(SoftwareLabel(item, QStringLiteral("ソフトウェア情報")), log);
    } else if (key == QLatin1String("boringsub93") && c == CheckErrTag::GrndTstInfo) {
        const auto record = m_infos.GrndTstInfoDts
                                ? m_infos.GrndTstInfoDts->Item(QStringLiteral("K") + QString::number(log.ErrInfoID()))
                                : nullptr;
        const bool one = m_std.Boring == 1;
        AddInfoRow(log, Label(LabelNumber(CheckErrTag::GrndTstInfo, false, item), Str(56003)),
                   [&](qint32 id, bool& have) -> QString {
                       have = record != nullptr;
                       if (!record)
                           return QString();
                       switch (id) {
                       case 1: return record->FolderName;
                       case 2: return record->PointName;
                       case 3: return record->BEDFileName;
                       case 4:
                           return one ? record->Longitude
                                      : Degrees(record->LongitudeDO, record->LongitudeFUN, record->LongitudeBYO);
                       case 5:
                           return one ? record->Latitude
                                      : Degrees(record->LatitudeDO, record->LatitudeFUN, record->LatitudeBYO);
                       case 6: return record->Altitude;
                       case 7: return record->PlaceInfoComment;
                       default: return QString();
                       }
                   });
    } else if (key == QLatin1String("boringsub94") && c == CheckErrTag::GrndTstComment) {
        AddListRow(QStringLiteral("コメント"), log);
    }
}

void frmDataCheckReportTree::AddStListLog(const CErrorLog& log, qint32 c) {
    const QString key = SelectedKey();
    const qint32 item = log.ErrSubTagID();
    const bool one = m_std.Boring == 1;
    if (key == QLatin1String("boringsub950") && c == CheckErrTag::StListGeneral) {
        AddListRow(QStringLiteral("土質試験結果一覧データ"), log);
    } else if (key == QLatin1String("boringsub951") && c == CheckErrTag::StListTitle) {
        AddListRow(item < 1 ? Str(one ? 57801 : 57001)
                            : Label(LabelNumber(CheckErrTag::StListTitle, false, item, m_std.Boring), QString()),
                   log);
    } else if (key == QLatin1String("boringsub952") && c == CheckErrTag::StListTest) {
        QString label;
        if (one)
            label = Label(LabelNumber(CheckErrTag::StListTest, false, item, 1), Str(57802));
        else
            label = Label(LabelNumber(CheckErrTag::StListTest, false, item, m_std.Boring), QString());
        const auto record = m_infos.StListInfoDts
                                ? m_infos.StListInfoDts->Item(QStringLiteral("K") + QString::number(log.ErrInfoID()))
                                : nullptr;
        AddInfoRow(log, label, [&](qint32 id, bool& have) -> QString {
            have = record != nullptr;
            if (!record)
                return QString();
            return id == 1 ? record->PTPointName : id == 2 ? record->PTFolderName : QString();
        });
    } else if (key == QLatin1String("boringsub953") && c == CheckErrTag::StListComment) {
        AddListRow(Str(one ? 57803 : 57003), log);
    }
}

void frmDataCheckReportTree::AddOthrFlsLog(const CErrorLog& log, qint32 c) {
    const QString key = SelectedKey();
    const qint32 item = log.ErrSubTagID();
    if (key == QLatin1String("boringsub100") && c == CheckErrTag::OthrFlsGeneral) {
        AddListRow(QStringLiteral("地質－その他管理"), log);
    } else if (key == QLatin1String("boringsub101") && c == CheckErrTag::OthrFlsCounted) {
        AddListRow(Str(58001), log);
    } else if (key == QLatin1String("boringsub102") && c == CheckErrTag::OthrFlsSoftware) {
        AddListRow(SoftwareLabel(item, QStringLiteral("ソフトウェア情報")), log);
    } else if (key == QLatin1String("boringsub103") && c == CheckErrTag::OthrFlsInfo) {
        const auto record = m_infos.OthrFlsInfoDts
                                ? m_infos.OthrFlsInfoDts->Item(QStringLiteral("K") + QString::number(log.ErrInfoID()))
                                : nullptr;
        AddInfoRow(log, Label(LabelNumber(CheckErrTag::OthrFlsInfo, false, item), Str(58003)),
                   [&](qint32 id, bool& have) -> QString {
                       have = record != nullptr;
                       if (!record)
                           return QString();
                       const QString fields[] = {record->FileName,  record->SoftName,  record->Softversion,
                                                 record->SoftMaker, record->FileNaiyo, record->Comment};
                       return id >= 1 && id <= 6 ? fields[id - 1] : QString();
                   });
    } else if (key == QLatin1String("boringsub104") && c == CheckErrTag::OthrFlsComment) {
        AddListRow(Str(58004), log);
    }
}

void frmDataCheckReportTree::AddDataSheetLog(const CErrorLog& log, qint32) {
    const QString key = SelectedKey();
    const int section = QStringLiteral("ABCD").indexOf(key.right(1)) + 1;
    if (section < 1 || log.ErrSubTagID() != section)
        return;
    const int r = faReport1->Rows();
    faReport1->SetRows(r + 1);
    for (int c = 1; c < faReport1->Cols(); ++c) {
        switch (faReport1->ColData(c).toInt()) {
        case 0: faReport1->SetTextMatrix(r, c, log.ShownMessage()); break;
        case 1: faReport1->SetTextMatrix(r, c, log.ErrKubun1()); break;
        case 2: faReport1->SetTextMatrix(r, c, log.ErrKubun2()); break;
        case 3: faReport1->SetTextMatrix(r, c, log.ErrKubun3()); break;
        default: break;
        }
    }
    faReport1->SetRowHeight(r, 400);
    if (!m_checkWizard)
        faReport1->SetRowData(r, QString());
}

// ---------------------------------------------------------------------------------------------
// Jump, copy, save and the column layouts

void frmDataCheckReportTree::JumpToItem() {
    if (m_checkWizard)
        return;
    const QString key = SelectedKey();
    QString rowKey;
    QWidget* active = DialogHelpers::ActiveControl(this);
    if (active == faReport1 && faReport1->isVisible()) {
        if (faReport1->Row() >= faReport1->FixedRows())
            rowKey = faReport1->RowData(faReport1->Row()).toString();
    } else if (active == faReport2 && faReport2->isVisible()) {
        if (faReport2->Row() >= faReport2->FixedRows())
            rowKey = faReport2->RowData(faReport2->Row()).toString();
        if (rowKey.isEmpty())
            return;
    }
    QString p1, p2;
    const auto id = [](qint32 v) { return QString::number(v); };
    const auto isCategory = [&key](const QString& word, qint32 category) { return key == CategoryKey(word, category); };
    const qint32 indexCategory = CategoryOfKey(key, kIndexWord);
    if (indexCategory >= CheckErrTag::IndexWorkTitle && indexCategory <= CheckErrTag::IndexMakerTag) {
        p1 = QStringLiteral("index");
        p2 = rowKey;
    } else if (isCategory(kReportWord, CheckErrTag::ReportFile)) {
        p1 = QStringLiteral("report");
        if (auto r = m_infos.ReportInfoDts ? m_infos.ReportInfoDts->Item(rowKey) : nullptr)
            p2 = id(r->ReportID);
    } else if (isCategory(kDrawingWord, CheckErrTag::DrawingFile)) {
        p1 = QStringLiteral("drawing");
        if (auto r = m_infos.DRInfoDts ? m_infos.DRInfoDts->Item(rowKey) : nullptr)
            p2 = id(r->ZumenID);
    } else if (isCategory(kSurveyWord, CheckErrTag::SurveyBase) || isCategory(kSurveyWord, CheckErrTag::SurveyOther)) {
        p1 = QStringLiteral("survey_base");
    } else if (isCategory(kSurveyWord, CheckErrTag::SurveyPlace)) {
        p1 = QStringLiteral("survey_place");
        if (auto r = m_infos.SVPlaceInfoDts ? m_infos.SVPlaceInfoDts->Item(rowKey) : nullptr)
            p2 = id(r->SurveyID);
    } else if (isCategory(kSurveyWord, CheckErrTag::SurveyInfo)) {
        p1 = QStringLiteral("survey");
        if (auto r = m_infos.SVSurveyInfoDts ? m_infos.SVSurveyInfoDts->Item(rowKey) : nullptr) {
            static const char* const kinds[6] = {"基準点測量", "水準測量", "地形測量",
                                                 "路線測量",   "河川測量", "用地測量"};
            for (int i = 0; i < 6; ++i) {
                if (r->Kubun == QString::fromUtf8(kinds[i]))
                    p1 = QString::fromLatin1(kSurvWords[i]) + QStringLiteral("_list");
            }
        }
    } else if (isCategory(kSurveyWord, CheckErrTag::SurveyDocuments)) {
        p1 = QStringLiteral("survey_doc");
    } else if (key.startsWith(kSurveyResultWord)) {
        const qint32 n = CategoryOfKey(key, kSurveyResultWord);
        if (n >= CheckErrTag::SurveyResultSectionsFirst && n <= CheckErrTag::SurveyResultSectionsLast) {
            const qint32 k = CheckErrTag::SurveyResultKindOf(n);
            const QString word = QString::fromLatin1(kSurvWords[k - CheckErrTag::SurveyResultFirstKind]);
            if (n == CheckErrTag::SurveyResultInfo(k)) {
                std::shared_ptr<CSurvInfos> collections[6] = {m_infos.SSKitenInfoDts,  m_infos.SSSuijunInfoDts,
                                                              m_infos.SSChikeiInfoDts, m_infos.SSRosenInfoDts,
                                                              m_infos.SSKasenInfoDts,  m_infos.SSYouchiInfoDts};
                p1 = word;
                if (auto r = collections[k - 6] ? collections[k - 6]->Item(rowKey) : nullptr) {
                    const QString folder = r->SeikaFolder.toUpper();
                    if (folder == QLatin1String("WORK"))
                        p1 = word + QStringLiteral("_work");
                    else if (folder == QLatin1String("DATA"))
                        p1 = word + QStringLiteral("_data");
                    else if (folder == QLatin1String("OTHRS"))
                        p1 = word + QStringLiteral("_othrs");
                }
            } else if (n == CheckErrTag::SurveyResultOther(k)) {
                p1 = word + QStringLiteral("_comment");
            }
        }
    } else if (key == QLatin1String("boring3") || key == QLatin1String("boring5") || key == QLatin1String("boring6") ||
               key == QLatin1String("boring7")) {
        p1 = QStringLiteral("boring_data");
        if (auto r = m_infos.BoringInfoDts ? m_infos.BoringInfoDts->Item(rowKey) : nullptr)
            p2 = id(r->BoringID);
    } else if (key == QLatin1String("boringsub83")) {
        // A core photo's own id is no boring id: its boring is found by name and number.
        p1 = QStringLiteral("boring_data");
        auto photo = m_infos.CorePicInfoDts ? m_infos.CorePicInfoDts->Item(rowKey) : nullptr;
        if (photo && m_infos.BoringInfoDts) {
            for (const auto& b : *m_infos.BoringInfoDts) {
                if (b->BoringName == photo->BoringName && b->BoringNo == photo->BoringNumber) {
                    p2 = id(b->BoringID);
                    break;
                }
            }
        }
    } else if (key == QLatin1String("boring4") || key == QLatin1String("boringsub84")) {
        p1 = QStringLiteral("boring_data_comment");
    } else if (key == QLatin1String("boringsub93")) {
        p1 = QStringLiteral("boring_gtst");
        if (auto r = m_infos.GrndTstInfoDts ? m_infos.GrndTstInfoDts->Item(rowKey) : nullptr)
            p2 = id(r->GrndTstID);
    } else if (key == QLatin1String("boringsub94")) {
        p1 = QStringLiteral("boring_gtst_comment");
    } else if (key == QLatin1String("boringsub951")) {
        p1 = QStringLiteral("boring_list_title");
    } else if (key == QLatin1String("boringsub952")) {
        p1 = QStringLiteral("boring_list_result");
        if (auto r = m_infos.StListInfoDts ? m_infos.StListInfoDts->Item(rowKey) : nullptr)
            p2 = id(r->StListID);
    } else if (key == QLatin1String("boringsub953")) {
        p1 = QStringLiteral("boring_list_comment");
    } else if (key == QLatin1String("boringsub103")) {
        p1 = QStringLiteral("boring_othrs");
        if (auto r = m_infos.OthrFlsInfoDts ? m_infos.OthrFlsInfoDts->Item(rowKey) : nullptr)
            p2 = id(r->OthrFlsID);
    } else if (key == QLatin1String("boringsub104")) {
        p1 = QStringLiteral("boring_othrs_comment");
    }
    if (!p1.isEmpty())
        emit Jump(p1, p2, QString(), QString(), QString());
}

QString frmDataCheckReportTree::GridToText(FlexGrid* grid, const QString& separator, int flag) const {
    const auto rowText = [grid, &separator](int r) { return RowLine(grid, r, separator); };
    QString text;
    int first = 0;
    if (flag == 0) {
        const int from = qMin(grid->Row(), grid->RowSel());
        const int to = qMax(grid->Row(), grid->RowSel());
        for (int r = qMax(from, grid->FixedRows()); r <= to && r < grid->Rows(); ++r)
            text += rowText(r);
        if (!text.isEmpty())
            return text;
        first = 1;  // no selected row: the whole list without its header row
    }
    TreeNode* node = tvwMain->SelectedItem();
    text = QLatin1Char('[') + (node && node->Parent() ? node->Parent()->Text() : QString()) + QStringLiteral("]\r\n");
    for (int r = first; r < grid->Rows(); ++r)
        text += rowText(r);
    return text;
}

QString frmDataCheckReportTree::CategoryBlockText(FlexGrid* grid, const QString& separator, long captionBase,
                                                  int position) const {
    if (grid->Rows() <= 1)
        return QString();
    QString text = position == 0 ? QStringLiteral("(全般)\r\n")
                                 : QLatin1Char('(') + Str(captionBase + position) + QStringLiteral(")\r\n");
    for (int r = 0; r < grid->Rows(); ++r)
        text += RowLine(grid, r, separator);
    return text + QStringLiteral("\r\n");
}

void frmDataCheckReportTree::CopyLog() {
    FlexGrid* grid = m_viewMode == 1 ? faReport2 : (m_viewMode == 2 || m_viewMode == 4) ? faReport1 : nullptr;
    if (!grid)
        return;
    const QString text = GridToText(grid, QStringLiteral("\t"), 0);
    if (!text.isEmpty())
        ClipboardText::SetText(text);
}

QString frmDataCheckReportTree::AllFindingsText() {
    static const QString stars = QString(76, QLatin1Char('*'));
    const QString sep = QStringLiteral(",");
    const QString rememberedKey = SelectedKey();
    const bool treeShown = tvwMain->isVisible();
    tvwMain->hide();
    QString text;
    // One sub-block: the list of a node as its node choice fills it.
    const auto subBlock = [&](const QString& key, long base, int position) -> QString {
        if (!FindNodeByKey(key))
            return QString();
        ChooseNode(key);
        return CategoryBlockText(m_viewMode == 1 ? faReport2 : faReport1, sep, base, position);
    };
    const auto block = [&](const QString& headingKey, const QString& body) {
        TreeNode* heading = FindNodeByKey(headingKey);
        if (!heading)
            return;  // a block whose folder the tree does not show is left out
        text += QLatin1Char('[') + heading->Text() + QStringLiteral("カテゴリのチェック結果]\r\n");
        text += body.isEmpty() ? QStringLiteral("（エラー無し）\r\n") : body;
        text += QStringLiteral("\r\n") + stars + QStringLiteral("\r\n\r\n");
    };
    const auto kindBlock = [&](const QString& word, int kind) {
        QString body = subBlock(CategoryKey(word, 0), 0, 0);
        const QList<qint32> list = CategoryList(kind);
        for (int p = 1; p < list.size(); ++p)
            body += subBlock(CategoryKey(word, list[p]), m_captionBase[kind - 1], p);
        block(word, body);
    };
    if (m_logCount[TotalSlotFirst] > 0)
        kindBlock(kIndexWord, 1);
    if (m_logCount[TotalSlotFirst + 1] > 0)
        kindBlock(kReportWord, 2);
    if (m_logCount[TotalSlotFirst + 2] > 0)
        kindBlock(kDrawingWord, 3);
    if (m_logCount[TotalSlotFirst + 3] > 0)
        kindBlock(kPhotoWord, 4);
    qint64 survey = m_logCount[CheckErrTag::SurveyGeneral];
    for (qint32 t = CheckErrTag::SurveyBase; t <= CheckErrTag::SurveyOther; ++t)
        survey += m_logCount[t];
    if (survey > 0) {
        QString body = subBlock(CategoryKey(kSurveyWord, 0), 0, 0);
        for (int p = 1; p <= 5 && p < m_surveyList.size(); ++p) {
            if (m_surveyList[p] >= CheckErrTag::SurveyBase && m_surveyList[p] <= CheckErrTag::SurveyOther)
                body += subBlock(CategoryKey(kSurveyWord, m_surveyList[p]), m_captionBase[4], p);
        }
        block(kSurveyWord, body);
    }
    for (int k = CheckErrTag::SurveyResultFirstKind; k <= CheckErrTag::SurveyResultLastKind; ++k) {
        const int s = CheckErrTag::SurveyResultSoftware(k);
        if (m_logCount[k] + m_logCount[s] + m_logCount[CheckErrTag::SurveyResultInfo(k)] +
                m_logCount[CheckErrTag::SurveyResultOther(k)] <=
            0)
            continue;
        QString body = subBlock(CategoryKey(kSurveyResultWord, k), 0, 0);
        const QList<qint32>& list = m_survList[k - CheckErrTag::SurveyResultFirstKind];
        for (int p = 1; p < list.size(); ++p)
            body += subBlock(CategoryKey(kSurveyResultWord, list[p]), m_captionBase[5], p);
        block(CategoryKey(kSurveyWord, k), body);
    }
    if (m_logCount[CheckErrTag::SurveyDocuments] > 0) {
        const QString documents = CategoryKey(kSurveyWord, CheckErrTag::SurveyDocuments);
        block(documents, subBlock(documents, 0, 0));
    }
    const auto general = [&](const QStringList& keys) {
        QString body;
        for (const QString& key : keys)
            body += subBlock(key, 0, 0);
        return body;
    };
    qint64 geology = m_logCount[CheckErrTag::BoringGeneral];
    for (qint32 i = CheckErrTag::BoringCounted; i <= CheckErrTag::BoringSimpleLog; ++i)
        geology += m_logCount[i];
    if (geology > 0)
        block(QStringLiteral("boring"),
              general({QStringLiteral("boring0"), QStringLiteral("boring1"), QStringLiteral("boring2"),
                       QStringLiteral("boring3"), QStringLiteral("boring4"), QStringLiteral("boring5"),
                       QStringLiteral("boring6"), QStringLiteral("boring7")}));
    if (m_geologyGroupLogCount[CorePicGroup] > 0)
        block(QStringLiteral("boring8"),
              general({QStringLiteral("boringsub80"), QStringLiteral("boringsub81"), QStringLiteral("boringsub82"),
                       QStringLiteral("boringsub83"), QStringLiteral("boringsub84")}));
    if (m_geologyGroupLogCount[GrndTstGroup] - m_geologyGroupLogCount[StListGroup] > 0)
        block(QStringLiteral("boring9"),
              general({QStringLiteral("boringsub90"), QStringLiteral("boringsub91"), QStringLiteral("boringsub92"),
                       QStringLiteral("boringsub93"), QStringLiteral("boringsub94")}));
    if (m_geologyGroupLogCount[StListGroup] > 0)
        block(QStringLiteral("boringsub95"), general({QStringLiteral("boringsub950"), QStringLiteral("boringsub951"),
                                                      QStringLiteral("boringsub952"), QStringLiteral("boringsub953")}));
    for (const QString& folderKey : m_groundTestFolderKeys) {
        TreeNode* folder = FindNodeByKey(folderKey);
        if (!folder)
            continue;
        if (TagCount(folder->Tag()) > 0) {
            text += QLatin1Char('[') + folder->Text() + QStringLiteral("フォルダのチェック結果]\r\n");
            for (int i = 0; i < folder->Children(); ++i) {
                TreeNode* file = folder->ChildAt(i);
                if (TagCount(file->Tag()) <= 0)
                    continue;
                text += QLatin1Char('[') + file->Text() + QStringLiteral("試験のチェック結果]\r\n");
                for (int j = 0; j < file->Children(); ++j) {
                    TreeNode* section = file->ChildAt(j);
                    if (TagCount(section->Tag()) <= 0)
                        continue;
                    text += QLatin1Char('[') + section->Text() + QStringLiteral("]\r\n");
                    text += subBlock(section->Key(), 0, 0);
                }
            }
        }
        text += stars + QStringLiteral("\r\n\r\n");
    }
    if (m_geologyGroupLogCount[OthrFlsGroup] > 0)
        block(QStringLiteral("boring10"),
              general({QStringLiteral("boringsub100"), QStringLiteral("boringsub101"), QStringLiteral("boringsub102"),
                       QStringLiteral("boringsub103"), QStringLiteral("boringsub104")}));
    ChooseNode(rememberedKey);
    tvwMain->setVisible(treeShown);
    return text;
}

frmDataCheckReportTree::SaveOutcome frmDataCheckReportTree::SaveCheckResults(int saveType) {
    QString text;
    m_saving = true;
    {
        Hourglass hourglass;
        if (saveType == 0) {
            text = GridToText(m_viewMode == 1 ? faReport2 : faReport1, QStringLiteral(","), -1);
        } else {
            text = AllFindingsText();
        }
    }
    const auto finish = [this](SaveOutcome outcome) {
        m_saving = false;
        FinishBusy();
        return outcome;
    };
    if (text.isEmpty()) {
        MsgBox::Show(QStringLiteral("保存するデータがありません。"), MsgBox::vbExclamation,
                     QStringLiteral("チェック結果の保存"), this);
        return finish(SaveNothing);
    }
    FileDialogs::Request request;
    request.DialogTitle = QStringLiteral("表示されているチェックリストの保存");
    request.DefaultExt = QStringLiteral("CSV");
    request.Filter = QStringLiteral("CSVファイル (*.CSV)|*.CSV|すべてのファイル (*.*)|*.*");
    request.Flags = FileDialogs::cdlOFNOverwritePrompt | FileDialogs::cdlOFNHideReadOnly;
    if (!FileDialogs::ShowSave(request, this))
        return finish(SaveCancelled);
    // Written beside the target and put in its place; an old file stays when the write fails.
    QSaveFile file(request.FileName);
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
        const QByteArray bytes = Cp932::Encode(text + QStringLiteral("\r\n"));
        written = file.write(bytes) == bytes.size() && file.commit();
    }
    if (!written) {
        file.cancelWriting();
        MsgBox::Show(QStringLiteral("チェック結果を保存できませんでした。"), MsgBox::vbExclamation,
                     QStringLiteral("チェック結果の保存"), this);
        return finish(SaveFailed);
    }
    return finish(SaveWritten);
}

void frmDataCheckReportTree::StoreColumnLayout() {
    const double tpp = Tpp();
    if (m_viewMode == 1 || m_viewMode == 4) {
        FlexGrid* grid = m_viewMode == 1 ? faReport2 : faReport1;
        if (m_columnPrefix.isEmpty())
            return;
        for (int j = 0; j <= m_lastColumn && j < m_columnList.size(); ++j) {
            QStringList parts = m_columnList[j].split(QLatin1Char('#'));
            if (parts.size() != 3)
                continue;
            for (int k = 1; k < grid->Cols(); ++k) {
                if (grid->ColData(k).toString() == parts[0]) {
                    parts[2] = QString::number(qRound(grid->ColWidth(k) / tpp));
                    break;
                }
            }
            m_columnList[j] = parts.join(QLatin1Char('#'));
            SaveReg(SettingsSection(), m_columnPrefix + QString::number(j), m_columnList[j]);
        }
    } else if (m_viewMode == 2) {
        const double w1 = faReport1->ColWidth(1) / tpp;
        const double w2 = faReport1->ColWidth(2) / tpp;
        m_columnList = {QString::number(w1), QString::number(w2)};
        SaveReg(SettingsSection(), QStringLiteral("ColWidth1"), m_columnList[0]);
        SaveReg(SettingsSection(), QStringLiteral("ColWidth2"), m_columnList[1]);
    }
}

void frmDataCheckReportTree::ShowColumnChooser() {
    StoreColumnLayout();
    QString title;
    if (m_viewMode == 4) {
        title = QStringLiteral("[データシート交換用データ]");
    } else {
        TreeNode* node = tvwMain->SelectedItem();
        title = QLatin1Char('[') + (node && node->Parent() ? node->Parent()->Text() : QString()) +
                QStringLiteral(" - ") + (node ? node->Text() : QString()) + QLatin1Char(']');
    }
    frmSetCols chooser(this);
    chooser.SetMode(m_viewMode);
    chooser.SetEditionNewer(InfoListEdition(m_listKind));
    if (m_viewMode == 4)
        chooser.InitList(0, 0, m_columnList, title);
    else
        chooser.InitList(m_listKind, m_listSubKind, m_columnList, title);
    DialogHelpers::ShowModal(&chooser, this);
    update();
    if (!chooser.Edit())
        return;
    if (m_viewMode == 1 || m_viewMode == 4) {
        Hourglass hourglass;
        setEnabled(false);
        const QString prefix = m_columnPrefix;
        for (int i = 0; i <= m_lastColumn; ++i)
            SaveReg(SettingsSection(), prefix + QString::number(i), chooser.ListData(i));
        if (m_viewMode == 1)
            LayoutInfoList(m_listKind, m_listKind == 5 || m_listKind == 6 ? m_listSubKind : 0);
        else
            LayoutDataSheetList();
        CreateLog();
        setEnabled(true);
    } else if (m_viewMode == 2) {
        const double tpp = Tpp();
        faReport1->SetColWidth(1, static_cast<int>(chooser.ListData(0).toInt() * tpp));
        faReport1->SetColWidth(2, static_cast<int>(chooser.ListData(1).toInt() * tpp));
        m_columnList = {QString::number(faReport1->ColWidth(1) / tpp), QString::number(faReport1->ColWidth(2) / tpp)};
        SaveReg(SettingsSection(), QStringLiteral("ColWidth1"), m_columnList[0]);
        SaveReg(SettingsSection(), QStringLiteral("ColWidth2"), m_columnList[1]);
        update();
    }
}

}  // namespace DvDCD2
