#include "common/basPreventMultInstances.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

namespace basPreventMultInstances {

namespace {

constexpr int kConnectTimeoutMs = 1000;
constexpr int kAnswerTimeoutMs = 3000;

QLocalServer* guardServer = nullptr;
QPointer<QWidget> mainWindow;

QString ProgramName(const QString& program) {
    QString name = program;
    if (name.isEmpty() && QCoreApplication::instance())
        name = QCoreApplication::applicationName();
    if (name.isEmpty())
        name = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), -1);
    QString safe;
    for (QChar c : name)
        safe += (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_')) ? c : QLatin1Char('_');
    return safe;
}

// A socket in the user's private runtime folder, named after the program and the user.
QString SocketName(const QString& program) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/DvInstance-%1-%2").arg(ProgramName(program)).arg(::getuid());
}

// Sends one request and waits for the one-line answer, running a local event loop so that an
// instance in this very process (tests) can answer too. "" when nobody answers; *reached tells
// whether an instance was listening at all.
QString Ask(const QString& program, const QByteArray& request, bool* reached = nullptr) {
    if (reached)
        *reached = false;
    QLocalSocket socket;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QLocalSocket::connected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QLocalSocket::errorOccurred, &loop, &QEventLoop::quit);
    socket.connectToServer(SocketName(program));
    // Nobody listening fails at once (the error is already reported): only a connection under way
    // is waited for.
    if (socket.state() == QLocalSocket::ConnectingState) {
        timer.start(kConnectTimeoutMs);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (socket.state() != QLocalSocket::ConnectedState)
        return QString();
    if (reached)
        *reached = true;
    socket.write(request + '\n');
    socket.flush();
    QObject::disconnect(&socket, &QLocalSocket::connected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
        if (socket.canReadLine())
            loop.quit();
    });
    QObject::connect(&socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    timer.start(kAnswerTimeoutMs);
    while (!socket.canReadLine() && timer.isActive() && socket.state() == QLocalSocket::ConnectedState) {
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!socket.canReadLine())
        return QString();
    return QString::fromUtf8(socket.readLine()).trimmed();
}

QWidget* WindowToActivate() {
    if (mainWindow)
        return mainWindow;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && !(widget->windowFlags() & Qt::Popup) && widget->windowType() != Qt::ToolTip)
            return widget;
    }
    return nullptr;
}

void Answer(QLocalSocket* socket) {
    if (!socket->canReadLine())
        return;
    const QByteArray request = socket->readLine().trimmed();
    const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid());
    if (request == "ACTIVATE") {
        socket->write(ActivateWindow(WindowToActivate()) ? "OK " + pid + '\n' : QByteArray("FAIL\n"));
    } else {
        socket->write("PID " + pid + '\n');
    }
    socket->flush();
    socket->disconnectFromServer();
}

void Restore(QWidget* window) {
    const Qt::WindowStates state = window->windowState();
    if (state & Qt::WindowMinimized) {
        window->setWindowState((state & ~Qt::WindowMinimized) | Qt::WindowActive);
    } else if (state & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        window->showNormal();
    }
}

}  // namespace

bool StartInstanceGuard(const QString& program) {
    if (guardServer)
        return true;
    const QString name = SocketName(program);
    // Only a socket that is there can have another instance behind it: only then is it asked.
    if (QFileInfo::exists(name)) {
        bool reached = false;
        Ask(program, "PING", &reached);
        if (reached)
            return false;                  // a running instance, even a busy one, keeps its socket
        QLocalServer::removeServer(name);  // left behind by an instance that ended abnormally
    }
    auto* server = new QLocalServer(QCoreApplication::instance());
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name)) {
        delete server;
        return false;
    }
    QObject::connect(server, &QLocalServer::newConnection, server, [server] {
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] { Answer(socket); });
            Answer(socket);
        }
    });
    guardServer = server;
    return true;
}

void StopInstanceGuard() {
    if (!guardServer)
        return;
    guardServer->close();
    delete guardServer;
    guardServer = nullptr;
}

void SetMainWindow(QWidget* window) { mainWindow = window; }

bool IsPrevInstance(const QString& program) {
    bool reached = false;
    Ask(program, "PING", &reached);
    return reached;
}

qint64 FindPrevInstanceWindow(const QString& program) {
    const QString answer = Ask(program, "PING");
    if (!answer.startsWith(QLatin1String("PID ")))
        return 0;
    return answer.mid(4).toLongLong();
}

bool ActivateWindow(QWidget* window) {
    if (!window)
        return false;
    QWidget* top = window->window();
    QWidget* target = QApplication::activeModalWidget();
    if (!target || !target->isVisible())
        target = top;
    if (top != target)
        Restore(top);
    Restore(target);
    target->show();
    target->raise();
    target->activateWindow();
    return true;
}

bool ActivateWindow(qint64 instance, const QString& program) {
    if (instance == 0)
        return false;
    const QString answer = Ask(program, "ACTIVATE");
    return answer == QStringLiteral("OK %1").arg(instance);
}

bool ActivatePrevInstance(const QString& program) {
    const qint64 instance = FindPrevInstanceWindow(program);
    return instance != 0 && ActivateWindow(instance, program);
}

}  // namespace basPreventMultInstances
