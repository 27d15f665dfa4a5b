// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "window/CommandButton.h"

#include "window/FocusFrame.h"

TCommandButton::TCommandButton(const QIcon& icon, const QString& text, QWidget* parent)
    : QPushButton(icon, text, parent) {}

void TCommandButton::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    // The style shows the focus in the scheme's highlight; where that would not stand out, the
    // button's text colour is drawn over it.
    const QPalette& colours = palette();
    if (!hasFocus() ||
        FocusFrame::StandsOut(colours.color(QPalette::Highlight),
                              {colours.color(QPalette::Window), colours.color(QPalette::Button)}))
        return;
    FocusFrame::Paint(this, rect(), colours.color(QPalette::ButtonText));
}
