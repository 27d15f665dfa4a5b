// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "LocalTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <ostream>
#include <string>

namespace {

// Checks that LocalTimestamp writes one fixed instant as local time with milliseconds and a UTC
// offset. Each case switches the process to another time zone through TZone, formats the instant
// and then restores the old zone.
struct ZoneCase {
    const char* Zone;
    std::string Expected;
};

// The rows have a Zone and no Name, so the shared PrintTo does not accept them.
void PrintTo(const ZoneCase& zoneCase, std::ostream* out) {
    *out << zoneCase.Zone;
}

// Sets TZ while it lives.
class TZone {
public:
    explicit TZone(const char* zone) {
        // The value is copied into a string, since the setenv below may invalidate the pointer
        // from getenv.
        if (const char* previous = std::getenv("TZ"))
            Previous = previous;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // A TZ that was absent is removed again, not left empty, and tzset makes the C library take up
    // the restored zone.
    ~TZone() {
        if (Previous)
            ::setenv("TZ", Previous->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    // A copy would restore the environment a second time.
    TZone(const TZone&) = delete;
    TZone& operator=(const TZone&) = delete;

private:
    std::optional<std::string> Previous;
};

class LocalTimestampIn : public testing::TestWithParam<ZoneCase> {};

TEST_P(LocalTimestampIn, GivesTheLocalTimeAndItsOffset) {
    // It must stay alive until the timestamp is made. In "XST-5:30", 23:04 plus 5:30 passes
    // midnight and gives 04:34 on the 16th.
    const TZone zone(GetParam().Zone);
    // 2026-12-15T23:04:44.007Z
    const auto time =
        std::chrono::system_clock::time_point(std::chrono::milliseconds(1797375884007));
    EXPECT_EQ(LocalTimestamp(time), GetParam().Expected);
}

// POSIX zones count west as positive: "XST-5:30" is 5:30 ahead of UTC.
INSTANTIATE_TEST_SUITE_P(Zones, LocalTimestampIn,
                         testing::Values(ZoneCase{"UTC0", "2026-12-15T23:04:44.007+00:00"},
                                         ZoneCase{"XST-5:30", "2026-12-16T04:34:44.007+05:30"},
                                         ZoneCase{"YST3:45", "2026-12-15T19:19:44.007-03:45"},
                                         ZoneCase{"ZST-14", "2026-12-16T13:04:44.007+14:00"}));

} // namespace
