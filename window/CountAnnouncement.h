// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "rules/CountAnnouncer.h"

#include <QTimer>
#include <QWidget>

#include <optional>

// Says how many devices the list holds to a screen reader, whichever control has the focus: a
// notification without size that shows itself anew with the text, which readers speak. A
// description change would be the natural way, but readers speak only that of the focused object,
// and Qt sends it without the text. What is said and when, the rules decide.
class TCountAnnouncement : public QWidget {
    Q_OBJECT

public:
    // `known` is what the reader learns with the list itself, and so is not said again.
    TCountAnnouncement(const QString& known, QWidget* parent);

    void Emptied(const QString& text);
    void Grew(const QString& text);
    // The list got the focus: the description to give it, with which the reader hears the count.
    std::optional<QString> ListFocused(bool rowSelected, const QString& text);

signals:
    void Said(const QString& text);

private:
    void Say(const std::optional<std::string>& text);

    QTimer Due;
    wg::TCountAnnouncer Announcer;
};
