#include "UdpServer.h"

TUdpServer::TUdpServer(const wg::TEndpoint& requestDestination, QObject* parent)
    : QObject(parent)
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
    Socket.Close();
    std::lock_guard lock(PendingLock);
    Closed = true;
    Pending.clear();
}

void TUdpServer::UDPRead(wg::TDiscoveryEntry&& entry) {
    std::lock_guard lock(PendingLock);
    Pending.push_back(std::move(entry));
    if (DeliveryPosted)
        return;
    DeliveryPosted = true;
    QMetaObject::invokeMethod(this, &TUdpServer::DeliverPending, Qt::QueuedConnection);
}

void TUdpServer::DeliverPending() {
    std::vector<wg::TDiscoveryEntry> arrived;
    {
        std::lock_guard lock(PendingLock);
        if (Closed)
            return;
        arrived.swap(Pending);
        DeliveryPosted = false;
    }
    if (!arrived.empty())
        emit EntriesReceived(arrived);
}
