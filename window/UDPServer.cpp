// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "window/UDPServer.h"

TUDPServer::TUDPServer(const wg::TEndpoint& requestDestination, std::size_t mostWaiting,
                       QObject* parent)
    : QObject(parent)
    , Delivery(
          [this] {
              QMetaObject::invokeMethod(
                  this, [this] { Delivery.Deliver(*this); }, Qt::QueuedConnection);
          },
          mostWaiting, requestDestination) {
    DeliveryDue.setSingleShot(true);
    connect(&DeliveryDue, &QTimer::timeout, this, [this] { Delivery.Deliver(*this); });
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

// Until the queue is taken the listener posts no more, so this timer is the only one due.
void TUDPServer::TakeAgainIn(std::chrono::milliseconds wait) {
    if (!DeliveryDue.isActive())
        DeliveryDue.start(wait);
}

void TUDPServer::EntrySink(std::span<const wg::TDeviceReply> replies, bool answersLost) {
    if (answersLost)
        emit AnswersLost();
    emit RepliesReceived(std::vector(replies.begin(), replies.end()));
}
