// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "win32/AccessibleText.h"

#include <initguid.h>
#include <oleacc.h>

namespace {

// UI Automation's live setting, as Microsoft's headers name it; MinGW's lack it.
// {C12BCD8E-2A8E-4950-8AE7-3625111D58EB}
DEFINE_GUID(LiveSettingProperty, 0xc12bcd8e, 0x2a8e, 0x4950, 0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d,
            0x58, 0xeb);
constexpr LONG LiveSettingPolite = 1;

} // namespace

TAccessibleText::TAccessibleText(HWND control)
    : Control(control) {
    CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                     Properties.Out());
}

TAccessibleText::~TAccessibleText() {
    if (!Properties)
        return;
    const MSAAPROPID set[] = {PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION, LiveSettingProperty};
    Properties->ClearHwndProps(Control, OBJID_CLIENT, CHILDID_SELF, set, Live ? 3 : 2);
}

void TAccessibleText::SetName(std::string_view name) {
    if (Properties)
        Properties->SetHwndPropStr(Control, OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_NAME,
                                   Wide(name).c_str());
}

void TAccessibleText::SetDescription(std::string_view description) {
    if (!Properties)
        return;
    Properties->SetHwndPropStr(Control, OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_DESCRIPTION,
                               Wide(description).c_str());
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, Control, OBJID_CLIENT, CHILDID_SELF);
}

void TAccessibleText::MakeLiveRegion() {
    if (!Properties)
        return;
    VARIANT polite{};
    polite.vt = VT_I4;
    polite.lVal = LiveSettingPolite;
    Live = SUCCEEDED(
        Properties->SetHwndProp(Control, OBJID_CLIENT, CHILDID_SELF, LiveSettingProperty, polite));
}

void TAccessibleText::SayLive(std::string_view text) {
    SetWindowTextW(Control, Wide(text).c_str());
    NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, Control, OBJID_CLIENT, CHILDID_SELF);
}
