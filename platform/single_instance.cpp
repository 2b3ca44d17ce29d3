#include "platform/single_instance.h"

#include <QDir>
#include <QLocalSocket>

namespace {

const char kKnock[] = "raise\n";

}  // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent)
    : QObject(parent), m_name(name), m_lock(QDir::temp().filePath(name + QStringLiteral(".lock")))
{
    // A live first copy may run for days; its lock must never count as stale by age.
    m_lock.setStaleLockTime(0);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::Accept);
}

SingleInstance::~SingleInstance()
{
    Release();
}

bool SingleInstance::TryLock()
{
    return m_lock.tryLock(0);
}

bool SingleInstance::Listen()
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (m_server.listen(m_name))
        return true;
    if (m_server.serverError() != QAbstractSocket::AddressInUseError)
        return false;
    // We hold the lock, so whatever socket file is there belongs to a dead run.
    QLocalServer::removeServer(m_name);
    return m_server.listen(m_name);
}

bool SingleInstance::Knock(int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(kKnock);
    bool written = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return written;
}

void SingleInstance::Release()
{
    m_server.close();
    if (m_lock.isLocked())
        m_lock.unlock();
}

void SingleInstance::Accept()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->canReadLine() && socket->readLine() == kKnock)
                emit Knocked();
        });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    }
}
