// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "BrowserHandOff.h"

#include <QProcess>
#include <QUrl>

// xdg-open tells that no browser could be started only through its exit status, which
// QDesktopServices does not wait for; so it is started here, without a shell, and watched.
void TBrowserHandOff::Open(const QUrl& address) {
    auto* opener = new QProcess(this);
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    connect(opener, &QProcess::finished, this,
            [this, opener](int exitCode, QProcess::ExitStatus exitStatus) {
                opener->deleteLater();
                if (exitStatus != QProcess::NormalExit || exitCode != 0)
                    emit Failed();
            });
    connect(opener, &QProcess::errorOccurred, this, [this, opener](QProcess::ProcessError error) {
        // A crash is reported by finished as well.
        if (error != QProcess::FailedToStart)
            return;
        opener->deleteLater();
        emit Failed();
    });
    opener->start(QStringLiteral("xdg-open"), {address.toString(QUrl::FullyEncoded)});
}
