#pragma once
// The windows `dvtool forms` lists and `dvtool grab` renders. Each area registers its windows from its
// own forms_<area>.cpp with a static DvFormRegistrar:
//
//   static DvFormRegistrar mainForm("frmMain", [](const DvFormContext& context) -> QWidget* { ... });
//
// The maker builds the window as the program shows it and returns it (the grab command owns and
// deletes it), or nullptr with a reason written through DvTool::Err.
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

struct DvFormContext {
    // The task folder of --task (absolute), already opened as the main program opens it; empty without.
    QString TaskFolder;
    // Options of the command line the grab command does not know itself (for instance --page 2), for
    // the window's maker to read.
    QStringList Options;
    // Set by a maker that refuses its options as given (the command then exits 2, usage) rather than
    // failing to build the window (exit 1).
    mutable bool BadUsage = false;

    // The value after NAME in Options ("--page" -> "2"), or defaultValue.
    QString Option(const QString& name, const QString& defaultValue = QString()) const;
};

using DvFormMaker = std::function<QWidget*(const DvFormContext& context)>;

// The page of --page (1 without it) for a wizard a maker drives through its pages 1 to last; 0, with
// the usage said on standard error and BadUsage set, for any other text.
int DvWizardPage(const DvFormContext& context, int last);
// For a wizard a maker drove towards page `asked` as the user would: true when it stands there or
// beyond (a page that runs on by itself); else false, with the page it could not go on from named on
// standard error (the maker then returns nullptr, and the grab fails).
bool DvWizardReached(const QString& form, int current, int asked);

struct DvFormRegistrar {
    DvFormRegistrar(const char* name, DvFormMaker maker);
};
