#include "DiscoveryApplication.h"

#include "ErrorBoxes.h"
#include "WrenGateDiscoveryDlg.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

#include <memory>

namespace {

// A plain, light look that is the same on every desktop.
void ApplyLook(QApplication& application) {
    application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette palette = application.style()->standardPalette();
    palette.setColor(QPalette::Window, QColor(0xF3, 0xF4, 0xF6));
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(0xF7, 0xF8, 0xFA));
    palette.setColor(QPalette::Highlight, QColor(0x2F, 0x6F, 0xD0));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0xC9, 0xD9, 0xF2));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    palette.setColor(QPalette::Mid, QColor(0xB8, 0xBC, 0xC4));
    application.setPalette(palette);
}

} // namespace

int RunDiscoveryApplication(QApplication& application, const wg::TEndpoint& requestDestination) {
    QApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));
    // Every window of the program, the task-bar button and the boxes included, shows it.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/wrengate/icon16.png")));
    ApplyLook(application);

    std::unique_ptr<TWrenGateDiscoveryDialog> dialog;
    try {
        dialog = std::make_unique<TWrenGateDiscoveryDialog>(requestDestination);
    } catch (const std::exception& error) {
        ShowStartupFailureBox(error);
        return 1;
    }
    dialog->show();
    return application.exec();
}
