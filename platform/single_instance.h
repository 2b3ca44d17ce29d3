#pragma once
// Bringing the running copy to the front. The copy that owns its library (see
// LibraryLock, which decides who runs) also holds this lock file in the temporary folder
// for as long as its window is open and listens on a local socket of the same name; a
// later copy of the same temporary folder knocks on the socket so the window comes to
// the front. The lock decides who listens: a socket file without its lock is left over
// from a crashed run.
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The lock file and the socket live in the temporary folder (TMPDIR).
    explicit SingleInstance(const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process now holds the instance lock. A lock left by a process
    // that no longer runs is taken over.
    bool TryLock();
    // First copy: starts answering knocks. A socket file left by a crashed run is
    // removed and listening retried once.
    bool Listen();
    // Later copy: asks the first copy to come to the front. Best effort: false when
    // nobody answers within the time limit.
    bool Knock(int timeoutMs = 1000);
    // Releases the lock and stops listening.
    void Release();

signals:
    void Knocked();

private:
    void Accept();

    QString m_name;
    QLockFile m_lock;
    QLocalServer m_server;
};
