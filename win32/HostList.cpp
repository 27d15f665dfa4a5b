// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "HostList.h"

#include "ColumnRules.h"
#include "ListKeys.h"
#include "resource.h"

#include <windowsx.h>

#include <algorithm>

namespace {

// Runs a list view that stores no rows: Emptied and Grew tell it only how many there are, and it
// asks for each cell through LVN_GETDISPINFOW, which Notified answers from Entries. Subclass
// procedures on the list and on its header take over mouse, keys and column dragging before the
// control sees them. Clicks and keys therefore change the selection through SelectRow alone, and
// Selected is the record the rest of the program reads. Changes of size, row count or "Host" width
// end in FitVersionColumn, which gives "Version" the remaining width.
constexpr UINT_PTR SubclassId = 1;

// The row picture in a cell of the row's height, 4 pixels below its top: the list makes its rows
// as high as its pictures, and a pixel more.
HIMAGELIST RowPictures(int dpi) {
    const int width = wg::Scaled(wg::ListPictureSize, dpi);
    const int height = wg::Scaled(wg::ListRowHeight, dpi) - 1;
    HIMAGELIST images = ImageList_Create(width, height, ILC_COLOR32, 1, 0);
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, so its first row in memory is the top one.
    format.bmiHeader.biHeight = -height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    void* pixels = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP picture = CreateDIBSection(screen, &format, DIB_RGB_COLORS, &pixels, nullptr, 0);
    HDC drawing = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    HGDIOBJ before = SelectObject(drawing, picture);
    auto* house =
        static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_HOUSE),
                                      IMAGE_ICON, width, width, LR_DEFAULTCOLOR));
    DrawIconEx(drawing, 0, wg::Scaled(wg::ListCellMargin, dpi), house, width, width, 0, nullptr,
               DI_NORMAL);
    DestroyIcon(house);
    // The bitmap leaves the device context before ImageList_Add, which cannot use one that is
    // still selected.
    SelectObject(drawing, before);
    DeleteDC(drawing);
    // The image list copies the bitmap, so the original can be deleted right after.
    ImageList_Add(images, picture, nullptr);
    DeleteObject(picture);
    return images;
}

// Keys outside this set give no value, and MoveSelection then leaves the selection alone.
std::optional<wg::TListKey> ListKey(WPARAM key) {
    switch (key) {
    case VK_UP:
        return wg::TListKey::Up;
    case VK_DOWN:
        return wg::TListKey::Down;
    case VK_PRIOR:
        return wg::TListKey::PageUp;
    case VK_NEXT:
        return wg::TListKey::PageDown;
    case VK_HOME:
        return wg::TListKey::Home;
    case VK_END:
        return wg::TListKey::End;
    default:
        return std::nullopt;
    }
}

// GetKeyState sets the top bit of a SHORT while a key is down, which makes it negative, and the
// sign survives the OR: -128 | 0 | 1 is -127, so one held key is enough. The lowest bit, the
// toggle state, gives 1 alone and does not count.
bool ModifierHeld() {
    return (GetKeyState(VK_SHIFT) | GetKeyState(VK_CONTROL) | GetKeyState(VK_MENU)) < 0;
}

} // namespace

THostList::THostList(HWND parent, int id, const wg::TEntryList& entries,
                     std::function<void()> openRequested)
    : Entries(entries)
    , OpenRequested(std::move(openRequested)) {
    List = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA |
                               LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER,
                           0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
    // The grid is drawn here, dotted: the list's own lines are solid.
    ListView_SetExtendedListViewStyle(List, LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP |
                                                LVS_EX_DOUBLEBUFFER);
    const auto addColumn = [this](int column, const wchar_t* title) {
        LVCOLUMNW format{};
        format.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        format.fmt = LVCFMT_LEFT;
        format.cx = wg::HostWidthAtStart;
        // The cast only satisfies the structure's type; inserting a column reads the title and
        // does not write to it.
        format.pszText = const_cast<wchar_t*>(title);
        ListView_InsertColumn(List, column, &format);
    };
    addColumn(wg::TEntryList::HostColumn, L"Host");
    addColumn(wg::TEntryList::VersionColumn, L"Version");
    // Both subclasses carry this object's address, so it must stay where it is while they are
    // installed. They come after the columns, so inserting those does not yet pass through
    // HeaderNotified.
    SetWindowSubclass(List, &THostList::ListProcedure, SubclassId,
                      reinterpret_cast<DWORD_PTR>(this));
    SetWindowSubclass(ListView_GetHeader(List), &THostList::HeaderProcedure, SubclassId,
                      reinterpret_cast<DWORD_PTR>(this));
}

