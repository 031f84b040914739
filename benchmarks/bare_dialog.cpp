// The anchor of startup_bench: a minimal Qt program that shows a modal dialog and ends the moment it
// is on screen.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <unistd.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("start"), &dialog));
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&dialog] {
        if (dialog.isVisible() && QApplication::activeModalWidget() == &dialog)
            ::_exit(0);
    });
    poll.start(1);
    return dialog.exec();
}
