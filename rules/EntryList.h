// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "discovery/DiscoveryDatagram.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace wg {

// The window's entry list: every device delivered since the last search, in arrival order, up to
// a capacity far above any real network, so that a flooding sender cannot exhaust memory.
class TEntryList {
public:
    enum TColumn { HostColumn = 0, VersionColumn = 1, ColumnCount = 2 };
    // The picture a "Host" cell shows, as an index into the list's image list.
    static constexpr int HousePicture = 0;
    static constexpr int NoPicture = -1;
    static constexpr std::size_t DefaultCapacity = 1'000'000;

    explicit TEntryList(std::size_t capacity = DefaultCapacity);

    void Clear();
    // Appends what fits; replies beyond the capacity are dropped until the next Clear. Returns
    // how many were appended.
    std::size_t Append(std::span<const TDeviceReply> replies);
    std::size_t Size() const { return Rows.size(); }
    // How many more replies fit.
    std::size_t Room() const { return Capacity - Rows.size(); }
    const TDeviceReply& Reply(std::size_t row) const { return Rows[row]; }
    TDiscoveryEntry Entry(std::size_t row) const;
    // The system dropped answers of this search before they could be listed: the rows are then
    // fewer than the devices. Until the next Clear.
    void MarkAnswersLost() { AnswersWereLost = true; }
    bool AnswersLost() const { return AnswersWereLost; }

    // What a cell shows: the row's "Host" or "Version" text, and the picture of a column.
    std::string CellText(std::size_t row, int column) const;
    static int CellPicture(int column);

private:
    std::size_t Capacity;
    // A million rows live in one allocation of 8 bytes a row, so that emptying a full list takes
    // no time worth noticing and leaves nothing scattered behind; a row's texts are made when
    // they are shown.
    std::vector<TDeviceReply> Rows;
    bool AnswersWereLost = false;
};

} // namespace wg
