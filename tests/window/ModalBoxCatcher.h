// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <vector>

// Answers every message box that opens while it lives, and remembers what each one said.
class TModalBoxCatcher {
public:
    struct TBox {
        QString Title;
        QString Text;
        QMessageBox::Icon Icon;
        QFont Font;
        int Width;
    };

    TModalBoxCatcher() {
        Poll.setInterval(5);
        QObject::connect(&Poll, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            Boxes.push_back(
                {box->windowTitle(), box->text(), box->icon(), box->font(), box->width()});
            box->button(QMessageBox::Ok)->click();
        });
        Poll.start();
    }

    std::vector<TBox> Boxes;

private:
    QTimer Poll;
};
