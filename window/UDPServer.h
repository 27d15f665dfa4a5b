// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "rules/ReplyDelivery.h"

#include <QObject>
#include <QTimer>

#include <vector>

// The window's discovery socket. Replies decoded on the listener thread are re-posted to the
// thread that owns this object; what arrives while the UI is busy is delivered in one go.
class TUDPServer : public QObject, private wg::TDeliveryTarget {
    Q_OBJECT

public:
    // At most `mostWaiting` replies wait for the UI; those beyond are dropped and counted.
    TUDPServer(const wg::TEndpoint& requestDestination, std::size_t mostWaiting, QObject* parent);
    ~TUDPServer() override;

    void Open();
    void SendRequest();
    // Nothing is delivered after Close, also not what was still queued.
    void Close();

signals:
    // Before the replies whose search lost answers: some never came to be delivered.
    void AnswersLost();
    void RepliesReceived(const std::vector<wg::TDeviceReply>& replies);

private:
    void EntrySink(std::span<const wg::TDeviceReply> replies, bool answersLost) override;
    void TakeAgainIn(std::chrono::milliseconds wait) override;

    wg::TReplyDelivery Delivery;
    QTimer DeliveryDue;
};
