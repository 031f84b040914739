#include "main/items/ItemSteps.h"

#include "common/basErrTrap.h"
#include "common/basFileExist.h"
#include "common/basFileIO.h"
#include "common/mdlAppCommon.h"
#include "common/mdlStringConv.h"
#include "main/items/ItemHost.h"
#include "main/items/mdlAppandListIcon.h"
#include "main/items/ItemFiles.h"
#include "main/items/mdlRuleCommon.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/DialogHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/base/LineBreak.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <charconv>

#include <sys/stat.h>

namespace DvD20::ItemSteps {

namespace {

// True, after the notice over owner, when there is no file to open.
bool warnFileMissing(const QString& path, QWidget* owner) {
    if (path.isEmpty()) {
        MsgBox::Show(QStringLiteral("ファイルが見つかりません。"), MsgBox::vbExclamation, mdlAppCommon::GetTitle(),
                     owner);
        return true;
    }
    if (!basFileExist::FileExists(path)) {
        MsgBox::Show(QStringLiteral("ファイル '") + basFileIO::GetFileName(path) +
                         QStringLiteral("' が見つかりません。"),
                     MsgBox::vbExclamation, mdlAppCommon::GetTitle(), owner);
        return true;
    }
    return false;
}

CellRules rulesOfRow(FlexGrid* grid, int row) {
    const long r = mdlRuleCommon::RowRuleId(grid, row);
    CellRules rules;
    rules.limit = mdlRuleCommon::RuleLong(r + 2);
    rules.charClass = mdlRuleCommon::RuleLong(r + 3);
    return rules;
}

// The two steps of MoveRows; setOther writes what follows the id (aside: at the first step, to old id
// + offset), between the id and the mark.
bool moveRowsThroughOffset(qint32 table, const QString& idField, const QMap<qint32, qint32>& moves, qint32 offset,
                           const std::function<bool(dao::Recordset&, qint32, bool)>& setOther) {
    bool done = true;
    for (auto it = moves.begin(); done && it != moves.end(); ++it) {
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(table, QString(), idField + QStringLiteral("=?"), QString(),
                                                            false, {it.key()});
        done = Checked(static_cast<bool>(rs));
        if (done && !rs.Eof())
            done = Checked(rs.Edit()) && Checked(rs.SetValue(idField, it.key() + offset)) &&
                   setOther(rs, it.key() + offset, true) && Checked(rs.SetValue(QStringLiteral("flags1"), 1)) &&
                   Checked(rs.Update());
    }
    for (auto it = moves.begin(); done && it != moves.end(); ++it) {
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(
            table, QString(), QStringLiteral("flags1<>0 AND ") + idField + QStringLiteral("=?"), QString(), false,
            {it.key() + offset});
        done = Checked(static_cast<bool>(rs));
        if (done && !rs.Eof())
            done = Checked(rs.Edit()) && Checked(rs.SetValue(idField, it.value())) && setOther(rs, it.value(), false) &&
                   Checked(rs.SetValue(QStringLiteral("flags1"), 0)) && Checked(rs.Update());
    }
    return done;
}

// The name a copy of source takes in folder: its own, or the first free numbered one; "" when none is free.
QString freeTargetName(const QString& source, const QString& folder) {
    const QString target = folder + QLatin1Char('/') + basFileIO::GetFileName(source);
    return QFileInfo::exists(target) ? mdlRuleCommon::GetUniqueFileName(target) : target;
}

// The copy keeps the source's modification time: the shooting date and the lists' dates rely on it.
void keepModificationTime(const QString& target, const QString& source) {
    QFile copy(target);
    if (copy.open(QIODevice::ReadWrite))
        copy.setFileTime(QFileInfo(source).lastModified(), QFileDevice::FileModificationTime);
}
}  // namespace

bool Checked(bool done) {
    if (!done && Err::Number() == 0)
        Err::Raise(3021, QStringLiteral("カレント レコードがありません。"));
    return done;
}

void RollbackWithMessage() {
    basErrTrap::ShowErrorMessage();
    mdlDBAccess::RollbackTransaction();
}

bool ConfirmFileDelete(const QString& subject, const QString& name, const QString& fileName) {
    return MsgBox::Show(QStringLiteral("選択された") + subject + QStringLiteral(" '") + name +
                            QStringLiteral("' のファイル '") + fileName + QStringLiteral("' を削除しますか?") + kCrLf +
                            kCrLf + QStringLiteral("(削除したファイルはごみ箱へ移動します。)"),
                        MsgBox::vbExclamation | MsgBox::vbYesNo | MsgBox::vbDefaultButton2,
                        QStringLiteral("削除確認")) != MsgBox::vbNo;
}

bool ConfirmFileReplace(const QString& source, const QString& current, const QString& owner, const QString& fileName) {
    if (ItemFiles::SameFile(source, current)) {
        MsgBox::Show(
            QStringLiteral("追加元ファイルに現在のファイルが指定されたため、ファイルの登録はおこなわれませんでした。"),
            MsgBox::vbExclamation, QStringLiteral("登録中止"));
        return false;
    }
    return MsgBox::Show(QStringLiteral("選択された") + owner + QStringLiteral("にはファイル '") + fileName +
                            QStringLiteral("' が既に存在しています。") + kCrLf +
                            QStringLiteral("このファイルを置き換えますか?") + kCrLf +
                            QStringLiteral("(置き換えられるファイルはごみ箱へ移動します。)"),
                        MsgBox::vbExclamation | MsgBox::vbOKCancel, QStringLiteral("置き換え確認")) != MsgBox::vbCancel;
}

bool ConfirmItemDelete(const QString& subject, const QString& name, const QStringList& fileNames) {
    QString prompt = QStringLiteral("選択された") + subject + QStringLiteral(" '") + name +
                     QStringLiteral("' を削除してもよろしいですか?") + kCrLf;
    if (fileNames.size() == 1)
        prompt += kCrLf + QStringLiteral("(この") + subject + QStringLiteral("に関連付けられたファイル '") +
                  fileNames.first() + QStringLiteral("' はごみ箱へ移動します。)");
    else if (fileNames.size() > 1)
        prompt += kCrLf + QStringLiteral("(この") + subject + QStringLiteral("に関連付けられた ") +
                  QString::number(fileNames.size()) + QStringLiteral(" 個のファイルはごみ箱へ移動します。)");
    return MsgBox::Show(prompt, MsgBox::vbExclamation | MsgBox::vbYesNo | MsgBox::vbDefaultButton2,
                        QStringLiteral("削除確認")) != MsgBox::vbNo;
}

void ShowSourceMissing() {
    MsgBox::Show(QStringLiteral("追加元ファイルが見つからないため置き換えを中断します。") + kCrLf +
                     QStringLiteral("追加元ファイルが削除されたか、デバイスから読み取れません。"),
                 MsgBox::vbCritical, QStringLiteral("エラー"));
}

void ShowCopyFailed() {
    MsgBox::Show(QStringLiteral("追加元ファイルのコピーに失敗しました。"), MsgBox::vbCritical,
                 QStringLiteral("エラー"));
}

void OpenFileOrWarn(const QString& path, QWidget* owner) {
    if (warnFileMissing(path, owner))
        return;
    ItemHost::OpenWithLinkedApp(path, ItemHost::OwnerWindow(), QString(), QString(), true);
}

void ShowPropertiesOrWarn(const QString& path, QWidget* owner) {
    if (warnFileMissing(path, owner))
        return;
    mdlRuleCommon::ShowFileProperty(path, owner);
}

void AddFileNameRow(QDialog* dialog, QGridLayout* grid, const QString& caption, QLabel*& label, QLineEdit*& name,
                    QPushButton*& open, QPushButton*& properties, const std::function<QString()>& path) {
    label = new QLabel(caption, dialog);
    name = new QLineEdit(dialog);
    name->setReadOnly(true);
    name->setMaxLength(254);
    name->setStyleSheet(QStringLiteral("QLineEdit { background: palette(button); }"));
    open = new QPushButton(QStringLiteral("開く(&O)"), dialog);
    properties = new QPushButton(QStringLiteral("プロパティ(&R)"), dialog);
    grid->addWidget(label, 0, 0);
    grid->addWidget(name, 0, 1);
    grid->addWidget(open, 0, 2);
    grid->addWidget(properties, 0, 3);
    QObject::connect(open, &QPushButton::clicked, dialog, [dialog, path] { OpenFileOrWarn(path(), dialog); });
    QObject::connect(properties, &QPushButton::clicked, dialog,
                     [dialog, path] { ShowPropertiesOrWarn(path(), dialog); });
}

QComboBox* AddComboRow(QDialog* dialog, QGridLayout* grid, int row, const QString& caption, QLabel*& label) {
    label = new QLabel(caption, dialog);
    auto* box = new QComboBox(dialog);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    label->setBuddy(box);
    box->installEventFilter(dialog);
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1, 1, 3);
    return box;
}

