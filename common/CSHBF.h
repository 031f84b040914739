#pragma once
// The folder-browse component ("ZIDORE.CSHBF"): a folder chooser over the desktop's folder dialog.
// Callers create it by class identifier through ComponentFactory, set the prompt text, flags, root,
// option and start folder, and call Show with their window as owner; Show returns the chosen folder
// (also left in Path), or "" when the user chose none.
//
// Without a window (tests, the test driver, an offscreen platform) an answerer set here gives the
// answer; with none the browse counts as cancelled. Every request is logged for tests.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class CSHBF : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kClassId = "ZIDORE.CSHBF";

    // What the dialog was asked to show.
    struct Request {
        QString Title;
        long Flags = 0;
        long RootID = 0;
        bool Option = false;
        QString StartPath;
        QPointer<QWidget> Owner;
    };
    using Answerer = std::function<QString(const Request&)>;

    Q_INVOKABLE explicit CSHBF(QObject* parent = nullptr);

    // Registers the class identifier with ComponentFactory (done once at start-up; repeating is harmless).
    static void RegisterClass();

    // The prompt shown above the folder tree.
    QString Title() const { return title_; }
    void SetTitle(const QString& title) { title_ = title; }
    // Browse flags (65: folders of the file system only, the newer dialog). Kept for the callers; the
    // desktop's dialog always offers folders only.
    long Flags() const { return flags_; }
    void SetFlags(long flags) { flags_ = flags; }
    // The root of the tree (-1: the whole desktop).
    long RootID() const { return rootId_; }
    void SetRootID(long rootId) { rootId_ = rootId; }
    // Offer making a new folder in the dialog.
    bool NewFolderButton() const { return newFolderButton_; }
    void SetNewFolderButton(bool on) { newFolderButton_ = on; }
    // The start folder before Show; the chosen folder ("" after a cancel) afterwards. "\" is read as "/".
    QString Path() const { return path_; }
    void SetPath(const QString& path) { path_ = path; }

    // Shows the chooser modal over owner; returns the chosen folder, "" when cancelled.
    QString Show(QWidget* owner = nullptr);

    static void SetAnswerer(Answerer answerer);
    static void ClearAnswerer();
    static const QList<Request>& Log();
    static void ClearLog();

private:
    QString title_;
    long flags_ = 0;
    long rootId_ = 0;
    bool newFolderButton_ = false;
    QString path_;
};
