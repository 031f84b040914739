// dvtool checker: the standalone checker's wizard run offscreen on a medium's index file, as a
// command-line start, with the target and method choices of the options.
#include "tools/dvtool/DvCommand.h"

#include "checker/frmCheckXMLKir.h"
#include "datacheck/face/DataCheck.h"
#include "datacheck/engine/mdlAppCommon.h"
#include "datacheck/engine/mdlXMLCheckSetting.h"
#include "platform/ui/TabPages.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <functional>

using namespace quelck3;
namespace settings = DvDCD2::mdlXMLCheckSetting;

namespace {

int Usage(const QString& reason) {
    DvTool::Err(reason);
    DvTool::Err(
        QStringLiteral("usage: dvtool checker INDEXFILE [--targets K,...] [--own K,...] [--allfile 0|1] [--settings]"));
    return 2;
}

bool ParseKinds(const QString& text, QList<int>* kinds) {
    if (text.isEmpty())
        return true;
    for (const QString& part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int kind = part.trimmed().toInt(&ok);
        if (!ok || kind < 0 || kind > 14)
            return false;
        kinds->append(kind);
    }
    return true;
}

void PrintSetting(const QString& section, const QString& name, const QVariant& defaultValue) {
    DvTool::Out(QStringLiteral("setting\t") + DvTool::Escape(section) + QLatin1Char('\t') + name + QLatin1Char('\t') +
                DvTool::Escape(settings::GetCheckSetting(section, name, defaultValue).toString()));
}

void PrintSet(const QString& section, const settings::ValueSet& set) {
    for (const settings::SettingValue& v : set)
        PrintSetting(section, v.Name, v.ReadDefault);
}

// What the checkers of this run read: the guideline values laid in memory over the wizard's layer
// and the stored settings, as the library's bracket lays them, then taken away again.
void PrintEffectiveSettings(qint32 indexD, qint32 drawing, qint32 photo, qint32 survey) {
    const char* const switches[15] = {"IDDataCheck",        "REDataCheck",  "DRDataCheck", "PHDataCheck",
                                      "SVDataCheck",        "SSDataCheck",  "BODataCheck", "BEDataCheck",
                                      "CPDataCheck",        "TEDataCheck",  "STDataCheck", "BTDataCheck",
                                      "DATASHEETDataCheck", "INDDataCheck", "GRPDataCheck"};
    bool follow[15];
    for (int i = 0; i < 15; ++i)
        follow[i] = settings::GetCheckLong(settings::kSection, QString::fromLatin1(switches[i]), 1) != 0;
    using namespace settings;
    const std::function<void()> lay[15] = {
        [=] { WriteDefaultIndexDSetting(indexD); },
        [=] { WriteDefaultReportSetting(indexD); },
        [=] { WriteDefaultDrawingSetting(drawing); },
        [] { WriteDefaultPhotoSetting(3); },
        [=] { WriteDefaultSurveySetting(survey); },
        [=] { WriteDefaultSurvSetting(survey); },
        [] { WriteDefaultBoringSetting(); },
        [] {
            WriteDefaultBedHyoudaiSetting();
            WriteDefaultBedCoreSetting();
        },
        [] { WriteDefaultCorePicSetting(); },
        [] { WriteDefaultGrndTstSetting(); },
        [] { WriteDefaultStListSetting(); },
        [] { WriteDefaultOthrFlsSetting(); },
        [] {
            for (qint32 k = 0; k <= 32; ++k)
                WriteDefaultDataSheetSetting(k);
        },
        [] { WriteDefaultIndSetting(); },
        [] { WriteDefaultGrpSetting(); },
    };
    for (int i = 0; i < 15; ++i)
        PrintSetting(kSection, QString::fromLatin1(switches[i]), 1);
    PrintSetting(kSection, QStringLiteral("AllFileCheck"), 0);
    for (int i = 0; i < 15; ++i) {
        if (follow[i])
            lay[i]();
    }
    PrintSet(IndexDSection(indexD), IndexDSet(indexD));
    PrintSet(ReportSection(indexD), ReportSet(indexD));
    PrintSet(DrawingSection(drawing), DrawingSet(drawing));
    if (DrawingSection(drawing).endsWith(QLatin1String("DRAWING02"))) {
        PrintSetting(DrawingSection(drawing), QStringLiteral("DRDateCheck"), 0);
        PrintSetting(DrawingSection(drawing), QStringLiteral("DRBaseNecessary"), 1);
        PrintSetting(DrawingSection(drawing), QStringLiteral("DRBasyoNecessary"), 0);
    }
    PrintSet(PhotoSection(photo), PhotoSet());
    PrintSet(SurveySection(survey), SurveySet(survey));
    PrintSetting(SurveySection(survey), QStringLiteral("SVDocCharacterCheck"), 0);
    PrintSetting(SurveySection(survey), QStringLiteral("SVDocDateCheck"), 0);
    PrintSet(SurvSection(survey), SurvSet(survey));
    PrintSet(kSection, BoringSet());
    PrintSet(kSection, BedHyoudaiSet());
    PrintSet(kSection, BedCoreSet());
    PrintSet(kSection, CorePicSet());
    PrintSet(kSection, GrndTstSet());
    PrintSetting(kSection, QStringLiteral("TEPicBorderPixel"), 200);
    PrintSet(kSection, StListSet());
    for (const char* name : {"STFolderName", "STPointName", "STLongitude_Do", "STLongitude_Fun", "STLongitude_Byo",
                             "STLatitude_Do", "STLatitude_Fun", "STLatitude_Byo", "STAltitude"})
        PrintSetting(kSection, QString::fromLatin1(name), 1);
    PrintSet(kSection, OthrFlsSet());
    for (qint32 k = 0; k <= 32; ++k)
        PrintSet(kSection, DataSheetSet(k));
    PrintSet(kSection, IndSet());
    PrintSet(kSection, GrpSet());
    ClearOverlay();
}

int RunChecker(const QStringList& args) {
    QString indexFile;
    QList<int> targets;
    QList<int> own;
    int allFile = -1;
    bool haveTargets = false;
    bool printSettings = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--targets") || arg == QLatin1String("--own") || arg == QLatin1String("--allfile")) {
            if (i + 1 >= args.size())
                return Usage(arg + QStringLiteral(" needs a value"));
            const QString value = args[++i];
            if (arg == QLatin1String("--targets")) {
                haveTargets = true;
                if (!ParseKinds(value, &targets))
                    return Usage(QStringLiteral("bad kinds: ") + value);
            } else if (arg == QLatin1String("--own")) {
                if (!ParseKinds(value, &own))
                    return Usage(QStringLiteral("bad kinds: ") + value);
            } else if (value == QLatin1String("0") || value == QLatin1String("1")) {
                allFile = value.toInt();
            } else {
                return Usage(QStringLiteral("--allfile takes 0 or 1"));
            }
        } else if (arg == QLatin1String("--settings")) {
            printSettings = true;
        } else if (arg.startsWith(QLatin1String("--")) || !indexFile.isEmpty()) {
            return Usage(QStringLiteral("unexpected argument: ") + arg);
        } else {
            indexFile = arg;
        }
    }
    if (indexFile.isEmpty())
        return Usage(QStringLiteral("no index file"));

    // No one to insert another disc: a missing file is ignored.
    DvDCD2::mdlAppCommon::SetReplaceDiskProvider(&DvDCD2::mdlAppCommon::AnswerIgnore);
    struct ProviderReset {
        ~ProviderReset() { DvDCD2::mdlAppCommon::SetReplaceDiskProvider(nullptr); }
    } providerReset;

    frmCheckXMLKir wizard(indexFile);
    if (haveTargets) {
        for (int kind = 14; kind >= 0; --kind) {
            QCheckBox* box = wizard.chkXMLFile[kind];
            if (!targets.contains(kind) && box->isChecked())
                box->click();
        }
    }
    // Pages 3 to 6.
    while (wizard.tabWizard->SelectedPage() < 6) {
        const int before = wizard.tabWizard->SelectedPage();
        if (!wizard.cmdNext->isEnabled()) {
            DvTool::Err(QStringLiteral("stopped on page ") + QString::number(before) +
                        QStringLiteral(": nothing to check"));
            return 1;
        }
        wizard.cmdNext->click();
        if (wizard.tabWizard->SelectedPage() == before) {
            DvTool::Err(QStringLiteral("stopped on page ") + QString::number(before) +
                        QStringLiteral(": the index file was refused"));
            return 1;
        }
    }
    for (int kind : own) {
        QCheckBox* box = wizard.chkFileSetting[kind];
        if (!box->isEnabled()) {
            // The medium's editions offer no such choice: a refusal, not a mistyped command.
            DvTool::Err(QStringLiteral("the method box of kind ") + QString::number(kind) +
                        QStringLiteral(" is disabled"));
            return 1;
        }
        if (box->isChecked())
            box->click();
    }
    if (allFile >= 0 && wizard.chkAllFileCheck->isChecked() != (allFile == 1))
        wizard.chkAllFileCheck->click();

    QObject::connect(&wizard, &frmCheckXMLKir::CheckStarting, [&wizard, printSettings] {
        DvTool::Out(QStringLiteral("standard\t%1\t%2\t%3\t%4\t%5")
                        .arg(wizard.StandardTypeIndexD())
                        .arg(wizard.StandardTypeDrawing())
                        .arg(wizard.StandardTypePhoto())
                        .arg(wizard.StandardTypeSurvey())
                        .arg(wizard.StandardTypeBoring()));
        if (printSettings)
            PrintEffectiveSettings(wizard.StandardTypeIndexD(), wizard.StandardTypeDrawing(),
                                   wizard.StandardTypePhoto(), wizard.StandardTypeSurvey());
    });
    while (wizard.tabWizard->SelectedPage() < 11) {
        const int before = wizard.tabWizard->SelectedPage();
        wizard.cmdNext->click();
        if (wizard.tabWizard->SelectedPage() == before) {
            DvTool::Err(QStringLiteral("stopped on page ") + QString::number(before));
            return 1;
        }
    }
    if (!wizard.CheckStarted()) {
        DvTool::Err(QStringLiteral("the wizard stopped before the check"));
        return 1;
    }
    DvTool::Out(QStringLiteral("verdict\t") + DvTool::Escape(wizard.lblCheck->text()));
    if (const DvDCD2::CCheckXML* result = wizard.CheckObject() ? wizard.CheckObject()->Result() : nullptr) {
        for (const auto& log : *result->ErrorLogs()) {
            DvTool::Out(QString::number(log->ErrTagID()) + QLatin1Char('\t') + QString::number(log->ErrSubTagID()) +
                        QLatin1Char('\t') + QString::number(log->ErrInfoID()) + QLatin1Char('\t') +
                        QString::number(log->ErrType()) + QLatin1Char('\t') + DvTool::Escape(log->ShownMessage()));
        }
    }
    if (!wizard.CheckCompleted()) {
        DvTool::Err(QStringLiteral("the check did not complete"));
        return 1;
    }
    return 0;
}

}  // namespace

static DvCommandRegistrar checkerCommand(
    "checker",
    "INDEXFILE [--targets K,...] [--own K,...] [--allfile 0|1] [--settings]   (the standalone checker's wizard)",
    RunChecker);
