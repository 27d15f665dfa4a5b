// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "win32/HostList.h"

#include "rules/ColumnRules.h"
#include "rules/Texts.h"
#include "win32/Clipboard.h"
#include "win32/resource.h"

#include <windowsx.h>

#include <algorithm>

namespace {

constexpr UINT_PTR SubclassId = 1;
// The system's list pads a cell's text on both sides beyond the cell's own margins.
constexpr int ListTextPadding = 6;
constexpr int FocusFrameWidth = 2;

// The row picture in a cell of the row's height, 4 pixels below its top: the list makes its rows
// as high as its pictures, and a pixel more.
TScopedImageList RowPictures(int dpi) {
    const int width = wg::Scaled(wg::ListPictureSize, dpi);
    const int height = wg::Scaled(wg::ListRowHeight, dpi) - 1;
    TScopedImageList images(ImageList_Create(width, height, ILC_COLOR32, 1, 0));
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    void* pixels = nullptr;
    const TScreenDC screen;
    const TScopedBitmap picture(
        CreateDIBSection(screen.Get(), &format, DIB_RGB_COLORS, &pixels, nullptr, 0));
    const TScopedMemoryDC drawing(CreateCompatibleDC(screen.Get()));
    const TScopedIcon house(
        static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_HOUSE),
                                      IMAGE_ICON, width, width, LR_DEFAULTCOLOR)));
    {
        const TSelected selected(drawing.get(), picture.get());
        DrawIconEx(drawing.get(), 0, wg::Scaled(wg::ListCellMargin, dpi), house.get(), width, width,
                   0, nullptr, DI_NORMAL);
    }
    ImageList_Add(images.get(), picture.get(), nullptr);
    return images;
}

wg::TKey Key(WPARAM key) {
    switch (key) {
    case VK_UP:
        return wg::TKey::Up;
    case VK_DOWN:
        return wg::TKey::Down;
    case VK_PRIOR:
        return wg::TKey::PageUp;
    case VK_NEXT:
        return wg::TKey::PageDown;
    case VK_HOME:
        return wg::TKey::Home;
    case VK_END:
        return wg::TKey::End;
    case VK_RETURN:
        return wg::TKey::Enter;
    case VK_INSERT:
        return wg::TKey::Insert;
    case 'C':
        return wg::TKey::C;
    default:
        return wg::TKey::Other;
    }
}

unsigned HeldModifiers() {
    const auto held = [](int key) {
        return GetKeyState(key) < 0;
    };
    return (held(VK_SHIFT) ? wg::ShiftModifier : 0U) |
           (held(VK_CONTROL) ? wg::ControlModifier : 0U) |
           (held(VK_MENU) || held(VK_LWIN) || held(VK_RWIN) ? wg::AltModifier : 0U);
}

std::optional<wg::TMouseButton> PressedButton(UINT message) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        return wg::TMouseButton::Left;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        return wg::TMouseButton::Right;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        return wg::TMouseButton::Middle;
    default:
        return std::nullopt;
    }
}

} // namespace

THostList::THostList(HWND parent, int id, const wg::TEntryList& entries,
                     std::function<void()> openRequested)
    : Entries(entries)
    , OpenRequested(std::move(openRequested)) {
    // The header's buttons start a drag that swaps the columns; a click on one sorts nothing.
    List = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA |
                               LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                           0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
    // The grid is drawn here, dotted: the list's own lines are solid.
    ListView_SetExtendedListViewStyle(List, LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP |
                                                LVS_EX_DOUBLEBUFFER);
    const auto addColumn = [this](int column, const wg::TText& title) {
        const std::wstring text = Wide(title.Source);
        LVCOLUMNW format{};
        format.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        format.fmt = LVCFMT_LEFT;
        format.cx = wg::HostWidthAtStart;
        format.pszText = const_cast<wchar_t*>(text.c_str());
        ListView_InsertColumn(List, column, &format);
    };
    addColumn(wg::TEntryList::HostColumn, wg::Texts::HostTitle);
    addColumn(wg::TEntryList::VersionColumn, wg::Texts::VersionTitle);
    SetWindowSubclass(List, &THostList::ListProcedure, SubclassId,
                      reinterpret_cast<DWORD_PTR>(this));
    SetWindowSubclass(ListView_GetHeader(List), &THostList::HeaderProcedure, SubclassId,
                      reinterpret_cast<DWORD_PTR>(this));
}

