#pragma once

#include "BoundedQueue.h"
#include "DiscoverySocket.h"

#include <QObject>

#include <memory>
#include <vector>

// The window's discovery socket. Replies decoded on the listener thread are re-posted to the
// thread that owns this object; a burst that arrives while the UI is busy is delivered in one go.
class TUDPServer : public QObject {
    Q_OBJECT

public:
    TUDPServer(const wg::TEndpoint& requestDestination, QObject* parent);
    ~TUDPServer() override;

    void Open();
    void SendRequest();
    // Nothing is delivered after Close, also not what was still queued.
    void Close();

    wg::TEndpoint LocalEndpoint() const { return Socket.LocalEndpoint(); }

signals:
    void EntriesReceived(const std::vector<wg::TDiscoveryEntry>& entries);

private:
    void UDPRead(wg::TDiscoveryEntry&& entry);
    void DeliverPending();

    // Held apart so that the window's sources see none of the queue's locking.
    std::unique_ptr<wg::TEntryQueue> Queue;
    wg::TDiscoverySocket Socket;
};
