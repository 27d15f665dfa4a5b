#include "DiscoveryDatagram.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using wg::DecodeReply;
using wg::TDiscoveryEntry;

std::vector<std::byte> Payload(std::size_t size, const wg::TVersion& version = {}) {
    return wg::EncodeReply(version, size);
}

TEST(DiscoveryRequest, IsTheEightTagBytes) {
    const std::vector<std::byte> expected{std::byte{0}, std::byte{0},    std::byte{0},
                                          std::byte{0}, std::byte{0x57}, std::byte{0x47},
                                          std::byte{0}, std::byte{0}};
    EXPECT_EQ(std::vector<std::byte>(wg::DiscoveryRequest.begin(), wg::DiscoveryRequest.end()),
              expected);
    EXPECT_EQ(wg::DiscoveryPort, 30718);
}

class RejectedSize : public testing::TestWithParam<std::size_t> {};

TEST_P(RejectedSize, YieldsNothing) {
    EXPECT_FALSE(DecodeReply(Payload(GetParam(), {1, 2, 3, 4}), "10.0.0.5"));
}

INSTANTIATE_TEST_SUITE_P(NotSixteenBytes, RejectedSize, testing::Values(0u, 8u, 15u, 17u, 8192u));

TEST(DecodeReply, RequestEchoIsNotAReply) {
    EXPECT_FALSE(DecodeReply(wg::DiscoveryRequest, "10.0.0.5"));
}

struct VersionCase {
    std::array<std::uint8_t, 4> Bytes;
    const char* Text;
};

class VersionText : public testing::TestWithParam<VersionCase> {};

TEST_P(VersionText, IsBuiltFromBytesEightToEleven) {
    const auto entry = DecodeReply(Payload(16, GetParam().Bytes), "10.0.0.5");
    ASSERT_TRUE(entry);
    EXPECT_EQ(*entry, (TDiscoveryEntry{"10.0.0.5", GetParam().Text}));
}

TEST_P(VersionText, ReadsBackToTheSameNumbers) {
    EXPECT_EQ(wg::ParseVersionText(GetParam().Text), GetParam().Bytes);
}

INSTANTIATE_TEST_SUITE_P(Versions, VersionText,
                         testing::Values(VersionCase{{0, 0, 0, 0}, "WrenGate v0.0.0.0"},
                                         VersionCase{{255, 255, 255, 255},
                                                     "WrenGate v255.255.255.255"},
                                         VersionCase{{1, 2, 10, 0}, "WrenGate v1.2.10.0"}));

TEST(DecodeReply, HostComesFromTheSenderNeverThePayload) {
    auto payload = Payload(16, {1, 0, 0, 0});
    const std::string_view text = "192.168.9.9";
    for (std::size_t i = 0; i < 8; ++i)
        payload[i] = std::byte(text[i]);
    payload[12] = std::byte{192};
    payload[13] = std::byte{168};
    payload[14] = std::byte{9};
    payload[15] = std::byte{9};
    EXPECT_EQ(DecodeReply(payload, "10.1.2.3")->Host, "10.1.2.3");
}

TEST(DecodeReply, SameReplyTwiceGivesTwoEqualEntries) {
    const auto payload = Payload(16, {3, 1, 4, 1});
    const auto first = DecodeReply(payload, "10.0.0.7");
    const auto second = DecodeReply(payload, "10.0.0.7");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, *second);
}

} // namespace