THostList::~THostList() {
    RemoveWindowSubclass(ListView_GetHeader(List), &THostList::HeaderProcedure, SubclassId);
    RemoveWindowSubclass(List, &THostList::ListProcedure, SubclassId);
}

void THostList::Scale(int dpi, HFONT font) {
    Dpi = dpi;
    SendMessageW(List, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    TScopedImageList old = std::exchange(Images, RowPictures(dpi));
    ListView_SetImageList(List, Images.get(), LVSIL_SMALL);
    const std::wstring widest = Wide(wg::WidestAddress);
    WidestAddress = wg::HostCellWidth(ListView_GetStringWidth(List, widest.c_str()), dpi,
                                      wg::Scaled(ListTextPadding, dpi));
    const int host = ListView_GetColumnWidth(List, wg::TEntryList::HostColumn);
    ListView_SetColumnWidth(
        List, wg::TEntryList::HostColumn,
        wg::HostColumnWidth(std::max(host, wg::Scaled(wg::HostWidthAtStart, dpi)), WidestAddress));
    FitVersionColumn();
}

void THostList::Place(const wg::TRect& at) {
    MoveWindow(List, at.X, at.Y, at.Width, at.Height, TRUE);
}

void THostList::Emptied() {
    Controller.Emptied();
    Shown = wg::TListController::NoRow;
    Selecting = true;
    ListView_SetItemCountEx(List, 0, 0);
    Selecting = false;
    FitVersionColumn();
    // The focus frame comes back with no row selected.
    InvalidateRect(List, nullptr, FALSE);
}

void THostList::Grew() {
    Controller.Appended(static_cast<int>(Entries.Size()));
    // Neither scrolls nor repaints rows that did not change.
    Selecting = true;
    ListView_SetItemCountEx(List, static_cast<int>(Entries.Size()),
                            LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    Selecting = false;
    FitVersionColumn();
}

std::optional<wg::TDiscoveryEntry> THostList::FirstSelected() const {
    if (Controller.SelectedCount() == 0)
        return std::nullopt;
    return Entries.Entry(static_cast<std::size_t>(Controller.Selected()));
}

LRESULT THostList::Notified(const NMHDR& header) {
    switch (header.code) {
    case LVN_GETDISPINFOW: {
        LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header))->item;
        if (item.iItem < 0 || static_cast<std::size_t>(item.iItem) >= Entries.Size())
            return 0;
        if (item.mask & LVIF_TEXT) {
            CellText = Wide(Entries.CellText(static_cast<std::size_t>(item.iItem), item.iSubItem));
            lstrcpynW(item.pszText, CellText.c_str(), item.cchTextMax);
        }
        if (item.mask & LVIF_IMAGE)
            item.iImage = wg::TEntryList::CellPicture(item.iSubItem);
        return 0;
    }
    case LVN_ODFINDITEMW:
        // Typed characters find nothing.
        return -1;
    case LVN_ITEMCHANGED: {
        // A screen reader's or UI Automation's selection; the list's own come back here too.
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        if (Selecting || !(change.uChanged & LVIF_STATE))
            return 0;
        const auto selected = static_cast<int>(ListView_GetNextItem(List, -1, LVNI_SELECTED));
        Shown = selected;
        Carry(Controller.SelectedFromOutside(selected));
        return 0;
    }
    case NM_CUSTOMDRAW: {
        const NMCUSTOMDRAW& draw = reinterpret_cast<const NMCUSTOMDRAW&>(header);
        if (draw.dwDrawStage == CDDS_PREPAINT)
            return CDRF_NOTIFYPOSTPAINT;
        if (draw.dwDrawStage == CDDS_POSTPAINT) {
            PaintGrid(draw.hdc);
            PaintFocusFrame(draw.hdc);
        }
        return CDRF_DODEFAULT;
    }
    default:
        return 0;
    }
}

