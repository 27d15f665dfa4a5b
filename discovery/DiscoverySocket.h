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

struct TDiscoveryOptions {
    // The limited broadcast; tests point it elsewhere.
    TEndpoint RequestDestination = BroadcastDestination;
    // Tells the handler which local interface each reply arrived on.
    bool ReportArrivalInterface = false;
};

// The discovery exchange's socket: the request leaves from it and the replies come back to it,
// where a listener thread decodes them. Errors on the listener thread are dropped.
class TDiscoverySocket {
public:
    // Runs on the listener thread, once per accepted reply, in receive order, with the index of
    // the interface the reply arrived on (0 unless the options ask for it).
    using TEntryHandler = std::function<void(TDiscoveryEntry&&, unsigned arrivalInterface)>;

    explicit TDiscoverySocket(TEntryHandler onEntry, const TDiscoveryOptions& options = {});
    ~TDiscoverySocket();
    TDiscoverySocket(const TDiscoverySocket&) = delete;
    TDiscoverySocket& operator=(const TDiscoverySocket&) = delete;

    void Open();
    // A non-zero interface index sends the request through that interface only.
    void SendRequest(unsigned throughInterface = 0);
    // After Close returns the handler is never called again.
    void Close();

    bool IsOpen() const { return Socket.has_value(); }
    TEndpoint LocalEndpoint() const { return Local; }

private:
    void Listen();

    TEntryHandler OnEntry;
    TDiscoveryOptions Options;
    std::optional<TUdpSocket> Socket;
    std::optional<platform::TSocketWaiter> Waiter;
    TEndpoint Local;
    std::mutex ListenerLock;
    bool StopRequested = false;
    std::thread Listener;
};

} // namespace wg
