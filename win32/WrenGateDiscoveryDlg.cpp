// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "WrenGateDiscoveryDlg.h"

#include "CommandRules.h"
#include "ErrorBoxes.h"
#include "Layout.h"
#include "Messages.h"
#include "resource.h"

#include <shellapi.h>

#include <stdexcept>

namespace {

// Joins the window, the device list and the listener. StartSearch empties the list and sends a
// request; when replies arrive, WM_REPLIES_WAITING brings the work over to the UI thread, where
// DeliverPending takes them and EntrySink appends them. One timer repeats a take that came too
// early, the other holds back the spoken count while the list grows. The window has to exist
// before UDPServer, whose callback posts to it, and UDPServer is closed before the window and the
// list go away.
constexpr wchar_t WindowClass[] = L"WrenGateDiscoveryDialog";
// Posted by the listener thread when replies wait for the UI.
constexpr UINT WM_REPLIES_WAITING = WM_APP + 1;
// The ids come back in WM_TIMER's wParam. Setting a timer again under the same id restarts it, so
// at most one of each kind is pending.
constexpr UINT_PTR DeliveryTimer = 1;
constexpr UINT_PTR CountTimer = 2;
constexpr int ButtonPictureSize = 16;

// Gives a new font on each call, which the caller has to delete.
HFONT MessageFont(int dpi) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0,
                               static_cast<UINT>(dpi));
    return CreateFontIndirectW(&metrics.lfMessageFont);
}

