#include "label/print/basPrintPosition.h"

#include "platform/base/VbVal.h"

#include <algorithm>
#include <cmath>

#include "common/mdlAppCommon.h"
#include "label/state/LibraryState.h"
#include "label/state/basErrTrap.h"
#include "label/state/CPrintPositions.h"
#include "platform/base/Cp932.h"
#include "platform/base/ErrObject.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace DvLBL2::basPrintPosition {

const QString kStandardName = QStringLiteral("標準印刷位置");

namespace {

const QString kRelative = QStringLiteral("Data/PrtPos.dat");

// The quoted fields of one line; a doubled quote inside a field is one quote.
QStringList SplitFields(const QString& line) {
    QStringList fields;
    QString field;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            fields.append(field.trimmed());
            field.clear();
        } else {
            field += c;
        }
    }
    fields.append(field.trimmed());
    return fields;
}

QString Quoted(const QString& text) {
    QString out = text;
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// A whole decimal number of the 32-bit range.
bool ToLong(const QString& text, qint32& value) {
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok || v < INT32_MIN || v > INT32_MAX)
        return false;
    value = static_cast<qint32>(v);
    return true;
}

}  // namespace

QString PrtPosFileForReading() { return mdlAppCommon::ProgramFileForReading(kRelative); }

QString PrtPosFileForWriting() { return mdlAppCommon::ProgramFileForWriting(kRelative); }

QString OpenPrtPosFile() {
    PrintPositions = std::make_shared<CPrintPositions>();
    const QString path = PrtPosFileForReading();
    QFile file(path);
    if (path.isEmpty() || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        PrintPositions->Add(0, QString(), kStandardName);
        return QString();
    }
    QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    for (int i = 1; i < lines.size(); ++i) {
        QByteArray raw = lines[i];
        if (raw.endsWith('\r'))
            raw.chop(1);
        if (raw.isEmpty() && i == lines.size() - 1)
            break;
        const QStringList fields = SplitFields(Cp932::Decode(raw));
        auto position = PrintPositions->Add(0, QString(), QString());
        position->Name = fields.value(0);
        qint32 x = 0;
        qint32 y = 0;
        if (!ToLong(fields.value(1), x) || !ToLong(fields.value(2), y)) {
            Err::Raise(13, QStringLiteral("型が一致しません。"), QStringLiteral("DvLBL2"));
            basErrTrap::Error_Trap();
            break;
        }
        position->Margin->X = x;
        position->Margin->y = y;
    }
    return path;
}

bool SavePrtPosFile(const QString& path) {
    const QString target = path.isEmpty() ? PrtPosFileForWriting() : path;
    QByteArray bytes =
        Cp932::Encode(Quoted(QStringLiteral("登録名")) + QLatin1Char(',') + Quoted(QStringLiteral("上位置")) +
                      QLatin1Char(',') + Quoted(QStringLiteral("下位置")) + QStringLiteral("\r\n"));
    for (const auto& position : PrintPositions->Members()) {
        bytes +=
            Cp932::Encode(Quoted(position->Name) + QLatin1Char(',') + Quoted(QString::number(position->Margin->X)) +
                          QLatin1Char(',') + Quoted(QString::number(position->Margin->y)) + QStringLiteral("\r\n"));
    }
    QSaveFile file(target);
    if (target.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        Err::Raise(76, QStringLiteral("パスが見つかりません。"), QStringLiteral("DvLBL2"));
        basErrTrap::Error_Trap();
        return false;
    }
    return true;
}

QString CmFormat(double cm) { return QString::number(cm, 'f', 3); }

QString CmText(qint32 twips) { return CmFormat(twips / kTwipsPerCm); }

qint32 TwipsOfCm(const QString& text) {
    const double twips = std::nearbyint(VbVal::Val(text) * kTwipsPerCm);
    return static_cast<qint32>(std::clamp(twips, -2147483648.0, 2147483647.0));
}

}  // namespace DvLBL2::basPrintPosition
