// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
// The floor of the window's widget set for start-up: the same widgets, font, pictures and places
// as the real window, with no socket, no model behind the list and no handlers.

#include <QApplication>
#include <QFont>
#include <QHeaderView>
#include <QIcon>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Same widgets"));
    QFont font(QStringLiteral("MS Sans Serif"), 8);
    font.setStyleHint(QFont::SansSerif);
    window.setFont(font);
    window.setWindowIcon(QIcon(QStringLiteral(":/wrengate/icons/wrengate-discovery-32.png")));
    window.resize(434, 262);
    QStandardItemModel columns(0, 2);
    columns.setHorizontalHeaderLabels({QStringLiteral("Host"), QStringLiteral("Version")});
    QTableView list(&window);
    list.setModel(&columns);
    list.verticalHeader()->hide();
    list.horizontalHeader()->setFixedHeight(17);
    list.setGeometry(0, 0, 434, 225);
    QPushButton refresh(QIcon(QStringLiteral(":/wrengate/refresh.svg")), QStringLiteral("&Refresh"),
                        &window);
    refresh.setGeometry(8, 232, 113, 25);
    QPushButton open(QIcon(QStringLiteral(":/wrengate/globe.svg")),
                     QStringLiteral("&Open in browser.."), &window);
    open.setGeometry(176, 232, 134, 25);
    QPushButton cancel(QStringLiteral("&Cancel"), &window);
    cancel.setGeometry(320, 232, 110, 25);
    window.show();
    return application.exec();
}
