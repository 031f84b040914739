// mi: the management-information library from outside: the applied standards it chooses by, the
// entry with its editor, the registration-file readers and the code pickers.
#include "tools/dvtool/DvCommand.h"

#include "manageinfo/entry/DvMNINF2Library.h"
#include "manageinfo/entry/Info.h"
#include "manageinfo/entry/ManagementEditor.h"
#include "manageinfo/entry/mdlDv1DB.h"
#include "manageinfo/import/CorinsFile.h"
#include "manageinfo/import/TecrisFile.h"
#include "manageinfo/pickers/CodeListPickers.h"
#include "manageinfo/pickers/OrdererAddressPickers.h"
#include "platform/base/ErrObject.h"
#include "tools/dvtool/KojiEditorDriver.h"

#include <QFileInfo>
#include <QListWidget>

#include <functional>
#include <memory>

using namespace DvMNINF2;

namespace {

QString TaskFile(const QString& dir) { return QFileInfo(dir).absoluteFilePath() + QStringLiteral("/design.dt"); }

void Line(const QString& name, const QString& value) { DvTool::Out(name + QLatin1Char('\t') + DvTool::Escape(value)); }

// The task opened as the entry opens it: the task, then the masters its edition needs.
bool OpenTaskAsTheEntry(const QString& dir) {
    if (!mdlDv1DB::OpenTaskFile(TaskFile(dir))) {
        DvTool::Err(QStringLiteral("cannot open the task: ") + dir);
        return false;
    }
    const DvD20::AppliedStandards s = mdlDv1DB::GetAppliedStandards();
    if (s.IndexC != 0 && s.IndexD == 0) {
        mdlDv1DB::OpenKojiInfo(true);
        mdlDv1DB::OpenCorinsMaster(true);
    } else if (s.IndexD != 0 && s.IndexC == 0) {
        mdlDv1DB::OpenDesignMaster(true);
        mdlDv1DB::OpenTecrisMaster(true);
    }
    return true;
}

// FILE [--task DIR]; the engine started and the task opened when asked.
bool ReaderArguments(const QStringList& args, QString& file) {
    if (args.size() != 1 && !(args.size() == 3 && args[1] == QLatin1String("--task")))
        return false;
    file = args[0];
    mdlDv1DB::InitDatabaseEngine();
    return true;
}

int Standards(const QStringList& args) {
    bool ok = args.size() == 4;
    qint32 codes[3] = {0, 0, 0};
    for (int i = 0; ok && i < 3; ++i)
        codes[i] = args[i + 1].toInt(&ok);
    if (!ok) {
        DvTool::Err(QStringLiteral("usage: dvtool mi standards DIR INDEXC INDEXD PHOTO"));
        return 2;
    }
    mdlDv1DB::InitDatabaseEngine();
    if (!mdlDv1DB::OpenTaskFile(TaskFile(args[0]))) {
        DvTool::Err(QStringLiteral("cannot open the task: ") + args[0]);
        return 1;
    }
    DvD20::AppliedStandards s = mdlDv1DB::GetAppliedStandards();
    s.IndexC = codes[0];
    s.IndexD = codes[1];
    s.Photo = codes[2];
    mdlDv1DB::SetAppliedStandards(s);
    mdlDv1DB::CloseTask();
    if (!mdlDv1DB::OpenTaskFile(TaskFile(args[0])))
        return 1;
    s = mdlDv1DB::GetAppliedStandards();
    QStringList shown;
    for (qint32 code : {s.IndexC, s.IndexD, s.Photo, s.Drawing, s.DrawingS, s.DrawingF, s.Survey, s.Boring})
        shown << QString::number(code);
    DvTool::Out(shown.join(QLatin1Char(' ')));
    mdlDv1DB::CloseTask();
    return 0;
}

int Tecris(const QStringList& args) {
    QString file;
    if (!ReaderArguments(args, file)) {
        DvTool::Err(QStringLiteral("usage: dvtool mi tecris FILE [--task DIR]"));
        return 2;
    }
    if (args.size() == 3 && !OpenTaskAsTheEntry(args[2]))
        return 1;
    TecrisFile reader;
    const bool read = reader.ReadFile(file);
    Line(QStringLiteral("SystemVersion"), reader.SystemVersion());
    Line(QStringLiteral("count"), QString::number(reader.Kartes().Count()));
    if (reader.Kartes().Count() > 0) {
        const TecrisKarte& k = *reader.Kartes().Item(1);
        const QList<QPair<const char*, const QString*>> fields = {
            {"Ji_entryno", &k.Ji_entryno},
            {"Ji_name", &k.Ji_name},
            {"Ji_code", &k.Ji_code},
            {"Ji_hacode", &k.Ji_hacode},
            {"Ji_haorder1", &k.Ji_haorder1},
            {"Ji_haorder2", &k.Ji_haorder2},
            {"Ji_haorder3", &k.Ji_haorder3},
            {"Ji_haorder4", &k.Ji_haorder4},
            {"Ji_haname", &k.Ji_haname},
            {"Ji_koki_s", &k.Ji_koki_s},
            {"Ji_koki_e", &k.Ji_koki_e},
            {"Ji_chiiki_code", &k.Ji_chiiki_code},
            {"Ji_chiiki_name", &k.Ji_chiiki_name},
            {"Ji_rosencode1", &k.Ji_rosencode1},
            {"Ji_rosenname1", &k.Ji_rosenname1},
            {"Ji_rosencode2", &k.Ji_rosencode2},
            {"Ji_rosenname2", &k.Ji_rosenname2},
            {"Ji_gyomubunya1", &k.Ji_gyomubunya1},
            {"Ji_gyomubunya2", &k.Ji_gyomubunya2},
            {"Ji_gyomubunya3", &k.Ji_gyomubunya3},
            {"Ji_gyomukeyword1", &k.Ji_gyomukeyword1},
            {"Ji_gyomukeyword2", &k.Ji_gyomukeyword2},
            {"Ji_gyomukeyword3", &k.Ji_gyomukeyword3},
            {"Ji_gyomukeyword4", &k.Ji_gyomukeyword4},
            {"Ji_gyomukeyword5", &k.Ji_gyomukeyword5},
            {"Ji_gyomugaiyo", &k.Ji_gyomugaiyo},
            {"Ji_gyomunaiyo", &k.Ji_gyomunaiyo},
        };
        for (const auto& field : fields)
            Line(QLatin1String(field.first), *field.second);
    }
    mdlDv1DB::ReleaseDatabases();
    return read ? 0 : 1;
}

int Corins(const QStringList& args) {
    QString file;
    if (!ReaderArguments(args, file)) {
        DvTool::Err(QStringLiteral("usage: dvtool mi corins FILE [--task DIR]"));
        return 2;
    }
    if (args.size() == 3 && !OpenTaskAsTheEntry(args[2]))
        return 1;
    CorinsFile reader;
    const bool read = reader.ReadFile(file);
    Line(QStringLiteral("SystemName"), reader.SystemName());
    Line(QStringLiteral("SystemFileType"), reader.SystemFileType());
    Line(QStringLiteral("SystemVersion"), reader.SystemVersion());
    Line(QStringLiteral("generation"), QString::number(reader.Generation()));
    Line(QStringLiteral("count"), QString::number(reader.Kartes().Count()));
    int n = 0;
    for (const CorinsKarte* k : reader.Kartes().Items()) {
        Line(QStringLiteral("karte"), QString::number(++n));
        const QList<QPair<const char*, const QString*>> fields = {
            {"Ji_name", &k->Ji_name},
            {"Ji_rosen", &k->Ji_rosen},
            {"Ji_hacode", &k->Ji_hacode},
            {"Ji_haorder1", &k->Ji_haorder1},
            {"Ji_haorder2", &k->Ji_haorder2},
            {"Ji_haorder3", &k->Ji_haorder3},
            {"Ji_haorder4", &k->Ji_haorder4},
            {"Ji_gy_name", &k->Ji_gy_name},
            {"Ji_basho_name_s", &k->Ji_basho_name_s},
            {"Ji_basho_name_e", &k->Ji_basho_name_e},
            {"Ji_basho_name", &k->Ji_basho_name},
            {"Ji_koki_s", &k->Ji_koki_s},
            {"Ji_koki_e", &k->Ji_koki_e},
            {"Ji_kojibunya", &k->Ji_kojibunya},
            {"Ji_kojiGyousyu", &k->Ji_kojiGyousyu},
            {"Ji_kojino1", &k->Ji_kojino1},
            {"Ji_kojino2", &k->Ji_kojino2},
            {"Ji_kojino3", &k->Ji_kojino3},
            {"Ji_kojino4", &k->Ji_kojino4},
            {"Ji_kojino5", &k->Ji_kojino5},
            {"Ji_basho_code_s", &k->Ji_basho_code_s},
            {"Ji_basho_code_e", &k->Ji_basho_code_e},
        };
        for (const auto& field : fields)
            Line(QLatin1String(field.first), *field.second);
    }
    mdlDv1DB::ReleaseDatabases();
    return read ? 0 : 1;
}

// A picker as the command drives it: its code list, its presets and its results by name.
struct PickerFace {
    std::unique_ptr<CodePicker> picker;
    QString path;
    QList<QPair<QString, std::function<void(const QString&)>>> presets;
    QList<QPair<QString, std::function<QString()>>> results;
};

bool MakePicker(const QString& name, PickerFace& face) {
    if (name == QLatin1String("bunya")) {
        auto* p = new frmSelectBunya;
        face.picker.reset(p);
        face.path = mdlDv1DB::GetTecrisPath();
        face.presets = {{"SelectCode", [p](const QString& v) { p->SetSelectCode(v); }},
                        {"SelectBunya", [p](const QString& v) { p->SetSelectBunya(v); }}};
        face.results = {{"SelectCode", [p] { return p->SelectCode(); }},
                        {"SelectBunya", [p] { return p->SelectBunya(); }}};
    } else if (name == QLatin1String("rosen")) {
        auto* p = new frmSelectRosen;
        face.picker.reset(p);
        face.path = mdlDv1DB::GetTecrisPath();
        face.presets = {{"SelectRosenCode", [p](const QString& v) { p->SetSelectRosenCode(v); }},
                        {"SelectRosen", [p](const QString& v) { p->SetSelectRosen(v); }}};
        face.results = {{"SelectRosenCode", [p] { return p->SelectRosenCode(); }},
                        {"SelectRosen", [p] { return p->SelectRosen(); }}};
    } else if (name == QLatin1String("kosyu")) {
        auto* p = new frmSelectKosyu;
        face.picker.reset(p);
        face.path = mdlDv1DB::GetCorinsPath();
        face.presets = {{"SelectKosyu1", [p](const QString& v) { p->SetSelectKosyu1(v); }},
                        {"SelectKosyu2", [p](const QString& v) { p->SetSelectKosyu2(v); }}};
        face.results = {{"SelectKosyu1", [p] { return p->SelectKosyu1(); }},
                        {"SelectKosyu2", [p] { return p->SelectKosyu2(); }}};
    } else if (name == QLatin1String("keyword")) {
        auto* p = new frmSelectKeyword;
        face.picker.reset(p);
        face.path = mdlDv1DB::GetTecrisPath();
        face.presets = {{"SelectKeywordCode", [p](const QString& v) { p->SetSelectKeywordCode(v); }},
                        {"SelectKeyword", [p](const QString& v) { p->SetSelectKeyword(v); }}};
        face.results = {{"SelectKeywordCode", [p] { return p->SelectKeywordCode(); }},
                        {"SelectKeyword", [p] { return p->SelectKeyword(); }}};
    } else if (name == QLatin1String("order")) {
        auto* p = new frmSelectOrder;
        face.picker.reset(p);
        face.path = mdlDv1DB::GetOrderListPath();
        face.presets = {{"SelectCode", [p](const QString& v) { p->SetSelectCode(v); }},
                        {"SelectCodeGyomu", [p](const QString& v) { p->SetSelectCodeGyomu(v); }},
                        {"SelectOrder", [p](const QString& v) { p->SetSelectOrder(v); }},
                        {"SelectOrderName", [p](const QString& v) { p->SetSelectOrderName(v); }}};
        face.results = {{"SelectCode", [p] { return p->SelectCode(); }},
                        {"SelectCodeGyomu", [p] { return p->SelectCodeGyomu(); }},
                        {"SelectOrder", [p] { return p->SelectOrder(); }}};
        for (int n = 0; n < 4; ++n) {
            face.presets.append(
                {QStringLiteral("SelectOrder%1").arg(n), [p, n](const QString& v) { p->SetSelectOrderN(n, v); }});
            face.results.append({QStringLiteral("SelectOrder%1").arg(n), [p, n] { return p->SelectOrderN(n); }});
        }
        face.results.append({"SelectOrderName", [p] { return p->SelectOrderName(); }});
    } else if (name == QLatin1String("address")) {
        auto* p = new frmSelectAddress;
        face.picker.reset(p);
        face.path = mdlDv1DB::GetAddressPath();
        face.presets = {{"SelectCode", [p](const QString& v) { p->SetSelectCode(v); }},
                        {"SelectName", [p](const QString& v) { p->SetSelectName(v); }}};
        face.results = {{"SelectCode", [p] { return p->SelectCode(); }},
                        {"SelectName", [p] { return p->SelectName(); }}};
    } else {
        return false;
    }
    return true;
}

int Pick(const QStringList& args) {
    const auto usage = [] {
        DvTool::Err(QStringLiteral("usage: dvtool mi pick bunya|rosen|kosyu|keyword|order|address [NAME=VALUE...] "
                                   "[--click LEVEL=TEXT...] [--select] [--db PATH]"));
        return 2;
    };
    if (args.isEmpty())
        return usage();
    mdlDv1DB::InitDatabaseEngine();
    PickerFace face;
    if (!MakePicker(args[0], face))
        return usage();
    QList<QPair<QString, QString>> presets, clicks;
    bool select = false, clicking = false;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--select")) {
            select = true;
        } else if (a == QLatin1String("--click")) {
            clicking = true;
        } else if (a == QLatin1String("--db") && i + 1 < args.size()) {
            face.path = args[++i];
        } else if (a.contains(QLatin1Char('='))) {
            const QString key = a.section(QLatin1Char('='), 0, 0), value = a.section(QLatin1Char('='), 1);
            (clicking ? clicks : presets).append({key, value});
        } else {
            return usage();
        }
    }
    CodePicker& picker = *face.picker;
    if (!picker.OpenDatabase(face.path)) {
        DvTool::Err(QStringLiteral("cannot open the code list: ") + face.path);
        return 1;
    }
    for (const auto& preset : presets) {
        bool known = false;
        for (const auto& member : face.presets)
            if (member.first == preset.first) {
                member.second(preset.second);
                known = true;
            }
        if (!known)
            return usage();
    }
    for (const auto& click : clicks) {
        bool ok = false;
        const int level = click.first.toInt(&ok);
        if (!ok || level < 1 || level > picker.LevelCount())
            return usage();
        const QList<QListWidgetItem*> found = picker.List(level)->findItems(click.second, Qt::MatchExactly);
        if (found.isEmpty()) {
            DvTool::Err(QStringLiteral("no item ") + click.second + QStringLiteral(" in list ") + click.first);
            return 1;
        }
        picker.SelectRow(level, picker.List(level)->row(found.first()));
    }
    for (int level = 1; level <= picker.LevelCount(); ++level)
        DvTool::Out(QStringLiteral("list\t%1\t%2\t").arg(level).arg(picker.List(level)->count()) +
                    DvTool::Escape(picker.SelectedText(level)));
    if (!select)
        return 0;
    picker.Choose();
    Line(QStringLiteral("Selected"), picker.Selected() ? QStringLiteral("1") : QStringLiteral("0"));
    for (const auto& result : face.results)
        Line(result.first, result.second());
    return picker.Selected() ? 0 : 1;
}

