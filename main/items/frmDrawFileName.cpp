#include "main/items/frmDrawFileName.h"

#include "common/mdlStringConv.h"
#include "main/items/ItemHost.h"
#include "main/items/frmSelectDrawing.h"
#include "taskdb/mdlDBAccess.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace DvD20 {

namespace {
QStringList digitsAndLetters() {
    QStringList out;
    for (char c = '0'; c <= '9'; ++c)
        out << QString(QLatin1Char(c));
    for (char c = 'A'; c <= 'Z'; ++c)
        out << QString(QLatin1Char(c));
    return out;
}
int px(int twips) { return int(std::lround(twips / 15.0)); }
QChar narrow(QChar c) {
    const ushort u = c.unicode();
    return (u >= 0xFF01 && u <= 0xFF5E) ? QChar(u - 0xFEE0) : c;
}
}  // namespace

QStringList frmDrawFileName::DrawingTypes() {
    return QStringLiteral(
               "AE AF AL AR AS BR CB CE CM CP CR CS DD DF DH DL DP DR DS DT DU DW EJ EW FB GA GF GP GS GT GV HR "
               "IP IW JN LC LR LS LT MC MG MM NB PF PL PR PS PV RA RB RF RH RL RP RS SH SL SS ST SW TC TF "
               "TL TP TS VP VS WP")
        .split(QLatin1Char(' '));
}

frmDrawFileName::frmDrawFileName(QWidget* owner) : PopupEditor(owner) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    auto label = [this](const QString& text) { return new QLabel(text, this); };
    auto frame = [this](int minWidth) {
        auto* l = new QLabel(this);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(minWidth);
        return l;
    };
    auto combo = [this](const QStringList& items) {
        auto* c = new QComboBox(this);
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->addItems(items);
        c->setMaxVisibleItems(19);
        c->setMinimumWidth(px(900));
        c->lineEdit()->installEventFilter(this);
        c->installEventFilter(this);
        connect(c, qOverload<int>(&QComboBox::activated), this, [this] { Timer->start(); });
        return c;
    };
    QLabel* l = label(QStringLiteral("ライフサイクル(&L):"));
    cboLifeCycle = combo({QStringLiteral("S"), QStringLiteral("D"), QStringLiteral("C"), QStringLiteral("M")});
    l->setBuddy(cboLifeCycle);
    grid->addWidget(l, 0, 0);
    grid->addWidget(cboLifeCycle, 0, 1);
    l = label(QStringLiteral("整理番号(&S):"));
    cboReference = combo(digitsAndLetters());
    l->setBuddy(cboReference);
    grid->addWidget(l, 0, 3);
    grid->addWidget(cboReference, 0, 4);
    l = label(QStringLiteral("図面種類(&T):"));
    cboType = combo(DrawingTypes());
    l->setBuddy(cboType);
    rbnType = new QPushButton(QStringLiteral("..."), this);
    rbnType->setFixedWidth(px(400));
    grid->addWidget(l, 1, 0);
    grid->addWidget(cboType, 1, 1);
    grid->addWidget(rbnType, 1, 2);
    l = label(QStringLiteral("図面番号(&N):"));
    lblNumber = frame(px(840));
    l->setBuddy(cboType);
    grid->addWidget(l, 1, 3);
    grid->addWidget(lblNumber, 1, 4);
    l = label(QStringLiteral("改訂履歴(&R):"));
    cboRevision = combo(digitsAndLetters());
    l->setBuddy(cboRevision);
    rbnRevision = new QPushButton(QStringLiteral("Z"), this);
    rbnRevision->setFixedWidth(px(400));
    grid->addWidget(l, 2, 0);
    grid->addWidget(cboRevision, 2, 1);
    grid->addWidget(rbnRevision, 2, 2);
    grid->addWidget(label(QStringLiteral("拡張子 :")), 2, 3);
    lblFileExt = frame(px(840));
    grid->addWidget(lblFileExt, 2, 4);
    grid->addWidget(label(QStringLiteral("ファイル名 :")), 3, 0);
    lblFileName = frame(px(3645));
    grid->addWidget(lblFileName, 3, 1, 1, 4);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    grid->addWidget(cmdOK, 0, 5);
    grid->addWidget(cmdCancel, 1, 5);
    Timer = new QTimer(this);
    Timer->setInterval(200);
    connect(Timer, &QTimer::timeout, this, [this] {
        Timer->stop();
        lblFileName->setText(ComposeFileName());
    });
    connect(rbnRevision, &QPushButton::clicked, this, [this] {
        cboRevision->setEditText(QStringLiteral("Z"));
        cboRevision->lineEdit()->selectAll();
        Timer->start();
    });
    connect(rbnType, &QPushButton::clicked, this, &frmDrawFileName::ChooseType);
    connect(cmdOK, &QPushButton::clicked, this, &frmDrawFileName::PressOK);
    connect(cmdCancel, &QPushButton::clicked, this, &frmDrawFileName::CloseEditor);
    setMinimumSize(px(6630), px(1575));
    connect(this, &PopupEditor::Hide, this, [this] { m_activated = false; });
}

void frmDrawFileName::SetFileName(const QString& name) { ParseFileName(name); }

void frmDrawFileName::ParseFileName(const QString& name) {
    const bool shaped = name.size() == 8 || (name.size() >= 9 && name.at(8) == QLatin1Char('.'));
    cboLifeCycle->setEditText(shaped ? name.mid(0, 1) : QStringLiteral("D"));
    cboReference->setEditText(shaped ? name.mid(1, 1) : QStringLiteral("1"));
    cboType->setEditText(shaped ? name.mid(2, 2) : QString());
    cboRevision->setEditText(shaped ? name.mid(7, 1) : QStringLiteral("0"));
    lblNumber->setText((QStringLiteral("000") + m_number).right(3));
    lblFileExt->setText(m_fileExt);
    lblFileName->clear();
    for (QComboBox* box : {cboLifeCycle, cboReference, cboType, cboRevision})
        LeaveBox(box);
    lblFileName->setText(ComposeFileName());
    m_fileName.clear();
}

