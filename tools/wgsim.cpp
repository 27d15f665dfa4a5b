// Plays one device on the network: answers every discovery request it hears.

#include "CommandLine.h"
#include "DiscoveryDatagram.h"
#include "SocketError.h"
#include "UdpSocket.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

namespace {

// Printed by --help on standard output and after a usage error on standard error. ParseOptions
// does not read it, so a new option or a changed default has to be written in both places.
constexpr std::string_view Usage = R"(Usage: wgsim [options]
Plays one WrenGate device: listens for discovery requests and answers each one.

  --version A.B.C.D  version carried in bytes 8 to 11 of the reply (default 1.0.0.0)
  --port N           UDP port to listen on (default 30718)
  --bind A.B.C.D     local address to listen on (default 0.0.0.0, every interface)
  --answers N        replies sent per request, back to back; a large N floods (default 1)
  --rate N           send those replies at N per second instead of back to back
  --delay MS         wait this long before answering (default 0)
  --size N           send replies of N bytes instead of 16, to play a malformed device
  --help             show this text

Each request seen is printed as one line: "request from ADDRESS:PORT" and the payload in hex.
)";

struct TOptions {
    std::array<std::uint8_t, 4> Version{1, 0, 0, 0};
    wg::TEndpoint Listen{{0, 0, 0, 0}, wg::DiscoveryPort};
    unsigned long Answers = 1;
    unsigned long Rate = 0;
    unsigned long DelayMs = 0;
    std::size_t Size = wg::DiscoveryReplySize;
};

using wg::cli::EUsage;
using wg::cli::ParseDotted;
using wg::cli::ParseNumber;

// Options are taken from left to right, and a repeated one overrides the earlier value. --help
// ends the program as soon as it is reached, but a mistake before it is thrown first.
TOptions ParseOptions(int argc, char** argv) {
    TOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--help") {
            std::cout << Usage;
            std::exit(0);
        }
        // Every option but --help takes a value, so a last word standing alone is refused before
        // its name is looked at; hence the message that covers both cases.
        if (i + 1 >= argc)
            throw EUsage{"unknown option or missing value: '" + std::string(option) + "'"};
        // Steps onto the value, so that the loop's own increment lands on the next option.
        const std::string_view value = argv[++i];
        if (option == "--version")
            options.Version = ParseDotted(value, option);
        else if (option == "--port")
            options.Listen.Port = static_cast<std::uint16_t>(ParseNumber(value, 65535, option));
        else if (option == "--bind")
            options.Listen.Address = ParseDotted(value, option);
        else if (option == "--answers")
            options.Answers = ParseNumber(value, 100'000'000, option);
        else if (option == "--rate")
            options.Rate = ParseNumber(value, 100'000'000, option);
        else if (option == "--delay")
            options.DelayMs = ParseNumber(value, 3'600'000, option);
        else if (option == "--size")
            options.Size = ParseNumber(value, 65507, option);
        else
            throw EUsage{"unknown option: '" + std::string(option) + "'"};
    }
    return options;
}

// The reply starts as all zero bytes and only the version is filled in. The bound on the reply's
// size matters for short replies: with --size 10 only the first two version bytes fit, and with 8
// or fewer none do.
std::vector<std::byte> MakeReply(const TOptions& options) {
    std::vector<std::byte> reply(options.Size);
    for (std::size_t i = 0; i < options.Version.size() && 8 + i < reply.size(); ++i)
        reply[8 + i] = std::byte{options.Version[i]};
    return reply;
}

void PrintRequest(const wg::TEndpoint& sender, std::span<const std::byte> payload) {
    std::string line =
        "request from " + wg::FormatAddress(sender.Address) + ":" + std::to_string(sender.Port);
    for (const std::byte b : payload) {
        // Exactly room for a space, two hex digits and the terminating zero.
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02x", std::to_integer<unsigned>(b));
        line += hex;
    }
    // Flushes each line, so a request shows at once even when the output goes to a pipe or a file.
    std::cout << line << std::endl;
}

// Sends `count` copies of `reply`, either back to back or paced at `rate` per second. Pacing
// sleeps between small batches rather than spinning, so the device leaves the processor to the
// receiver it is measuring.
void Answer(wg::TUdpSocket& socket, std::span<const std::byte> reply, const wg::TEndpoint& asker,
            unsigned long count, unsigned long rate) {
    using Clock = std::chrono::steady_clock;
    // The number due is worked out from this one start, not from the last batch, so a sleep that
    // runs long is made up by the next batch.
    const auto start = Clock::now();
    for (unsigned long sent = 0; sent < count;) {
        unsigned long due = count;
        if (rate > 0) {
            const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
            // The added one lets the first reply go without waiting. At 1000 a second, 2.5 ms
            // after the start, 2 + 1 = 3 replies are due in total; if one was sent, two follow
            // now. The minimum stops the last batch at `count`.
            due = std::min(count, static_cast<unsigned long>(elapsed * rate) + 1);
        }
        for (; sent < due; ++sent)
            socket.SendTo(reply, asker);
        // Skipped after the last reply. With a rate of 0 everything is due in the first pass, so
        // this never sleeps.
        if (sent < count)
            std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

} // namespace

int main(int argc, char** argv) {
    TOptions options;
    try {
        options = ParseOptions(argc, argv);
    } catch (const EUsage& usage) {
        std::cerr << "wgsim: " << usage.Message << "\n\n" << Usage;
        return 2;
    }
    try {
        wg::TUdpSocket socket;
        socket.Bind(options.Listen);
        // Built once and sent for every request, since nothing in it depends on the asker.
        const std::vector<std::byte> reply = MakeReply(options);
        std::vector<std::byte> buffer(65536);
        for (;;) {
            const auto received = socket.ReceiveFrom(buffer);
            if (!received)
                continue;
            // Printed before the delay and the sending, so a request is shown even when answering
            // it fails. The payload is not examined: whatever datagram arrives gets the reply.
            PrintRequest(received->Sender, std::span(buffer.data(), received->Size));
            // One thread does everything, so while it waits or sends, no further request is read.
            std::this_thread::sleep_for(std::chrono::milliseconds(options.DelayMs));
            // A failed send gives up the remaining replies to this request only. Errors from
            // binding or receiving pass to the outer handler and end the program with status 1.
            try {
                Answer(socket, reply, received->Sender, options.Answers, options.Rate);
            } catch (const wg::ESocketError& error) {
                // The asker may be gone; keep serving the others.
                std::cerr << "wgsim: " << error.what() << "\n";
            }
        }
    } catch (const wg::ESocketError& error) {
        std::cerr << "wgsim: " << error.what() << "\n";
        return 1;
    }
}
