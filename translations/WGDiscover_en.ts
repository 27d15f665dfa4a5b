<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Application</name>
    <message>
        <location filename="../window/DiscoveryApplication.h" line="11"/>
        <source>WrenGate Discovery</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ErrorBoxes</name>
    <message>
        <location filename="../window/ErrorBoxes.cpp" line="42"/>
        <source>Socket error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window/ErrorBoxes.cpp" line="43"/>
        <location filename="../window/ErrorBoxes.cpp" line="60"/>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window/ErrorBoxes.cpp" line="54"/>
        <source>Application Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window/ErrorBoxes.cpp" line="55"/>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window/ErrorBoxes.cpp" line="61"/>
        <source>Unable to open the web interface</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>THostListModel</name>
    <message>
        <location filename="../window/HostListModel.cpp" line="62"/>
        <source>%1, %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window/HostListModel.cpp" line="77"/>
        <source>Host</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window/HostListModel.cpp" line="77"/>
        <source>Version</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TWrenGateDiscoveryDialog</name>
    <message>
        <location filename="../window/WrenGateDiscoveryDlg.cpp" line="41"/>
        <location filename="../window/WrenGateDiscoveryDlg.cpp" line="50"/>
        <source>&amp;Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window/WrenGateDiscoveryDlg.cpp" line="42"/>
        <source>&amp;Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window/WrenGateDiscoveryDlg.cpp" line="47"/>
        <source>Devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window/WrenGateDiscoveryDlg.cpp" line="51"/>
        <source>&amp;Open in browser..</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window/WrenGateDiscoveryDlg.cpp" line="53"/>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
