// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "UDPServer.h"

TUDPServer::TUDPServer(const wg::TEndpoint& requestDestination, std::size_t mostWaiting,
                       QObject* parent)
    : QObject(parent)
    , Queue(mostWaiting)
    , Socket([this](const wg::TDeviceReply& reply, unsigned) { UDPRead(reply); },
             wg::TDiscoveryOptions{requestDestination}) {
    DeliveryDue.setSingleShot(true);
    connect(&DeliveryDue, &QTimer::timeout, this, &TUDPServer::DeliverPending);
}

TUDPServer::~TUDPServer() {
    Close();
}

void TUDPServer::Open() {
    Socket.Open();
}

void TUDPServer::SendRequest() {
    // An adapter that fails while others carry the request costs only its own subnet's answers,
    // as a lost datagram would; only a request that went nowhere is an error.
    Socket.SendRequest();
}

void TUDPServer::Close() {
    Socket.Close();
    Queue.Close();
    DeliveryDue.stop();
}

void TUDPServer::UDPRead(const wg::TDeviceReply& reply) {
    if (Queue.Push(wg::TDeviceReply(reply)))
        QMetaObject::invokeMethod(this, &TUDPServer::DeliverPending, Qt::QueuedConnection);
}

void TUDPServer::DeliverPending() {
    using namespace std::chrono;
    // Until the queue is taken the listener posts no more, so this timer is the only one due.
    const auto since = steady_clock::now() - LastDelivery;
    if (Behind && since < DeliveryInterval) {
        if (!DeliveryDue.isActive())
            DeliveryDue.start(ceil<milliseconds>(DeliveryInterval - since));
        return;
    }
    const std::vector<wg::TDeviceReply> arrived = Queue.Take();
    if (arrived.empty())
        return;
    LastDelivery = steady_clock::now();
    emit RepliesReceived(arrived);
    Behind = arrived.size() > 1 || Queue.HasPending();
}
