// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "HostListModel.h"

#include <QSize>

#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif

THostListModel::THostListModel(QObject* parent, std::size_t capacity)
    : QAbstractTableModel(parent)
    , Capacity(capacity) {}

void THostListModel::Clear() {
    beginResetModel();
    std::vector<TRow>().swap(Rows);
    endResetModel();
#ifdef __GLIBC__
    // glibc keeps freed blocks below its mapping threshold inside the process; hand them back.
    malloc_trim(0);
#endif
}

void THostListModel::Append(std::span<const wg::TDiscoveryEntry> entries) {
    const std::size_t room = std::min(entries.size(), Capacity - Rows.size());
    std::vector<TRow> arrived;
    arrived.reserve(room);
    for (const wg::TDiscoveryEntry& entry : entries) {
        if (arrived.size() == room)
            break;
        const auto host = wg::ParseAddress(entry.Host);
        const auto version = wg::ParseVersionText(entry.Version);
        if (host && version)
            arrived.push_back({*host, *version});
    }
    if (arrived.empty())
        return;
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(arrived.size()) - 1);
    Rows.insert(Rows.end(), arrived.begin(), arrived.end());
    endInsertRows();
}

wg::TDiscoveryEntry THostListModel::Entry(int row) const {
    const TRow& at = Rows[static_cast<std::size_t>(row)];
    return {wg::FormatAddress(at.Host), wg::VersionText(at.Version)};
}

QString THostListModel::VTSGetText(int row, int column) const {
    const TRow& at = Rows[static_cast<std::size_t>(row)];
    return QString::fromStdString(column == HostColumn ? wg::FormatAddress(at.Host)
                                                       : wg::VersionText(at.Version));
}

int THostListModel::VTSGetImageIndex(int column) const {
    return column == HostColumn ? 0 : -1;
}

int THostListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(Rows.size());
}

int THostListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant THostListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return VTSGetText(index.row(), index.column());
    case ImageIndexRole:
        return VTSGetImageIndex(index.column());
    default:
        return {};
    }
}

QVariant THostListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == HostColumn ? tr("Host") : tr("Version");
}

Qt::ItemFlags THostListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
