// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "window/BrowserHandOff.h"

#include <QProcess>
#include <QUrl>

// xdg-open tells that no browser could be started only through its exit status, which
// QDesktopServices does not wait for; so it is started here, without a shell, and watched.
void TBrowserHandOff::Open(const QUrl& address) {
    auto* opener = new QProcess(this);
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    // The failure is told from the event loop, not from inside the opener's signal: the box that
    // tells it runs a loop of its own, which may delete the opener while its signal still runs.
    const auto fail = [this] {
        QMetaObject::invokeMethod(this, &TBrowserHandOff::Failed, Qt::QueuedConnection);
    };
    connect(opener, &QProcess::finished, this,
            [opener, fail](int exitCode, QProcess::ExitStatus exitStatus) {
                opener->deleteLater();
                if (exitStatus != QProcess::NormalExit || exitCode != 0)
                    fail();
            });
    connect(opener, &QProcess::errorOccurred, this, [opener, fail](QProcess::ProcessError error) {
        // A crash is reported by finished as well.
        if (error != QProcess::FailedToStart)
            return;
        opener->deleteLater();
        fail();
    });
    opener->start(QStringLiteral("xdg-open"), {address.toString(QUrl::FullyEncoded)});
}
