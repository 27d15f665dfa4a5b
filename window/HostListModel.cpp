// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "window/HostListModel.h"

#include "window/Translated.h"

#include <algorithm>

// Presents the capacity-bound entry list as a flat table for Qt's views. Clear and Append change
// the rows between the model's begin and end calls, which is how attached views learn of it; the
// views then read cells back through data, which picks text or picture index by role.
THostListModel::THostListModel(QObject* parent, std::size_t capacity)
    : QAbstractTableModel(parent)
    , Entries(capacity) {}

void THostListModel::Clear() {
    beginResetModel();
    Entries.Clear();
    endResetModel();
}

void THostListModel::Append(std::span<const wg::TDeviceReply> replies) {
    // Cut to the free room first, because the row range announced below must match what is really
    // added.
    const std::size_t room = std::min(replies.size(), Entries.Room());
    if (room == 0)
        return;
    const int first = rowCount();
    // The last row is inclusive: with 5 rows and 3 replies accepted, the range is 5 to 7. With
    // none accepted it would end before it starts, hence the early return.
    beginInsertRows({}, first, first + static_cast<int>(room) - 1);
    Entries.Append(replies.first(room));
    endInsertRows();
}

// `row` must be from 0 to rowCount() - 1; the cast would turn a negative one into a huge index.
const wg::TDeviceReply& THostListModel::Reply(int row) const {
    return Entries.Reply(static_cast<std::size_t>(row));
}

wg::TDiscoveryEntry THostListModel::Entry(int row) const {
    return Entries.Entry(static_cast<std::size_t>(row));
}

QString THostListModel::VTSGetText(int row, int column) const {
    return QString::fromStdString(Entries.CellText(static_cast<std::size_t>(row), column));
}

int THostListModel::VTSGetImageIndex(int column) const {
    return wg::TEntryList::CellPicture(column);
}

int THostListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells have no children in a flat table.
    return parent.isValid() ? 0 : static_cast<int>(Entries.Size());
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
    return Translated(section == HostColumn ? wg::Texts::HostTitle : wg::Texts::VersionTitle);
}

Qt::ItemFlags THostListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
