// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "UDPServer.h"

TUDPServer::TUDPServer(const wg::TEndpoint& requestDestination, std::size_t mostWaiting,
                       QObject* parent)
    : QObject(parent)
    , Delivery(
          [this] {
              QMetaObject::invokeMethod(this, &TUDPServer::DeliverPending, Qt::QueuedConnection);
          },
          mostWaiting, requestDestination) {
    DeliveryDue.setSingleShot(true);
    connect(&DeliveryDue, &QTimer::timeout, this, &TUDPServer::DeliverPending);
}

TUDPServer::~TUDPServer() {
    Close();
}

void TUDPServer::Open() {
    Delivery.Open();
}

void TUDPServer::SendRequest() {
    Delivery.SendRequest();
}

void TUDPServer::Close() {
    Delivery.Close();
    DeliveryDue.stop();
}

void TUDPServer::DeliverPending() {
    // Until the queue is taken the listener posts no more, so this timer is the only one due.
    wg::TReplyDelivery::TTaken taken = Delivery.Take();
    if (taken.TakeAgainIn) {
        if (!DeliveryDue.isActive())
            DeliveryDue.start(*taken.TakeAgainIn);
        return;
    }
    if (taken.Replies.empty())
        return;
    if (taken.AnswersLost)
        emit AnswersLost();
    emit RepliesReceived(taken.Replies);
    Delivery.Shown();
}
