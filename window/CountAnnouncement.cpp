// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "CountAnnouncement.h"

#include <algorithm>

TCountAnnouncement::TCountAnnouncement(const QString& said, QWidget* parent)
    : QWidget(parent) {
    setAccessibleName(said);
    setFixedSize(0, 0);
    setFocusPolicy(Qt::NoFocus);
    Due.setSingleShot(true);
    connect(&Due, &QTimer::timeout, this, &TCountAnnouncement::Say);
}

void TCountAnnouncement::Emptied(const QString& text) {
    Due.stop();
    Pending = text;
    Say();
}

void TCountAnnouncement::Grew(const QString& text) {
    using namespace std::chrono;
    const auto now = steady_clock::now();
    Pending = text;
    // Not below zero: a count that changes just as the timer is due keeps it due.
    const auto wait = Schedule.Grew(now) - now;
    Due.start(std::max(milliseconds(0), ceil<milliseconds>(wait)));
}

void TCountAnnouncement::Heard(const QString& text) {
    // The name is what was last said; changing it alone is not spoken.
    setAccessibleName(text);
    if (Pending == text) {
        Due.stop();
        Schedule.Said();
    }
}

void TCountAnnouncement::Say() {
    Schedule.Said();
    if (Pending == accessibleName())
        return;
    setAccessibleName(Pending);
    // Showing again is what readers take as the notification to speak.
    hide();
    show();
    emit Said(Pending);
}
