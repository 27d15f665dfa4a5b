// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
#pragma once

#include <QLabel>

// How many devices the list holds, for every user to see: cut with "..." where the band is too
// narrow, the number first; its accessible name is always the whole text.
class TCountLabel : public QLabel {
    Q_OBJECT

public:
    explicit TCountLabel(QWidget* parent);

    void SetCount(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Fit();

    QString Whole;
};
