// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
// Drives one discovery socket from standard input for the lab tests:
// "send" broadcasts the request, "quit" closes. Prints "port N" once open, "sent" or
// "error <message>" per send, and "entry <host> <version>" per reply.

#include "discovery/DiscoverySocket.h"
#include "discovery/SocketError.h"

#include <iostream>
#include <mutex>
#include <string>

int main() {
    std::mutex output;
    const auto print = [&](const std::string& line) {
        std::lock_guard lock(output);
        std::cout << line << std::endl;
    };
    wg::TDiscoverySocket discovery([&](const wg::TDeviceReply& reply, const wg::TReplyArrival&) {
        const wg::TDiscoveryEntry entry = wg::EntryOf(reply);
        print("entry " + entry.Host + " " + entry.Version);
    });
    try {
        discovery.Open();
    } catch (const wg::ESocketError& error) {
        print(std::string("error ") + error.what());
        return 1;
    }
    print("port " + std::to_string(discovery.LocalEndpoint().Port));
    for (std::string command; std::getline(std::cin, command) && command != "quit";) {
        try {
            discovery.SendRequest();
            print("sent");
        } catch (const wg::ESocketError& error) {
            std::string message = error.what();
            for (std::size_t at = message.find("\r\n"); at != std::string::npos;
                 at = message.find("\r\n"))
                message.replace(at, 2, "\\r\\n");
            print("error " + message);
        }
    }
    discovery.Close();
}
