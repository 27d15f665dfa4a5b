// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "ErrorBoxes.h"

#include "ApplicationFont.h"
#include "Messages.h"
#include "SocketError.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QMessageBox>
#include <QStyle>

namespace {

QString MessageWithFullStop(const char* message) {
    return QString::fromStdString(wg::MessageWithFullStop(message));
}

// The title the window manager shows: Qt adds the application's name after a caption that does
// not already end with it.
QString ShownTitle(const QString& caption) {
    const QString name = QGuiApplication::applicationDisplayName();
    if (name.isEmpty() || caption.endsWith(name))
        return caption;
    return caption + QStringLiteral(" \u2014 ") + name;
}

// A box sizes itself to its text; a short text would leave too little room for the title, which
// the title bar then cuts. The title is measured in the desktop's title font, in bold as most
// title bars draw it, with room for the title bar's icon and buttons.
void KeepRoomForTitle(QMessageBox& box) {
    QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    titleFont.setBold(true);
    const int iconAndButtons = 5 * box.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int room =
        QFontMetrics(titleFont).horizontalAdvance(ShownTitle(box.windowTitle())) + iconAndButtons;
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid)
        grid->addItem(new QSpacerItem(room, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

void ShowBox(QMessageBox::Icon icon, const QString& caption, const QString& text) {
    QMessageBox box(icon, caption, text, QMessageBox::Ok);
    box.setFont(ApplicationFont());
    box.setTextFormat(Qt::PlainText);
    box.setEscapeButton(QMessageBox::Ok);
    KeepRoomForTitle(box);
    box.exec();
}

QString ErrorKind(const std::exception& error) {
    return dynamic_cast<const wg::ESocketError*>(&error)
               ? QApplication::translate("ErrorBoxes", "Socket error")
               : QApplication::translate("ErrorBoxes", "Error");
}

} // namespace

void ShowErrorBox(const std::exception& error) {
    ShowBox(QMessageBox::Critical, QApplication::applicationDisplayName(),
            MessageWithFullStop(error.what()));
}

void ShowStartupFailureBox(const std::exception& error) {
    ShowBox(QMessageBox::Critical, QApplication::translate("ErrorBoxes", "Application Error"),
            QApplication::translate("ErrorBoxes", "%1: %2")
                .arg(ErrorKind(error), MessageWithFullStop(error.what())));
}

void ShowOpenFailedBox() {
    ShowBox(QMessageBox::Critical, QApplication::translate("ErrorBoxes", "Error"),
            QApplication::translate("ErrorBoxes", "Unable to open the web interface"));
}