void AddDialogFoot(QDialog* dialog, QVBoxLayout* layout, QFrame** line, QPushButton** help, QPushButton*& ok,
                   QPushButton*& cancel) {
    if (line) {
        *line = new QFrame(dialog);
        (*line)->setFrameShape(QFrame::HLine);
        (*line)->setFrameShadow(QFrame::Sunken);
        layout->addWidget(*line);
    }
    auto* buttons = new QHBoxLayout();
    if (help)
        *help = new QPushButton(QStringLiteral("ヘルプ(&H)"), dialog);
    ok = new QPushButton(QStringLiteral("OK"), dialog);
    cancel = new QPushButton(QStringLiteral("キャンセル"), dialog);
    if (help)
        buttons->addWidget(*help);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
}

QTimer* NewConvertNoticeTimer(QDialog* dialog) {
    auto* timer = new QTimer(dialog);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, dialog, [timer] {
        timer->stop();
        mdlStringConv::ShowConvertNotice();
    });
    return timer;
}

bool CloseBoxCancels(QCloseEvent* event, const std::function<void()>& cancel) {
    if (DialogHelpers::UnloadModeOf(event) != DialogHelpers::vbFormControlMenu)
        return false;
    event->ignore();
    cancel();
    return true;
}

bool BeginCellSave(FlexGrid* grid, int row, int fileRow, const QString& value, bool& cancel, CellRules& rules,
                   const std::function<bool()>& deleteFile) {
    if (grid && row == fileRow && value.isEmpty()) {
        rules = rulesOfRow(grid, row);
        if (!deleteFile())
            cancel = true;
        return false;
    }
    return BeginCellSave(grid, row, cancel, rules);
}

