#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace DvXMLD2 {

// Copies of files made on a few helper threads while the caller goes on: each copy gets a ticket in
// the order it was added, and its outcome is read by that ticket once the queue has been waited for.
// At most a few copies wait in the queue, so that the caller's progress stays close to the copies', unless
// the caller queues copies ahead of the time it follows them (Room::Any).
// A copy is made by the queue's copier and, when a sync is given, synced on the same helper thread: a
// copy that could not be synced failed.
class CopyQueue {
public:
    // Makes the file at path durable; false, with the reason, when it could not.
    using Sync = std::function<bool(const QString& path, QString* reason)>;
    // Copies source to target; false, with the system's reason, when it could not, and with failed set
    // to the file that failed (left empty: the target).
    using Copier = std::function<bool(const QString& source, const QString& target, QString* reason, QString* failed)>;
    enum class Room {
        Few,  // Add waits while a few copies wait
        Any   // Add never waits
    };
    // helpers 0: DefaultHelpers().
    explicit CopyQueue(Copier copier, int helpers = 0, Sync sync = {}, Room room = Room::Few);
    // As many as the machine has processors, at most four.
    static int DefaultHelpers();
    ~CopyQueue();  // waits for the queued copies
    CopyQueue(const CopyQueue&) = delete;
    CopyQueue& operator=(const CopyQueue&) = delete;

    // Queues a copy of source to target (waiting while the queue is full); its ticket.
    int Add(const QString& source, const QString& target);
    // Waits until every queued copy is done.
    void Wait();
    // Waits at most the milliseconds for the copy of the ticket; whether it is done (made or failed).
    bool WaitFor(int ticket, int milliseconds);
    // The copies that wait are not made (they failed); returns once those under way are done.
    void Cancel();
    // Whether the copy of the ticket succeeded; valid after Wait() or once WaitFor said it is done.
    bool Succeeded(int ticket) const;
    // The system's reason why the copy of the ticket failed, as Succeeded is valid; empty when it is
    // not known (a copy not made because the queue was cancelled).
    QString Failure(int ticket) const;
    // The file the failed copy of the ticket failed at when that is not its target (its source);
    // empty otherwise.
    QString FailedFile(int ticket) const;

private:
    struct Helpers;
    std::unique_ptr<Helpers> helpers_;
};

}  // namespace DvXMLD2
