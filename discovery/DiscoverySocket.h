#pragma once

#include "DiscoveryDatagram.h"
#include "Endpoint.h"
#include "SocketPlatform.h"
#include "UdpSocket.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace wg {

inline constexpr TEndpoint BroadcastDestination{{255, 255, 255, 255}, DiscoveryPort};
inline constexpr std::size_t ReceiveBufferSize = 8192;
inline constexpr std::chrono::milliseconds ListenerWait{1000};

// The discovery exchange's socket: the request leaves from it and the replies come back to it,
// where a listener thread decodes them. Errors on the listener thread are dropped.
class TDiscoverySocket {
public:
    // Runs on the listener thread, once per accepted reply, in receive order.
    using TEntryHandler = std::function<void(TDiscoveryEntry&&)>;

    // The request destination is the limited broadcast; tests point it elsewhere.
    explicit TDiscoverySocket(TEntryHandler onEntry,
                              const TEndpoint& requestDestination = BroadcastDestination);
    ~TDiscoverySocket();
    TDiscoverySocket(const TDiscoverySocket&) = delete;
    TDiscoverySocket& operator=(const TDiscoverySocket&) = delete;

    void Open();
    void SendRequest();
    // After Close returns the handler is never called again.
    void Close();

    bool IsOpen() const { return Socket.has_value(); }
    TEndpoint LocalEndpoint() const { return Local; }

private:
    void Listen();

    TEntryHandler OnEntry;
    TEndpoint RequestDestination;
    std::optional<TUdpSocket> Socket;
    std::optional<platform::TSocketWaiter> Waiter;
    TEndpoint Local;
    std::mutex ListenerLock;
    bool StopRequested = false;
    std::thread Listener;
};

} // namespace wg
