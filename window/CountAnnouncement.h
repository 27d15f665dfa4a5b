// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include <QTimer>
#include <QWidget>

#include <chrono>

// Says how many devices the list holds to a screen reader, whichever control has the focus: a
// notification without size that shows itself anew with the text, which readers speak. A
// description change would be the natural way, but readers speak only that of the focused object,
// and Qt sends it without the text. An emptied list is said at once, for the user who asked for
// it; arrivals once the count has settled, and under a flood at most once a MostWaiting.
class TCountAnnouncement : public QWidget {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds Settle{400};
    static constexpr std::chrono::milliseconds MostWaiting{1000};

    // `said` is what the reader learns with the list itself, and so is not said again.
    TCountAnnouncement(const QString& said, QWidget* parent);

    void Emptied(const QString& text);
    void Grew(const QString& text);

signals:
    void Said(const QString& text);

private:
    void Say();

    QString Pending;
    QTimer Due;
    std::chrono::steady_clock::time_point FirstPending;
};