void RegisterWindowClass() {
    // The static initialiser runs on the first call only; later calls reuse its result, a failure
    // included.
    static const ATOM registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = WindowClass;
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // A system colour stands in for a brush as its index plus one.
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.hIcon =
            static_cast<HICON>(LoadImageW(windowClass.hInstance, MAKEINTRESOURCEW(IDI_PROGRAM),
                                          IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
        windowClass.hIconSm = static_cast<HICON>(LoadImageW(
            windowClass.hInstance, MAKEINTRESOURCEW(IDI_PROGRAM), IMAGE_ICON,
            GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
        // The messages sent while the window is being created get default handling;
        // CreateComponents puts in the real procedure once the object can be found from the
        // window.
        windowClass.lpfnWndProc = DefWindowProcW;
        return RegisterClassExW(&windowClass);
    }();
    if (!registered)
        throw std::runtime_error("The window class cannot be registered.");
}

} // namespace

TWrenGateDiscoveryDialog::TWrenGateDiscoveryDialog() {
    CreateComponents();
    // A failure to open is not caught here and ends the construction, while FormCreate shows a
    // failed first request in a box and the window stays.
    UDPServer->Open();
    FormCreate();
}

TWrenGateDiscoveryDialog::~TWrenGateDiscoveryDialog() {
    // The listener stops before the list it feeds is destroyed.
    if (UDPServer)
        UDPServer->Close();
    if (IsWindow(Window)) {
        // With the pointer cleared, WindowProcedure gives the last messages default handling, so
        // Handle does not run on an object being destroyed.
        SetWindowLongPtrW(Window, GWLP_USERDATA, 0);
        DestroyWindow(Window);
    }
    // The pictures and the font go after the window whose controls were using them.
    for (HICON picture : ButtonPictures)
        if (picture)
            DestroyIcon(picture);
    if (Font)
        DeleteObject(Font);
}

void TWrenGateDiscoveryDialog::CreateComponents() {
    RegisterWindowClass();
    // Minimize and Close with the window menu, a frame that resizes, no Maximize.
    constexpr DWORD style =
        WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    // WS_EX_CONTROLPARENT: Tab and the accelerators move through the controls as in a dialog.
    Window = CreateWindowExW(WS_EX_CONTROLPARENT, WindowClass, Wide(wg::ApplicationTitle).c_str(),
                             style, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    if (!Window)
        throw std::runtime_error("The window cannot be created.");
    // The pointer is stored before the procedure is replaced, so WindowProcedure finds its object
    // from the first message on.
    SetWindowLongPtrW(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(Window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProcedure));

    // For a child window the menu argument carries the control's id. The size is zero until the
    // first WM_SIZE runs PlaceControls.
    const auto button = [this](const wchar_t* caption, int id) {
        return CreateWindowExW(0, WC_BUTTONW, caption,
                               WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0,
                               Window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               GetModuleHandleW(nullptr), nullptr);
    };
    // Created in the tab order: Open in browser, Cancel, the list, Refresh.
    btnOK = button(L"&Open in browser..", IDC_OPEN);
    btnCancel = button(L"&Cancel", IDC_CANCEL);
    // The list calls this from inside a window procedure, which an exception must not leave, hence
    // Guarded.
    VTS = std::make_unique<THostList>(Window, IDC_HOSTLIST, EntryList,
                                      [this] { Guarded([this] { actConnectExecute(); }); });
    btnRefresh = button(L"&Refresh", IDC_REFRESH);
    VTSAccessible = std::make_unique<TAccessibleText>(VTS->Handle());
    VTSAccessible->SetName("Devices");
    LastFocus = VTS->Handle();

    // The callback holds the window handle by value, not this object, and posts rather than sends,
    // so the calling thread does not wait for the UI.
    UDPServer = std::make_unique<wg::TReplyDelivery>(
        [window = Window] { PostMessageW(window, WM_REPLIES_WAITING, 0, 0); },
        wg::TEntryList::DefaultCapacity);

    // Comes last, because it sets fonts and pictures on controls that must all exist by now.
    Scale(static_cast<int>(GetDpiForWindow(Window)));
}

void TWrenGateDiscoveryDialog::Scale(int dpi) {
    Dpi = dpi;
    HFONT old = Font;
    Font = MessageFont(dpi);
    for (HWND control : {btnOK, btnCancel, btnRefresh})
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(Font), TRUE);
    VTS->Scale(dpi, Font);
    // The old font is deleted only after every control has been given the new one.
    if (old)
        DeleteObject(old);
    const int size = wg::Scaled(ButtonPictureSize, dpi);
    int slot = 0;
    for (auto [control, picture] : {std::pair{btnRefresh, IDI_REFRESH}, {btnOK, IDI_GLOBE}}) {
        // The loop's order fixes the slots, 0 for Refresh and 1 for Open, so each pass finds the
        // icon it replaces. The button does not own its icon; the old one is destroyed once the
        // new one is set.
        HICON& held = ButtonPictures[slot++];
        HICON before = held;
        held = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(picture),
                                             IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
        SendMessageW(control, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(held));
        if (before)
            DestroyIcon(before);
    }
}

// The window was created with no size. Setting it here sends the WM_SIZE that lays out the
// controls before the window becomes visible.
void TWrenGateDiscoveryDialog::Show() {
    const wg::TSize outer{wg::Scaled(wg::OuterSizeAtStart.Width, Dpi),
                          wg::Scaled(wg::OuterSizeAtStart.Height, Dpi)};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(Window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& screen = monitor.rcMonitor;
    const wg::TPoint place = wg::CentredOn(
        {screen.left, screen.top, screen.right - screen.left, screen.bottom - screen.top}, outer);
    SetWindowPos(Window, nullptr, place.X, place.Y, outer.Width, outer.Height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(Window, SW_SHOWNORMAL);
    UpdateWindow(Window);
}

// Catches what derives from std::exception and shows it in a box, so that a failed command leaves
// the program running.
template <typename THandler> void TWrenGateDiscoveryDialog::Guarded(THandler handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        ShowErrorBox(Window, error);
    }
}

void TWrenGateDiscoveryDialog::FormCreate() {
    Guarded([this] { StartSearch(); });
}

// The list is emptied before the request goes out, so the new answers start from an empty list.
// The pending count is dropped because SayCount announces the empty list at once. If sending
// throws, the list stays empty.
void TWrenGateDiscoveryDialog::StartSearch() {
    EntryList.Clear();
    VTS->Emptied();
    KillTimer(Window, CountTimer);
    SayCount();
    UDPServer->SendRequest();
}

void TWrenGateDiscoveryDialog::EntrySink(std::span<const wg::TDeviceReply> replies) {
    // When nothing was added, the list is not touched and no announcement is scheduled.
    if (EntryList.Append(replies) == 0)
        return;
    VTS->Grew();
    const auto now = wg::TCountAnnouncementSchedule::TClock::now();
    // Rounded up so that the timer does not fire before the count is due: 12.3 ms becomes 13. A
    // wait under USER_TIMER_MINIMUM, which is 10, or one already past, becomes 10.
    const auto wait =
        std::chrono::ceil<std::chrono::milliseconds>(CountSchedule.Grew(now) - now).count();
    SetTimer(Window, CountTimer, static_cast<UINT>(std::max<long long>(USER_TIMER_MINIMUM, wait)),
             nullptr);
}

void TWrenGateDiscoveryDialog::SayCount() {
    // The schedule is told of each announcement, whether the timer or a new search caused it.
    CountSchedule.Said();
    VTSAccessible->Announce(wg::CountText(EntryList.Size(), EntryList.AnswersLost()));
}

void TWrenGateDiscoveryDialog::DeliverPending() {
    // Runs for the posted message and for the timer alike; a timer repeats until killed, so it is
    // stopped first and set again only if needed.
    KillTimer(Window, DeliveryTimer);
    wg::TReplyDelivery::TTaken taken = UDPServer->Take();
    // The take came too early: nothing is appended now, and the timer brings control back here
    // after the given wait.
    if (taken.TakeAgainIn) {
        SetTimer(
            Window, DeliveryTimer,
            static_cast<UINT>(std::max<long long>(USER_TIMER_MINIMUM, taken.TakeAgainIn->count())),
            nullptr);
        return;
    }
    if (taken.Replies.empty())
        return;
    // The loss is marked before the rows are added.
    if (taken.AnswersLost)
        EntryList.MarkAnswersLost();
    EntrySink(taken.Replies);
    // Reported only once the rows are in the list.
    UDPServer->Shown();
}

void TWrenGateDiscoveryDialog::UpdateCommandStates() {
    if (!wg::IdleUpdateRuns(IsWindowVisible(Window), IsWindowEnabled(Window), false))
        return;
    // The message loop gets here each time its queue runs dry, so the button follows the selection
    // without the list having to report a change.
    SetConnectEnabled(wg::ConnectEnabled(VTS->SelectedCount()));
}

void TWrenGateDiscoveryDialog::SetConnectEnabled(bool enabled) {
    // Most idle updates change nothing and end here, without touching the button.
    if (enabled == actConnectEnabled)
        return;
    actConnectEnabled = enabled;
    // A disabled button cannot keep the focus; it goes to the list, where the new rows come,
    // never on to a button that ends the program.
    if (!enabled && GetFocus() == btnOK)
        SetFocus(VTS->Handle());
    EnableWindow(btnOK, enabled);
}

void TWrenGateDiscoveryDialog::actRefreshExecute() {
    StartSearch();
}

void TWrenGateDiscoveryDialog::actConnectExecute() {
    const std::optional<wg::TDiscoveryEntry> selected = VTS->FirstSelected();
    // The list's Enter and double-click come here without the button's check, so an empty
    // selection has to be handled.
    if (!selected)
        return;
    const std::wstring address = Wide(wg::BrowserAddress(selected->Host));
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(Window, L"open", address.c_str(), L"", L"", SW_SHOWNORMAL));
    // ShellExecuteW reports success as a value above 32; 2, for a file not found, brings up the
    // box.
    if (static_cast<UINT_PTR>(result) <= 32)
        ShowOpenFailedBox(Window);
}

void TWrenGateDiscoveryDialog::btnCancelClick() {
    // The rest happens in WM_DESTROY, which ends the message loop; the object itself lives until
    // that loop has returned.
    DestroyWindow(Window);
}

void TWrenGateDiscoveryDialog::PlaceControls() {
    RECT client{};
    GetClientRect(Window, &client);
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
    const wg::TControlPlaces places = wg::PlaceControls({client.right, client.bottom}, Dpi);
    const auto place = [](HWND control, const wg::TRect& at) {
        MoveWindow(control, at.X, at.Y, at.Width, at.Height, TRUE);
    };
    VTS->Place(places.VTS);
    place(btnRefresh, places.btnRefresh);
    place(btnOK, places.btnOK);
    place(btnCancel, places.btnCancel);
}

LRESULT CALLBACK TWrenGateDiscoveryDialog::WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                                           LPARAM lParam) {
    auto* self =
        reinterpret_cast<TWrenGateDiscoveryDialog*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // No object is attached any more once the destructor has cleared the pointer.
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    return self->Handle(message, wParam, lParam);
}

LRESULT TWrenGateDiscoveryDialog::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // Only the buttons' own clicks: Enter and Esc come as IDOK and IDCANCEL, and press nothing.
        if (HIWORD(wParam) == BN_CLICKED) {
            switch (LOWORD(wParam)) {
            case IDC_REFRESH:
                Guarded([this] { actRefreshExecute(); });
                return 0;
            case IDC_OPEN:
                // The command checks again that it may run.
                if (actConnectEnabled)
                    Guarded([this] { actConnectExecute(); });
                return 0;
            case IDC_CANCEL:
                btnCancelClick();
                return 0;
            default:
                break;
            }
        }
        return 0;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // The result must go back to the list unchanged: its custom drawing and its search read
        // their answer from it.
        if (header->hwndFrom == VTS->Handle())
            return VTS->Notified(*header);
        return 0;
    }
    case WM_REPLIES_WAITING:
        DeliverPending();
        return 0;
    case WM_TIMER:
        if (wParam == DeliveryTimer)
            DeliverPending();
        else if (wParam == CountTimer) {
            // Stopped first, so that the count is spoken once for each time it was scheduled.
            KillTimer(Window, CountTimer);
            SayCount();
        }
        return 0;
    case WM_SIZE:
        PlaceControls();
        return 0;
    case WM_ACTIVATE:
        // The window remembers which control had the focus when it is left and gives it back on
        // return. The list steps in if that control has been disabled meanwhile, as the Open
        // button can be. A nonzero high word means the window is minimized, and then the focus is
        // left alone.
        if (LOWORD(wParam) == WA_INACTIVE) {
            if (HWND focus = GetFocus(); focus && IsChild(Window, focus))
                LastFocus = focus;
        } else if (!HIWORD(wParam)) {
            SetFocus(IsWindowEnabled(LastFocus) ? LastFocus : VTS->Handle());
        }
        return 0;
    case WM_GETMINMAXINFO: {
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        // The starting size, scaled to the present DPI, is also the smallest the user can drag to.
        limits->ptMinTrackSize = {wg::Scaled(wg::OuterSizeAtStart.Width, Dpi),
                                  wg::Scaled(wg::OuterSizeAtStart.Height, Dpi)};
        return 0;
    }
    case WM_DPICHANGED: {
        // Runs before the resize, because the WM_SIZE that follows lays out the controls with the
        // new Dpi.
        Scale(HIWORD(wParam));
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(Window, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SYSCOMMAND:
        // There is no Maximize button; refuse a maximise asked for another way.
        if ((wParam & 0xFFF0) == SC_MAXIMIZE)
            return 0;
        break;
    case WM_NCLBUTTONDBLCLK:
        // A double-click on the caption would ask for maximising as well.
        if (wParam == HTCAPTION)
            return 0;
        break;
    case WM_CLOSE:
        DestroyWindow(Window);
        return 0;
    case WM_DESTROY:
        // The listener stops first; nothing it still queued is delivered.
        UDPServer->Close();
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(Window, message, wParam, lParam);
}