QString frmDrawFileName::ComposeFileName() const {
    QString name = (QStringLiteral(" ") + cboLifeCycle->currentText()).right(1) +
                   (QStringLiteral(" ") + cboReference->currentText()).right(1) +
                   (QStringLiteral("  ") + cboType->currentText()).right(2) +
                   (QStringLiteral("000") + m_number).right(3) +
                   (QStringLiteral(" ") + cboRevision->currentText()).right(1);
    if (!m_fileExt.isEmpty())
        name += QLatin1Char('.') + m_fileExt;
    return name;
}

void frmDrawFileName::LeaveBox(QComboBox* box) {
    const QString text = box->currentText();
    if (box == cboLifeCycle) {
        QString t;
        for (QChar c : text)
            t += narrow(c);
        t = t.toUpper();
        const QString first = t.left(1);
        box->setEditText(QStringLiteral("SDCM").contains(first) && !first.isEmpty() ? first : QString());
    } else if (box == cboType) {
        box->setEditText(mdlStringConv::ConvertString(text, 8, 2, 0, false));
    } else {
        box->setEditText(mdlStringConv::ConvertString(text, 10, 1, 0, false));
    }
}

bool frmDrawFileName::FilterKey(QComboBox* box, QChar& c) const {
    c = narrow(c);
    const int limit = box == cboType ? 2 : 1;
    bool allowed;
    if (box == cboLifeCycle)
        allowed = QStringLiteral("SDCMsdcm").contains(c);
    else if (box == cboType)
        allowed = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    else
        allowed = c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                  (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    if (!allowed)
        return false;
    c = c.toUpper();
    QLineEdit* line = box->lineEdit();
    return line->text().size() - line->selectedText().size() < limit;
}

bool frmDrawFileName::PasteInto(const QString& boxName, const QString& text) {
    QComboBox* box = BoxNamed(boxName);
    if (!box)
        return false;
    // A paste passes no key filter; leaving the box normalises what it holds.
    box->lineEdit()->selectAll();
    box->lineEdit()->insert(text);
    LeaveBox(box);
    lblFileName->setText(ComposeFileName());
    return true;
}

QComboBox* frmDrawFileName::BoxNamed(const QString& name) const {
    if (name == QLatin1String("cboLifeCycle"))
        return cboLifeCycle;
    if (name == QLatin1String("cboReference"))
        return cboReference;
    if (name == QLatin1String("cboType"))
        return cboType;
    if (name == QLatin1String("cboRevision"))
        return cboRevision;
    return nullptr;
}

void frmDrawFileName::SetInput(const QString& name, const QString& value) {
    if (name == QLatin1String("FileExt"))
        SetFileExt(value);
    else if (name == QLatin1String("Number"))
        SetNumber(value);
    else if (name == QLatin1String("FileName"))
        SetFileName(value);
    else if (name == QLatin1String("FolderType"))
        SetFolderType(value.toInt());
    else if (QComboBox* box = BoxNamed(name))
        box->setEditText(value);
}

QString frmDrawFileName::Input(const QString& name) const {
    if (name == QLatin1String("FileExt"))
        return m_fileExt;
    if (name == QLatin1String("Number"))
        return m_number;
    if (name == QLatin1String("FileName"))
        return m_fileName;
    if (name == QLatin1String("FolderType"))
        return QString::number(m_folderType);
    if (QComboBox* box = BoxNamed(name))
        return box->currentText();
    return QString();
}

bool frmDrawFileName::eventFilter(QObject* watched, QEvent* event) {
    for (QComboBox* box : {cboLifeCycle, cboReference, cboType, cboRevision}) {
        if (watched != box->lineEdit() && watched != box)
            continue;
        if (event->type() == QEvent::KeyPress && watched == box->lineEdit()) {
            auto* key = static_cast<QKeyEvent*>(event);
            const QString typed = key->text();
            if (key->key() == Qt::Key_Backspace || typed.isEmpty() || !typed.at(0).isPrint())
                break;
            QChar c = typed.at(0);
            if (!FilterKey(box, c))
                return true;
            box->lineEdit()->insert(QString(c));
            Timer->start();
            return true;
        }
        if (event->type() == QEvent::FocusOut && watched == box) {
            LeaveBox(box);
            Timer->start();
        }
        break;
    }
    return PopupEditor::eventFilter(watched, event);
}

void frmDrawFileName::ChooseType() {
    m_selecting = true;
    frmSelectDrawing dialog(this);
    dialog.SetStdType(mdlDBAccess::GetAppliedStandards().Drawing);
    dialog.LoadLists();
    ItemHost::RunDialog(&dialog);
    update();
    if (dialog.Selected()) {
        cboType->setEditText(dialog.SelectName());
        Timer->start();
    }
    m_selecting = false;
}

void frmDrawFileName::PressOK() {
    m_fileName = ComposeFileName();
    emit Click(m_fileName);
    CloseEditor();
}

void frmDrawFileName::CloseEditor() {
    if (m_selecting)
        return;
    m_activated = false;
    HidePopup();
}

void frmDrawFileName::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && m_selecting) {
        QWidget::changeEvent(event);  // the selection dialog is open: stay
        return;
    }
    PopupEditor::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isVisible() && isActiveWindow() && !m_activated) {
        m_activated = true;
        cboLifeCycle->setFocus();
    }
}

void frmDrawFileName::paintEvent(QPaintEvent* event) {
    PopupEditor::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace DvD20
