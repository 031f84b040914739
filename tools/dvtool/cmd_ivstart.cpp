// The photo-product launcher: the exes it finds, and a start with the chooser driven by steps.
#include "tools/dvtool/DvCommand.h"

#include "common/CString.h"
#include "common/ComponentFactory.h"
#include "photolaunch/DvIVED2Library.h"
#include "photolaunch/IVStart.h"
#include "photolaunch/frmSelectEditor.h"
#include "photolaunch/mdlIVStart.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/ListView.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace {

// One step on the chooser: click=NAME, row=lvwAppList=N, close. False when it cannot act.
bool RunChooserStep(DvIVED2::frmSelectEditor* chooser, const QString& step) {
    // The caller hands over the result of a cast, so this is null when no modal window is up or
    // the modal window is of another class. Each step is then refused.
    if (!chooser)
        return false;
    if (step == QLatin1String("close")) {
        chooser->close();
        return true;
    }
    if (step.startsWith(QLatin1String("row=lvwAppList="))) {
        // Section 2 is the text after the second equals sign, so "row=lvwAppList=3" yields "3".
        // Text that is not a number converts to 0 and is looked up as row 0.
        ListItem* row = chooser->lvwAppList->Item(step.section(QLatin1Char('='), 2).toInt());
        if (!row)
            return false;
        chooser->lvwAppList->SetSelectedItem(row);
        return true;
    }
    if (step.startsWith(QLatin1String("click="))) {
        const QString name = step.mid(6);
        auto* control = chooser->findChild<QAbstractButton*>(name);
        // Qt ignores click() on a disabled button, so without this test such a step would count as
        // done. A hidden button is refused as well, because a user could not press it.
        if (!control || !control->isVisible() || !control->isEnabled())
            return false;
        control->click();
        return true;
    }
    return false;
}

}  // namespace

static DvCommandRegistrar ivstartCommand(
    "ivstart", "[--type N] [--photo PATH] [--wait S] [STEP...] | --find   (photo-product launcher)",
    [](const QStringList& args) {
        DvIVED2::RegisterLibrary();
        // Matches only when --find is the sole argument. Next to other arguments it reaches the
        // loop below and is rejected as an unknown option.
        if (args == QStringList{QStringLiteral("--find")}) {
            std::unique_ptr<CString> found(DvIVED2::mdlIVStart::FindProductExes());
            for (const QString& path : *found)
                DvTool::Out(DvTool::Escape(path));
            return 0;
        }
        int type = 1;
        QString photo;
        int wait = -1;
        QStringList steps;
        for (int i = 0; i < args.size(); ++i) {
            const QString& a = args.at(i);
            // An option that stands last has no value to take, so it falls through to the next
            // branch and ends with code 2.
            if ((a == QLatin1String("--type") || a == QLatin1String("--photo") || a == QLatin1String("--wait")) &&
                i + 1 < args.size()) {
                const QString value = args.at(++i);
                if (a == QLatin1String("--type"))
                    type = value.toInt();
                if (a == QLatin1String("--photo"))
                    photo = value;
                if (a == QLatin1String("--wait"))
                    wait = value.toInt();
            } else if (a.startsWith(QLatin1String("--"))) {
                DvTool::Err(QStringLiteral("ivstart: unknown option ") + a);
                return 2;
            } else {
                steps << a;
            }
        }
        // Message boxes are printed and answered with their default button, so the run does not
        // wait for a person.
        MsgBox::SetAnswerer([](const MsgBox::Request& request) {
            DvTool::Out(QStringLiteral("msgbox\t%1\t%2\t%3")
                            .arg(request.Buttons)
                            .arg(DvTool::Escape(request.Title), DvTool::Escape(request.Prompt)));
            return MsgBox::DefaultAnswer(request.Buttons);
        });
        std::unique_ptr<IIVStart> launcher(ComponentFactory::CreateAs<IIVStart>(QStringLiteral("DvIVStart2.IVStart")));
        if (!launcher) {
            DvTool::Err(QStringLiteral("ivstart: the launcher cannot be created"));
            return 1;
        }
        launcher->SetStartType(static_cast<qint16>(type));
        launcher->SetFilePhotoPath(photo);
        bool refused = false;
        if (!steps.isEmpty()) {
            // Queued before Start, because the chooser can only be reached as the active modal
            // widget while Start is still running its event loop.
            QTimer::singleShot(0, [&] {
                auto* chooser = qobject_cast<DvIVED2::frmSelectEditor*>(QApplication::activeModalWidget());
                for (const QString& step : steps) {
                    if (!RunChooserStep(chooser, step)) {
                        DvTool::Err(QStringLiteral("ivstart: step refused: ") + step);
                        refused = true;
                        // Closes the chooser after a refused step, as otherwise it would stay open
                        // waiting for input and hold up Start.
                        if (chooser && chooser->isVisible())
                            chooser->close();
                        break;
                    }
                }
            });
        }
        const bool started = launcher->Start();
        DvTool::Out(QStringLiteral("start\t%1").arg(started ? -1 : 0));
        if (!started)
            return 1;
        DvTool::Out(QStringLiteral("busy\t%1").arg(launcher->Busy() ? -1 : 0));
        if (wait >= 0) {
            // --wait 5 gives a deadline of 5000 ms. With --wait 0 the deadline has already passed,
            // so the state is tested once without pumping events; the default of -1 skips the
            // block.
            QDeadlineTimer deadline(wait * 1000);
            while (launcher->Busy() && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            if (launcher->Busy())
                return 1;
            DvTool::Out(QStringLiteral("busy\t0"));
        }
        // A refused step gives exit code 1 even though Start itself succeeded.
        return refused ? 1 : 0;
    });