bool BeginCellSave(FlexGrid* grid, int row, bool& cancel, CellRules& rules, bool showError) {
    if (!grid) {
        cancel = true;
        return false;
    }
    rules = rulesOfRow(grid, row);
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction()) {
        if (showError)
            basErrTrap::ShowErrorMessage();
        cancel = true;
        return false;
    }
    return true;
}

bool EditOrAdd(dao::Recordset& rs, const QString& idField, qint32 id) {
    if (!rs)
        return Checked(false);
    if (rs.Eof())
        return Checked(rs.AddNew()) && Checked(rs.SetValue(idField, id));
    return Checked(rs.Edit());
}

bool EndCellSave(bool done, bool& cancel) {
    if (done)
        done = mdlDBAccess::CommitTransaction();
    if (!done) {
        RollbackWithMessage();
        cancel = true;
    }
    return done;
}

bool ClearFileField(dao::Recordset& rs, const QString& field) {
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction())
        return false;
    const bool done = Checked(rs.Edit()) && Checked(rs.SetValue(field, QString())) && Checked(rs.Update()) &&
                      mdlDBAccess::CommitTransaction();
    if (!done)
        RollbackWithMessage();
    return done;
}

void TrashUnnamedFiles(qint32 table, const QString& field, const QStringList& paths) {
    QStringList unnamed;
    for (const QString& path : paths) {
        if (path.isEmpty() || unnamed.contains(path))
            continue;
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(table, field, field + QStringLiteral("=?"), QString(),
                                                            false, {QFileInfo(path).fileName()});
        // A table that cannot be read keeps the file: it is never lost for a failed look.
        if (rs && rs.Eof())
            unnamed << path;
        Err::Clear();
    }
    if (!unnamed.isEmpty())
        ItemFiles::TrashFiles(unnamed);
}

