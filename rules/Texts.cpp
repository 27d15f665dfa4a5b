// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
#include "rules/Texts.h"

namespace wg {

namespace {

// Fills placeholders and forms English count texts by plain substitution; the search resumes after
// each inserted piece, so a replacement containing `what` cannot loop forever.
void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
    for (std::size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

} // namespace

std::string Filled(std::string_view text, std::string_view first, std::string_view second) {
    std::string filled;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '%' && at + 1 < text.size() &&
            (text[at + 1] == '1' || text[at + 1] == '2')) {
            // Arguments are not scanned again, so a "%2" inside `first` stays as it is, as does a
            // "%3" in `text`.
            filled += text[++at] == '1' ? first : second;
            continue;
        }
        filled += text[at];
    }
    return filled;
}

std::string EnglishCount(const TText& text, std::size_t n) {
    std::string counted = text.Source;
    // "%n device(s)" becomes "1 device" for 1 and "0 devices" for 0.
    ReplaceAll(counted, "(s)", n == 1 ? "" : "s");
    ReplaceAll(counted, "%n", std::to_string(n));
    return counted;
}

std::string English(const TText& text, int n) {
    // A negative count must not reach the cast, which would turn -1 into the largest std::size_t.
    return n < 0 ? std::string(text.Source) : EnglishCount(text, static_cast<std::size_t>(n));
}

} // namespace wg
