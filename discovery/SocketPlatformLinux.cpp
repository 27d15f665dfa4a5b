// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "discovery/SocketError.h"
#include "discovery/SocketPlatform.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <linux/filter.h>
#include <linux/sock_diag.h>
#include <sstream>
#include <string>
#include <sys/epoll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace wg {

// Maps errno values to faults. Linux gives EAGAIN the same number as EWOULDBLOCK, and ENOTSUP the
// same as EOPNOTSUPP, so one label covers both names; adding the other would be a duplicate case.
TSocketFault ClassifySocketError(int code) {
    switch (code) {
    case EACCES:
    case EPERM:
        return TSocketFault::AccessDenied;
    case EADDRINUSE:
        return TSocketFault::AddressInUse;
    case EADDRNOTAVAIL:
        return TSocketFault::AddressNotAvailable;
    case ECONNREFUSED:
        return TSocketFault::ConnectionRefused;
    case ECONNRESET:
        return TSocketFault::ConnectionReset;
    case EHOSTDOWN:
        return TSocketFault::HostDown;
    case EHOSTUNREACH:
        return TSocketFault::HostUnreachable;
    case EINTR:
        return TSocketFault::Interrupted;
    case EINVAL:
        return TSocketFault::InvalidArgument;
    case EMSGSIZE:
        return TSocketFault::MessageTooLong;
    case ENETDOWN:
        return TSocketFault::NetworkDown;
    case ENETRESET:
        return TSocketFault::NetworkReset;
    case ENETUNREACH:
        return TSocketFault::NetworkUnreachable;
    case ENOBUFS:
        return TSocketFault::NoBufferSpace;
    case ENOTSOCK:
        return TSocketFault::NotASocket;
    case ETIMEDOUT:
        return TSocketFault::TimedOut;
    case EOPNOTSUPP:
        return TSocketFault::NotSupported;
    case EMFILE:
    case ENFILE:
        return TSocketFault::TooManySockets;
    case EWOULDBLOCK:
        return TSocketFault::WouldBlock;
    default:
        return TSocketFault::Other;
    }
}

namespace platform {

// Linux sockets need no start-up call; the function exists so that shared callers can call it on
// every platform.
void EnsureSocketLibrary() {}

// SOCK_CLOEXEC sets the flag as the socket is made, leaving no moment in which another thread
// could start a program that inherits it. The socket is blocking, so a receive without
// MSG_DONTWAIT waits for a datagram.
NativeSocket OpenDatagramSocket() {
    return ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
}

// Must be read straight after the failed call, as later library calls may overwrite errno.
int LastSocketError() {
    return errno;
}

void CloseSocket(NativeSocket socket) {
    ::close(socket);
}

void ShutdownSending(NativeSocket socket) {
    ::shutdown(socket, SHUT_WR);
}

// Without this option the system attaches no IP_PKTINFO to received datagrams, and ArrivalOf then
// reports zeros.
bool EnableArrivalInterface(NativeSocket socket) {
    const int report = 1;
    return ::setsockopt(socket, IPPROTO_IP, IP_PKTINFO, &report, sizeof report) == 0;
}

bool SendsThroughAdapter() {
    return true;
}

bool SendsFromAddress() {
    return true;
}

long SendDatagram(NativeSocket socket, std::span<const std::byte> payload, const sockaddr_in& to,
                  unsigned throughInterface, const in_addr& source) {
    // With neither an interface nor a source asked for, the routes decide both and no control
    // message is needed.
    if (throughInterface == 0 && source.s_addr == INADDR_ANY)
        return ::sendto(socket, payload.data(), payload.size(), 0,
                        reinterpret_cast<const sockaddr*>(&to), sizeof to);
    // sendmsg takes non-const pointers because recvmsg shares its structures; it does not write to
    // the payload or to the address.
    iovec data{const_cast<std::byte*>(payload.data()), payload.size()};
    // Aligned for cmsghdr because the header is written in place. CMSG_SPACE counts the padding
    // after the data, while cmsg_len below takes CMSG_LEN, which leaves it out.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
    msghdr message{};
    message.msg_name = const_cast<sockaddr_in*>(&to);
    message.msg_namelen = sizeof to;
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = IPPROTO_IP;
    header->cmsg_type = IP_PKTINFO;
    header->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
    in_pktinfo info{};
    // Either field may be 0 here, though not both: a zero index leaves the interface to the
    // routes, and a zero source leaves the local address to the system.
    info.ipi_ifindex = static_cast<int>(throughInterface);
    info.ipi_spec_dst = source;
    std::memcpy(CMSG_DATA(header), &info, sizeof info);
    return ::sendmsg(socket, &message, 0);
}

namespace {

// Where the system said a datagram arrived, from its control messages.
TArrival ArrivalOf(msghdr& message) {
    TArrival arrival;
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header;
         header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level == IPPROTO_IP && header->cmsg_type == IP_PKTINFO) {
            in_pktinfo info{};
            std::memcpy(&info, CMSG_DATA(header), sizeof info);
            arrival.Interface = static_cast<unsigned>(info.ipi_ifindex);
            arrival.Destination = info.ipi_addr;
            // A datagram to one of this machine's addresses is answered from that address; one
            // to a broadcast address from the interface's own.
            arrival.Broadcast = info.ipi_addr.s_addr != info.ipi_spec_dst.s_addr;
        }
    }
    return arrival;
}

} // namespace