bool MoveMainRows(qint32 table, const QString& idField, const QVector<qint32>& ids, qint32 offset) {
    const qint32 upper = static_cast<qint32>(ids.size()) - 1;
    bool done = true;
    {
        dao::Recordset rs =
            mdlDBAccess::OpenTableRecordset(table, idField + QStringLiteral(",flags1"), QString(), idField, false);
        done = static_cast<bool>(rs);
        for (qint32 j = 1; done && j <= upper; ++j) {
            if (!ids[j])
                continue;
            rs.FindFirst(idField + QStringLiteral("=?"), {j});
            if (rs.NoMatch())
                continue;
            done = Checked(rs.Edit()) && Checked(rs.SetValue(idField, j + offset)) &&
                   Checked(rs.SetValue(QStringLiteral("flags1"), 1)) && Checked(rs.Update());
        }
    }
    if (done) {
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(table, idField + QStringLiteral(",vno,flags1"),
                                                            QStringLiteral("flags1<>0"), idField, false);
        done = static_cast<bool>(rs);
        for (qint32 j = 1; done && j <= upper; ++j) {
            if (!ids[j])
                continue;
            rs.FindFirst(idField + QStringLiteral("=?"), {j + offset});
            if (rs.NoMatch())
                continue;
            done = Checked(rs.Edit()) && Checked(rs.SetValue(idField, ids[j])) &&
                   Checked(rs.SetValue(QStringLiteral("vno"), ids[j])) &&
                   Checked(rs.SetValue(QStringLiteral("flags1"), 0)) && Checked(rs.Update());
        }
    }
    return done;
}

bool MoveChildRows(qint32 table, const QString& column, qint32 upper, qint32 offset,
                   const std::function<qint32(qint32)>& newId) {
    dao::Recordset rs =
        mdlDBAccess::OpenTableRecordset(table, column + QStringLiteral(",flags1"), QString(), column, false);
    bool done = static_cast<bool>(rs);
    while (done && !rs.Eof()) {
        const qint32 id = mdlDBAccess::FieldToLong(rs.Value(column));
        if (id >= 0 && id <= upper && newId(id))
            done = Checked(rs.Edit()) && Checked(rs.SetValue(column, id + offset)) &&
                   Checked(rs.SetValue(QStringLiteral("flags1"), 1)) && Checked(rs.Update());
        rs.MoveNext();
    }
    if (done)
        done = rs.MoveFirst() || rs.Eof();
    while (done && !rs.Eof()) {
        const qint32 id = mdlDBAccess::FieldToLong(rs.Value(column)) - offset;
        const bool marked = mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("flags1"))) != 0;
        if (marked && id >= 0 && id <= upper && newId(id))
            done = Checked(rs.Edit()) && Checked(rs.SetValue(column, newId(id))) &&
                   Checked(rs.SetValue(QStringLiteral("flags1"), 0)) && Checked(rs.Update());
        rs.MoveNext();
    }
    return done;
}

bool MoveRows(qint32 table, const QString& idField, const QMap<qint32, qint32>& moves, qint32 offset, bool withVno) {
    return moveRowsThroughOffset(table, idField, moves, offset, [withVno](dao::Recordset& rs, qint32 id, bool aside) {
        return aside || !withVno || Checked(rs.SetValue(QStringLiteral("vno"), id));
    });
}

bool MoveRowsWithNumberText(qint32 table, const QString& numberField, const QMap<qint32, qint32>& moves,
                            qint32 offset) {
    return moveRowsThroughOffset(table, QStringLiteral("id"), moves, offset,
                                 [&numberField](dao::Recordset& rs, qint32 id, bool) {
                                     return Checked(rs.SetValue(numberField, QString::number(id)));
                                 });
}

QMap<qint32, qint32> ApplyNewOrder(qint32 table, QVector<qint32>& order, qint32 count, qint32& offset,
                                   const std::function<bool(const QMap<qint32, qint32>&, qint32)>& move) {
    QMap<qint32, qint32> moves;
    for (int j = 1; j < order.size(); ++j) {
        if (order[j] == j)
            order[j] = 0;
        if (order[j] > 0)
            moves.insert(j, order[j]);
    }
    if (count == 0 || moves.isEmpty())
        return {};
    offset = (count / 10000) * 10000 + 10000;
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction())
        return {};
    bool done = move(moves, offset);
    if (done)
        done = ClearMarks(table, true);
    if (done)
        done = mdlDBAccess::CommitTransaction();
    if (!done) {
        RollbackWithMessage();
        return {};
    }
    return moves;
}

