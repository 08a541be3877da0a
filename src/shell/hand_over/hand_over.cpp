#include "shell/hand_over/hand_over.h"

#include "foundation/constants.h"
#include "platform/log.h"
#include "platform/paths.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>

#include <optional>

namespace kovalt {
namespace {

constexpr int kPatienceMilliseconds = 5000;
constexpr int kRetryMilliseconds = 50;
constexpr int kLongestRequest = 64 * 1024;

// In the order of HandOverRequest::Kind.
const QStringList kRequestNames = {
    u"activate"_s,      u"open"_s, u"ration-lib-changed"_s, u"fee-rate-file-changed"_s, u"unit-price-file-changed"_s,
    u"save-and-close"_s};

QByteArray Encode(const HandOverRequest& request)
{
    const QJsonObject object{{u"request"_s, kRequestNames[static_cast<int>(request.kind)]}, {u"text"_s, request.text}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<HandOverRequest> Decode(const QByteArray& line)
{
    const QJsonObject object = QJsonDocument::fromJson(line).object();
    const qsizetype kind = kRequestNames.indexOf(object[u"request"].toString());
    if (kind < 0)
        return {};
    return HandOverRequest{static_cast<HandOverRequest::Kind>(kind), object[u"text"].toString()};
}

} // namespace

HandOver::HandOver()
    : m_lock(GetAppPath() + u"Kovalt.lock"_s)
{
    // However old, the lock is only stale once its process is gone.
    m_lock.setStaleLockTime(0);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
}

QString HandOver::SocketName()
{
    constexpr int kDigestDigits = 16;
    const QByteArray folder = QDir(GetAppPath()).canonicalPath().toUtf8();
    const QByteArray digest = QCryptographicHash::hash(folder, QCryptographicHash::Md5).toHex().left(kDigestDigits);
    // The runtime folder is the user's alone, so nobody else can pose as the running program.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return WithTrailingSlash(runtime.isEmpty() ? GetAppPath() : runtime) + InstanceMappingName + u'_' +
           QString::fromLatin1(digest);
}

bool HandOver::BecomeFirst()
{
    if (!m_lock.tryLock(0))
        return m_lock.error() != QLockFile::LockFailedError;
    QLocalServer::removeServer(SocketName());
    if (!m_server.listen(SocketName()))
        LogError(m_server.errorString());
    return true;
}

void HandOver::StartServing()
{
    connect(&m_server, &QLocalServer::newConnection, this, &HandOver::Accept);
    Accept();
}

bool HandOver::Send(const QList<HandOverRequest>& requests)
{
    QLocalSocket socket;
    const QDeadlineTimer deadline(kPatienceMilliseconds);
    for (socket.connectToServer(SocketName()); !socket.waitForConnected(); socket.connectToServer()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(kRetryMilliseconds);
        socket.setServerName(SocketName());
    }
    for (const HandOverRequest& request : requests)
        socket.write(Encode(request));
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(kPatienceMilliseconds))
            return false;
    }
    return true;
}

void HandOver::Accept()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        socket->setReadBufferSize(kLongestRequest);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(*socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        Read(*socket);
    }
}

void HandOver::Read(QLocalSocket& socket)
{
    const HandOverReply reply = [sender = QPointer(&socket)](const QByteArray& word) {
        if (sender && sender->state() == QLocalSocket::ConnectedState) {
            sender->write(word + '\n');
            sender->flush();
        }
    };
    while (socket.canReadLine()) {
        if (const auto request = Decode(socket.readLine()))
            emit Requested(*request, reply);
    }
    if (socket.bytesAvailable() >= kLongestRequest)
        socket.abort();
}

} // namespace kovalt