LRESULT CALLBACK THostList::ListProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR, DWORD_PTR self) {
    // A value from Handle is the final answer to the message; no value hands it on to the control.
    if (const std::optional<LRESULT> handled =
            reinterpret_cast<THostList*>(self)->Handle(message, wParam, lParam))
        return *handled;
    return DefSubclassProc(window, message, wParam, lParam);
}

int THostList::RowAt(LPARAM position) const {
    LVHITTESTINFO hit{};
    hit.pt = {GET_X_LPARAM(position), GET_Y_LPARAM(position)};
    if (ListView_HitTest(List, &hit) >= 0 && (hit.flags & LVHT_ONITEM))
        return hit.iItem;
    return wg::TListController::NoRow;
}

std::optional<LRESULT> THostList::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE: {
        // The arrows and Enter are the list's; Tab and the accelerators stay the window's.
        LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
        const auto* pending = reinterpret_cast<const MSG*>(lParam);
        if (pending && pending->message == WM_KEYDOWN && pending->wParam == VK_RETURN)
            code |= DLGC_WANTMESSAGE;
        return code;
    }
    case WM_KEYDOWN:
        Carry(Controller.KeyPressed(Key(wParam), HeldModifiers(), ListView_GetCountPerPage(List)));
        return 0;
    case WM_CHAR:
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        SetFocus(List);
        Carry(Controller.Pressed(*PressedButton(message), RowAt(lParam)));
        return 0;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        Carry(Controller.DoubleClicked(*PressedButton(message), RowAt(lParam)));
        return 0;
    case WM_RBUTTONUP:
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        const LRESULT result = DefSubclassProc(List, message, wParam, lParam);
        FocusChanged(message == WM_SETFOCUS);
        return result;
    }
    case WM_SIZE: {
        const LRESULT result = DefSubclassProc(List, message, wParam, lParam);
        FitVersionColumn();
        return result;
    }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->hwndFrom == ListView_GetHeader(List))
            return HeaderNotified(*reinterpret_cast<const NMHEADERW*>(lParam));
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// The row is the selected one, which the window opens.
void THostList::OpenRow(int) {
    OpenRequested();
}

void THostList::CopyAddress(int row) {
    CopyToClipboard(List, Entries.Entry(static_cast<std::size_t>(row)).Host);
}

void THostList::FocusChanged(bool focused) {
    Controller.FocusChanged(focused);
    InvalidateRect(List, nullptr, FALSE);
}

// The header is as high as the list says, whatever its font asks for: the list lays its rows out
// below the height the header's layout returns.
LRESULT CALLBACK THostList::HeaderProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                            UINT_PTR, DWORD_PTR self) {
    if (message != HDM_LAYOUT)
        return DefSubclassProc(window, message, wParam, lParam);
    auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
    // The default layout changes this rectangle, so its top is saved beforehand. With a top of 0
    // and a scaled height of 24, the header gets 24 pixels and the rows start at 24.
    const LONG top = layout->prc->top;
    const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
    const int height = wg::Scaled(wg::ListHeaderHeight, reinterpret_cast<THostList*>(self)->Dpi);
    layout->pwpos->cy = height;
    layout->prc->top = top + height;
    return result;
}

// TRUE refuses a drag and no value leaves the notification to the list. Both the W and the A codes
// are handled, as the header may send either.
std::optional<LRESULT> THostList::HeaderNotified(const NMHEADERW& header) {
    switch (header.hdr.code) {
    case HDN_BEGINTRACKW:
    case HDN_BEGINTRACKA:
    case HDN_DIVIDERDBLCLICKW:
    case HDN_DIVIDERDBLCLICKA:
        // "Version" is as wide as the rest; only "Host" is dragged.
        if (header.iItem == wg::TEntryList::VersionColumn)
            return TRUE;
        return std::nullopt;
    case HDN_ITEMCHANGEDW:
    case HDN_ITEMCHANGEDA: {
        // The list handles the change first, so that the width read below is the new one. Its
        // result is returned so that it does not see the same notification a second time.
        const LRESULT result =
            DefSubclassProc(List, WM_NOTIFY, header.hdr.idFrom, reinterpret_cast<LPARAM>(&header));
        if (header.iItem == wg::TEntryList::HostColumn) {
            const int host = ListView_GetColumnWidth(List, wg::TEntryList::HostColumn);
            // Correcting the width raises this notification again from within. That inner call
            // finds a width the rule accepts and goes on to FitVersionColumn, which is why the
            // outer one does not.
            if (const int kept = wg::HostColumnWidth(host, WidestAddress); kept != host)
                ListView_SetColumnWidth(List, wg::TEntryList::HostColumn, kept);
            else
                FitVersionColumn();
        }
        return result;
    }
    default:
        return std::nullopt;
    }
}