bool ClearMarks(qint32 table, bool wholeRows) {
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(table, wholeRows ? QString() : QStringLiteral("flags1"),
                                                        QStringLiteral("flags1<>0"), QString(), false);
    bool done = wholeRows ? Checked(static_cast<bool>(rs)) : static_cast<bool>(rs);
    while (done && !rs.Eof()) {
        done = Checked(rs.Edit()) && Checked(rs.SetValue(QStringLiteral("flags1"), 0)) && Checked(rs.Update());
        rs.MoveNext();
    }
    return done;
}

QString PlaceFile(const QString& source, const QString& folder, const QString& current, ItemFiles::Staging& staging) {
    QDir().mkpath(folder);
    if (!QFileInfo(folder).isDir())
        return QString();
    const QString temp = ItemFiles::CopyToPrivateName(source, folder);
    if (temp.isEmpty())
        return QString();
    // The current file steps aside first, so a file of the same name keeps that name.
    if (!current.isEmpty() && basFileExist::FileExists(current) && !staging.SetAside(current)) {
        QFile::remove(temp);
        return QString();
    }
    const QString target = freeTargetName(source, folder);
    if (target.isEmpty() || !QFile::rename(temp, target)) {
        QFile::remove(temp);
        return QString();
    }
    keepModificationTime(target, source);
    return target;
}

QString BeginFileRegistration(const QString& source, const QString& folder, const QString& current,
                              ItemFiles::Staging& staging) {
    Err::Clear();
    if (!mdlDBAccess::BeginTransaction())
        return QString();
    if (!basFileExist::FileExists(source)) {
        ShowSourceMissing();
        mdlDBAccess::RollbackTransaction();
        return QString();
    }
    const QString target = PlaceFile(source, folder, current, staging);
    if (target.isEmpty()) {
        ShowCopyFailed();
        mdlDBAccess::RollbackTransaction();
        staging.Restore();
    }
    return target;
}

bool EndFileRegistration(bool done, const QString& target, ItemFiles::Staging& staging) {
    if (done)
        done = mdlDBAccess::CommitTransaction();
    if (!done) {
        RollbackWithMessage();
        QFile::remove(target);
        staging.Restore();
        return false;
    }
    staging.Discard();
    return true;
}

QString CopyUnderFreeName(const QString& source, const QString& folder, bool keepTime) {
    if (!basFileExist::FileExists(source))
        return QString();
    QDir().mkpath(folder);
    if (!QFileInfo(folder).isDir())
        return QString();
    // The free name is settled before copying: a source without one is not copied at all.
    const QString target = freeTargetName(source, folder);
    if (target.isEmpty())
        return QString();
    const QString temp = ItemFiles::CopyToPrivateName(source, folder);
    if (temp.isEmpty())
        return QString();
    if (!QFile::rename(temp, target)) {
        QFile::remove(temp);
        return QString();
    }
    if (keepTime)
        keepModificationTime(target, source);
    return target;
}

qint32 LastValue(dao::Recordset& rs, const QString& field) {
    if (rs.Eof())
        return 0;
    rs.MoveLast();
    return mdlDBAccess::FieldToLong(rs.Value(field));
}

bool CloseIdGap(qint32 table, qint32 from, QMap<qint32, qint32>& moves,
                const std::function<bool(dao::Recordset&, qint32)>& setNumber) {
    dao::Recordset rs =
        mdlDBAccess::OpenTableRecordset(table, QString(), QStringLiteral("id>=?"), QStringLiteral("id"), false, {from});
    bool done = Checked(static_cast<bool>(rs));
    qint32 next = from;
    while (done && !rs.Eof()) {
        const qint32 old = mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("id")));
        if (old != next)
            moves.insert(old, next);
        if (setNumber)
            done = Checked(rs.Edit()) && Checked(rs.SetValue(QStringLiteral("id"), next)) && setNumber(rs, next) &&
                   Checked(rs.Update());
        else if (old != next)
            done = Checked(rs.Edit()) && Checked(rs.SetValue(QStringLiteral("id"), next)) && Checked(rs.Update());
        ++next;
        rs.MoveNext();
    }
    return done;
}

bool RenumberOwnRows(qint32 table, const QString& ownerField, qint32 owner, QMap<qint32, qint32>* numbers) {
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(table, QString(), ownerField + QStringLiteral("=?"),
                                                        QStringLiteral("vno"), false, {owner});
    bool done = Checked(static_cast<bool>(rs));
    qint32 vno = 0;
    while (done && !rs.Eof()) {
        ++vno;
        if (numbers)
            numbers->insert(mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("id"))), vno);
        done = Checked(rs.Edit()) && Checked(rs.SetValue(QStringLiteral("vno"), vno)) && Checked(rs.Update());
        rs.MoveNext();
    }
    return done;
}