// The entry on DIR/design.dt as the main program calls it; what it shows is reported once it is active
// (a construction editor with its inputs, after the steps of `mi edit`) and then cancelled.
int Show(const QStringList& args, bool editing) {
    bool ok = !args.isEmpty() && (editing || args.size() <= 3);
    qint32 item = 0;
    bool readOnly = false, portal = false;
    QStringList steps;
    for (int i = 1; ok && i < args.size(); ++i) {
        bool number = false;
        const qint32 value = args[i].toInt(&number);
        if (args[i] == QLatin1String("--readonly"))
            readOnly = true;
        else if (args[i] == QLatin1String("--portal"))
            portal = true;
        else if (number && i == 1)
            item = value;
        else if (editing)
            steps << args[i];
        else
            ok = false;
    }
    if (!ok) {
        DvTool::Err(editing ? QStringLiteral("usage: dvtool mi edit DIR [ITEMID] [--readonly|--portal] STEP...")
                            : QStringLiteral("usage: dvtool mi show DIR [ITEMID] [--readonly|--portal]"));
        return 2;
    }
    bool shown = false, stepped = true;
    Info info;
    Info::SetShownHook([&](ManagementEditor& editor) {
        shown = true;
        const qint16 rule = editor.RuleTypeKoji();
        DvTool::Out(QStringLiteral("editor\t") + editor.FormName() + QLatin1Char('\t') +
                    (rule < 0 ? QString() : QString::number(rule)));
        DvTool::Out(QStringLiteral("masters\t") + info.OpenedMasters().join(QLatin1Char(',')));
        KojiEditorDriver::SetModes(editor, readOnly, portal);
        if (editing)
            stepped = KojiEditorDriver::Step(editor, steps);
        if (editor.isVisible()) {
            KojiEditorDriver::Print(editor);
            editor.reject();
        }
    });
    info.SetDataFile(TaskFile(args[0]));
    info.Show(nullptr, item);
    Info::SetShownHook(nullptr);
    if (!shown)
        DvTool::Out(QStringLiteral("editor\t\t"));
    return stepped ? 0 : 1;
}

}  // namespace

static DvCommandRegistrar
    miCommand("mi",
              "standards DIR INDEXC INDEXD PHOTO | show DIR [ITEMID] [--readonly|--portal] | edit DIR [ITEMID] "
              "[--readonly|--portal] STEP... | tecris FILE [--task DIR] | "
              "corins FILE [--task DIR] | pick PICKER [NAME=VALUE...] [--click LEVEL=TEXT...] [--select] [--db PATH]   "
              "(management information)",
              [](const QStringList& args) {
                  DvMNINF2::RegisterLibrary();
                  const QString sub = args.value(0);
                  const QStringList rest = args.mid(1);
                  DvTool::InstallAnswers(0);
                  if (sub == QLatin1String("show"))
                      return Show(rest, false);
                  if (sub == QLatin1String("edit"))
                      return Show(rest, true);
                  if (sub == QLatin1String("standards"))
                      return Standards(rest);
                  if (sub == QLatin1String("tecris"))
                      return Tecris(rest);
                  if (sub == QLatin1String("corins"))
                      return Corins(rest);
                  if (sub == QLatin1String("pick"))
                      return Pick(rest);
                  DvTool::Err(QStringLiteral("usage: dvtool mi standards|show|edit|tecris|corins|pick ..."));
                  return 2;
              });