// Waits on a blocking socket until a datagram comes. When nothing is returned, arrival keeps its
// old value, but from may already hold the sender of a dropped datagram.
std::optional<std::size_t> ReceiveDatagram(NativeSocket socket, std::span<std::byte> buffer,
                                           sockaddr_in& from, TArrival& arrival) {
    iovec data{buffer.data(), buffer.size()};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
    msghdr message{};
    message.msg_name = &from;
    message.msg_namelen = sizeof from;
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    // MSG_TRUNC makes the system report the datagram's real length, so an oversize one is seen.
    const ssize_t received = ::recvmsg(socket, &message, MSG_TRUNC);
    // A 2000-byte datagram in a 1500-byte buffer reports 2000 and is dropped. The sign is tested
    // first, since -1 cast to size_t would be huge. An empty datagram gives a size of 0, not
    // nothing.
    if (received < 0 || static_cast<std::size_t>(received) > buffer.size())
        return std::nullopt;
    arrival = ArrivalOf(message);
    return static_cast<std::size_t>(received);
}

std::size_t ReceiveDatagrams(NativeSocket socket, std::span<std::byte> slots,
                             std::span<TBatchDatagram, MostInBatch> taken) {
    using TControl = std::array<char, CMSG_SPACE(sizeof(in_pktinfo))>;
    // Rounded down: 131072 bytes give 64 slots of 2048, and slot 3 starts at byte 6144.
    const std::size_t slotSize = slots.size() / MostInBatch;
    std::array<mmsghdr, MostInBatch> messages{};
    std::array<iovec, MostInBatch> data{};
    alignas(cmsghdr) std::array<TControl, MostInBatch> controls{};
    // Every message header needs its own address, data and control buffers, as one call may fill
    // them all.
    for (std::size_t i = 0; i < MostInBatch; ++i) {
        data[i] = {slots.data() + i * slotSize, slotSize};
        msghdr& message = messages[i].msg_hdr;
        message.msg_name = &taken[i].From;
        message.msg_namelen = sizeof taken[i].From;
        message.msg_iov = &data[i];
        message.msg_iovlen = 1;
        message.msg_control = controls[i].data();
        message.msg_controllen = controls[i].size();
    }
    // MSG_DONTWAIT makes the call return with what is queued, even though the socket itself
    // blocks.
    const int received = ::recvmmsg(socket, messages.data(), MostInBatch, MSG_DONTWAIT, nullptr);
    if (received <= 0)
        return 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(received); ++i) {
        msghdr& message = messages[i].msg_hdr;
        // MSG_TRUNC was not passed to this call, so msg_len counts only the bytes that fitted; the
        // flag set in msg_flags is what shows an oversize datagram.
        taken[i].Size = (message.msg_flags & MSG_TRUNC) != 0
                            ? std::nullopt
                            : std::optional<std::size_t>(messages[i].msg_len);
        taken[i].Arrival = ArrivalOf(message);
    }
    return static_cast<std::size_t>(received);
}

std::optional<std::size_t> EnlargeReceiveQueue(NativeSocket socket, std::size_t bytes) {
    const int asked = static_cast<int>(bytes);
    // Only a process that may administer the network goes past the cap; any other gets the cap.
    if (::setsockopt(socket, SOL_SOCKET, SO_RCVBUFFORCE, &asked, sizeof asked) != 0)
        ::setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &asked, sizeof asked);
    int held = 0;
    socklen_t length = sizeof held;
    if (::getsockopt(socket, SOL_SOCKET, SO_RCVBUF, &held, &length) != 0)
        return std::nullopt;
    return static_cast<std::size_t>(held);
}

bool JoinPortGroup(NativeSocket socket) {
    const int join = 1;
    return ::setsockopt(socket, SOL_SOCKET, SO_REUSEPORT, &join, sizeof join) == 0;
}

bool SpreadOverGroup(NativeSocket member, std::size_t members) {
    // The kernel hashes the sender to pick a member, so a few senders would fill a few members'
    // queues; a random pick spreads any senders evenly.
    std::array<sock_filter, 3> pick{{
        {BPF_LD | BPF_W | BPF_ABS, 0, 0, static_cast<std::uint32_t>(SKF_AD_OFF + SKF_AD_RANDOM)},
        {BPF_ALU | BPF_MOD | BPF_K, 0, 0, static_cast<std::uint32_t>(members)},
        {BPF_RET | BPF_A, 0, 0, 0},
    }};
    const sock_fprog program{static_cast<unsigned short>(pick.size()), pick.data()};
    return ::setsockopt(member, SOL_SOCKET, SO_ATTACH_REUSEPORT_CBPF, &program, sizeof program) ==
           0;
}

