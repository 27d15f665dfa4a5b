// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
// Reads the Windows window from outside the program, as assistive tools and test drivers do:
// window messages to its controls, with memory in the program's process for what comes back.
//   window_probe rows [MOST]     the list's row count, then up to MOST rows: "HOST<TAB>VERSION"
//   window_probe state           the buttons' enabled states, the selected row and the focus
//   window_probe columns         the list's column widths and client width, in pixels
//   window_probe header          the height of the list's header, in pixels
//   window_probe box             the open message box: "CAPTION<TAB>TEXT", a line break as "|"
//   window_probe close-box       presses the open message box's OK button
//   window_probe key-ms up|end   how long the list takes to handle Up or End, in milliseconds
//   window_probe size            the window's outer size and place: WxH+X+Y
//   window_probe count           the text beside Refresh that counts the devices
//   window_probe select ROW      selects the row, as a screen reader's select command does
//   window_probe order           the list's columns left to right: "0 1", or "1 0" when swapped
//   window_probe uia-count       the count text as UI Automation reads it: "NAME live=SETTING"
//   window_probe enabled         whether the main window takes input: "on" or "off"
//   window_probe windows         how many windows of the program's main window class there are,
//                                shown or not
//   window_probe settingchange   sends every top-level window WM_SETTINGCHANGE, as the system
//                                does when a setting changes
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

HWND MainWindow() {
    return FindWindowW(L"WrenGateDiscoveryDialog", L"WrenGate Discovery");
}

HWND Child(HWND parent, int id) {
    return parent ? GetDlgItem(parent, id) : nullptr;
}

constexpr int HostList = 100, Refresh = 101, Open = 102, Cancel = 103, CountText = 104;

// Memory in the program's process, for the messages whose answer is written through a pointer.
class TRemote {
public:
    TRemote(HWND window, std::size_t size) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        Process =
            OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process);
        Memory = VirtualAllocEx(Process, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
    }
    ~TRemote() {
        VirtualFreeEx(Process, Memory, 0, MEM_RELEASE);
        CloseHandle(Process);
    }
    void* At(std::size_t offset) const { return static_cast<char*>(Memory) + offset; }
    void Write(std::size_t offset, const void* data, std::size_t size) {
        WriteProcessMemory(Process, At(offset), data, size, nullptr);
    }
    void Read(std::size_t offset, void* data, std::size_t size) const {
        ReadProcessMemory(Process, At(offset), data, size, nullptr);
    }

private:
    HANDLE Process = nullptr;
    void* Memory = nullptr;
};

std::string Narrow(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(size > 0 ? static_cast<std::size_t>(size - 1) : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), size, nullptr, nullptr);
    return narrow;
}

std::string CellText(HWND list, TRemote& remote, int row, int column) {
    constexpr std::size_t room = 256;
    LVITEMW item{};
    item.iSubItem = column;
    item.cchTextMax = room;
    item.pszText = static_cast<wchar_t*>(remote.At(sizeof item));
    remote.Write(0, &item, sizeof item);
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(remote.At(0)));
    wchar_t text[room] = {};
    remote.Read(sizeof item, text, sizeof text - sizeof(wchar_t));
    return Narrow(text);
}

int Rows(int most) {
    HWND list = Child(MainWindow(), HostList);
    if (!list)
        return 2;
    const auto count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    std::printf("%d\n", count);
    TRemote remote(list, 4096);
    for (int row = 0; row < count && row < most; ++row)
        std::printf("%s\t%s\n", CellText(list, remote, row, 0).c_str(),
                    CellText(list, remote, row, 1).c_str());
    return 0;
}

int State() {
    HWND window = MainWindow();
    if (!window)
        return 2;
    const auto enabled = [&](int id) {
        return IsWindowEnabled(Child(window, id)) ? "on" : "off";
    };
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread);
    HWND list = Child(window, HostList);
    const auto selected = static_cast<int>(
        SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    const int focus = thread.hwndFocus ? GetDlgCtrlID(thread.hwndFocus) : 0;
    const char* focusName = focus == HostList  ? "list"
                            : focus == Refresh ? "refresh"
                            : focus == Open    ? "open"
                            : focus == Cancel  ? "cancel"
                                               : "none";
    std::printf("refresh=%s open=%s cancel=%s selected=%d focus=%s\n", enabled(Refresh),
                enabled(Open), enabled(Cancel), selected, focusName);
    return 0;
}

int Columns() {
    HWND list = Child(MainWindow(), HostList);
    if (!list)
        return 2;
    RECT client{};
    GetClientRect(list, &client);
    std::printf("host=%d version=%d client=%ld\n", ListView_GetColumnWidth(list, 0),
                ListView_GetColumnWidth(list, 1), client.right);
    return 0;
}

int HeaderHeight() {
    HWND list = Child(MainWindow(), HostList);
    if (!list)
        return 2;
    RECT header{};
    GetWindowRect(ListView_GetHeader(list), &header);
    std::printf("%ld\n", header.bottom - header.top);
    return 0;
}

