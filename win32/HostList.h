// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "rules/EntryList.h"
#include "rules/Layout.h"
#include "rules/ListController.h"
#include "win32/Scoped.h"
#include "win32/Win32.h"

#include <functional>
#include <optional>

// The flat two-column list of found devices, the system's list control in virtual mode over the
// window's entry list: one selected row at most, which is also the focused row; the "Version"
// column always fills the width the "Host" column leaves. What a key or a click does, the rules'
// controller decides.
class THostList final : private wg::TListActionTarget {
public:
    THostList(HWND parent, int id, const wg::TEntryList& entries,
              std::function<void()> openRequested);
    ~THostList();
    THostList(const THostList&) = delete;
    THostList& operator=(const THostList&) = delete;

    HWND Handle() const { return List; }

    // Pictures, font and widths for the window's dots per inch; again when they change.
    void Scale(int dpi, HFONT font);
    void Place(const wg::TRect& at);

    // The entry list was emptied, or grew at its end.
    void Emptied();
    void Grew();

    int SelectedCount() const { return Controller.SelectedCount(); }
    std::optional<wg::TDiscoveryEntry> FirstSelected() const;

    // The parent's WM_NOTIFY from the list: the cells' texts and pictures, the list's drawing
    // and a selection made from outside.
    LRESULT Notified(const NMHDR& header);

private:
    static LRESULT CALLBACK ListProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR, DWORD_PTR self);
    static LRESULT CALLBACK HeaderProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                            UINT_PTR, DWORD_PTR self);
    std::optional<LRESULT> Handle(UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> HeaderNotified(const NMHEADERW& header);
    int RowAt(LPARAM position) const;
    void Carry(const wg::TListAction& action) { wg::CarryOut(action, *this); }
    // Selects and focuses the row and scrolls it into view; only the old and the new row change,
    // so a key costs the same at a million rows as at ten.
    void SelectRow(int row) override;
    void OpenRow(int row) override;
    void CopyAddress(int row) override;
    void FocusChanged(bool focused);
    void FitVersionColumn();
    void PaintGrid(HDC canvas) const;
    void PaintFocusFrame(HDC canvas) const;
    RECT RowsArea() const;

    HWND List = nullptr;
    const wg::TEntryList& Entries;
    std::function<void()> OpenRequested;
    wg::TListController Controller;
    TScopedImageList Images;
    int Dpi = wg::DesignDpi;
    // The row the control shows selected, as the controller last asked.
    int Shown = wg::TListController::NoRow;
    // While the list carries out a selection of its own, its notifications are no news.
    bool Selecting = false;
    // "Host" is never narrower: no IPv4 address is cut, whatever font the desktop gives.
    int WidestAddress = 0;
    // The text a cell handed to the list, kept until the list has drawn it.
    std::wstring CellText;
};
