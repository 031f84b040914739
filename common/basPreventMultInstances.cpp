#include "common/basPreventMultInstances.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// The instances talk over a Unix-domain stream socket of their own (one request line, one answer
// line), so that no start loads the network library only for this.
namespace basPreventMultInstances {

namespace {

constexpr int kConnectTimeoutMs = 1000;
constexpr int kAnswerTimeoutMs = 3000;

class GuardServer;
GuardServer* guardServer = nullptr;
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

// False when the path does not fit a socket address.
bool SocketAddress(const QString& path, sockaddr_un& address) {
    const QByteArray native = QFile::encodeName(path);
    std::memset(&address, 0, sizeof address);
    if (native.isEmpty() || size_t(native.size()) >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    return true;
}

int NewSocket() { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0); }

// Closes its descriptor when it goes.
struct Descriptor {
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd;
};

bool SendAll(int fd, const QByteArray& bytes) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

// Reads what the socket holds; false at its end or on an error.
bool ReadAvailable(int fd, QByteArray& buffer) {
    char chunk[256];
    for (;;) {
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            buffer.append(chunk, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

// Runs a local event loop for at most ms, so that an instance in this very process (tests) can answer.
void LetEventsRun(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// Sends one request and waits for the one-line answer, running a local event loop so that an
// instance in this very process (tests) can answer too. "" when nobody answers; *reached tells
// whether an instance was listening at all.
QString Ask(const QString& program, const QByteArray& request, bool* reached = nullptr) {
    if (reached)
        *reached = false;
    sockaddr_un address;
    if (!SocketAddress(SocketName(program), address))
        return QString();
    Descriptor socket(NewSocket());
    if (socket.fd < 0)
        return QString();
    // Nobody listening fails at once; a listener whose queue is full is tried again for a while.
    const QDeadlineTimer connectDeadline(kConnectTimeoutMs);
    while (::connect(socket.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno == EISCONN)
            break;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN || connectDeadline.hasExpired())
            return QString();
        LetEventsRun(10);
    }
    if (reached)
        *reached = true;
    if (!SendAll(socket.fd, request + '\n'))
        return QString();

    QByteArray answer;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QSocketNotifier readable(socket.fd, QSocketNotifier::Read);
    bool open = true;
    QObject::connect(&readable, &QSocketNotifier::activated, &loop, [&] {
        open = ReadAvailable(socket.fd, answer);
        if (!open || answer.contains('\n'))
            loop.quit();
    });
    timer.start(kAnswerTimeoutMs);
    while (!answer.contains('\n') && open && timer.isActive())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    const qsizetype end = answer.indexOf('\n');
    if (end < 0)
        return QString();
    return QString::fromUtf8(answer.left(end)).trimmed();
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

QByteArray AnswerTo(const QByteArray& request) {
    const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid());
    if (request == "ACTIVATE")
        return ActivateWindow(WindowToActivate()) ? "OK " + pid + '\n' : QByteArray("FAIL\n");
    return "PID " + pid + '\n';
}

// One asking start: its request line is answered, then the connection closes.
class GuardConnection : public QObject {
public:
    GuardConnection(int fd, QObject* parent) : QObject(parent), socket_(fd), readable_(fd, QSocketNotifier::Read) {
        connect(&readable_, &QSocketNotifier::activated, this, [this] { Read(); });
    }

private:
    void Read() {
        const bool open = ReadAvailable(socket_.fd, request_);
        const qsizetype end = request_.indexOf('\n');
        if (end >= 0)
            SendAll(socket_.fd, AnswerTo(request_.left(end).trimmed()));
        if (end >= 0 || !open) {
            readable_.setEnabled(false);
            deleteLater();
        }
    }

    Descriptor socket_;
    QSocketNotifier readable_;
    QByteArray request_;
};

// The listening socket of the running instance; it removes its socket file when it goes.
class GuardServer : public QObject {
public:
    GuardServer(int fd, const QString& path, QObject* parent)
        : QObject(parent), socket_(fd), path_(path), acceptable_(fd, QSocketNotifier::Read) {
        connect(&acceptable_, &QSocketNotifier::activated, this, [this] {
            for (;;) {
                const int client = ::accept4(socket_.fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                if (client < 0) {
                    if (errno == EINTR)
                        continue;
                    break;
                }
                new GuardConnection(client, this);
            }
        });
    }
    ~GuardServer() override {
        acceptable_.setEnabled(false);
        QFile::remove(path_);
    }

private:
    Descriptor socket_;
    QString path_;
    QSocketNotifier acceptable_;
};

// Listens on path, readable and writable by the user only; nullptr when the socket cannot be made.
GuardServer* Listen(const QString& path) {
    sockaddr_un address;
    if (!SocketAddress(path, address))
        return nullptr;
    const int fd = NewSocket();
    if (fd < 0)
        return nullptr;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return nullptr;
    }
    if (::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        ::unlink(address.sun_path);
        return nullptr;
    }
    return new GuardServer(fd, path, QCoreApplication::instance());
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
            return false;     // a running instance, even a busy one, keeps its socket
        QFile::remove(name);  // left behind by an instance that ended abnormally
    }
    guardServer = Listen(name);
    return guardServer != nullptr;
}

void StopInstanceGuard() {
    if (!guardServer)
        return;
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
