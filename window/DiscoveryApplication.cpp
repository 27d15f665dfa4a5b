// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "window/DiscoveryApplication.h"

#include "window/AccessibleRoles.h"
#include "window/CountAnnouncement.h"
#include "window/ErrorBoxes.h"
#include "window/Translated.h"
#include "window/WrenGateDiscoveryDlg.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QTranslator>

#include <memory>

namespace {

// The desktop entry the running window belongs to, so that task bars show its name and icons.
constexpr const char* DesktopEntryName = "org.wrengate.Discovery";

// The larger pictures keep the icon sharp on title bars and task bars that ask for more pixels.
// Larger sizes still come from the installed icon theme, through the desktop entry; each one here
// is decoded at every start, so the build embeds only a few.
QIcon ProgramIcon() {
    QIcon icon;
    for (const QFileInfo& file : QDir(QStringLiteral(":/wrengate/icons")).entryInfoList())
        icon.addFile(file.filePath());
    return icon;
}

// The English texts are the source texts, except where a count picks the form ("1 device", "3
// devices"): those forms come from an English translation of their own.
void InstallEnglishPluralForms() {
    static const bool installed = [] {
        auto* english = new QTranslator(QCoreApplication::instance());
        return english->load(QStringLiteral(":/i18n/WGDiscover_en.qm")) &&
               QCoreApplication::installTranslator(english);
    }();
    Q_UNUSED(installed);
}

} // namespace

void DescribeApplication() {
    InstallEnglishPluralForms();
    // The application's title is also the main window's caption and the boxes' caption.
    QApplication::setApplicationName(QString::fromLatin1(wg::Texts::ApplicationTitle.Source));
    QApplication::setApplicationDisplayName(Translated(wg::Texts::ApplicationTitle));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(DesktopEntryName));
    QApplication::setWindowIcon(ProgramIcon());
    // The main window is a frame named by its caption, as any application window; the count
    // announcement is a notification, which readers speak when it shows.
    GiveAccessibleRole(TWrenGateDiscoveryDialog::staticMetaObject, QAccessible::Window);
    GiveAccessibleRole(TCountAnnouncement::staticMetaObject, QAccessible::Notification);
}

int RunDiscoveryApplication(QApplication& application, const wg::TEndpoint& requestDestination) {
    DescribeApplication();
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
