#include "UDPServer.h"

#include "BoundedQueue.h"

TUDPServer::TUDPServer(const wg::TEndpoint& requestDestination, QObject* parent)
    : QObject(parent)
    , Queue(std::make_unique<wg::TEntryQueue>())
    , Socket([this](wg::TDiscoveryEntry&& entry, const wg::TVersion&,
                    unsigned) { UDPRead(std::move(entry)); },
             wg::TDiscoveryOptions{requestDestination}) {}

TUDPServer::~TUDPServer() {
    Close();
}

void TUDPServer::Open() {
    Socket.Open();
}

void TUDPServer::SendRequest() {
    Socket.SendRequest();
}

void TUDPServer::Close() {
    Socket.Close();
    Queue->Close();
}

void TUDPServer::UDPRead(wg::TDiscoveryEntry&& entry) {
    if (Queue->Push(std::move(entry)))
        QMetaObject::invokeMethod(this, &TUDPServer::DeliverPending, Qt::QueuedConnection);
}

void TUDPServer::DeliverPending() {
    const std::vector<wg::TDiscoveryEntry> arrived = Queue->Take();
    if (!arrived.empty())
        emit EntriesReceived(arrived);
}
