// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "rules/Messages.h"
#include "NamedCase.h"
#include "discovery/SocketError.h"

#include <gtest/gtest.h>

namespace {

using wgtest::PrintTo;

struct TFullStopCase {
    const char* Name;
    std::string Message;
    std::string Shown;
};

class FullStopRule : public testing::TestWithParam<TFullStopCase> {};

// The last character's code decides, not whether it is punctuation: "/" comes just after "." and
// gets a full stop, while "-", "," and "!" come before it and do not. An empty message stays
// empty.
TEST_P(FullStopRule, IsAddedAfterACharacterAboveTheFullStop) {
    EXPECT_EQ(wg::MessageWithFullStop(GetParam().Message), GetParam().Shown);
}

// The non-ASCII case needs its last byte compared as unsigned: as a signed char, 0xA9 would be
// negative and fall below the full stop.
INSTANTIATE_TEST_SUITE_P(
    Endings, FullStopRule,
    testing::Values(
        TFullStopCase{"full_stop", "Done.", "Done."}, TFullStopCase{"space", "Done ", "Done "},
        TFullStopCase{"line_break", "Socket Error # 9\r\n", "Socket Error # 9\r\n"},
        TFullStopCase{"exclamation", "Done!", "Done!"},
        TFullStopCase{"parenthesis", "(done)", "(done)"}, TFullStopCase{"comma", "done,", "done,"},
        TFullStopCase{"hyphen", "done-", "done-"}, TFullStopCase{"slash", "done/", "done/."},
        TFullStopCase{"letter", "Not done", "Not done."},
        // A byte above 0x7F ends a multi-byte character: its code is above ".".
        TFullStopCase{"non_ascii", "caf\xC3\xA9", "caf\xC3\xA9."}, TFullStopCase{"empty", "", ""}));

TEST(StartupFailureText, NamesTheKindBeforeTheMessageWithItsFullStop) {
    const char* form = wg::Texts::StartupFailure.Source;
    EXPECT_EQ(wg::StartupFailureText(form, "Socket error", "Cannot allocate socket."),
              "Socket error: Cannot allocate socket.");
    // The full stop is added to the message before it is filled in, which is why it stands ahead
    // of "(Error)" when a translation puts the kind last.
    EXPECT_EQ(wg::StartupFailureText(form, "Error", "No window"), "Error: No window.");
    // A translation may put the message first; a "%2" in the message stays as it is.
    EXPECT_EQ(wg::StartupFailureText("%2 (%1)", "Error", "50%2 gone"), "50%2 gone. (Error)");
}

// The exception's type decides, not its message. The texts are compared by their characters, not
// by their pointers.
TEST(ErrorKind, IsASocketErrorOnlyForTheSocketsOwn) {
    EXPECT_STREQ(wg::ErrorKind(wg::ESocketError("Cannot bind", 98)).Source, "Socket error");
    EXPECT_STREQ(wg::ErrorKind(std::runtime_error("no window")).Source, "Error");
}

TEST(BrowserAddress, PutsTheHostBetweenSchemeAndSlash) {
    EXPECT_EQ(wg::BrowserAddress("192.168.1.20"), "http://192.168.1.20/");
    EXPECT_EQ(wg::BrowserAddress("10.0.0.5"), "http://10.0.0.5/");
}

TEST(AddressToOpen, IsTheSelectedDevicesOrNone) {
    EXPECT_EQ(wg::AddressToOpen(wg::TDiscoveryEntry{"192.168.1.20", "WrenGate v1.0.0.0"}),
              "http://192.168.1.20/");
    // With no device selected there is no address at all, rather than one with an empty host.
    EXPECT_EQ(wg::AddressToOpen(std::nullopt), std::nullopt);
}

} // namespace
