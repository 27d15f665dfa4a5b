// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
#include "TimestampedLines.h"

#include "LocalTime.h"

#include <utility>

TTimestampedLines::TTimestampedLines(std::ostream& target, std::function<TClock::time_point()> now)
    : Target(target)
    , Now(std::move(now)) {}

TTimestampedLines::int_type TTimestampedLines::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    if (LineStart)
        Target << LocalTimestamp(Now()) << '\t';
    const char written = traits_type::to_char_type(c);
    Target.put(written);
    LineStart = written == '\n';
    return Target ? c : traits_type::eof();
}

int TTimestampedLines::sync() {
    return Target.flush() ? 0 : -1;
}
