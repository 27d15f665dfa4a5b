// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "DiscoveryDatagram.h"

#include <QAbstractTableModel>

#include <span>
#include <vector>

// The window's entry list: every device delivered since the last search, in arrival order, up
// to a capacity far above any real network, so that a flooding sender cannot exhaust memory.
class THostListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum TColumn { HostColumn = 0, VersionColumn = 1, ColumnCount = 2 };
    // The picture of a cell, as an index into the list's image list; -1 for none.
    static constexpr int ImageIndexRole = Qt::UserRole;
    static constexpr std::size_t DefaultCapacity = 1'000'000;

    explicit THostListModel(QObject* parent, std::size_t capacity = DefaultCapacity);

    void Clear();
    // Replies beyond the capacity are dropped until the next Clear.
    void Append(std::span<const wg::TDeviceReply> replies);
    const wg::TDeviceReply& Reply(int row) const;
    wg::TDiscoveryEntry Entry(int row) const;

    QString VTSGetText(int row, int column) const;
    int VTSGetImageIndex(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::size_t Capacity;
    // A million rows live in one allocation of 8 bytes a row, so that emptying a full list takes
    // no time worth noticing and leaves nothing scattered behind; a row's texts are made when
    // they are shown.
    std::vector<wg::TDeviceReply> Rows;
};