bool SaveRowFields(qint32 table, qint32 id, const QList<QPair<QString, QVariant>>& fields) {
    ItemHost::SetDBWatchEnabled(false);
    mdlDBAccess::BeginEdit();
    Err::Clear();
    bool done = mdlDBAccess::BeginTransaction();
    const bool began = done;
    if (done) {
        dao::Recordset rs = mdlDBAccess::OpenTableRecordset(table, QString(), QStringLiteral("id=?"),
                                                            QStringLiteral("id"), false, {id});
        done = Checked(rs && !rs.Eof()) && Checked(rs.Edit());
        for (const auto& field : fields)
            done = done && Checked(rs.SetValue(field.first, field.second));
        done = done && Checked(rs.Update());
        if (done)
            done = mdlDBAccess::CommitTransaction();
    }
    if (!done) {
        Checked(false);
        basErrTrap::ShowErrorMessage();
        if (began)
            mdlDBAccess::RollbackTransaction();
    }
    mdlDBAccess::EndEdit();
    ItemHost::SetDBWatchEnabled(true);
    return done;
}

RowFile::RowFile(const QString& path, const ItemFiles::EntryLook& look) : path(path), file(path) {
    if (!look.seen) {
        *this = RowFile(path);
        return;
    }
    if (!look.isFile)
        return;
    exists = true;
    size = look.size;
    modifiedMs = look.modifiedMs;
}

RowFile RowFile::Stored(const QString& folder, const QString& name) {
    ItemFiles::EntryLook look;
    const QString path = ItemFiles::StoredPath(folder, name, &look);
    return RowFile(path, look);
}

RowFile::RowFile(const QString& path) : path(path), file(path) {
    // A NUL names nothing (the encoded name would stop short of it).
    if (path.isEmpty() || path.contains(QChar(0)))
        return;
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || S_ISDIR(info.st_mode))
        return;
    exists = true;
    size = info.st_size;
    modifiedMs = qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
}

FileColumn FileColumnOf(const QString& key) {
    if (key == QLatin1String("FileSize"))
        return FileColumn::Size;
    if (key == QLatin1String("FileType"))
        return FileColumn::Type;
    if (key == QLatin1String("Date"))
        return FileColumn::Date;
    return FileColumn::None;
}

bool FileColumnText(const QString& key, const RowFile& row, QString& value) {
    return FileColumnText(FileColumnOf(key), row, value);
}

bool FileColumnText(FileColumn column, const RowFile& row, QString& value) {
    switch (column) {
    case FileColumn::Size: value = mdlRuleCommon::FileSizeText(row.size, row.exists); return true;
    case FileColumn::Type:
        value = row.exists ? basFileIO::GetFileTypeName(row.file, true) : QStringLiteral("( ! ) リンク切れ");
        return true;
    case FileColumn::Date: value = row.exists ? mdlRuleCommon::FileDateText(row.modifiedMs) : QString(); return true;
    case FileColumn::None: break;
    }
    return false;
}

namespace {
// The index of the field name in a list of the fields' names as a look-up by name finds it: the
// first whose name matches, case ignored; -1 for none.
int FieldIndexIn(const QStringList& names, const QString& name) {
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QStringList FieldNames(const dao::Recordset& rs) {
    QStringList names;
    const dao::Fields fields = rs ? rs.Fields() : dao::Fields();
    for (int i = 0; i < fields.Count(); ++i)
        names << fields.Item(i).Name();
    return names;
}
}  // namespace

QVector<ListColumn> ListColumns(const ListView* list) {
    QVector<ListColumn> columns;
    if (!list)
        return columns;
    columns.reserve(list->ColumnCount());
    for (int i = 1; i <= list->ColumnCount(); ++i) {
        ListColumn column;
        column.key = list->Column(i)->Key();
        column.file = FileColumnOf(column.key);
        columns.append(column);
    }
    return columns;
}

QVector<ListColumn> ListColumns(const ListView* list, const dao::Recordset& rs) {
    QVector<ListColumn> columns = ListColumns(list);
    const QStringList names = FieldNames(rs);
    for (ListColumn& column : columns)
        column.field = FieldIndexIn(names, column.key);
    return columns;
}

ListColumn FieldColumn(const dao::Recordset& rs, const QString& name) {
    ListColumn column;
    column.key = name;
    column.field = FieldIndexIn(FieldNames(rs), name);
    return column;
}

QVariant FieldValue(const dao::Recordset& rs, const ListColumn& column) {
    return column.field >= 0 ? rs.Value(column.field) : rs.Value(column.key);
}

QString FieldText(const dao::Recordset& rs, const ListColumn& column) {
    return mdlDBAccess::FieldToText(FieldValue(rs, column));
}

QString RowKey(QLatin1StringView prefix, qint64 id) {
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, id).ptr;
    QString key;
    key.reserve(prefix.size() + (end - digits));
    key.append(prefix);
    key.append(QLatin1StringView(digits, end - digits));
    return key;
}

