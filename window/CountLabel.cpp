// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
#include "window/CountLabel.h"

#include "window/HostListDelegate.h"

TCountLabel::TCountLabel(QWidget* parent)
    : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TCountLabel::SetCount(const QString& text) {
    if (text == Whole)
        return;
    Whole = text;
    setAccessibleName(text);
    Fit();
}

void TCountLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    Fit();
}

void TCountLabel::Fit() {
    setText(ElideWithDots(Whole, fontMetrics(), contentsRect().width()));
}
