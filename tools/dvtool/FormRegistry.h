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

struct DvFormRegistrar {
    DvFormRegistrar(const char* name, DvFormMaker maker);
};
