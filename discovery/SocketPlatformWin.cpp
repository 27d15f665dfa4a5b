// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "discovery/SocketError.h"
#include "discovery/SocketPlatform.h"

#include <mswsock.h>

#include <cstring>
#include <string>

namespace wg {

TSocketFault ClassifySocketError(int code) {
    switch (code) {
    case WSAEACCES:
        return TSocketFault::AccessDenied;
    case WSAEADDRINUSE:
        return TSocketFault::AddressInUse;
    case WSAEADDRNOTAVAIL:
        return TSocketFault::AddressNotAvailable;
    case WSAECONNREFUSED:
        return TSocketFault::ConnectionRefused;
    case WSAECONNRESET:
        return TSocketFault::ConnectionReset;
    case WSAEHOSTDOWN:
        return TSocketFault::HostDown;
    case WSAEHOSTUNREACH:
        return TSocketFault::HostUnreachable;
    case WSAEINTR:
        return TSocketFault::Interrupted;
    case WSAEINVAL:
        return TSocketFault::InvalidArgument;
    case WSAEMSGSIZE:
        return TSocketFault::MessageTooLong;
    case WSAENETDOWN:
        return TSocketFault::NetworkDown;
    case WSAENETRESET:
        return TSocketFault::NetworkReset;
    case WSAENETUNREACH:
        return TSocketFault::NetworkUnreachable;
    case WSAENOBUFS:
        return TSocketFault::NoBufferSpace;
    case WSAENOTSOCK:
        return TSocketFault::NotASocket;
    case WSAETIMEDOUT:
        return TSocketFault::TimedOut;
    case WSAEOPNOTSUPP:
        return TSocketFault::NotSupported;
    case WSAEMFILE:
        return TSocketFault::TooManySockets;
    case WSAEWOULDBLOCK:
        return TSocketFault::WouldBlock;
    default:
        return TSocketFault::Other;
    }
}

namespace platform {

namespace {

std::string SystemMessage(DWORD code) {
    char text[512] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, text, sizeof text, nullptr);
    std::string message(text, length);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.pop_back();
    return message;
}

// Holds the library for the life of the process; released after the last socket is gone.
class TSocketLibrary {
public:
    TSocketLibrary() {
        Module = LoadLibraryA("WS2_32.DLL");
        if (Module == nullptr)
            throw ESocketError("Error on loading Winsock2 library (WS2_32.DLL): " +
                               SystemMessage(GetLastError()));
        WSADATA data{};
        if (WSAStartup(MAKEWORD(2, 2), &data) != 0) {
            FreeLibrary(Module);
            throw ESocketError("Winsock Initialization Error.");
        }
    }
    ~TSocketLibrary() {
        WSACleanup();
        FreeLibrary(Module);
    }
    TSocketLibrary(const TSocketLibrary&) = delete;
    TSocketLibrary& operator=(const TSocketLibrary&) = delete;

private:
    HMODULE Module = nullptr;
};

} // namespace

void EnsureSocketLibrary() {
    static TSocketLibrary library;
}

NativeSocket OpenDatagramSocket() {
    return ::WSASocketW(AF_INET, SOCK_DGRAM, 0, nullptr, 0,
                        WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
}

int LastSocketError() {
    return WSAGetLastError();
}

void CloseSocket(NativeSocket socket) {
    ::closesocket(socket);
}

void ShutdownSending(NativeSocket socket) {
    ::shutdown(socket, SD_SEND);
}

bool EnableArrivalInterface(NativeSocket socket) {
    // Where the system cannot tell it, arrivals are reported as interface 0, "unknown".
    const DWORD report = 1;
    ::setsockopt(socket, IPPROTO_IP, IP_PKTINFO, reinterpret_cast<const char*>(&report),
                 sizeof report);
    return true;
}

namespace {

// WSARecvMsg is an extension reached through its provider, the same for every IPv4 datagram
// socket; nothing where the system has none.
LPFN_WSARECVMSG ReceiveMessageFunction(NativeSocket socket) {
    static const LPFN_WSARECVMSG function = [socket] {
        LPFN_WSARECVMSG found = nullptr;
        GUID id = WSAID_WSARECVMSG;
        DWORD length = 0;
        if (::WSAIoctl(socket, SIO_GET_EXTENSION_FUNCTION_POINTER, &id, sizeof id, &found,
                       sizeof found, &length, nullptr, nullptr) != 0)
            return LPFN_WSARECVMSG{};
        return found;
    }();
    return function;
}

// One datagram with where it arrived, through WSARecvMsg; its length, or SOCKET_ERROR.
int ReceiveMessage(LPFN_WSARECVMSG receive, NativeSocket socket, std::span<std::byte> buffer,
                   sockaddr_in& from, TArrival& arrival, bool& truncated) {
    WSABUF data{static_cast<ULONG>(buffer.size()), reinterpret_cast<char*>(buffer.data())};
    alignas(WSACMSGHDR) char control[WSA_CMSG_SPACE(sizeof(IN_PKTINFO))] = {};
    WSAMSG message{};
    message.name = reinterpret_cast<sockaddr*>(&from);
    message.namelen = sizeof from;
    message.lpBuffers = &data;
    message.dwBufferCount = 1;
    message.Control = {sizeof control, control};
    DWORD received = 0;
    if (receive(socket, &message, &received, nullptr, nullptr) != 0)
        return SOCKET_ERROR;
    truncated = (message.dwFlags & MSG_TRUNC) != 0;
    for (WSACMSGHDR* header = WSA_CMSG_FIRSTHDR(&message); header;
         header = WSA_CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level == IPPROTO_IP && header->cmsg_type == IP_PKTINFO) {
            IN_PKTINFO info{};
            std::memcpy(&info, WSA_CMSG_DATA(header), sizeof info);
            arrival.Interface = info.ipi_ifindex;
            arrival.Destination = info.ipi_addr;
        }
    }
    return static_cast<int>(received);
}

// One datagram into `buffer`, with where it arrived where the system tells it: its length, or
// SOCKET_ERROR; `truncated` when it was longer than the buffer.
int ReceiveOne(NativeSocket socket, std::span<std::byte> buffer, sockaddr_in& from,
               TArrival& arrival, bool& truncated) {
    arrival = {};
    truncated = false;
    if (const LPFN_WSARECVMSG receive = ReceiveMessageFunction(socket))
        return ReceiveMessage(receive, socket, buffer, from, arrival, truncated);
    int fromLength = sizeof from;
    return ::recvfrom(socket, reinterpret_cast<char*>(buffer.data()),
                      static_cast<int>(buffer.size()), 0, reinterpret_cast<sockaddr*>(&from),
                      &fromLength);
}

// The interface a socket's datagrams leave through whatever the routes say, also a broadcast's;
// 0 gives the choice back to the routes. The index goes in network byte order.
bool SendThrough(NativeSocket socket, unsigned interfaceIndex) {
    const DWORD index = htonl(interfaceIndex);
    return ::setsockopt(socket, IPPROTO_IP, IP_UNICAST_IF, reinterpret_cast<const char*>(&index),
                        sizeof index) == 0;
}

} // namespace

bool SendsThroughAdapter() {
    static const bool can = [] {
        EnsureSocketLibrary();
        const NativeSocket probe = OpenDatagramSocket();
        const bool taken = probe != InvalidSocket && SendThrough(probe, 0);
        if (probe != InvalidSocket)
            CloseSocket(probe);
        return taken;
    }();
    return can;
}

namespace {

// The datagram from `source` where it is not 0.0.0.0: the system takes the address from the
// packet information, as it gives it on receipt.
int SendMessage(NativeSocket socket, std::span<const std::byte> payload, const sockaddr_in& to,
                unsigned throughInterface, const in_addr& source) {
    WSABUF data{static_cast<ULONG>(payload.size()),
                const_cast<char*>(reinterpret_cast<const char*>(payload.data()))};
    alignas(WSACMSGHDR) char control[WSA_CMSG_SPACE(sizeof(IN_PKTINFO))] = {};
    WSAMSG message{};
    message.name = const_cast<sockaddr*>(reinterpret_cast<const sockaddr*>(&to));
    message.namelen = sizeof to;
    message.lpBuffers = &data;
    message.dwBufferCount = 1;
    if (source.s_addr != 0) {
        message.Control = {sizeof control, control};
        WSACMSGHDR* header = WSA_CMSG_FIRSTHDR(&message);
        header->cmsg_level = IPPROTO_IP;
        header->cmsg_type = IP_PKTINFO;
        header->cmsg_len = WSA_CMSG_LEN(sizeof(IN_PKTINFO));
        IN_PKTINFO info{};
        info.ipi_addr = source;
        info.ipi_ifindex = throughInterface;
        std::memcpy(WSA_CMSG_DATA(header), &info, sizeof info);
    }
    DWORD sent = 0;
    if (::WSASendMsg(socket, &message, 0, &sent, nullptr, nullptr) != 0)
        return SOCKET_ERROR;
    return static_cast<int>(sent);
}

} // namespace

namespace {

// A socket of the probe's, closed with it.
struct TProbeSocket {
    NativeSocket Socket = OpenDatagramSocket();
    TProbeSocket() = default;
    ~TProbeSocket() {
        if (Socket != InvalidSocket)
            CloseSocket(Socket);
    }
    TProbeSocket(const TProbeSocket&) = delete;
    TProbeSocket& operator=(const TProbeSocket&) = delete;
};

// Sends a datagram over loopback from 127.0.0.2, which every system has, and sees where it came
// from: Windows takes the packet information's address, Wine sends from the socket's own.
bool ProbeSendsFromAddress() {
    EnsureSocketLibrary();
    const TProbeSocket receiver;
    const TProbeSocket sender;
    if (receiver.Socket == InvalidSocket || sender.Socket == InvalidSocket)
        return false;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof local;
    if (::bind(receiver.Socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
        ::getsockname(receiver.Socket, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        return false;
    in_addr source{};
    source.s_addr = htonl(INADDR_LOOPBACK + 1);
    const std::byte probe[1]{};
    if (SendMessage(sender.Socket, probe, local, 0, source) != 1)
        return false;
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(receiver.Socket, &readable);
    timeval wait{1, 0};
    if (::select(0, &readable, nullptr, nullptr, &wait) != 1)
        return false;
    sockaddr_in from{};
    int fromLength = sizeof from;
    char byte = 0;
    return ::recvfrom(receiver.Socket, &byte, 1, 0, reinterpret_cast<sockaddr*>(&from),
                      &fromLength) == 1 &&
           from.sin_addr.s_addr == source.s_addr;
}

} // namespace

bool SendsFromAddress() {
    static const bool sends = ProbeSendsFromAddress();
    return sends;
}

long SendDatagram(NativeSocket socket, std::span<const std::byte> payload, const sockaddr_in& to,
                  unsigned throughInterface, const in_addr& source) {
    // Only for this one datagram: Wine, which maps the option to binding the socket to the
    // device, would otherwise take no replies from the other adapters.
    if (throughInterface != 0 && !SendThrough(socket, throughInterface))
        return -1;
    const int sent = SendMessage(socket, payload, to, throughInterface, source);
    if (throughInterface != 0) {
        const int error = WSAGetLastError();
        SendThrough(socket, 0);
        WSASetLastError(error);
    }
    return sent;
}

std::optional<std::size_t> ReceiveDatagram(NativeSocket socket, std::span<std::byte> buffer,
                                           sockaddr_in& from, TArrival& arrival) {
    bool truncated = false;
    // An oversize datagram fails with WSAEMSGSIZE and a connection-reset report with
    // WSAECONNRESET; both are dropped like any other failed receive.
    const int received = ReceiveOne(socket, buffer, from, arrival, truncated);
    if (received == SOCKET_ERROR || truncated)
        return std::nullopt;
    return static_cast<std::size_t>(received);
}

std::size_t ReceiveDatagrams(NativeSocket socket, std::span<std::byte> slots,
                             std::span<TBatchDatagram, MostInBatch> taken) {
    // Winsock has no call that takes several; the socket does not block once events are
    // selected for it, so this takes what waits one by one.
    const std::size_t slotSize = slots.size() / MostInBatch;
    std::size_t count = 0;
    while (count < MostInBatch) {
        TBatchDatagram& datagram = taken[count];
        bool truncated = false;
        const int received = ReceiveOne(socket, slots.subspan(count * slotSize, slotSize),
                                        datagram.From, datagram.Arrival, truncated);
        if (received != SOCKET_ERROR && truncated) {
            datagram.Size.reset();
        } else if (received != SOCKET_ERROR) {
            datagram.Size = static_cast<std::size_t>(received);
        } else if (const int error = WSAGetLastError();
                   error == WSAEMSGSIZE || error == WSAECONNRESET) {
            // An oversize datagram, or a report that an earlier send was refused: nothing to
            // keep, and more may wait behind it.
            datagram.Size.reset();
        } else {
            break;
        }
        ++count;
    }
    return count;
}

namespace {

// Wine takes the size for the Linux socket beneath, under Linux's cap, and reports the size asked.
bool RunsUnderWine() {
    const HMODULE system = GetModuleHandleW(L"ntdll.dll");
    return system != nullptr && GetProcAddress(system, "wine_get_version") != nullptr;
}

} // namespace

std::optional<std::size_t> EnlargeReceiveQueue(NativeSocket socket, std::size_t bytes) {
    // Windows takes the size as asked.
    const int asked = static_cast<int>(bytes);
    ::setsockopt(socket, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&asked),
                 sizeof asked);
    int held = 0;
    int length = sizeof held;
    if (RunsUnderWine() ||
        ::getsockopt(socket, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<char*>(&held), &length) != 0)
        return std::nullopt;
    return static_cast<std::size_t>(held);
}

// Winsock lets sockets share a port, but hands each datagram to one of them, not spread.
bool JoinPortGroup(NativeSocket) {
    return false;
}

bool SpreadOverGroup(NativeSocket, std::size_t) {
    return false;
}

std::optional<bool> HeldOnlyBy(std::uint16_t, std::span<const NativeSocket>) {
    return std::nullopt;
}

std::optional<std::size_t> ReceiveQueueCap() {
    return std::nullopt;
}

// Windows keeps no count of the datagrams it drops for a socket.
std::optional<std::uint64_t> DroppedDatagrams(NativeSocket) {
    return std::nullopt;
}

TSocketWaiter::TSocketWaiter(std::span<const NativeSocket> sockets)
    : Sockets(sockets.begin(), sockets.end()) {
    Events.push_back(WSACreateEvent());
    bool ready = Events.back() != WSA_INVALID_EVENT && Sockets.size() < WSA_MAXIMUM_WAIT_EVENTS;
    for (std::size_t i = 0; i < Sockets.size() && ready; ++i) {
        Events.push_back(WSACreateEvent());
        ready = Events.back() != WSA_INVALID_EVENT &&
                WSAEventSelect(Sockets[i], Events.back(), FD_READ) == 0;
    }
    if (!ready) {
        const int code = WSAGetLastError();
        Release();
        ThrowSocketError(code);
    }
}

TSocketWaiter::~TSocketWaiter() {
    Release();
}

void TSocketWaiter::Release() {
    for (std::size_t i = 0; i < Events.size(); ++i) {
        if (Events[i] == WSA_INVALID_EVENT)
            continue;
        if (i > 0)
            WSAEventSelect(Sockets[i - 1], Events[i], 0);
        WSACloseEvent(Events[i]);
    }
    Events.clear();
}

TSocketWaiter::TResult TSocketWaiter::Wait(std::chrono::milliseconds timeout) {
    // The sockets do not block once events are selected for them: a receive from an empty one
    // fails at once, and the wait after that asks the system again.
    if (MoreMayWait)
        return TResult::Readable;
    const DWORD which = WSAWaitForMultipleEvents(static_cast<DWORD>(Events.size()), Events.data(),
                                                 FALSE, static_cast<DWORD>(timeout.count()), FALSE);
    if (which == WSA_WAIT_EVENT_0)
        return TResult::Woken;
    if (which > WSA_WAIT_EVENT_0 && which < WSA_WAIT_EVENT_0 + Events.size()) {
        for (std::size_t i = 0; i < Sockets.size(); ++i) {
            WSANETWORKEVENTS happened{};
            WSAEnumNetworkEvents(Sockets[i], Events[i + 1], &happened);
        }
        return TResult::Readable;
    }
    return TResult::TimedOut;
}

// Asking each socket costs less than asking the system which are readable.
bool TSocketWaiter::MayHold(std::size_t) const {
    return true;
}

void TSocketWaiter::Wake() {
    WSASetEvent(Events.front());
}

void TSocketWaiter::Received(bool datagram) {
    MoreMayWait = datagram;
}

} // namespace platform
} // namespace wg
