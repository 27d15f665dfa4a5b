// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
#include "win32/LiveRegion.h"

#include <initguid.h>
#include <oleacc.h>

namespace {

constexpr UINT_PTR SubclassId = 1;
// UI Automation's live setting, as Microsoft's headers name it; MinGW's lack it.
// {C12BCD8E-2A8E-4950-8AE7-3625111D58EB}
DEFINE_GUID(LiveSettingProperty, 0xc12bcd8e, 0x2a8e, 0x4950, 0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d,
            0x58, 0xeb);
constexpr LONG LiveSettingPolite = 1;

} // namespace

TLiveRegion::TLiveRegion(HWND control)
    : Control(control)
    , Provider(new TLiveTextProvider(control)) {
    SetWindowSubclass(Control, &TLiveRegion::Procedure, SubclassId,
                      reinterpret_cast<DWORD_PTR>(this));
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IAccPropServices, Properties.Out())))
        return;
    VARIANT polite{};
    polite.vt = VT_I4;
    polite.lVal = LiveSettingPolite;
    Properties->SetHwndProp(Control, OBJID_CLIENT, CHILDID_SELF, LiveSettingProperty, polite);
}

TLiveRegion::~TLiveRegion() {
    RemoveWindowSubclass(Control, &TLiveRegion::Procedure, SubclassId);
    Provider->Disconnect();
    if (Properties) {
        const MSAAPROPID set[] = {LiveSettingProperty};
        Properties->ClearHwndProps(Control, OBJID_CLIENT, CHILDID_SELF, set, 1);
    }
}

void TLiveRegion::Show(std::string_view text) {
    const std::wstring wide = Wide(text);
    SetWindowTextW(Control, wide.c_str());
    Provider->Shows(wide);
}

void TLiveRegion::Say(std::string_view text) {
    Show(text);
    NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, Control, OBJID_CLIENT, CHILDID_SELF);
    Provider->Announce();
}

LRESULT CALLBACK TLiveRegion::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR, DWORD_PTR self) {
    if (message == WM_GETOBJECT && static_cast<long>(lParam) == TLiveTextProvider::RootObjectId)
        return reinterpret_cast<TLiveRegion*>(self)->Provider->Answer(wParam, lParam);
    return DefSubclassProc(window, message, wParam, lParam);
}