std::optional<bool> HeldOnlyBy(std::uint16_t port, std::span<const NativeSocket> sockets) {
    std::vector<unsigned long> ours;
    for (const NativeSocket socket : sockets) {
        struct stat about = {};
        if (::fstat(socket, &about) != 0)
            return std::nullopt;
        ours.push_back(about.st_ino);
    }
    // Each line: slot, local address:port in hex, remote, state, queues, timer, retransmits,
    // user, timeout, inode, ...
    std::ifstream table("/proc/net/udp");
    std::string line;
    if (!std::getline(table, line))
        return std::nullopt;
    std::vector<unsigned long> holders;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, skipped;
        unsigned long inode = 0;
        fields >> slot >> local;
        for (int i = 0; i < 7; ++i)
            fields >> skipped;
        fields >> inode;
        const std::size_t colon = local.find(':');
        unsigned held = 0;
        if (!fields || colon == std::string::npos ||
            std::from_chars(local.data() + colon + 1, local.data() + local.size(), held, 16).ec !=
                std::errc{})
            return std::nullopt;
        if (held == port)
            holders.push_back(inode);
    }
    std::ranges::sort(ours);
    std::ranges::sort(holders);
    return ours == holders;
}

// The file holds the cap in bytes as decimal text; if it cannot be opened or parsed, there is no
// value.
std::optional<std::size_t> ReceiveQueueCap() {
    std::ifstream file("/proc/sys/net/core/rmem_max");
    std::size_t cap = 0;
    if (file >> cap)
        return cap;
    return std::nullopt;
}

std::optional<std::uint64_t> DroppedDatagrams(NativeSocket socket) {
    std::array<std::uint32_t, SK_MEMINFO_VARS> memory{};
    socklen_t length = sizeof memory;
    // The system writes back how much it filled in. The drop counter is there only if that length
    // reaches past the counter's start, so a kernel that reports fewer fields gives nothing rather
    // than a false 0.
    if (::getsockopt(socket, SOL_SOCKET, SO_MEMINFO, memory.data(), &length) != 0 ||
        length <= SK_MEMINFO_DROPS * sizeof memory[0])
        return std::nullopt;
    return memory[SK_MEMINFO_DROPS];
}

namespace {

// The wake pipe's mark among the sockets' indices.
constexpr std::uint64_t WakeMark = MostInGroup;

} // namespace

TSocketWaiter::TSocketWaiter(std::span<const NativeSocket> sockets) {
    Poller = ::epoll_create1(EPOLL_CLOEXEC);
    if (Poller < 0)
        ThrowSocketError(errno);
    if (::pipe2(WakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        const int code = errno;
        Release();
        ThrowSocketError(code);
    }
    const auto watch = [this](int descriptor, std::uint64_t mark) {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u64 = mark;
        return ::epoll_ctl(Poller, EPOLL_CTL_ADD, descriptor, &event) == 0;
    };
    bool watched = watch(WakePipe[0], WakeMark);
    for (std::size_t i = 0; i < sockets.size() && watched; ++i)
        watched = i < MostInGroup && watch(sockets[i], i);
    if (!watched) {
        const int code = errno;
        Release();
        ThrowSocketError(code);
    }
}

TSocketWaiter::~TSocketWaiter() {
    Release();
}

void TSocketWaiter::Release() {
    ::close(Poller);
    ::close(WakePipe[0]);
    ::close(WakePipe[1]);
}

TSocketWaiter::TResult TSocketWaiter::Wait(std::chrono::milliseconds timeout) {
    std::array<epoll_event, MostInGroup + 1> events{};
    const int ready = ::epoll_wait(Poller, events.data(), static_cast<int>(events.size()),
                                   static_cast<int>(timeout.count()));
    Ready = 0;
    for (int i = 0; i < ready; ++i) {
        if (events[i].data.u64 == WakeMark)
            return TResult::Woken;
        Ready |= std::uint64_t{1} << events[i].data.u64;
    }
    return Ready != 0 ? TResult::Readable : TResult::TimedOut;
}

bool TSocketWaiter::MayHold(std::size_t i) const {
    return (Ready >> i & 1) != 0;
}

// The wait costs little here, and tells which sockets are readable: nothing to remember.
void TSocketWaiter::Received(bool) {}

// The write end does not block, so Wake cannot hang. If the pipe is full the write fails, but the
// bytes already in it wake the waiter just as well.
void TSocketWaiter::Wake() {
    const char signal = 1;
    [[maybe_unused]] const ssize_t written = ::write(WakePipe[1], &signal, 1);
}

} // namespace platform
} // namespace wg
