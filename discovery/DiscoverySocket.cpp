#include "DiscoverySocket.h"

#include <stdexcept>
#include <vector>

namespace wg {

TDiscoverySocket::TDiscoverySocket(TEntryHandler onEntry, const TDiscoveryOptions& options)
    : OnEntry(std::move(onEntry))
    , Options(options) {}

TDiscoverySocket::~TDiscoverySocket() {
    Close();
}

void TDiscoverySocket::Open() {
    try {
        Socket.emplace();
        Socket->Bind(TEndpoint{{0, 0, 0, 0}, 0});
        Local = Socket->LocalEndpoint();
        Waiter.emplace(Socket->Native());
        StopRequested = false;
        Listener = std::thread(&TDiscoverySocket::Listen, this);
        Socket->EnableBroadcast();
        if (Options.ReportArrivalInterface)
            Socket->EnableArrivalInterface();
    } catch (...) {
        Close();
        throw;
    }
}

void TDiscoverySocket::SendRequest(unsigned throughInterface) {
    if (!Socket)
        throw std::logic_error("The discovery socket is not open.");
    Socket->SendTo(DiscoveryRequest, Options.RequestDestination, throughInterface);
}

void TDiscoverySocket::Close() {
    {
        std::lock_guard lock(ListenerLock);
        StopRequested = true;
    }
    // The descriptor is closed only after the listener has ended, so it can never read from a
    // descriptor that the system has meanwhile handed to someone else.
    if (Waiter)
        Waiter->Wake();
    if (Listener.joinable())
        Listener.join();
    Waiter.reset();
    if (Socket) {
        Socket->ShutdownSending();
        Socket.reset();
    }
}

void TDiscoverySocket::Listen() {
    std::vector<std::byte> buffer(ReceiveBufferSize);
    for (;;) {
        const auto woke = Waiter->Wait(ListenerWait);
        std::lock_guard lock(ListenerLock);
        if (StopRequested)
            return;
        if (woke != platform::TSocketWaiter::TResult::Readable)
            continue;
        try {
            const auto received = Socket->ReceiveFrom(buffer);
            if (!received)
                continue;
            auto entry = DecodeReply(std::span(buffer.data(), received->Size),
                                     FormatAddress(received->Sender.Address));
            if (entry)
                OnEntry(std::move(*entry), received->Interface);
        } catch (...) {
            // A listener error only costs the datagram in hand; nothing is ever reported.
        }
    }
}

} // namespace wg
