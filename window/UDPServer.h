// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "BoundedQueue.h"
#include "DiscoverySocket.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <vector>

// The window's discovery socket. Replies decoded on the listener thread are re-posted to the
// thread that owns this object; what arrives while the UI is busy is delivered in one go.
class TUDPServer : public QObject {
    Q_OBJECT

public:
    // Once entries come faster than the UI takes them, deliveries are a display frame apart: a
    // flood delivered as fast as it comes would keep the UI thread busy all the time, taking the
    // processor the listener needs to keep up.
    static constexpr std::chrono::milliseconds DeliveryInterval{16};

    // At most `mostWaiting` replies wait for the UI; those beyond are dropped and counted.
    TUDPServer(const wg::TEndpoint& requestDestination, std::size_t mostWaiting, QObject* parent);
    ~TUDPServer() override;

    void Open();
    void SendRequest();
    // Nothing is delivered after Close, also not what was still queued.
    void Close();

    wg::TEndpoint LocalEndpoint() const { return Socket.LocalEndpoint(); }
    // Replies dropped because `mostWaiting` were waiting for the UI.
    std::size_t Dropped() const { return Queue.Dropped(); }

signals:
    void RepliesReceived(const std::vector<wg::TDeviceReply>& replies);

private:
    void UDPRead(const wg::TDeviceReply& reply);
    void DeliverPending();

    // Declared before the socket, whose listener fills it: it outlives the listener.
    wg::TBoundedQueue<wg::TDeviceReply> Queue;
    wg::TDiscoverySocket Socket;
    QTimer DeliveryDue;
    std::chrono::steady_clock::time_point LastDelivery;
    // The last delivery carried several entries, or more came while the UI handled it.
    bool Behind = false;
};
