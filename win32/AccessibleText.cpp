// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "win32/AccessibleText.h"

#include <initguid.h>
#include <oleacc.h>

TAccessibleText::TAccessibleText(HWND control)
    : Control(control) {
    CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                     Properties.Out());
}

TAccessibleText::~TAccessibleText() {
    if (!Properties)
        return;
    const MSAAPROPID set[] = {PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION};
    Properties->ClearHwndProps(Control, OBJID_CLIENT, CHILDID_SELF, set, 2);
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
