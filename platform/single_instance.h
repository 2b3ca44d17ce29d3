#pragma once
// One running copy per user and temporary folder. The first copy holds a lock file
// for its whole run and listens on a local socket of the same name; a later copy
// finds the lock taken, knocks on the socket so the first copy comes to the front,
// and ends. The lock decides, not the socket: a first copy still starting up (lock
// taken, socket not yet listening) is still the first copy.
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
