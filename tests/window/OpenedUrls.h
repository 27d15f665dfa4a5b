#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Stands in for the desktop's browser opener and records what it was given.
class TOpenedUrls : public QObject {
    Q_OBJECT

public:
    QList<QUrl> Urls;

public slots:
    void Open(const QUrl& url) { Urls.push_back(url); }
};
