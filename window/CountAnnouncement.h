// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "CountAnnouncementSchedule.h"

#include <QTimer>
#include <QWidget>

// Says how many devices the list holds to a screen reader, whichever control has the focus: a
// notification without size that shows itself anew with the text, which readers speak. A
// description change would be the natural way, but readers speak only that of the focused object,
// and Qt sends it without the text. When it is said, the schedule decides.
class TCountAnnouncement : public QWidget {
    Q_OBJECT

public:
    static constexpr auto Settle = wg::TCountAnnouncementSchedule::Settle;
    static constexpr auto MostWaiting = wg::TCountAnnouncementSchedule::MostWaiting;

    // `said` is what the reader learns with the list itself, and so is not said again.
    TCountAnnouncement(const QString& said, QWidget* parent);

    void Emptied(const QString& text);
    void Grew(const QString& text);
    // The reader has just heard `text` another way, with the list as it got the focus: it is
    // not said again.
    void Heard(const QString& text);

signals:
    void Said(const QString& text);

private:
    void Say();

    QString Pending;
    QTimer Due;
    wg::TCountAnnouncementSchedule Schedule;
};
