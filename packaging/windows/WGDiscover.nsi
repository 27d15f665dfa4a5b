; SPDX-License-Identifier: MIT
; SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
; The Windows installer: the programs, the licence and the README for Windows, a Start-menu entry
; and an uninstaller that Apps & features lists. Per user by default (/CurrentUser), or for every
; user (/AllUsers, as an administrator), which also lets the programs' answers in through Windows
; Defender Firewall, where a service or a scheduled task that runs wgfind gets no prompt; /S
; installs and uninstalls without a word. /AddToPath puts the folder on the installing user's
; PATH, or every user's, for wgfind.exe (the "wgfind.exe on PATH" component, off unless asked).
; makensis -DVERSION=1.0.0 -DSTAGE=folder -DICON=program.ico -DOUTFILE=setup.exe WGDiscover.nsi
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true

!define NAME "WrenGate Discovery"
!define PUBLISHER "WrenGate Discovery developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\WrenGateDiscovery"
!define USER_ENVIRONMENT "Environment"
!define MACHINE_ENVIRONMENT "SYSTEM\CurrentControlSet\Control\Session Manager\Environment"

Name "${NAME}"
OutFile "${OUTFILE}"
BrandingText "${NAME} ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${NAME}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${NAME} installer"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "2026 ${PUBLISHER}, MIT licence"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER
!define MULTIUSER_INSTALLMODE_INSTDIR "${NAME}"
!define MULTIUSER_USE_PROGRAMFILES64
; The uninstaller finds where it was installed by this value, under HKCU or HKLM.
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallLocation"
!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh
!include WordFunc.nsh
!include WinMessages.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\WGDiscover.exe"
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"


Function un.onInit
    !insertmacro MULTIUSER_UNINIT
FunctionEnd

; The inbound rules for one program, on private and domain networks; public ones stay closed.
!macro FirewallRule PROGRAM
    nsExec::ExecToLog 'netsh advfirewall firewall add rule name="${NAME} (${PROGRAM})" dir=in action=allow program="$INSTDIR\${PROGRAM}" protocol=UDP profile=private,domain'
    Pop $0
!macroend
; The PATH of the user, or of every user, as a value of the environment's key in $0.
!macro ReadPath UN
    ${If} $MultiUser.InstallMode == "AllUsers"
        ReadRegStr $0 HKLM "${MACHINE_ENVIRONMENT}" "Path"
    ${Else}
        ReadRegStr $0 HKCU "${USER_ENVIRONMENT}" "Path"
    ${EndIf}
!macroend
!macro WritePath
    ${If} $MultiUser.InstallMode == "AllUsers"
        WriteRegExpandStr HKLM "${MACHINE_ENVIRONMENT}" "Path" $0
    ${Else}
        WriteRegExpandStr HKCU "${USER_ENVIRONMENT}" "Path" $0
    ${EndIf}
    ; Programs started from now on see it.
    SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
!macroend

!macro RemoveFirewallRule PROGRAM
    nsExec::ExecToLog 'netsh advfirewall firewall delete rule name="${NAME} (${PROGRAM})"'
    Pop $0
!macroend

Section "The programs and a Start-menu entry"
    SectionIn RO
    SetOutPath "$INSTDIR"
    File "${STAGE}\WGDiscover.exe"
    File "${STAGE}\wgfind.exe"
    File "${STAGE}\wgsim.exe"
    File "${STAGE}\LICENSE.txt"
    File "${STAGE}\README.txt"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    CreateShortCut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\WGDiscover.exe"

    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\WGDiscover.exe"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe" /$MultiUser.InstallMode'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /$MultiUser.InstallMode /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0

    ${If} $MultiUser.InstallMode == "AllUsers"
        !insertmacro FirewallRule "WGDiscover.exe"
        !insertmacro FirewallRule "wgfind.exe"
        !insertmacro FirewallRule "wgsim.exe"
    ${EndIf}
SectionEnd

; The folder once on the PATH, unless it is there already; the uninstaller takes off only what
; this put there.
Section /o "wgfind.exe on PATH" PathSection
    !insertmacro ReadPath ""
    ${WordFind} ";$0;" ";$INSTDIR;" "E*" $1
    ${If} ${Errors}
        ${If} $0 == ""
            StrCpy $0 "$INSTDIR"
        ${Else}
            StrCpy $0 "$0;$INSTDIR"
        ${EndIf}
        !insertmacro WritePath
        WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "OnPath" 1
    ${EndIf}
SectionEnd

Section "Uninstall"
    ReadRegDWORD $1 SHCTX "${UNINSTALL_KEY}" "OnPath"
    ${If} $1 == 1
        !insertmacro ReadPath "un."
        ${un.WordReplace} ";$0;" ";$INSTDIR;" ";" "+" $0
        ${un.WordReplace} "$0" ";" "" "{}" $0
        !insertmacro WritePath
    ${EndIf}
    ${If} $MultiUser.InstallMode == "AllUsers"
        !insertmacro RemoveFirewallRule "WGDiscover.exe"
        !insertmacro RemoveFirewallRule "wgfind.exe"
        !insertmacro RemoveFirewallRule "wgsim.exe"
    ${EndIf}
    Delete "$SMPROGRAMS\${NAME}.lnk"
    Delete "$INSTDIR\WGDiscover.exe"
    Delete "$INSTDIR\wgfind.exe"
    Delete "$INSTDIR\wgsim.exe"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\README.txt"
    ; This runs from a copy of the uninstaller, which may delete the original only once that has
    ; ended: on a busy machine it may not have yet. Thirty seconds at most.
    StrCpy $2 0
    ${Do}
        ClearErrors
        Delete "$INSTDIR\Uninstall.exe"
        ${IfNot} ${Errors}
            ${ExitDo}
        ${EndIf}
        Sleep 100
        IntOp $2 $2 + 1
    ${LoopUntil} $2 >= 300
    RMDir "$INSTDIR"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd

; After the sections, whose indices it names.
Function .onInit
    !insertmacro MULTIUSER_INIT
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/AddToPath" $1
    ${IfNot} ${Errors}
        SectionSetFlags ${PathSection} ${SF_SELECTED}
    ${EndIf}
FunctionEnd
