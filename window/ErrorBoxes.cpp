// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "window/ErrorBoxes.h"

#include "rules/Messages.h"
#include "window/ApplicationFont.h"
#include "window/Translated.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QMessageBox>
#include <QStyle>

namespace {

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

} // namespace

void ShowErrorBox(const std::exception& error) {
    ShowBox(QMessageBox::Critical, QApplication::applicationDisplayName(),
            QString::fromStdString(wg::MessageWithFullStop(error.what())));
}

void ShowStartupFailureBox(const std::exception& error) {
    ShowBox(QMessageBox::Critical, Translated(wg::Texts::StartupFailureCaption),
            QString::fromStdString(
                wg::StartupFailureText(TranslatedText(wg::Texts::StartupFailure, -1),
                                       TranslatedText(wg::ErrorKind(error), -1), error.what())));
}

void ShowOpenFailedBox() {
    ShowBox(QMessageBox::Critical, Translated(wg::Texts::OpenFailedCaption),
            Translated(wg::Texts::OpenFailed));
}
