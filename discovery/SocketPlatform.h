// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

// The few calls in which the system's sockets libraries differ.

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <netinet/in.h>
#include <sys/socket.h>
#endif

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#ifdef _WIN32
#include <vector>
#endif

namespace wg::platform {

#ifdef _WIN32
using NativeSocket = SOCKET;
inline const NativeSocket InvalidSocket = INVALID_SOCKET;
using AddressLength = int;
#else
using NativeSocket = int;
inline constexpr NativeSocket InvalidSocket = -1;
using AddressLength = socklen_t;
#endif

// Whether SendDatagram can choose the interface a datagram leaves through. Linux also takes the
// source address; Windows sends from the interface's own address.
bool SendsThroughAdapter();

// Whether SendDatagram sends from the source address it is given; a system that sends from the
// interface's first address instead asks a second subnet of an adapter from the first one's.
bool SendsFromAddress();

// Starts the sockets library once per process, before the first socket; it stays up until exit.
void EnsureSocketLibrary();

// An IPv4 datagram socket that programs started later do not inherit, or InvalidSocket.
NativeSocket OpenDatagramSocket();
int LastSocketError();
void CloseSocket(NativeSocket socket);
void ShutdownSending(NativeSocket socket);

// Asks the system to report the interface each datagram arrives on, where it can.
bool EnableArrivalInterface(NativeSocket socket);

// Where a datagram came in, as far as the socket reports it: the index of the interface and the
// address it was sent to, both 0 where the socket does not tell.
struct TArrival {
    unsigned Interface = 0;
    in_addr Destination{};
    // Sent to a broadcast address, so every socket on the port got a copy; false where the
    // socket does not tell.
    bool Broadcast = false;
};

// Bytes sent, or -1 with LastSocketError() set. A non-zero interface index sends through that
// interface whatever the routes say; a non-zero source address sends from that local address.
long SendDatagram(NativeSocket socket, std::span<const std::byte> payload, const sockaddr_in& to,
                  unsigned throughInterface, const in_addr& source);

// The datagram's length, or nothing when the receive failed or the datagram was longer than the
// buffer (then it is dropped whole).
std::optional<std::size_t> ReceiveDatagram(NativeSocket socket, std::span<std::byte> buffer,
                                           sockaddr_in& from, TArrival& arrival);

// One datagram of a batch, received into its own slot of the batch's buffer: its length, or
// nothing when it was longer than the slot (then it is dropped whole).
struct TBatchDatagram {
    std::optional<std::size_t> Size;
    sockaddr_in From{};
    TArrival Arrival;
};

// The most datagrams one ReceiveDatagrams call takes.
inline constexpr std::size_t MostInBatch = 64;

// Takes the datagrams that are waiting, without waiting for more: the i-th into slot i of
// `slots` (slots.size() / MostInBatch bytes each) and taken[i]. How many were taken; 0 when the
// receive failed.
std::size_t ReceiveDatagrams(NativeSocket socket, std::span<std::byte> slots,
                             std::span<TBatchDatagram, MostInBatch> taken);

// Asks the system to queue up to `bytes` of arrived datagrams for the socket, past the cap it
// sets for ordinary programs where this process may. What the socket then holds, as the system
// counts it, or nothing where the system does not tell it truly.
std::optional<std::size_t> EnlargeReceiveQueue(NativeSocket socket, std::size_t bytes);

// How many bytes of a receive queue, as the system counts it, one byte granted makes: Linux counts
// each datagram's bookkeeping too, and reports twice what was granted.
#ifdef _WIN32
inline constexpr std::size_t QueueCountedPerByteGranted = 1;
#else
inline constexpr std::size_t QueueCountedPerByteGranted = 2;
#endif

// The most sockets one port's receive group has.
inline constexpr std::size_t MostInGroup = 32;

// Lets the sockets of this user bind one port together, as a group over which the system spreads
// the datagrams that arrive; false where the system has no such groups.
bool JoinPortGroup(NativeSocket socket);

// Has the system spread the datagrams that arrive for a group of `members` sockets evenly over
// them, whoever sends them; on any one member, once all are bound.
bool SpreadOverGroup(NativeSocket member, std::size_t members);

// Whether these sockets and no others hold the UDP port in this network; nothing where the
// system does not tell.
std::optional<bool> HeldOnlyBy(std::uint16_t port, std::span<const NativeSocket> sockets);

// The largest receive queue an ordinary program may ask for, where the system has such a cap.
std::optional<std::size_t> ReceiveQueueCap();

// How many arrived datagrams the system dropped for the socket since it was opened, because its
// receive queue was full; nothing where the system does not count them.
std::optional<std::uint64_t> DroppedDatagrams(NativeSocket socket);

// Waits for any of up to MostInGroup sockets to become readable; another thread can end the
// wait at once with Wake.
class TSocketWaiter {
public:
    enum class TResult { Readable, TimedOut, Woken };

    explicit TSocketWaiter(std::span<const NativeSocket> sockets);
    ~TSocketWaiter();
    TSocketWaiter(const TSocketWaiter&) = delete;
    TSocketWaiter& operator=(const TSocketWaiter&) = delete;

    TResult Wait(std::chrono::milliseconds timeout);
    // After Readable: whether the i-th socket may have datagrams waiting.
    bool MayHold(std::size_t i) const;
    void Wake();
    // Whether the receives after the last Readable took a datagram: then more may be waiting,
    // and where the wait costs the most, the next one ends at once without asking the system.
    void Received(bool datagram);

private:
    void Release();

#ifdef _WIN32
    std::vector<NativeSocket> Sockets;
    // The wake's event first, then each socket's.
    std::vector<WSAEVENT> Events;
    bool MoreMayWait = false;
#else
    int Poller = -1;
    int WakePipe[2] = {-1, -1};
    std::uint64_t Ready = 0;
#endif
};

} // namespace wg::platform
