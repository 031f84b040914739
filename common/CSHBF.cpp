#include "common/CSHBF.h"

#include "common/PathRule.h"
#include "common/ComponentFactory.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/FileDialogs.h"

#include <QDir>
#include <QFileDialog>

#include <cstdio>

namespace {

CSHBF::Answerer answerer;
QList<CSHBF::Request> requestLog;

// The start folder as a path of this platform: "/" separators, no trailing separator but for a root.
QString StartFolder(QString path) { return PathRule::RemoveTrailingSeparators(path.replace(u'\\', u'/')); }

struct Registrar {
    Registrar() { CSHBF::RegisterClass(); }
};
const Registrar registrar;

}  // namespace

CSHBF::CSHBF(QObject* parent) : QObject(parent) {}

void CSHBF::RegisterClass() {
    ComponentFactory::Register(QString::fromLatin1(kClassId), [] { return new CSHBF; });
}

QString CSHBF::Show(QWidget* owner) {
    Request request;
    request.Title = title_;
    request.Flags = flags_;
    request.RootID = rootId_;
    request.Option = newFolderButton_;
    request.StartPath = StartFolder(path_);
    request.Owner = owner;
    requestLog.append(request);

    QString chosen;
    if (answerer) {
        chosen = answerer(request);
    } else if (MsgBox::IsHeadless()) {
        std::fprintf(stderr, "[folder browse] %s (%s): cancelled\n", qPrintable(title_), qPrintable(request.StartPath));
    } else {
        QFileDialog::Options options = QFileDialog::ShowDirsOnly;
        chosen = QFileDialog::getExistingDirectory(owner, title_, FileDialogs::StartFolder(request.StartPath), options);
    }
    path_ = chosen;
    return chosen;
}

void CSHBF::SetAnswerer(Answerer newAnswerer) { answerer = std::move(newAnswerer); }

void CSHBF::ClearAnswerer() { answerer = nullptr; }

const QList<CSHBF::Request>& CSHBF::Log() { return requestLog; }

void CSHBF::ClearLog() { requestLog.clear(); }