THostList::~THostList() {
    RemoveWindowSubclass(ListView_GetHeader(List), &THostList::HeaderProcedure, SubclassId);
    RemoveWindowSubclass(List, &THostList::ListProcedure, SubclassId);
    if (Images)
        ImageList_Destroy(Images);
}

// The order matters: the font is set first because WidestAddress is measured with it, and the
// widths come last because they depend on that measure.
void THostList::Scale(int dpi, HFONT font) {
    Dpi = dpi;
    SendMessageW(List, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    HIMAGELIST old = Images;
    Images = RowPictures(dpi);
    // The list takes the new pictures before the old ones are destroyed, so it never refers to a
    // destroyed image list.
    ListView_SetImageList(List, Images, LVSIL_SMALL);
    if (old)
        ImageList_Destroy(old);
    const int cellMargins = wg::Scaled(4 + 2 + 4 + 6, dpi);
    WidestAddress = ListView_GetStringWidth(List, const_cast<wchar_t*>(L"255.255.255.255")) +
                    wg::Scaled(wg::ListPictureSize, dpi) + cellMargins;
    // A width the user dragged beyond the starting one is kept; a smaller one is raised to the
    // starting width for this DPI.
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
    // The index would otherwise point past the end of the emptied entries, and FirstSelected would
    // ask for a row that is gone.
    Selected = -1;
    ListView_SetItemCountEx(List, 0, 0);
    FitVersionColumn();
}

void THostList::Grew() {
    // Neither scrolls nor repaints rows that did not change.
    ListView_SetItemCountEx(List, static_cast<int>(Entries.Size()),
                            LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    // More rows can bring up the vertical scroll bar, which takes width from the client area.
    FitVersionColumn();
}

std::optional<wg::TDiscoveryEntry> THostList::FirstSelected() const {
    if (Selected < 0)
        return std::nullopt;
    // The index stays valid without a check because entries are only added at the end until
    // Emptied resets it.
    return Entries.Entry(static_cast<std::size_t>(Selected));
}

LRESULT THostList::Notified(const NMHDR& header) {
    switch (header.code) {
    case LVN_GETDISPINFOW: {
        // The notification is const here, yet the list expects its answer written into this same
        // structure.
        LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header))->item;
        // A request for a row outside the entries is left unanswered rather than passed on to
        // Entries.
        if (item.iItem < 0 || static_cast<std::size_t>(item.iItem) >= Entries.Size())
            return 0;
        if (item.mask & LVIF_TEXT) {
            CellText = Wide(Entries.CellText(static_cast<std::size_t>(item.iItem), item.iSubItem));
            // The list lends a buffer of cchTextMax characters, terminator included, and a longer
            // text is cut: with 260, at most 259 characters arrive.
            lstrcpynW(item.pszText, CellText.c_str(), item.cchTextMax);
        }
        if (item.mask & LVIF_IMAGE)
            item.iImage = wg::TEntryList::CellPicture(item.iSubItem);
        return 0;
    }
    case LVN_ODFINDITEMW:
        // Typed characters find nothing.
        return -1;
    case NM_CUSTOMDRAW: {
        const NMCUSTOMDRAW& draw = reinterpret_cast<const NMCUSTOMDRAW&>(header);
        // The list reports the end of its painting only when asked to at the start. The grid is
        // drawn then, over the finished rows.
        if (draw.dwDrawStage == CDDS_PREPAINT)
            return CDRF_NOTIFYPOSTPAINT;
        if (draw.dwDrawStage == CDDS_POSTPAINT)
            PaintGrid(draw.hdc);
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

std::optional<LRESULT> THostList::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE: {
        // The arrows and Enter are the list's; Tab and the accelerators stay the window's.
        LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
        const auto* pending = reinterpret_cast<const MSG*>(lParam);
        // The dialog code in the message loop asks this before it treats a key as its own.
        // Claiming Enter lets it arrive below as WM_KEYDOWN; otherwise it would become an IDOK
        // command, which the window ignores.
        if (pending && pending->message == WM_KEYDOWN && pending->wParam == VK_RETURN)
            code |= DLGC_WANTMESSAGE;
        return code;
    }
    case WM_KEYDOWN:
        if (wParam == VK_RETURN && !ModifierHeld())
            OpenRequested();
        else if (!ModifierHeld())
            MoveSelection(wParam);
        // Left, Right, typed characters and Ctrl+A do nothing.
        return 0;
    // Swallowed so that the control does not start its search by typed letters.
    case WM_CHAR:
        return 0;
    // The control never sees the click, so focus and selection are both set here. A click on the
    // empty area takes the focus and leaves the selected row as it was.
    case WM_LBUTTONDOWN: {
        SetFocus(List);
        LVHITTESTINFO hit{};
        hit.pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (ListView_HitTest(List, &hit) >= 0 && (hit.flags & LVHT_ONITEM))
            SelectRow(hit.iItem);
        return 0;
    }
    // The first click of the pair came as WM_LBUTTONDOWN and has already selected the row under
    // the pointer, so this only asks to open the selection.
    case WM_LBUTTONDBLCLK:
        OpenRequested();
        return 0;
    // The other buttons give the list the focus but do not move the selection.
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        SetFocus(List);
        return 0;
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        return 0;
    case WM_SIZE: {
        // The control handles its new size first, scroll bar included, so the width measured
        // afterwards is the final one.
        const LRESULT result = DefSubclassProc(List, message, wParam, lParam);
        FitVersionColumn();
        return result;
    }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // The header notifies its parent, which is the list and not the window, so its messages
        // are caught here and never reach Notified.
        if (header->hwndFrom == ListView_GetHeader(List))
            return HeaderNotified(*reinterpret_cast<const NMHEADERW*>(lParam));
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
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

void THostList::MoveSelection(WPARAM key) {
    const std::optional<wg::TListKey> listKey = ListKey(key);
    if (!listKey)
        return;
    // The target depends on the current row, the number of rows and how many fit on a page. No
    // target, like an unknown key, changes nothing.
    const std::optional<int> target = wg::KeyTarget(
        *listKey, Selected, static_cast<int>(Entries.Size()), ListView_GetCountPerPage(List));
    if (target)
        SelectRow(*target);
}

void THostList::SelectRow(int row) {
    // The old row is cleared by hand, as the control's own click and key handling, which would do
    // it, is bypassed.
    if (Selected >= 0 && Selected != row)
        ListView_SetItemState(List, Selected, 0, LVIS_SELECTED | LVIS_FOCUSED);
    Selected = row;
    ListView_SetItemState(List, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_SetSelectionMark(List, row);
    ListView_EnsureVisible(List, row, FALSE);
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

// Dotted lines along the bottom of every row, and down the boundary between the two columns
// through the whole list, empty area included; none at the right edge.
void THostList::PaintGrid(HDC canvas) const {
    RECT client{};
    GetClientRect(List, &client);
    HWND header = ListView_GetHeader(List);
    RECT headerBox{};
    GetWindowRect(header, &headerBox);
    // A RECT is passed as two points, its top left and bottom right corners, to turn screen
    // coordinates into the list's own.
    MapWindowPoints(nullptr, List, reinterpret_cast<POINT*>(&headerBox), 2);
    // Rows continue below the last one, as far down as the list goes.
    int rowTop = headerBox.bottom;
    int rowHeight = wg::Scaled(wg::ListRowHeight, Dpi);
    RECT row{};
    if (ListView_GetItemCount(List) > 0 &&
        ListView_GetItemRect(List, ListView_GetTopIndex(List), &row, LVIR_BOUNDS)) {
        // With rows present, the first visible one gives the true position and height; the values
        // above serve only an empty list.
        rowTop = row.top;
        rowHeight = row.bottom - row.top;
    }
    // The user can drag the columns into another order, so the boundary is the right edge of
    // whichever column stands first on screen.
    int order[2] = {wg::TEntryList::HostColumn, wg::TEntryList::VersionColumn};
    ListView_GetColumnOrderArray(List, 2, order);
    RECT leftmost{};
    Header_GetItemRect(header, order[0], &leftmost);
    MapWindowPoints(header, List, reinterpret_cast<POINT*>(&leftmost), 2);

    const LOGBRUSH colour{BS_SOLID, GetSysColor(COLOR_BTNSHADOW), 0};
    // PS_ALTERNATE sets every other pixel and works only with a cosmetic pen.
    HPEN dots = ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &colour, 0, nullptr);
    HGDIOBJ before = SelectObject(canvas, dots);
    // Each line lies on the last pixel of its row: with a row top of 24 and a height of 20, the
    // lines are at 43, 63, 83 and so on to the bottom.
    for (int bottom = rowTop + rowHeight - 1; bottom < client.bottom; bottom += rowHeight) {
        MoveToEx(canvas, client.left, bottom, nullptr);
        LineTo(canvas, client.right, bottom);
    }
    MoveToEx(canvas, leftmost.right - 1, headerBox.bottom, nullptr);
    LineTo(canvas, leftmost.right - 1, client.bottom);
    // The pen must leave the canvas before it can be deleted.
    SelectObject(canvas, before);
    DeleteObject(dots);
}
