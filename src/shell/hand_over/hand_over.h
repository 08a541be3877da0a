#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>

#include <functional>

namespace kovalt {

/// What another process asks of the running program. See docs/hand-over.md.
struct HandOverRequest
{
    enum class Kind { Activate, Open, RationLibChanged, FeeRateFileChanged, UnitPriceFileChanged, SaveAndClose };

    Kind kind = Kind::Activate;
    QString text;
};

/// Tells the sender of a request how it goes, if that one still listens.
using HandOverReply = std::function<void(const QByteArray& word)>;

/// Keeps to one running program for each user folder, and lets other processes of the same user reach it.
class HandOver : public QObject
{
    Q_OBJECT

public:
    HandOver();

    static QString SocketName();

    /// False when another program already runs on this folder.
    bool BecomeFirst();
    /// Begins to read requests. Those that came earlier have waited.
    void StartServing();
    /// To the program that runs; waits a little for one that is still starting. False when nobody took them.
    static bool Send(const QList<HandOverRequest>& requests);

signals:
    void Requested(const kovalt::HandOverRequest& request, const kovalt::HandOverReply& reply);

private:
    void Accept();
    void Read(QLocalSocket& socket);

    QLockFile m_lock;
    QLocalServer m_server;
};

} // namespace kovalt