HWND MessageBoxWindow() {
    DWORD program = 0;
    GetWindowThreadProcessId(MainWindow(), &program);
    struct TSearch {
        DWORD Program;
        HWND Found;
    } search{program, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* wanted = reinterpret_cast<TSearch*>(data);
            wchar_t name[64] = {};
            GetClassNameW(window, name, 64);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (std::wcscmp(name, L"#32770") == 0 && IsWindowVisible(window) &&
                (wanted->Program == 0 || owner == wanted->Program)) {
                wanted->Found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

int Box() {
    HWND box = MessageBoxWindow();
    if (!box)
        return 1;
    wchar_t caption[256] = {}, text[1024] = {};
    GetWindowTextW(box, caption, 256);
    // A message box's text is its static control 0xFFFF.
    GetDlgItemTextW(box, 0xFFFF, text, 1024);
    std::string shown;
    for (char c : Narrow(text))
        if (c != '\r')
            shown += c == '\n' ? '|' : c;
    std::printf("%s\t%s\n", Narrow(caption).c_str(), shown.c_str());
    return 0;
}

int CloseBox() {
    HWND box = MessageBoxWindow();
    if (!box)
        return 1;
    SendMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    return 0;
}

int Size() {
    HWND window = MainWindow();
    if (!window)
        return 2;
    RECT outer{};
    GetWindowRect(window, &outer);
    std::printf("%ldx%ld+%ld+%ld\n", outer.right - outer.left, outer.bottom - outer.top, outer.left,
                outer.top);
    return 0;
}

int KeyMilliseconds(const std::string& key) {
    HWND list = Child(MainWindow(), HostList);
    if (!list)
        return 2;
    LARGE_INTEGER frequency, before, after;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&before);
    // Sent, not posted: it returns once the list has handled the key.
    SendMessageW(list, WM_KEYDOWN, key == "end" ? VK_END : VK_UP, 0);
    QueryPerformanceCounter(&after);
    std::printf("%.1f\n", 1000.0 * static_cast<double>(after.QuadPart - before.QuadPart) /
                              static_cast<double>(frequency.QuadPart));
    return 0;
}

int Count() {
    HWND text = Child(MainWindow(), CountText);
    if (!text)
        return 2;
    wchar_t shown[256] = {};
    GetWindowTextW(text, shown, 256);
    std::printf("%s\n", Narrow(shown).c_str());
    return 0;
}

int Select(int row) {
    HWND list = Child(MainWindow(), HostList);
    if (!list)
        return 2;
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    TRemote remote(list, sizeof item);
    remote.Write(0, &item, sizeof item);
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(remote.At(0)));
    return 0;
}

int Order() {
    HWND list = Child(MainWindow(), HostList);
    if (!list)
        return 2;
    int order[2] = {};
    TRemote remote(list, sizeof order);
    SendMessageW(list, LVM_GETCOLUMNORDERARRAY, 2, reinterpret_cast<LPARAM>(remote.At(0)));
    remote.Read(0, order, sizeof order);
    std::printf("%d %d\n", order[0], order[1]);
    return 0;
}

// UI Automation's client calls and identifiers, as Microsoft documents them.
int UiaCount() {
    HWND text = Child(MainWindow(), CountText);
    HMODULE automation = LoadLibraryW(L"uiautomationcore.dll");
    if (!text || !automation)
        return 2;
    using TNode = void*;
    using TNodeFromHandle = HRESULT(WINAPI*)(HWND, TNode*);
    using TGetProperty = HRESULT(WINAPI*)(TNode, int, VARIANT*);
    using TNodeRelease = BOOL(WINAPI*)(TNode);
    const auto nodeFromHandle = reinterpret_cast<TNodeFromHandle>(
        reinterpret_cast<void*>(GetProcAddress(automation, "UiaNodeFromHandle")));
    const auto getProperty = reinterpret_cast<TGetProperty>(
        reinterpret_cast<void*>(GetProcAddress(automation, "UiaGetPropertyValue")));
    const auto nodeRelease = reinterpret_cast<TNodeRelease>(
        reinterpret_cast<void*>(GetProcAddress(automation, "UiaNodeRelease")));
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    TNode node = nullptr;
    if (!nodeFromHandle || !getProperty || !nodeRelease || FAILED(nodeFromHandle(text, &node)))
        return 1;
    constexpr int NameProperty = 30005, LiveSettingProperty = 30135;
    VARIANT name{}, live{};
    getProperty(node, NameProperty, &name);
    getProperty(node, LiveSettingProperty, &live);
    std::printf("%s live=%ld\n", name.vt == VT_BSTR ? Narrow(name.bstrVal).c_str() : "",
                live.vt == VT_I4 ? live.lVal : -1L);
    VariantClear(&name);
    VariantClear(&live);
    nodeRelease(node);
    return 0;
}

int Enabled() {
    HWND window = MainWindow();
    if (!window)
        return 2;
    std::printf("%s\n", IsWindowEnabled(window) ? "on" : "off");
    return 0;
}

int Windows() {
    int count = 0;
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            wchar_t name[64] = {};
            GetClassNameW(window, name, 64);
            if (std::wcscmp(name, L"WrenGateDiscoveryDialog") == 0)
                ++*reinterpret_cast<int*>(data);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    std::printf("%d\n", count);
    return 0;
}

int SettingChange() {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"),
                        SMTO_ABORTIFHUNG, 5000, &result);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Sizes as the screen has them, not scaled for a program that knows no scale.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "rows")
        return Rows(argc > 2 ? std::atoi(argv[2]) : 1000);
    if (command == "state")
        return State();
    if (command == "columns")
        return Columns();
    if (command == "header")
        return HeaderHeight();
    if (command == "box")
        return Box();
    if (command == "close-box")
        return CloseBox();
    if (command == "key-ms" && argc > 2)
        return KeyMilliseconds(argv[2]);
    if (command == "size")
        return Size();
    if (command == "count")
        return Count();
    if (command == "select" && argc > 2)
        return Select(std::atoi(argv[2]));
    if (command == "order")
        return Order();
    if (command == "uia-count")
        return UiaCount();
    if (command == "enabled")
        return Enabled();
    if (command == "windows")
        return Windows();
    if (command == "settingchange")
        return SettingChange();
    std::fprintf(
        stderr,
        "usage: window_probe rows [MOST] | state | columns | header | box | close-box | "
        "key-ms up|end | size | count | select ROW | order | uia-count | enabled | windows | "
        "settingchange\n");
    return 2;
}
