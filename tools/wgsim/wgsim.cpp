// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
// Plays one device on the network: answers every discovery request it hears.

#include "Audience.h"
#include "CommandLine.h"
#include "StandardStreams.h"
#include "discovery/DiscoveryDatagram.h"
#include "discovery/NetworkInterfaces.h"
#include "discovery/SocketError.h"
#include "discovery/UDPSocket.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace {

struct TOptions {
    wg::TVersion Version{1, 0, 0, 0};
    wg::TEndpoint Listen{{0, 0, 0, 0}, wg::DiscoveryPort};
    unsigned long Answers = 1;
    // Where the answers come from when not the listening address: the first of Senders.
    std::optional<wg::TAddress> From;
    std::uint32_t Senders = 1;
    unsigned long Rate = 0;
    std::chrono::milliseconds Delay{0};
    std::size_t Size = wg::DiscoveryReplySize;
};

// Gives the exit status when the program ends at the command line.
std::optional<int> ParseOptions(int argc, char** argv, TOptions& options) {
    using namespace std::chrono_literals;
    using wg::cli::AddDuration;
    using wg::cli::AddWholeNumber;
    using wg::cli::ParseDotted;
    using wg::cli::TBareUnit;
    CLI::App app("Plays one WrenGate device: listens for discovery requests and answers each\n"
                 "one. It prints \"listening on ADDRESS:PORT\" first; then each request seen\n"
                 "as one line: \"request from ADDRESS:PORT\" and the payload in hex.",
                 "wgsim");
    wg::cli::Describe(app, "Exit status: 1 when the port cannot be had, 2 for a command line it\n"
                           "cannot understand; otherwise it runs until it is stopped.");
    app.add_option_function<std::string>(
           "-d,--device-version",
           [&](const std::string& value) {
               options.Version = ParseDotted(value, "--device-version");
           },
           "version carried in bytes 8 to 11 of the reply (default 1.0.0.0)")
        ->type_name("A.B.C.D");
    AddWholeNumber(app, "-p,--port", options.Listen.Port, std::uint16_t{1}, std::uint16_t{65535},
                   "UDP port to listen on, 1 to 65535 (default " +
                       std::to_string(wg::DiscoveryPort) + ")")
        ->type_name("N");
    app.add_option_function<std::string>(
           "-b,--bind",
           [&](const std::string& value) { options.Listen.Address = ParseDotted(value, "--bind"); },
           "answer only requests to this local address or broadcast on its\n"
           "interface, from this address, so several devices can share one host\n"
           "(default 0.0.0.0: every request, from the address the routes pick)")
        ->type_name("A.B.C.D");
    AddWholeNumber(app, "-a,--answers", options.Answers, 0ul, 100'000'000ul,
                   "replies sent per request, back to back, 0 to 100000000; a large N\n"
                   "floods (default 1)")
        ->type_name("N");
    app.add_option_function<std::string>(
           "--from", [&](const std::string& value) { options.From = ParseDotted(value, "--from"); },
           "answer from this address instead, which must be this host's (a local\n"
           "route serves: ip route add local 10.100.0.0/16 dev lo)")
        ->type_name("A.B.C.D");
    AddWholeNumber(app, "--senders", options.Senders, std::uint32_t{1}, std::uint32_t{1'000'000},
                   "answer each request from N addresses in turn, from the --from address\n"
                   "on, to play N devices, 1 to 1000000 (default 1)")
        ->type_name("N");
    AddWholeNumber(app, "-r,--rate", options.Rate, 0ul, 100'000'000ul,
                   "send those replies at N per second instead of back to back,\n"
                   "0 to 100000000 (default 0: back to back)")
        ->type_name("N");
    AddDuration(app, "--delay", options.Delay, TBareUnit::Milliseconds, 0ms, 3600s,
                "milliseconds to wait before answering, 0 to 3600000 (default 0)")
        ->type_name("MS");
    AddWholeNumber(app, "-s,--size", options.Size, std::size_t{0}, std::size_t{65507},
                   "send replies of N bytes instead of 16, 0 to 65507, to play a\n"
                   "malformed device")
        ->type_name("N");
    return wg::cli::Parse(app, argc, argv);
}

