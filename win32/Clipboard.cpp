// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
#include "win32/Clipboard.h"

#include "win32/Scoped.h"

#include <cstring>

namespace {

class TOpenClipboard {
public:
    explicit TOpenClipboard(HWND owner)
        : Opened(OpenClipboard(owner) != FALSE) {}
    ~TOpenClipboard() {
        if (Opened)
            CloseClipboard();
    }
    TOpenClipboard(const TOpenClipboard&) = delete;
    TOpenClipboard& operator=(const TOpenClipboard&) = delete;
    explicit operator bool() const { return Opened; }

private:
    bool Opened;
};

} // namespace

bool CopyToClipboard(HWND owner, std::string_view text) {
    const std::wstring wide = Wide(text);
    const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
    TScopedGlobal memory(GlobalAlloc(GMEM_MOVEABLE, bytes));
    if (!memory)
        return false;
    void* locked = GlobalLock(memory.get());
    if (!locked)
        return false;
    std::memcpy(locked, wide.c_str(), bytes);
    GlobalUnlock(memory.get());
    const TOpenClipboard clipboard(owner);
    if (!clipboard || !EmptyClipboard() || !SetClipboardData(CF_UNICODETEXT, memory.get()))
        return false;
    // The system owns the memory now.
    (void)memory.release();
    return true;
}