QStringList FieldTexts(dao::Recordset& rs, const ListColumn& column) {
    QStringList texts;
    if (!rs)
        return texts;
    texts.reserve(rs.RecordCount());
    for (; !rs.Eof(); rs.MoveNext())
        texts.append(FieldText(rs, column));
    if (!texts.isEmpty())
        rs.MoveFirst();
    return texts;
}

QStringList LookAheadAtFiles(ItemFiles::FolderScope& scope, dao::Recordset& rs, const QString& fileField) {
    const QStringList names = FieldTexts(rs, FieldColumn(rs, fileField));
    scope.LookAhead(names);
    return names;
}

ListItem* AddFileListItem(ListView* list, const QString& key, const RowFile& file) {
    ListItem* item = list->AddItem(key);
    if (!item)
        return nullptr;
    const QString icon = file.exists ? mdlAppandListIcon::GetFileTypeIcon(list->SmallIcons(), file.path) : QString();
    if (icon.isEmpty() || !item->SetSmallIcon(icon))
        item->SetSmallIcon(QStringLiteral("UNKNOWN"));
    return item;
}

void FillFileListRow(ListItem* item, ListView* list, const dao::Recordset& rs, const RowFile& file,
                     const std::function<bool(const QString& key, QString& value)>& ownColumn) {
    if (list)
        FillFileListRow(item, ListColumns(list), rs, file, ownColumn);
}

void FillFileListRow(ListItem* item, const QVector<ListColumn>& columns, const dao::Recordset& rs, const RowFile& file,
                     const std::function<bool(const QString& key, QString& value)>& ownColumn) {
    if (!item)
        return;
    item->SetTag(file.exists ? file.path : QString());
    QStringList texts;
    texts.reserve(columns.size());
    for (const ListColumn& column : columns) {
        QString value;
        if (!(ownColumn && ownColumn(column.key, value)) && !FileColumnText(column.file, file, value))
            value = FieldText(rs, column);
        texts.append(value);
    }
    item->SetTexts(texts);
}

void SelectNewListItem(ListView* list, ListItem* item) {
    if (!list)
        return;
    for (ListItem* selected : list->SelectedItems())
        selected->SetSelected(false);
    if (item) {
        list->SetSelectedItem(item);
        item->EnsureVisible();
    }
}

QMap<qint32, qint32> OrderMoves(QVector<qint32>& order) {
    QMap<qint32, qint32> moves;
    for (int i = 1; i < order.size(); ++i) {
        if (order[i] == i)
            order[i] = 0;
        if (order[i] != 0)
            moves.insert(i, order[i]);
    }
    return moves;
}

QMap<qint32, ListItem*> RekeyListItems(ListView* list, const QString& keyPrefix, const QMap<qint32, qint32>& moves,
                                       qint32 offset) {
    QMap<qint32, ListItem*> moved;
    if (!list)
        return moved;
    QMap<qint32, ListItem*> parked;
    for (auto it = moves.begin(); it != moves.end(); ++it)
        if (ListItem* item = list->Item(keyPrefix + QString::number(it.key()))) {
            item->SetKey(keyPrefix + QString::number(it.key() + offset));
            parked.insert(it.key(), item);
        }
    for (auto it = parked.begin(); it != parked.end(); ++it) {
        const qint32 to = moves.value(it.key());
        it.value()->SetKey(keyPrefix + QString::number(to));
        moved.insert(to, it.value());
    }
    return moved;
}

}  // namespace DvD20::ItemSteps
