/*
 * Entries read from the discovery socket gather in a queue and leave it as one batch, in a signal
 * emitted from the event loop of this object's thread.
 */
#include "UdpServer.h"

#include "EntryQueue.h"

TUdpServer::TUdpServer(const wg::TEndpoint& requestDestination, QObject* parent)
    : QObject(parent)
    , Queue(std::make_unique<wg::TEntryQueue>())
    , Socket([this](wg::TDiscoveryEntry&& entry, unsigned) { UDPRead(std::move(entry)); },
             wg::TDiscoveryOptions{requestDestination}) {}

TUdpServer::~TUdpServer() {
    Close();
}

void TUdpServer::Open() {
    Socket.Open();
}

void TUdpServer::SendRequest() {
    Socket.SendRequest();
}

void TUdpServer::Close() {
    // The socket closes first because its callback pushes into the queue.
    Socket.Close();
    Queue->Close();
}

void TUdpServer::UDPRead(wg::TDiscoveryEntry&& entry) {
    if (Queue->Push(std::move(entry)))
        QMetaObject::invokeMethod(this, &TUdpServer::DeliverPending, Qt::QueuedConnection);
}

void TUdpServer::DeliverPending() {
    const std::vector<wg::TDiscoveryEntry> arrived = Queue->Take();
    // A call posted before Close can still run after it; an empty batch emits nothing.
    if (!arrived.empty())
        emit EntriesReceived(arrived);
}
