<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Application</name>
    <message>
        <location filename="../rules/Texts.h" line="28"/>
        <source>WrenGate Discovery</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ErrorBoxes</name>
    <message>
        <location filename="../rules/Texts.h" line="45"/>
        <source>Socket error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../rules/Texts.h" line="46"/>
        <location filename="../rules/Texts.h" line="47"/>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../rules/Texts.h" line="43"/>
        <source>Application Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../rules/Texts.h" line="44"/>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../rules/Texts.h" line="49"/>
        <source>Unable to open the web interface</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>List</name>
    <message>
        <location filename="../rules/Texts.h" line="37"/>
        <source>Host</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../rules/Texts.h" line="38"/>
        <source>Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../rules/Texts.h" line="39"/>
        <source>No devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <location filename="../rules/Texts.h" line="40"/>
        <source>%n device(s)</source>
        <translation>
            <numerusform>%n device</numerusform>
            <numerusform>%n devices</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../rules/Texts.h" line="41"/>
        <source>%1; some answers were lost</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Window</name>
    <message>
        <location filename="../rules/Texts.h" line="30"/>
        <source>&amp;Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../rules/Texts.h" line="31"/>
        <source>&amp;Open in browser..</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../rules/Texts.h" line="32"/>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../rules/Texts.h" line="34"/>
        <source>&amp;Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../rules/Texts.h" line="35"/>
        <source>Devices</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
