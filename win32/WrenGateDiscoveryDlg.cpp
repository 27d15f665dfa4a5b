// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "win32/WrenGateDiscoveryDlg.h"

#include "rules/CommandRules.h"
#include "rules/Layout.h"
#include "rules/Messages.h"
#include "win32/ErrorBoxes.h"
#include "win32/resource.h"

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

TScopedFont MessageFont(int dpi) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0,
                               static_cast<UINT>(dpi));
    return TScopedFont(CreateFontIndirectW(&metrics.lfMessageFont));
}

UINT TimerWait(std::chrono::milliseconds wait) {
    return static_cast<UINT>(std::max<long long>(USER_TIMER_MINIMUM, wait.count()));
}

} // namespace

TWrenGateDiscoveryDialog::TWrenGateDiscoveryDialog()
    : Announcer(wg::CountText(0, false)) {
    CreateComponents();
    UDPServer->Open();
    FormCreate();
}

TWrenGateDiscoveryDialog::~TWrenGateDiscoveryDialog() {
    // The listener stops before the list it feeds is destroyed.
    if (UDPServer)
        UDPServer->Close();
}

void TWrenGateDiscoveryDialog::CreateComponents() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = WindowClass;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    // Shared icons, which the system frees.
    windowClass.hIcon =
        static_cast<HICON>(LoadImageW(windowClass.hInstance, MAKEINTRESOURCEW(IDI_PROGRAM),
                                      IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
    windowClass.hIconSm = static_cast<HICON>(
        LoadImageW(windowClass.hInstance, MAKEINTRESOURCEW(IDI_PROGRAM), IMAGE_ICON,
                   GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    windowClass.lpfnWndProc = &WindowProcedure;
    if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw std::runtime_error("The window class cannot be registered.");

    // Minimize and Close with the window menu, a frame that resizes, no Maximize.
    constexpr DWORD style =
        WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    // WS_EX_CONTROLPARENT: the accelerators move through the controls as in a dialog. The window
    // is ours from WM_NCCREATE on, where it takes this object.
    CreateWindowExW(WS_EX_CONTROLPARENT, WindowClass, Wide(wg::ApplicationTitle).c_str(), style,
                    CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr),
                    this);
    if (!Window)
        throw std::runtime_error("The window cannot be created.");

    const auto child = [this](wg::TControl control, const wchar_t* kind, DWORD kindStyle) {
        const wg::TControlDescription& described = wg::Describe(control);
        return CreateWindowExW(0, kind, Wide(described.Caption.Source).c_str(),
                               WS_CHILD | WS_VISIBLE | kindStyle, 0, 0, 0, 0, Window.get(),
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(described.Id)),
                               GetModuleHandleW(nullptr), nullptr);
    };
    // BS_NOTIFY: a button tells when it gets the focus, and then is the one Enter presses.
    constexpr DWORD button = WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY;
    // Made in the order they are seen, which is the order screen readers list them in; Tab
    // follows the window's own order.
    VTS = std::make_unique<THostList>(Window.get(), wg::Describe(wg::TControl::VTS).Id, EntryList,
                                      [this] { Guarded([this] { actConnectExecute(); }); });
    btnRefresh = child(wg::TControl::btnRefresh, WC_BUTTONW, button);
    CountText = child(wg::TControl::CountText, WC_STATICW,
                      SS_LEFT | SS_CENTERIMAGE | SS_ENDELLIPSIS | SS_NOPREFIX);
    btnOK = child(wg::TControl::btnOK, WC_BUTTONW, button);
    btnCancel = child(wg::TControl::btnCancel, WC_BUTTONW, button);
    Parts[wg::TControl::VTS] = VTS->Handle();
    Parts[wg::TControl::btnRefresh] = btnRefresh;
    Parts[wg::TControl::CountText] = CountText;
    Parts[wg::TControl::btnOK] = btnOK;
    Parts[wg::TControl::btnCancel] = btnCancel;
    VTSAccessible = std::make_unique<TAccessibleText>(VTS->Handle());
    VTSAccessible->SetName(wg::Describe(wg::TControl::VTS).Caption.Source);
    CountLive = std::make_unique<TLiveRegion>(CountText);
    LastFocus = VTS->Handle();

    UDPServer = std::make_unique<wg::TReplyDelivery>(
        [window = Window.get()] { PostMessageW(window, WM_REPLIES_WAITING, 0, 0); },
        wg::TEntryList::DefaultCapacity);

    Scale(static_cast<int>(GetDpiForWindow(Window.get())));
}

void TWrenGateDiscoveryDialog::Scale(int dpi) {
    Dpi = dpi;
    TScopedFont old = std::exchange(Font, MessageFont(dpi));
    for (HWND control : {btnOK, btnCancel, btnRefresh, CountText})
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(Font.get()), TRUE);
    VTS->Scale(dpi, Font.get());
    const int size = wg::Scaled(ButtonPictureSize, dpi);
    std::size_t slot = 0;
    for (auto [control, picture] : {std::pair{btnRefresh, IDI_REFRESH}, {btnOK, IDI_GLOBE}}) {
        TScopedIcon shown(
            static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(picture),
                                          IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
        SendMessageW(control, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(shown.get()));
        // The button shows the new picture before the old one goes.
        ButtonPictures[slot++] = std::move(shown);
    }
}

void TWrenGateDiscoveryDialog::Show() {
    const wg::TSize outer{wg::Scaled(wg::OuterSizeAtStart.Width, Dpi),
                          wg::Scaled(wg::OuterSizeAtStart.Height, Dpi)};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(Window.get(), MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& screen = monitor.rcMonitor;
    const wg::TPoint place = wg::CentredOn(
        {screen.left, screen.top, screen.right - screen.left, screen.bottom - screen.top}, outer);
    SetWindowPos(Window.get(), nullptr, place.X, place.Y, outer.Width, outer.Height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(Window.get(), SW_SHOWNORMAL);
    UpdateWindow(Window.get());
}

template <typename THandler> void TWrenGateDiscoveryDialog::Guarded(THandler handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        ShowErrorBox(Window.get(), error);
    }
}

void TWrenGateDiscoveryDialog::FormCreate() {
    Guarded([this] { StartSearch(); });
}

void TWrenGateDiscoveryDialog::StartSearch() {
    EntryList.Clear();
    VTS->Emptied();
    CountChanged(true);
    UDPServer->SendRequest();
}

void TWrenGateDiscoveryDialog::EntrySink(std::span<const wg::TDeviceReply> replies,
                                         bool answersLost) {
    if (answersLost)
        EntryList.MarkAnswersLost();
    EntryList.Append(replies);
    VTS->Grew();
    CountChanged(false);
}

void TWrenGateDiscoveryDialog::TakeAgainIn(std::chrono::milliseconds wait) {
    SetTimer(Window.get(), DeliveryTimer, TimerWait(wait), nullptr);
}

// The count shows at once; a screen reader hears it when the rules say.
void TWrenGateDiscoveryDialog::CountChanged(bool emptied) {
    const std::string text = wg::CountText(EntryList.Size(), EntryList.AnswersLost());
    CountLive->Show(text);
    if (emptied) {
        KillTimer(Window.get(), CountTimer);
        Say(Announcer.Emptied(text));
        return;
    }
    const auto now = wg::TCountAnnouncer::TClock::now();
    const auto due = Announcer.Grew(now, text);
    SetTimer(Window.get(), CountTimer,
             TimerWait(std::chrono::ceil<std::chrono::milliseconds>(due - now)), nullptr);
}

void TWrenGateDiscoveryDialog::Say(const std::optional<std::string>& text) {
    if (!text)
        return;
    VTSAccessible->SetDescription(*text);
    CountLive->Say(*text);
}

void TWrenGateDiscoveryDialog::UpdateCommandStates() {
    if (!wg::IdleUpdateRuns(IsWindowVisible(Window.get()), IsWindowEnabled(Window.get()), false))
        return;
    SetConnectEnabled(wg::ConnectEnabled(VTS->SelectedCount()));
}

void TWrenGateDiscoveryDialog::SetConnectEnabled(bool enabled) {
    if (enabled == actConnectEnabled)
        return;
    actConnectEnabled = enabled;
    // A disabled button cannot keep the focus.
    if (!enabled && GetFocus() == btnOK)
        SetFocus(Parts[wg::FocusAfterDisabling]);
    EnableWindow(btnOK, enabled);
}

bool TWrenGateDiscoveryDialog::TabKey(const MSG& message) {
    if (message.message != WM_KEYDOWN || message.wParam != VK_TAB || GetKeyState(VK_CONTROL) < 0 ||
        GetKeyState(VK_MENU) < 0 ||
        (message.hwnd != Window.get() && !IsChild(Window.get(), message.hwnd)))
        return false;
    HWND focus = GetFocus();
    const std::optional<wg::TControl> from =
        focus ? wg::ControlWithId(GetDlgCtrlID(focus)) : std::nullopt;
    const std::optional<wg::TControl> to =
        wg::NextInTabOrder(from, GetKeyState(VK_SHIFT) < 0, [this](wg::TControl control) {
            HWND window = Parts[control];
            return IsWindowEnabled(window) && IsWindowVisible(window);
        });
    // Moved by the keyboard: the focus shows from now on, as after Tab in a dialog.
    SendMessageW(Window.get(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    if (to)
        SetFocus(Parts[*to]);
    return true;
}

void TWrenGateDiscoveryDialog::MarkFocusedButton(HWND focused) const {
    for (HWND button : {btnRefresh, btnOK, btnCancel}) {
        const DWORD style = button == focused ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        if ((GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK) != style)
            SendMessageW(button, BM_SETSTYLE, style, TRUE);
    }
}

void TWrenGateDiscoveryDialog::actRefreshExecute() {
    StartSearch();
}

void TWrenGateDiscoveryDialog::actConnectExecute() {
    const std::optional<std::string> address = wg::AddressToOpen(VTS->FirstSelected());
    if (!address)
        return;
    const auto result = reinterpret_cast<std::uintptr_t>(
        ShellExecuteW(Window.get(), L"open", Wide(*address).c_str(), L"", L"", SW_SHOWNORMAL));
    if (wg::HandOffFailed(result))
        ShowOpenFailedBox(Window.get());
}

void TWrenGateDiscoveryDialog::btnCancelClick() {
    DestroyWindow(Window.get());
}

void TWrenGateDiscoveryDialog::PlaceControls() {
    RECT client{};
    GetClientRect(Window.get(), &client);
    const wg::TControlPlaces places = wg::PlaceControls({client.right, client.bottom}, Dpi);
    const auto place = [](HWND control, const wg::TRect& at) {
        MoveWindow(control, at.X, at.Y, at.Width, at.Height, TRUE);
    };
    VTS->Place(places.VTS);
    place(btnRefresh, places.btnRefresh);
    place(CountText, places.CountText);
    place(btnOK, places.btnOK);
    place(btnCancel, places.btnCancel);
}

LRESULT CALLBACK TWrenGateDiscoveryDialog::WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                                           LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<TWrenGateDiscoveryDialog*>(
            reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->Window.reset(window);
    }
    auto* self =
        reinterpret_cast<TWrenGateDiscoveryDialog*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // Gone: nothing is left to destroy, and no message reaches the object any more.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        (void)self->Window.release();
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->Handle(message, wParam, lParam);
}

LRESULT TWrenGateDiscoveryDialog::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = Window.get();
    // While the window is being made, its controls are not there yet.
    if (!UDPServer)
        return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_COMMAND:
        // Only the buttons' own clicks: Enter and Esc come as IDOK and IDCANCEL, and press nothing.
        if (HIWORD(wParam) == BN_SETFOCUS || HIWORD(wParam) == BN_KILLFOCUS) {
            MarkFocusedButton(HIWORD(wParam) == BN_SETFOCUS ? reinterpret_cast<HWND>(lParam)
                                                            : nullptr);
            return 0;
        }
        // With BS_NOTIFY a button's second click of two quick ones comes as a double-click.
        if (HIWORD(wParam) == BN_CLICKED || HIWORD(wParam) == BN_DOUBLECLICKED) {
            switch (wg::ControlWithId(LOWORD(wParam)).value_or(wg::TControl::CountText)) {
            case wg::TControl::btnRefresh:
                Guarded([this] { actRefreshExecute(); });
                return 0;
            case wg::TControl::btnOK:
                // The command checks again that it may run.
                if (actConnectEnabled)
                    Guarded([this] { actConnectExecute(); });
                return 0;
            case wg::TControl::btnCancel:
                btnCancelClick();
                return 0;
            default:
                break;
            }
        }
        return 0;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->hwndFrom != VTS->Handle())
            return 0;
        if (header->code == NM_SETFOCUS) {
            if (const std::optional<std::string> description = Announcer.ListFocused(
                    VTS->SelectedCount() > 0,
                    wg::CountText(EntryList.Size(), EntryList.AnswersLost()))) {
                VTSAccessible->SetDescription(*description);
                if (!Announcer.Due())
                    KillTimer(window, CountTimer);
            }
            return 0;
        }
        return VTS->Notified(*header);
    }
    case WM_REPLIES_WAITING:
        KillTimer(window, DeliveryTimer);
        UDPServer->Deliver(*this);
        return 0;
    case WM_TIMER:
        KillTimer(window, wParam);
        if (wParam == DeliveryTimer)
            UDPServer->Deliver(*this);
        else if (wParam == CountTimer)
            Say(Announcer.DueNow());
        return 0;
    case WM_SIZE:
        PlaceControls();
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            if (HWND focus = GetFocus(); focus && IsChild(window, focus))
                LastFocus = focus;
        } else if (!HIWORD(wParam)) {
            SetFocus(IsWindowEnabled(LastFocus) ? LastFocus : VTS->Handle());
        }
        return 0;
    case WM_GETMINMAXINFO: {
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        limits->ptMinTrackSize = {wg::Scaled(wg::OuterSizeAtStart.Width, Dpi),
                                  wg::Scaled(wg::OuterSizeAtStart.Height, Dpi)};
        return 0;
    }
    case WM_DPICHANGED: {
        Scale(HIWORD(wParam));
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top,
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
        if (wParam == HTCAPTION)
            return 0;
        break;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        // The listener stops first; nothing it still queued is delivered. The controls'
        // annotations go while the controls are there.
        UDPServer->Close();
        CountLive.reset();
        VTSAccessible.reset();
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