void PrintRequest(const wg::TEndpoint& sender, std::span<const std::byte> payload) {
    std::string line = "request from " + wg::FormatEndpoint(sender);
    for (const std::byte b : payload) {
        const auto value = std::to_integer<unsigned>(b);
        line += ' ';
        line += wg::cli::HexDigits[value >> 4];
        line += wg::cli::HexDigits[value & 15];
    }
    // In one write: a bound device serves two sockets at once.
    std::cout << line + '\n' << std::flush;
}

// The i-th of `senders` consecutive addresses from `first` on.
wg::TAddress Sender(const wg::TAddress& first, std::uint32_t senders, unsigned long i) {
    return wg::AddressOfNumber(wg::AddressNumber(first) + static_cast<std::uint32_t>(i % senders));
}

// Sends `count` copies of `reply` from each of `senders` addresses in turn, either back to back
// or paced at `rate` per second. Paced, it sends a burst each millisecond and sleeps in between,
// as a flood from other machines takes none of the receiver's processor.
void Answer(wg::TUDPSocket& socket, std::span<const std::byte> reply, const wg::TEndpoint& asker,
            const wg::TAddress& from, std::uint32_t senders, unsigned long count,
            unsigned long rate) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const unsigned long total = count * senders;
    for (unsigned long sent = 0; sent < total;) {
        unsigned long due = total;
        if (rate > 0) {
            const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
            due = std::min(total,
                           static_cast<unsigned long>(elapsed * static_cast<double>(rate)) + 1);
        }
        for (; sent < due; ++sent)
            socket.SendTo(reply, asker, 0, Sender(from, senders, sent));
        if (sent < total)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Only the discovery request itself is answered: answering anything else, a reply of another
// device included, lets two devices keep each other busy.
bool IsRequest(std::span<const std::byte> payload) {
    return std::ranges::equal(payload, wg::DiscoveryRequest);
}

// Answers the requests that arrive on `socket` and that the device hears, until it is stopped.
void Serve(wg::TUDPSocket& socket, const TAudience& audience, std::span<const std::byte> reply,
           const TOptions& options) {
    std::vector<std::byte> buffer(65536);
    for (;;) {
        const auto received = socket.ReceiveFrom(buffer);
        if (!received || !IsRequest(std::span(buffer.data(), received->Size)) ||
            !audience.Hears(received->Destination, received->Interface))
            continue;
        PrintRequest(received->Sender, std::span(buffer.data(), received->Size));
        std::this_thread::sleep_for(options.Delay);
        try {
            Answer(socket, reply, received->Sender, options.From.value_or(options.Listen.Address),
                   options.Senders, options.Answers, options.Rate);
        } catch (const wg::ESocketError& error) {
            // The asker may be gone; keep serving the others.
            std::cerr << "wgsim: " << wg::cli::OneLine(error) << "\n";
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    try {
        wg::cli::OpenStandardStreams();
        TOptions options;
        if (const std::optional<int> status = ParseOptions(argc, argv, options))
            return *status;
        if (options.Senders > 1 && !options.From && options.Listen.Address == wg::TAddress{}) {
            std::cerr << "wgsim: --senders needs the first address, with --from or --bind.\n";
            return 2;
        }
        const TAudience audience(options.Listen.Address, wg::ListIPv4Interfaces());
        const bool bound = options.Listen.Address != wg::TAddress{};
        // Broadcasts reach every socket on the port's wildcard address, so co-hosted devices
        // all hear them there; a unicast request goes to one socket only, the one bound to its
        // address when there is one, so a bound device has that socket too.
        wg::TUDPSocket everything;
        std::optional<wg::TUDPSocket> own;
        if (bound) {
            everything.EnableAddressReuse();
            everything.EnableArrivalInterface();
        }
        everything.Bind({{}, options.Listen.Port});
        if (bound) {
            own.emplace();
            own->EnableAddressReuse();
            own->EnableArrivalInterface();
            own->Bind(options.Listen);
        }
        std::cout << "listening on " << wg::FormatEndpoint(options.Listen) << std::endl;
        const std::vector<std::byte> reply = wg::EncodeReply(options.Version, options.Size);
        std::jthread unicast;
        if (own)
            unicast = std::jthread([&] { Serve(*own, audience, reply, options); });
        Serve(everything, audience, reply, options);
    } catch (const std::exception& error) {
        std::cerr << "wgsim: " << wg::cli::OneLine(error.what()) << "\n";
        return 1;
    }
}
