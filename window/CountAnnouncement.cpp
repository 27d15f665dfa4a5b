// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "window/CountAnnouncement.h"

#include <algorithm>

TCountAnnouncement::TCountAnnouncement(const QString& known, QWidget* parent)
    : QWidget(parent)
    , Announcer(known.toStdString()) {
    setAccessibleName(known);
    setFixedSize(0, 0);
    setFocusPolicy(Qt::NoFocus);
    Due.setSingleShot(true);
    connect(&Due, &QTimer::timeout, this, [this] { Say(Announcer.DueNow()); });
}

void TCountAnnouncement::Emptied(const QString& text) {
    Due.stop();
    Say(Announcer.Emptied(text.toStdString()));
}

void TCountAnnouncement::Grew(const QString& text) {
    using namespace std::chrono;
    const auto now = steady_clock::now();
    // Not below zero: a count that changes just as the timer is due keeps it due.
    const auto wait = Announcer.Grew(now, text.toStdString()) - now;
    Due.start(std::max(milliseconds(0), ceil<milliseconds>(wait)));
}

std::optional<QString> TCountAnnouncement::ListFocused(bool rowSelected, const QString& text) {
    const std::optional<std::string> description =
        Announcer.ListFocused(rowSelected, text.toStdString());
    if (!description)
        return std::nullopt;
    if (!Announcer.Due())
        Due.stop();
    // The name is what was last said; changing it alone is not spoken.
    setAccessibleName(text);
    return text;
}

void TCountAnnouncement::Say(const std::optional<std::string>& text) {
    if (!text)
        return;
    const QString said = QString::fromStdString(*text);
    setAccessibleName(said);
    // Showing again is what readers take as the notification to speak.
    hide();
    show();
    emit Said(said);
}
