#pragma once
// Shared rules of the survey item controllers: the conditions that restrict a survey table to one
// survey class or result class.
#include <QString>

namespace DvD20::mdlRuleSurveyCommon {

// "class = '基準点測量'" ... "class = '用地測量'" for the survey classes 1 to 6; "" for another number.
QString GetSurveyClassWhere(int surveyClass);
// "基準点測量" ... "用地測量" for the survey classes 1 to 6; "" for another number.
QString GetSurveyClassName(int surveyClass);
// "ClassPath = 'KITEN'" (SUIJUN, CHIKEI, ROSEN, KASEN, YOUCHI) and "ResultClassPath = 'WORK'" (DATA,
// OTHRS), joined by " AND " when both numbers are valid; the valid part alone; "" when neither is.
QString GetSurveyClassPathWhere(int surveyClass, int resultClass);
// "SurvResultID = 1" to "SurvResultID = 6"; "" for another number.
QString GetSurveyResultIdWhere(int surveyClass);
// The path mark of the k-th information of a subclass: "A" to "Z" for 1 to 26, "1" to "9" for 27 to 35,
// "" for any other number.
QString GetPathMark(int k);

// The class number 1 to 6 of a class folder name ("KITEN" ...) or a class name ("基準点測量" ...),
// compared whole first, then as contained text in table order; 0 when nothing matches.
int GetSurveyClassOfPath(const QString& text);
int GetSurveyClassNo(const QString& text);
// 1 "WORK", 2 "DATA", 3 "OTHRS", compared whole first, then as contained text; 0 when nothing matches.
int GetSurveyResultClassOfPath(const QString& text);
int GetResultClassNo(const QString& text);
// The task folder of a survey result's files: SURVEY\ClassPath\ResultClassPath of its row. "" when the
// row is missing or either name is not a fixed class folder name (nothing may be put above the SURVEY
// folder through a stored name).
QString GetSurveyResultFolder(qint32 infoid);
QString GetResultFolder(qint32 infoid);
// The text after the third "/" of a folder path; "" when the path has fewer than three "/".
QString GetSubclassFolderName(const QString& path);
QString GetSubclassFolder(const QString& path);
// The last character of the subclass folder name (its path mark); "" when there is none.
QString GetPathMarkOfPath(const QString& path);
QString GetFolderPathMark(const QString& path);
// The path without its last character when it holds three or more "/"; else the path unchanged.
QString RemovePathMark(const QString& path);
QString RemoveFolderPathMark(const QString& path);

}  // namespace DvD20::mdlRuleSurveyCommon
