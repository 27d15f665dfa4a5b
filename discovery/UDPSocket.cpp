// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "discovery/UDPSocket.h"

#include "discovery/SocketError.h"

#include <cstring>

namespace wg {

namespace {

// Carries IPv4 datagrams over one native socket, turning endpoints into sockaddr_in on the way out
// and back on the way in. ReceiveWaiting lets the platform layer write straight into a
// TReceiveBatch, whose accessors decode datagram i only when asked. Failures while opening,
// setting up or sending are thrown, whereas a failed receive just gives nothing. The methods share
// no state but the handle, which the constructor opens and the destructor closes.
sockaddr_in ToSockaddr(const TEndpoint& endpoint) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(endpoint.Port);
    std::memcpy(&address.sin_addr, endpoint.Address.data(), endpoint.Address.size());
    return address;
}

TAddress AddressOf(const in_addr& native) {
    TAddress address;
    std::memcpy(address.data(), &native, address.size());
    return address;
}

TEndpoint FromSockaddr(const sockaddr_in& address) {
    return {AddressOf(address.sin_addr), ntohs(address.sin_port)};
}

} // namespace

TReceiveBatch::TReceiveBatch(std::size_t largest)
    : Largest(largest)
    // One byte more than the largest, so that the system can tell a longer datagram.
    , Slots((largest + 1) * platform::MostInBatch) {}

// The index must be below Size(), as nothing checks it. The span points into the batch's own
// storage, so it must not outlive the batch or the next ReceiveWaiting into it.
std::optional<std::span<const std::byte>> TReceiveBatch::Payload(std::size_t i) const {
    const std::optional<std::size_t>& size = Taken[i].Size;
    // With Largest at 512, a size of 513 has reached the spare byte, so the datagram was too long;
    // 512 still passes.
    if (!size || *size > Largest)
        return std::nullopt;
    // Slots lie Largest + 1 bytes apart: with Largest at 512, datagram 2 starts at byte 1026.
    return std::span(Slots.data() + i * (Largest + 1), *size);
}

TEndpoint TReceiveBatch::Sender(std::size_t i) const {
    return FromSockaddr(Taken[i].From);
}

unsigned TReceiveBatch::Interface(std::size_t i) const {
    return Taken[i].Arrival.Interface;
}

TAddress TReceiveBatch::Destination(std::size_t i) const {
    return AddressOf(Taken[i].Arrival.Destination);
}

bool TReceiveBatch::Broadcast(std::size_t i) const {
    return Taken[i].Arrival.Broadcast;
}

TUDPSocket::TUDPSocket() {
    // Has to come before the open, since Windows refuses socket calls until its socket library is
    // started.
    platform::EnsureSocketLibrary();
    Socket = platform::OpenDatagramSocket();
    if (Socket == platform::InvalidSocket)
        throw ESocketError("Cannot allocate socket.");
}

TUDPSocket::~TUDPSocket() {
    // Copying is deleted, so no second object can close the same handle.
    platform::CloseSocket(Socket);
}

void TUDPSocket::Bind(const TEndpoint& local) {
    const sockaddr_in address = ToSockaddr(local);
    if (::bind(Socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return;
    // Read at once, before another system call can overwrite the code.
    const int code = platform::LastSocketError();
    if (ClassifySocketError(code) == TSocketFault::AddressInUse)
        throw ESocketError("Could not bind socket. Address and port are already in use.");
    ThrowSocketError(code);
}

// After a Bind to port 0 this tells which port the system picked.
TEndpoint TUDPSocket::LocalEndpoint() const {
    sockaddr_in address{};
    platform::AddressLength length = sizeof address;
    if (::getsockname(Socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        ThrowSocketError(platform::LastSocketError());
    return FromSockaddr(address);
}

void TUDPSocket::EnableBroadcast() {
    // Any value but 0 allows broadcasting; all bits set is the one value passed on every platform.
    const int permission = -1;
    if (::setsockopt(Socket, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&permission),
                     sizeof permission) != 0)
        ThrowSocketError(platform::LastSocketError());
}

// The option counts when the address is bound, so call this before Bind.
void TUDPSocket::EnableAddressReuse() {
    const int reuse = 1;
    if (::setsockopt(Socket, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&reuse),
                     sizeof reuse) != 0)
        ThrowSocketError(platform::LastSocketError());
}

void TUDPSocket::EnableArrivalInterface() {
    if (!platform::EnableArrivalInterface(Socket))
        ThrowSocketError(platform::LastSocketError());
}

void TUDPSocket::SendTo(std::span<const std::byte> payload, const TEndpoint& destination,
                        unsigned throughInterface, const TAddress& source) {
    // The source's port of 0 is only filler: just the address part is passed on.
    const long sent = platform::SendDatagram(Socket, payload, ToSockaddr(destination),
                                             throughInterface, ToSockaddr({source, 0}).sin_addr);
    // Tested while still signed; cast first, -1 would become a huge size and be reported as a
    // partial send.
    if (sent < 0) {
        const int code = platform::LastSocketError();
        if (ClassifySocketError(code) == TSocketFault::MessageTooLong)
            throw ESocketError("Package Size Too Big.");
        ThrowSocketError(code);
    }
    if (static_cast<std::size_t>(sent) != payload.size())
        throw ESocketError("Not all bytes sent.");
}

std::optional<TUDPSocket::TReceived> TUDPSocket::ReceiveFrom(std::span<std::byte> buffer) {
    sockaddr_in from{};
    platform::TArrival arrival;
    const auto size = platform::ReceiveDatagram(Socket, buffer, from, arrival);
    if (!size)
        return std::nullopt;
    return TReceived{*size, FromSockaddr(from), arrival.Interface, AddressOf(arrival.Destination)};
}

// Overwrites the batch's count and datagrams, reusing the storage its constructor allocated.
void TUDPSocket::ReceiveWaiting(TReceiveBatch& batch) {
    batch.Count = platform::ReceiveDatagrams(Socket, batch.Slots, batch.Taken);
}

std::optional<std::size_t> TUDPSocket::EnlargeReceiveQueue(std::size_t bytes) {
    return platform::EnlargeReceiveQueue(Socket, bytes);
}

std::optional<std::uint64_t> TUDPSocket::DroppedDatagrams() const {
    return platform::DroppedDatagrams(Socket);
}

void TUDPSocket::ShutdownSending() {
    platform::ShutdownSending(Socket);
}

} // namespace wg
