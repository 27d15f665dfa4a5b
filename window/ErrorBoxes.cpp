#include "ErrorBoxes.h"

#include "SocketError.h"

#include <QApplication>
#include <QMessageBox>

QString MessageWithFullStop(const QString& message) {
    if (message.isEmpty() || message.back().unicode() <= u'.')
        return message;
    return message + u'.';
}

namespace {

void ShowBox(QMessageBox::Icon icon, const QString& caption, const QString& text) {
    QMessageBox box(icon, caption, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
}

QString ErrorKind(const std::exception& error) {
    return dynamic_cast<const wg::ESocketError*>(&error) ? QStringLiteral("Socket error")
                                                         : QStringLiteral("Error");
}

} // namespace

void ShowErrorBox(const std::exception& error) {
    ShowBox(QMessageBox::Critical, QApplication::applicationName(),
            MessageWithFullStop(QString::fromStdString(error.what())));
}

void ShowStartupFailureBox(const std::exception& error) {
    ShowBox(QMessageBox::Critical, QStringLiteral("Application Error"),
            ErrorKind(error) + QStringLiteral(": ") +
                MessageWithFullStop(QString::fromStdString(error.what())));
}

void ShowOpenFailedBox() {
    ShowBox(QMessageBox::Critical, QStringLiteral("Error"),
            QStringLiteral("Unable to open the web interface"));
}
