// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <QUrl>
#include <QtGlobal>

#include <optional>

// Stands in for the desktop's opener: the only xdg-open on PATH, which records the address it is
// given and exits with the status the test asks for; with no status there is no opener at all.
class TFakeOpener {
public:
    explicit TFakeOpener(std::optional<int> exitStatus = 0)
        : SavedPath(qgetenv("PATH")) {
        if (exitStatus) {
            QFile script(Folder.filePath(QStringLiteral("xdg-open")));
            if (!script.open(QIODevice::WriteOnly))
                qFatal("cannot write the fake opener");
            script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\nexit %2\n")
                             .arg(Log(), QString::number(*exitStatus))
                             .toUtf8());
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // Nothing else on PATH, so a real browser is never started.
        qputenv("PATH", Folder.path().toUtf8());
    }
    ~TFakeOpener() { qputenv("PATH", SavedPath); }
    TFakeOpener(const TFakeOpener&) = delete;
    TFakeOpener& operator=(const TFakeOpener&) = delete;

    // The addresses handed over so far, in the order the opener ran.
    QList<QUrl> Urls() const {
        QList<QUrl> urls;
        QFile log(Log());
        if (log.open(QIODevice::ReadOnly))
            for (const QByteArray& line : log.readAll().split('\n'))
                if (!line.isEmpty())
                    urls.push_back(QUrl(QString::fromUtf8(line)));
        return urls;
    }

private:
    QString Log() const { return Folder.filePath(QStringLiteral("opened")); }

    QTemporaryDir Folder;
    QByteArray SavedPath;
};
