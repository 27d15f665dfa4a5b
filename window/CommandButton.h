// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include <QPushButton>

// A push button whose keyboard focus shows in every colour scheme: where the scheme's highlight
// is too close to the window around it or to the button's face, by a frame in the button's text
// colour.
class TCommandButton : public QPushButton {
    Q_OBJECT

public:
    TCommandButton(const QIcon& icon, const QString& text, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
