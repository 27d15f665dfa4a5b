// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace wg {

// A text the window shows or says, in English, with the context translators find it under. The
// Qt window translates it; the Windows window shows it as it is.
struct TText {
    const char* Context;
    const char* Source;
};

} // namespace wg

// Marks a text for the translators' tools, which read these as QT_TRANSLATE_NOOP and, for a text
// whose form follows a count, QT_TRANSLATE_N_NOOP; the program gets the English text.
#define WG_TRANSLATABLE(context, source) (::wg::TText{context, source})
#define WG_TRANSLATABLE_N(context, source) (::wg::TText{context, source})

namespace wg::Texts {

inline constexpr TText ApplicationTitle = WG_TRANSLATABLE("Application", "WrenGate Discovery");

inline constexpr TText Refresh = WG_TRANSLATABLE("Window", "&Refresh");
inline constexpr TText OpenInBrowser = WG_TRANSLATABLE("Window", "&Open in browser..");
inline constexpr TText Cancel = WG_TRANSLATABLE("Window", "&Cancel");
// The command's own caption, which no button shows.
inline constexpr TText Connect = WG_TRANSLATABLE("Window", "&Connect");
inline constexpr TText Devices = WG_TRANSLATABLE("Window", "Devices");

inline constexpr TText HostTitle = WG_TRANSLATABLE("List", "Host");
inline constexpr TText VersionTitle = WG_TRANSLATABLE("List", "Version");
inline constexpr TText NoDevices = WG_TRANSLATABLE("List", "No devices");
inline constexpr TText DeviceCount = WG_TRANSLATABLE_N("List", "%n device(s)");
inline constexpr TText AnswersLost = WG_TRANSLATABLE("List", "%1; some answers were lost");

inline constexpr TText StartupFailureCaption = WG_TRANSLATABLE("ErrorBoxes", "Application Error");
inline constexpr TText StartupFailure = WG_TRANSLATABLE("ErrorBoxes", "%1: %2");
inline constexpr TText SocketErrorKind = WG_TRANSLATABLE("ErrorBoxes", "Socket error");
inline constexpr TText ErrorKind = WG_TRANSLATABLE("ErrorBoxes", "Error");
inline constexpr TText OpenFailedCaption = WG_TRANSLATABLE("ErrorBoxes", "Error");
inline constexpr TText OpenFailed =
    WG_TRANSLATABLE("ErrorBoxes", "Unable to open the web interface");

} // namespace wg::Texts

namespace wg {

// `text` with "%1", "%2" ... replaced by the arguments, as the translated text is filled.
std::string Filled(std::string_view text, std::string_view first, std::string_view second = {});

// The English form of a count text for `n`: "%n" the number, "(s)" gone for one and "s" else.
std::string EnglishCount(const TText& text, std::size_t n);

// A text in the user's language, in UTF-8; `n` is the count a count text is for, -1 for others.
using TTranslator = std::function<std::string(const TText& text, int n)>;
// The texts as they are written: what the Windows window shows.
std::string English(const TText& text, int n);

} // namespace wg
