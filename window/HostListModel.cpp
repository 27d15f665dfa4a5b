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
    std::vector<wg::TDeviceReply>().swap(Rows);
    endResetModel();
#ifdef __GLIBC__
    // glibc keeps freed blocks below its mapping threshold inside the process; hand them back.
    malloc_trim(0);
#endif
}

void THostListModel::Append(std::span<const wg::TDeviceReply> replies) {
    const std::size_t room = std::min(replies.size(), Capacity - Rows.size());
    if (room == 0)
        return;
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(room) - 1);
    Rows.insert(Rows.end(), replies.begin(), replies.begin() + static_cast<std::ptrdiff_t>(room));
    endInsertRows();
}

const wg::TDeviceReply& THostListModel::Reply(int row) const {
    return Rows[static_cast<std::size_t>(row)];
}

wg::TDiscoveryEntry THostListModel::Entry(int row) const {
    return wg::EntryOf(Reply(row));
}

QString THostListModel::VTSGetText(int row, int column) const {
    const wg::TDeviceReply& at = Reply(row);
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
