/*
 * Implements the companion protocol's frame codec, its client helpers and its server. A sender
 * connects, checks through SameUser that the peer runs as this user, writes the bytes and
 * disconnects. The server accepts every pending connection, aborts those of other users, and turns
 * each socket's buffered bytes into whole 16-byte frames, emitting Received once per decoded
 * message. Names come from ZelCompanionServerName, which places the socket in the private run-time
 * folder. Listen relies on a file lock in that same folder to tell a live listener from a socket
 * file left behind.
 */
#include "ZelCompanion.h"

#include "ZelErrors.h"
#include "ZelFiles.h"
#include "ZelRuntimeFolder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QtEndian>

namespace {

Q_LOGGING_CATEGORY(CompanionLog, "norvel.companion")

const char Magic[4] = {'Z', 'e', 'l', 'M'};

// Whether the process at the other end of a connected socket is this user's.
bool SameUser(const QLocalSocket& socket) {
    // A peer whose user id cannot be read counts as another user's. Only an id equal to this
    // process's user id passes.
    std::optional<uint32_t> peer = ZelSocketPeerUserId(socket.socketDescriptor());
    if (peer && *peer == ZelCurrentUserId())
        return true;
    qCWarning(CompanionLog) << "a process of another user at the other end of"
                            << socket.serverName() << "; connection dropped";
    return false;
}

} // namespace

QByteArray ZelEncodeCompanionFrame(const TZelCompanionMessage& message) {
    QByteArray frame(Magic, 4);
    // Resizing to 16 bytes keeps the four magic bytes. The three little-endian stores below then
    // fill bytes 4 to 15, so every byte of the frame is set.
    frame.resize(ZelCompanionFrameSize);
    qToLittleEndian(message.Message, frame.data() + 4);
    qToLittleEndian(message.First, frame.data() + 8);
    qToLittleEndian(message.Second, frame.data() + 12);
    return frame;
}

std::optional<TZelCompanionMessage> ZelDecodeCompanionFrame(const QByteArray& frame) {
    // A size other than 16 (for example a short read) rejects the frame, and so do any other first
    // four bytes.
    if (frame.size() != ZelCompanionFrameSize || !frame.startsWith(QByteArray(Magic, 4)))
        return std::nullopt;
    TZelCompanionMessage message;
    message.Message = qFromLittleEndian<uint32_t>(frame.constData() + 4);
    message.First = qFromLittleEndian<uint32_t>(frame.constData() + 8);
    message.Second = qFromLittleEndian<uint32_t>(frame.constData() + 12);
    return message;
}

uint32_t ZelCompanionCommand(uint8_t command, uint8_t viewIndex, uint16_t viewArgument) {
    // Packs command, view index and argument low to high. For example, command 2, view 1, argument
    // 3 gives 0x00030102.
    return uint32_t(command) | uint32_t(viewIndex) << 8 | uint32_t(viewArgument) << 16;
}

QString ZelCompanionServerName(const QString& name) {
    QString server = name;
    // Every character that is not an ASCII letter or digit becomes "_", so any name becomes one
    // flat file name inside the folder.
    for (QChar& c : server)
        if (!c.isLetterOrNumber() || c.unicode() > 127)
            c = '_';
    // A settings store of its own (a test's, a second profile's) is another user's: its
    // windows must not answer this one's.
    QByteArray hive = qgetenv("ZEL_USER_HIVE");
    // Two different hive values give two different suffixes and so two servers. Without the
    // variable, the name is left as it is.
    if (!hive.isEmpty())
        server += '-' + QString::number(qHash(hive), 16);
    try {
        // When the run-time folder cannot be used, the empty name returned makes each sender,
        // ZelCompanionListening and Listen return false.
        return QString::fromStdString(ZelUserRuntimeFolder()) + '/' + server;
    } catch (const EZelError& e) {
        qCWarning(CompanionLog) << e.what();
        return {};
    }
}

bool ZelCompanionListening(const QString& serverName, int timeoutMilliseconds) {
    if (serverName.isEmpty())
        return false;
    QLocalSocket probe;
    probe.connectToServer(serverName);
    // Connecting is not enough: a listener owned by another user is reported as not listening.
    return probe.waitForConnected(timeoutMilliseconds) && SameUser(probe);
}

bool ZelSendCompanionBytes(const QString& serverName, const QByteArray& bytes,
                           int timeoutMilliseconds) {
    if (serverName.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(timeoutMilliseconds))
        return false;
    if (!SameUser(socket)) {
        socket.abort();
        return false;
    }
    socket.write(bytes);
    // The result is whether the bytes were written within the timeout. A connection that fails or
    // belongs to another user returns false before anything is written.
    bool written = socket.waitForBytesWritten(timeoutMilliseconds);
    socket.disconnectFromServer();
    return written;
}

bool ZelSendCompanionMessage(const QString& serverName, const TZelCompanionMessage& message,
                             int timeoutMilliseconds) {
    return ZelSendCompanionBytes(serverName, ZelEncodeCompanionFrame(message), timeoutMilliseconds);
}

TZelCompanionServer::TZelCompanionServer(QObject* parent) : QObject(parent) {
    // Access to the socket is restricted to this user.
    Server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&Server, &QLocalServer::newConnection, this, &TZelCompanionServer::Accept);
    // The socket file goes with the program, even when its windows are never destroyed.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, [this] { Server.close(); });
}

bool TZelCompanionServer::Listen(const QString& serverName) {
    // Any earlier listening ends first, so a failed call leaves the server not listening.
    Server.close();
    if (serverName.isEmpty())
        return false;
    try {
        // Two programs starting at once: the second sees the first listening, and never
        // takes its socket for one left behind. One lock for the folder ("listen.lock"),
        // which is never removed while another program may wait on it.
        TZelFileLock lock(QFileInfo(serverName).absolutePath().toStdString() + "/listen");
        if (ZelCompanionListening(serverName)) {
            qCInfo(CompanionLog) << "another process listens as" << serverName;
            return false;
        }
        // This is reached only when no same-user listener answered the probe within 100 ms, so an
        // existing file is treated as left behind.
        QLocalServer::removeServer(serverName); // a socket file its process left behind
        if (!Server.listen(serverName)) {
            qCWarning(CompanionLog) << "cannot listen as" << serverName << Server.errorString();
            return false;
        }
    } catch (const EZelError& e) {
        qCWarning(CompanionLog) << "cannot listen as" << serverName << e.what();
        return false;
    }
    return true;
}

void TZelCompanionServer::Accept() {
    // Drains every pending connection, since one newConnection signal can stand for several.
    while (QLocalSocket* socket = Server.nextPendingConnection()) {
        if (!SameUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // Only whole frames are read; a partial frame stays buffered until the next readyRead.
            // For example, 40 bytes available give two messages and leave 8 bytes.
            while (socket->bytesAvailable() >= ZelCompanionFrameSize) {
                std::optional<TZelCompanionMessage> message =
                    ZelDecodeCompanionFrame(socket->read(ZelCompanionFrameSize));
                if (!message) {
                    qCWarning(CompanionLog) << "malformed frame ignored; connection dropped";
                    // Aborting drops the rest of the stream, and the return leaves the loop so
                    // nothing more is read from this socket.
                    socket->abort();
                    return;
                }
                emit Received(*message);
            }
        });
    }
}
