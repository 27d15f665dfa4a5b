<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Application</name>
    <message>
        <location filename="../window/DiscoveryApplication.h" line="14"/>
        <source>WrenGate Discovery</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ErrorBoxes</name>
    <message>
        <location filename="../window/ErrorBoxes.cpp" line="56"/>
        <source>Socket error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window/ErrorBoxes.cpp" line="57"/>
        <location filename="../window/ErrorBoxes.cpp" line="74"/>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window/ErrorBoxes.cpp" line="68"/>
        <source>Application Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window/ErrorBoxes.cpp" line="69"/>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window/ErrorBoxes.cpp" line="75"/>
        <source>Unable to open the web interface</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>THostList</name>
    <message>
        <location filename="../window/HostList.cpp" line="82"/>
        <source>No devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <location filename="../window/HostList.cpp" line="82"/>
        <source>%n device(s)</source>
        <translation>
            <numerusform>%n device</numerusform>
            <numerusform>%n devices</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../window/HostList.cpp" line="83"/>
        <source>%1; some answers were lost</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>THostListModel</name>
    <message>
        <location filename="../window/HostListModel.cpp" line="67"/>
        <source>Host</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window/HostListModel.cpp" line="67"/>
        <source>Version</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TWrenGateDiscoveryDialog</name>
    <message>
        <location filename="../window/WrenGateDiscoveryDlg.cpp" line="50"/>
        <location filename="../window/WrenGateDiscoveryDlg.cpp" line="59"/>
        <source>&amp;Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window/WrenGateDiscoveryDlg.cpp" line="51"/>
        <source>&amp;Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window/WrenGateDiscoveryDlg.cpp" line="56"/>
        <source>Devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window/WrenGateDiscoveryDlg.cpp" line="60"/>
        <source>&amp;Open in browser..</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../window/WrenGateDiscoveryDlg.cpp" line="62"/>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
