#include "main/items/mdlRuleSurveyCommon.h"

#include "taskdb/mdlDBAccess.h"

#include <QDir>

namespace DvD20::mdlRuleSurveyCommon {

namespace {
const char* const kClassNames[] = {"基準点測量", "水準測量", "地形測量", "路線測量", "河川測量", "用地測量"};
const char* const kClassPaths[] = {"KITEN", "SUIJUN", "CHIKEI", "ROSEN", "KASEN", "YOUCHI"};
const char* const kResultPaths[] = {"WORK", "DATA", "OTHRS"};
}  // namespace

QString GetSurveyClassName(int surveyClass) {
    return surveyClass >= 1 && surveyClass <= 6 ? QString::fromUtf8(kClassNames[surveyClass - 1]) : QString();
}

QString GetSurveyClassWhere(int surveyClass) {
    if (surveyClass < 1 || surveyClass > 6)
        return QString();
    return QStringLiteral("class = '") + QString::fromUtf8(kClassNames[surveyClass - 1]) + QLatin1Char('\'');
}

QString GetSurveyClassPathWhere(int surveyClass, int resultClass) {
    QString classPart;
    QString resultPart;
    if (surveyClass >= 1 && surveyClass <= 6)
        classPart = QStringLiteral("ClassPath = '") + QLatin1String(kClassPaths[surveyClass - 1]) + QLatin1Char('\'');
    if (resultClass >= 1 && resultClass <= 3)
        resultPart =
            QStringLiteral("ResultClassPath = '") + QLatin1String(kResultPaths[resultClass - 1]) + QLatin1Char('\'');
    if (!classPart.isEmpty() && !resultPart.isEmpty())
        return classPart + QStringLiteral(" AND ") + resultPart;
    return classPart.isEmpty() ? resultPart : classPart;
}

QString GetSurveyResultIdWhere(int surveyClass) {
    if (surveyClass < 1 || surveyClass > 6)
        return QString();
    return QStringLiteral("SurvResultID = ") + QString::number(surveyClass);
}

QString GetPathMark(int k) {
    if (k >= 1 && k <= 26)
        return QString(QChar(u'A' + (k - 1)));
    if (k >= 27 && k <= 35)
        return QString(QChar(u'1' + (k - 27)));
    return QString();
}

namespace {
// The 1-based index of the first name equal to text, else of the first name text contains; 0 for none.
int matchName(const QString& text, const QStringList& names) {
    for (int i = 0; i < names.size(); ++i)
        if (text == names.at(i))
            return i + 1;
    if (text.isEmpty())
        return 0;
    for (int i = 0; i < names.size(); ++i)
        if (text.contains(names.at(i)))
            return i + 1;
    return 0;
}

QStringList names(const char* const* list, int n) {
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << QString::fromUtf8(list[i]);
    return out;
}

int thirdSlash(const QString& path) {
    int at = -1;
    for (int k = 0; k < 3; ++k) {
        at = path.indexOf(QLatin1Char('/'), at + 1);
        if (at < 0)
            return -1;
    }
    return at;
}
}  // namespace

int GetSurveyClassOfPath(const QString& text) {
    static const QStringList folders = names(kClassPaths, 6);
    static const QStringList classes = names(kClassNames, 6);
    QStringList whole = folders + classes;
    for (int i = 0; i < whole.size(); ++i)
        if (text == whole.at(i))
            return i % 6 + 1;
    if (text.isEmpty())
        return 0;
    for (int i = 0; i < whole.size(); ++i)
        if (text.contains(whole.at(i)))
            return i % 6 + 1;
    return 0;
}
int GetSurveyClassNo(const QString& text) { return GetSurveyClassOfPath(text); }

int GetSurveyResultClassOfPath(const QString& text) { return matchName(text, names(kResultPaths, 3)); }
int GetResultClassNo(const QString& text) { return GetSurveyResultClassOfPath(text); }

QString GetSurveyResultFolder(qint32 infoid) {
    dao::Recordset rs =
        mdlDBAccess::OpenTableRecordset(tnSURV_RESULT_INFO, QStringLiteral("ClassPath,ResultClassPath"),
                                        QStringLiteral("infoid=?"), QStringLiteral("infoid"), false, {infoid});
    if (!rs || rs.Eof())
        return QString();
    const QString classPath = mdlDBAccess::FieldToText(rs.Value(QStringLiteral("ClassPath")));
    const QString resultPath = mdlDBAccess::FieldToText(rs.Value(QStringLiteral("ResultClassPath")));
    if (classPath.isEmpty() || resultPath.isEmpty())
        return QString();
    // Only the fixed folder names: a stored text is never allowed to lead outside the SURVEY folder.
    if (!names(kClassPaths, 6).contains(classPath) || !names(kResultPaths, 3).contains(resultPath))
        return QString();
    return mdlDBAccess::GetSurveyFolder() + QLatin1Char('/') + classPath + QLatin1Char('/') + resultPath;
}
QString GetResultFolder(qint32 infoid) { return GetSurveyResultFolder(infoid); }

QString GetSubclassFolderName(const QString& path) {
    const int at = thirdSlash(path);
    return at < 0 ? QString() : path.mid(at + 1);
}
QString GetSubclassFolder(const QString& path) { return GetSubclassFolderName(path); }

QString GetPathMarkOfPath(const QString& path) {
    const QString folder = GetSubclassFolderName(path);
    return folder.isEmpty() ? QString() : folder.right(1);
}
QString GetFolderPathMark(const QString& path) { return GetPathMarkOfPath(path); }

QString RemovePathMark(const QString& path) { return thirdSlash(path) < 0 ? path : path.left(path.size() - 1); }
QString RemoveFolderPathMark(const QString& path) { return RemovePathMark(path); }

}  // namespace DvD20::mdlRuleSurveyCommon
