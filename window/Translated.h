// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
#pragma once

#include "rules/Texts.h"

#include <QCoreApplication>
#include <QString>

// A text of the window's rules in the user's language; `n` picks the form of a count text.
inline QString Translated(const wg::TText& text, int n = -1) {
    return QCoreApplication::translate(text.Context, text.Source, nullptr, n);
}

// The same, as the rules take it.
inline std::string TranslatedText(const wg::TText& text, int n) {
    return Translated(text, n).toStdString();
}