void THostList::SelectRow(int row) {
    const bool frameWent = Shown == wg::TListController::NoRow;
    Selecting = true;
    if (Shown != wg::TListController::NoRow && Shown != row)
        ListView_SetItemState(List, Shown, 0, LVIS_SELECTED | LVIS_FOCUSED);
    Shown = row;
    ListView_SetItemState(List, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_SetSelectionMark(List, row);
    ListView_EnsureVisible(List, row, FALSE);
    Selecting = false;
    if (frameWent)
        InvalidateRect(List, nullptr, FALSE);
}

void THostList::FitVersionColumn() {
    RECT client{};
    GetClientRect(List, &client);
    const int host = ListView_GetColumnWidth(List, wg::TEntryList::HostColumn);
    const int version = wg::VersionColumnWidth(client.right - client.left, host);
    // The width is set only when it differs, which spares a repaint and another round of header
    // notifications.
    if (ListView_GetColumnWidth(List, wg::TEntryList::VersionColumn) != version)
        ListView_SetColumnWidth(List, wg::TEntryList::VersionColumn, version);
}

RECT THostList::RowsArea() const {
    RECT area{};
    GetClientRect(List, &area);
    RECT header{};
    GetWindowRect(ListView_GetHeader(List), &header);
    MapWindowPoints(nullptr, List, reinterpret_cast<POINT*>(&header), 2);
    area.top = header.bottom;
    return area;
}

// Dotted lines along the bottom of every row, and down the boundary between the two columns
// through the whole list, empty area included; none at the right edge.
void THostList::PaintGrid(HDC canvas) const {
    const RECT area = RowsArea();
    const LOGBRUSH colour{BS_SOLID, GetSysColor(COLOR_BTNSHADOW), 0};
    const TScopedPen dots(ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &colour, 0, nullptr));
    const TSelected pen(canvas, dots.get());
    const int rows = ListView_GetItemCount(List);
    RECT row{};
    if (rows > 0 && ListView_GetItemRect(List, ListView_GetTopIndex(List), &row, LVIR_BOUNDS)) {
        const int height = row.bottom - row.top;
        const int shownBelowTop = rows - ListView_GetTopIndex(List);
        const int last = std::min<LONG>(area.bottom, row.top + shownBelowTop * height);
        for (int bottom = row.top + height - 1; bottom < last; bottom += height) {
            MoveToEx(canvas, area.left, bottom, nullptr);
            LineTo(canvas, area.right, bottom);
        }
    }
    int order[2] = {wg::TEntryList::HostColumn, wg::TEntryList::VersionColumn};
    ListView_GetColumnOrderArray(List, 2, order);
    RECT leftmost{};
    HWND header = ListView_GetHeader(List);
    Header_GetItemRect(header, order[0], &leftmost);
    MapWindowPoints(header, List, reinterpret_cast<POINT*>(&leftmost), 2);
    MoveToEx(canvas, leftmost.right - 1, area.top, nullptr);
    LineTo(canvas, leftmost.right - 1, area.bottom);
}

// With the focus and no row selected, nothing else would show where the focus is.
void THostList::PaintFocusFrame(HDC canvas) const {
    if (!Controller.ShowsFocusFrame())
        return;
    RECT frame = RowsArea();
    HBRUSH highlight = GetSysColorBrush(COLOR_HIGHLIGHT);
    for (int ring = 0; ring < wg::Scaled(FocusFrameWidth, Dpi); ++ring) {
        FrameRect(canvas, &frame, highlight);
        InflateRect(&frame, -1, -1);
    }
}
