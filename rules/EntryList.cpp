// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "rules/EntryList.h"

#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace wg {

TEntryList::TEntryList(std::size_t capacity)
    : Capacity(capacity) {}

void TEntryList::Clear() {
    std::vector<TDeviceReply>().swap(Rows);
    AnswersWereLost = false;
#ifdef __GLIBC__
    // glibc keeps freed blocks below its mapping threshold inside the process; hand them back.
    malloc_trim(0);
#endif
}

std::size_t TEntryList::Append(std::span<const TDeviceReply> replies) {
    const std::size_t room = std::min(replies.size(), Room());
    Rows.insert(Rows.end(), replies.begin(), replies.begin() + static_cast<std::ptrdiff_t>(room));
    return room;
}

TDiscoveryEntry TEntryList::Entry(std::size_t row) const {
    return EntryOf(Reply(row));
}

std::string TEntryList::CellText(std::size_t row, int column) const {
    const TDeviceReply& at = Reply(row);
    return column == HostColumn ? FormatAddress(at.Host) : VersionText(at.Version);
}

int TEntryList::CellPicture(int column) {
    return column == HostColumn ? HousePicture : NoPicture;
}

} // namespace wg
