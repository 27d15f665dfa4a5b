// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "rules/EntryList.h"

#include <QAbstractTableModel>

#include <span>

// The window's entry list as the Qt list shows it.
class THostListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum TColumn {
        HostColumn = wg::TEntryList::HostColumn,
        VersionColumn = wg::TEntryList::VersionColumn,
        ColumnCount = wg::TEntryList::ColumnCount
    };
    // The picture of a cell, as an index into the list's image list; -1 for none.
    static constexpr int ImageIndexRole = Qt::UserRole;
    static constexpr std::size_t DefaultCapacity = wg::TEntryList::DefaultCapacity;

    explicit THostListModel(QObject* parent, std::size_t capacity = DefaultCapacity);

    void Clear();
    // Replies beyond the capacity are dropped until the next Clear.
    void Append(std::span<const wg::TDeviceReply> replies);
    // Answers of this search were lost before they could be listed; until the next Clear.
    void MarkAnswersLost() { Entries.MarkAnswersLost(); }
    bool AnswersLost() const { return Entries.AnswersLost(); }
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
    wg::TEntryList Entries;
};
