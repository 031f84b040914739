/*
 * Caches two folders, runs the missing-file prompt and leads soil-test codes to their checkers.
 * The folders and the two functions that can answer the prompt are held in function-local statics,
 * shared by all callers in the process. PromptReplaceDisk builds a request, passes it through
 * AskReplaceDisk and acts on the answer until the file is found or the user gives up. For data
 * sheets, GetDataSheetKind turns a code into a number, DataSheetCheckerClass turns that into a
 * class name, and CheckerFactory makes the object.
 */
#include "datacheck/engine/mdlAppCommon.h"

#include "datacheck/engine/CheckerFactory.h"
#include "datacheck/engine/ICheckOwner.h"
#include "common/basFileIO.h"
#include "common/basTempPath.h"
#include "common/mdlAppCommon.h"
#include "common/PathRule.h"

#include <QCoreApplication>
#include <QWidget>

namespace DvDCD2::mdlAppCommon {

namespace {

// A function-local static is built on first use, so callers need not care about the start-up order
// of globals. The reference returned serves for both reading and writing.
QString& LibraryFolder() {
    static QString folder;
    return folder;
}

QString& TempFolder() {
    static QString folder;
    return folder;
}

ReplaceDiskProvider& Provider() {
    static ReplaceDiskProvider provider;
    return provider;
}

// One row per test code. Several codes may share a kind, as A1203 and B0122 share 1, so the code
// cannot be derived back from the kind.
struct TestCode {
    const char* code;
    qint32 kind;
    const char* name;
};

// The codes in the order the comparisons take them.
const TestCode kTestCodes[] = {
    {"A1202", 0, "土粒子の密度試験"},
    {"A1203", 1, "土の含水比試験"},
    {"B0122", 1, "電子レンジを用いた土の含水試験"},
    {"A1204", 2, "土の粒度試験"},
    {"B0132", 3, "石分を含む地盤材料の粒度試験"},
    {"A1223", 4, "土の細粒分含有率試験"},
    {"A1205", 5, "土の液性限界・塑性限界試験"},
    {"B0142", 6, "フォールコーンを用いた土の液性限界試験"},
    {"A1209", 7, "土の収縮定数試験"},
    {"B0151", 8, "土の保水性試験"},
    {"A1224", 9, "砂の最小密度・最大密度試験"},
    {"A1225", 10, "土の湿潤密度試験"},
    {"B0211", 11, "土懸濁液のpH試験"},
    {"B0212", 11, "土懸濁液の電気伝導率試験"},
    {"A1226", 12, "土の強熱減量試験"},
    {"B0231", 13, "土の有機炭素含有量試験"},
    {"B0241", 14, "土の水溶性成分試験"},
    {"B0051", 15, "地盤材料の工学的分類"},
    {"A1218", 16, "土の透水試験"},
    {"A1217", 17, "土の段階載荷による圧密試験"},
    {"A1227", 18, "土の定ひずみ速度載荷による圧密試験"},
    {"A1216", 19, "土の一軸圧縮試験"},
    {"B0520", 20, "土の三軸試験の供試体作成・設置"},
    {"B0521", 21, "土の非圧密非排水（UU）三軸圧縮試験"},
    {"B0522", 21, "土の圧密非排水（CU）三軸圧縮試験"},
    {"B0523", 21, "土の圧密非排水（CUb）三軸圧縮試験"},
    {"B0524", 21, "土の圧密排水（CD）三軸圧縮試験"},
    {"B0525", 22, "土のK0圧密非排水三軸圧縮（K0CUbC）試験"},
    {"B0526", 22, "土のK0圧密非排水三軸伸張（K0CUbE）試験"},
    {"B0527", 23, "不飽和土の三軸圧縮試験"},
    {"B0530", 24, "粗粒土の三軸試験の供試体作成・設置"},
    {"B0541", 25, "土の繰返し非排水三軸試験"},
    {"B0542", 26, "地盤材料の変形特性を求めるための繰返し三軸試験"},
    {"B0543", 26, "土の変形特性を求めるための中空円筒供試体による繰返しねじりせん断試験"},
    {"B0550", 27, "土のねじりせん断試験用中空円筒供試体の作製・設置"},
    {"B0551", 28, "土の中空円筒供試体によるねじりせん断試験"},
    {"B0560", 29, "土の圧密定体積一面せん断試験"},
    {"B0561", 29, "土の圧密定圧一面せん断試験"},
    {"A1210", 30, "突固めによる土の締固め試験"},
    {"A1228", 31, "締固めた土のコーン指数試験"},
    {"A1211", 32, "CBR試験"},
};

// Tests listed without a data-sheet checker.
const char* const kOtherTests =
    "B0102#B0811#B0812#B0821#B0831#B1121#B1122#B1221#B1222#B1223#B1224#B1231#B1311#B1312#B1313#B1314#"
    "B1315#B1316#B1321#B1322#B1323#A1219#A1220#A1221#B1411#B1421#B1431#B1433#B1435#A1215#A1222#B1521#"
    "A1214#B1611#B1612#B1613#B1614#B1711#B1712#B1718#B1721#B1725#B1731#B1811#B1812#B1813#B1814#B1815#"
    "B1816#B1831#B2110#B2121#B2132#B2134#B2521#B2531#C0110#C0120#C0130#99999";

// Indexed by the kind in kTestCodes, so the order of both tables must stay in step. Code B0522 has
// kind 21 and therefore gets CCheckXMLB0521.
const char* const kCheckerClasses[33] = {
    "CCheckXMLA1202", "CCheckXMLA1203", "CCheckXMLA1204", "CCheckXMLB0132", "CCheckXMLA1223", "CCheckXMLA1205",
    "CCheckXMLB0142", "CCheckXMLA1209", "CCheckXMLB0151", "CCheckXMLA1224", "CCheckXMLA1225", "CCheckXMLB0211",
    "CCheckXMLA1226", "CCheckXMLB0231", "CCheckXMLB0241", "CCheckXMLB0051", "CCheckXMLA1218", "CCheckXMLA1217",
    "CCheckXMLA1227", "CCheckXMLA1216", "CCheckXMLB0520", "CCheckXMLB0521", "CCheckXMLB0525", "CCheckXMLB0527",
    "CCheckXMLB0530", "CCheckXMLB0541", "CCheckXMLB0542", "CCheckXMLB0550", "CCheckXMLB0551", "CCheckXMLB0560",
    "CCheckXMLA1210", "CCheckXMLA1228", "CCheckXMLA1211",
};

// Kept apart from Provider() so that clearing the provider brings the dialog back.
ReplaceDiskProvider& Dialog() {
    static ReplaceDiskProvider dialog;
    return dialog;
}

}  // namespace

void LoadLibraryFolder() {
    LibraryFolder() = PathRule::RemoveTrailingSeparators(::mdlAppCommon::RunningProgramFolder());
}

// Loads on the first call and again on later ones for as long as the stored folder is empty.
QString GetLibraryFolder() {
    if (LibraryFolder().isEmpty())
        LoadLibraryFolder();
    return LibraryFolder();
}

void InitTempPath() { TempFolder() = basTempPath::GetTempFolder(1024); }

QString GetTempFolderPath() {
    if (TempFolder().isEmpty())
        InitTempPath();
    return TempFolder();
}

void SetReplaceDiskProvider(ReplaceDiskProvider provider) { Provider() = std::move(provider); }

void SetReplaceDiskDialog(ReplaceDiskProvider dialog) { Dialog() = std::move(dialog); }

// With neither function set, the answer is ignore, so a program without windows does not wait for
// a user.
ReplaceDiskAnswer AskReplaceDisk(const ReplaceDiskRequest& request) {
    if (Provider())
        return Provider()(request);
    return Dialog() ? Dialog()(request) : AnswerIgnore(request);
}

bool ReplaceDiskAsksNoOne() {
    using Plain = ReplaceDiskAnswer (*)(const ReplaceDiskRequest&);
    if (Provider()) {
        // target() gives a pointer only when the std::function holds a plain function of this
        // exact type. A lambda that merely calls AnswerIgnore is not recognised and counts as
        // asking someone.
        const Plain* plain = Provider().target<Plain>();
        return plain && *plain == &AnswerIgnore;
    }
    return !Dialog();
}

ReplaceDiskAnswer AnswerIgnore(const ReplaceDiskRequest& request) {
    ReplaceDiskAnswer answer;
    answer.Answer = ReplaceDiskAnswer::Ignore;
    answer.Path = request.Path;
    return answer;
}

QString ReplaceDiskMessage(const QString& path) {
    QStringList lines;
    if (basFileIO::GetDriveType(path) == 4) {
        lines << QStringLiteral("が現在のディスクに見つかりませんでした。")
              << QStringLiteral("次のディスク、またはこのファイルがあるディスクを挿入して「続行」を選択して下さい。")
              << QStringLiteral("もしもCD-ROM以外の場所から読み込む場合は場所を指定してください。");
    } else {
        // The empty string stands in for the third line of the disc wording, so both forms come to
        // four lines.
        lines << QStringLiteral("が見つかりませんでした。")
              << QStringLiteral("このファイルがあるフォルダを指定して「続行」を選択して下さい。") << QString();
    }
    lines << QStringLiteral("「無視」を選択するとこのファイルの読み込みを行いません。");
    return lines.join(QStringLiteral("\r\n"));
}

// Looks for the file before asking, so a file that is present never raises the prompt. A resume
// only changes path and goes round again, where the new place is checked in the same way. A place
// tried in vain stays in path if the user then ignores or cancels.
qint32 PromptReplaceDisk(QString& path, ICheckOwner* owner, bool useIgnoreAll) {
    // Taken once at entry, because path changes with each resume while the file wanted stays the
    // same.
    const QString name = PathRule::FileNameOf(path);
    QWidget* form = owner ? owner->OwnerForm() : nullptr;
    for (;;) {
        const QString found = PathRule::FindPath(path);
        if (!found.isEmpty()) {
            path = found;
            return PromptFound;
        }
        ReplaceDiskRequest request;
        request.Owner = form;
        request.Message = ReplaceDiskMessage(path);
        request.Path = path;
        request.UseIgnoreAll = useIgnoreAll;
        const ReplaceDiskAnswer answer = AskReplaceDisk(request);
        // Whatever the answer, another disc may be in the drive now.
        PathRule::ListingScope::LookAgain();
        switch (answer.Answer) {
        case ReplaceDiskAnswer::Cancel:
            if (form) {
                // The owner's cancel button, pressed by name: the engine knows no button class.
                QObject* cancel = form->findChild<QObject*>(QStringLiteral("cmdCancel"));
                if (cancel && cancel->inherits("QAbstractButton"))
                    QMetaObject::invokeMethod(cancel, "click");
            }
            // Lets pending events run before the owner is asked whether it really stops.
            QCoreApplication::processEvents();
            // Without an owner a cancel is final. With one, a false QuestionCancel() leads back to
            // the search and, if the file is still missing, to the prompt.
            if (!owner || owner->QuestionCancel())
                return PromptCancelled;
            break;
        case ReplaceDiskAnswer::Ignore: return PromptIgnore;
        case ReplaceDiskAnswer::IgnoreAll: return PromptIgnoreAll;
        case ReplaceDiskAnswer::Resume:
            // The user may leave a full file path or just a folder. For a file A.XML, the answer
            // E:/DATA/A.XML is taken as it is, while E:/DATA/ becomes E:/DATA/A.XML.
            if (PathRule::FileNameOf(answer.Path) == name)
                path = answer.Path;
            else
                path = PathRule::RemoveTrailingSeparators(answer.Path) + QLatin1Char('/') + name;
            break;
        }
    }
}

// The index of the last dot equals the number of characters before it: 12.345 gives 2. A sign is
// counted too, so -1.5 also gives 2.
qint32 CountIntegerDigits(const QString& text) {
    const int dot = text.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? 0 : dot;
}

// Counts what follows the last dot: 12.345 has 6 characters with the dot at 2, so 6 - 2 - 1 = 3. A
// trailing dot gives 0.
qint32 CountDecimalPlaces(const QString& text) {
    const int dot = text.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? 0 : static_cast<qint32>(text.size() - dot - 1);
}

bool IsInCodeList(const QString& text, const QString& list, const QString& separator) {
    // Splitting an empty list yields one empty item, which an empty text would match; this test
    // prevents that.
    if (list.isEmpty())
        return false;
    const QString sep = separator.isEmpty() ? QStringLiteral("#") : separator;
    const QStringList items = list.split(sep);
    // Compares whole items with case, so A12 is not found in A1202#A1203.
    return items.contains(text);
}

// The table is searched before the list of other tests: B0212 gives 11, A1215 gives -1 and an
// empty code gives -2.
qint32 GetDataSheetKind(const QString& testCode) {
    for (const TestCode& t : kTestCodes) {
        if (testCode == QLatin1String(t.code))
            return t.kind;
    }
    if (!testCode.isEmpty() && IsInCodeList(testCode, QString::fromLatin1(kOtherTests)))
        return -1;
    return -2;
}

// Names come only from kTestCodes, so a test that GetDataSheetKind answers with -1 has an empty
// name here.
QString GetTestName(const QString& testCode) {
    for (const TestCode& t : kTestCodes) {
        if (testCode == QLatin1String(t.code))
            return QString::fromUtf8(t.name);
    }
    return QString();
}

QString DataSheetCheckerClass(qint32 kind) {
    // Guards the array index and also catches the -1 and -2 of GetDataSheetKind, which
    // CreateDataSheetChecker then turns into a null pointer.
    if (kind < 0 || kind > 32)
        return QString();
    return QString::fromLatin1(kCheckerClasses[kind]);
}

// The caller owns the new checker and must test for null before using it.
std::unique_ptr<ICheckXMLDataSheet> CreateDataSheetChecker(qint32 kind) {
    const QString className = DataSheetCheckerClass(kind);
    if (className.isEmpty())
        return nullptr;
    return CheckerFactory::CreateDataSheet(className);
}

}  // namespace DvDCD2::mdlAppCommon
