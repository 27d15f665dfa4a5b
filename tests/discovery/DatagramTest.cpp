// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "discovery/DiscoveryDatagram.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using wg::DecodeReply;
using wg::TDiscoveryEntry;

// Checks what wg::DecodeReply accepts and what it makes of it, with payloads that wg::EncodeReply
// builds at a chosen size. Replies of a wrong size and the request itself must yield nothing; a
// 16-byte reply must yield the sender's address and a version text.
std::vector<std::byte> Payload(std::size_t size, const wg::TVersion& version = {}) {
    return wg::EncodeReply(version, size);
}

class RejectedSize : public testing::TestWithParam<std::size_t> {};

TEST_P(RejectedSize, YieldsNothing) {
    EXPECT_FALSE(DecodeReply(Payload(GetParam(), {1, 2, 3, 4}), "10.0.0.5"));
}

// 15 and 17 lie one byte either side of the accepted size, to catch a check that only sets a
// minimum or a maximum.
INSTANTIATE_TEST_SUITE_P(NotSixteenBytes, RejectedSize, testing::Values(0u, 8u, 15u, 17u, 8192u));

TEST(DecodeReply, RequestEchoIsNotAReply) {
    EXPECT_FALSE(DecodeReply(wg::DiscoveryRequest, "10.0.0.5"));
}

struct VersionCase {
    wg::TVersion Bytes;
    const char* Text;
};

// Names the case in test lists.
void PrintTo(const VersionCase& versionCase, std::ostream* out) {
    *out << versionCase.Text;
}

class VersionText : public testing::TestWithParam<VersionCase> {};

TEST_P(VersionText, IsBuiltFromBytesEightToEleven) {
    const auto entry = DecodeReply(Payload(16, GetParam().Bytes), "10.0.0.5");
    ASSERT_TRUE(entry);
    EXPECT_EQ(*entry, (TDiscoveryEntry{"10.0.0.5", GetParam().Text}));
}

INSTANTIATE_TEST_SUITE_P(Versions, VersionText,
                         testing::Values(VersionCase{{0, 0, 0, 0}, "WrenGate v0.0.0.0"},
                                         VersionCase{{255, 255, 255, 255},
                                                     "WrenGate v255.255.255.255"},
                                         VersionCase{{1, 2, 10, 0}, "WrenGate v1.2.10.0"}));

TEST(DecodeReply, HostComesFromTheSenderNeverThePayload) {
    auto payload = Payload(16, {1, 0, 0, 0});
    // Bytes 0 to 7 get the start of another address as text, "192.168.", and bytes 12 to 15 get it
    // as numbers. The version in bytes 8 to 11 stays as encoded.
    const std::string_view text = "192.168.9.9";
    for (std::size_t i = 0; i < 8; ++i)
        payload[i] = std::byte(text[i]);
    payload[12] = std::byte{192};
    payload[13] = std::byte{168};
    payload[14] = std::byte{9};
    payload[15] = std::byte{9};
    EXPECT_EQ(DecodeReply(payload, "10.1.2.3")->Host, "10.1.2.3");
}

} // namespace
