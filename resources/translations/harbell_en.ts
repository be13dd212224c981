<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>UIWorkload</name>
    <message>
        <source> GB</source>
        <translation> GB</translation>
    </message>
    <message>
        <source>!Config</source>
        <translation>Configuration file not found!</translation>
    </message>
    <message>
        <source>%1: enter a whole number from 1 to %2; nothing was applied</source>
        <translation>%1: enter a whole number from 1 to %2; nothing was applied</translation>
    </message>
    <message>
        <source>%1 of %2 (%3/sec)</source>
        <translation>%1 of %2 (%3/sec)</translation>
    </message>
    <message>
        <source>AI Harbell</source>
        <translation>AI Harbell</translation>
    </message>
    <message>
        <source>Vivenzo</source>
        <translation>Vivenzo</translation>
    </message>
    <message>
        <source>Apply Settings</source>
        <translation>Apply Settings</translation>
    </message>
    <message>
        <source>Cancel loading</source>
        <translation>Cancel Loading</translation>
    </message>
    <message>
        <source>Checking...</source>
        <translation>Checking...</translation>
    </message>
    <message>
        <source>Cloud 1</source>
        <translation>Cloud 1</translation>
    </message>
    <message>
        <source>Cloud 2</source>
        <translation>Cloud 2</translation>
    </message>
    <message>
        <source>Cooperative mode</source>
        <translation>Cooperative Mode</translation>
    </message>
    <message>
        <source>Dedicated server mode</source>
        <translation>Dedicated Server Mode</translation>
    </message>
    <message>
        <source>Delete Checked</source>
        <translation>Delete Selected</translation>
    </message>
    <message>
        <source>Directory "%1" is not empty</source>
        <translation>Directory "%1" is not empty</translation>
    </message>
    <message>
        <source>Download Checked</source>
        <translation>Download Selected</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Error creating directory %1 : %2</source>
        <translation>Error creating directory %1 : %2</translation>
    </message>
    <message>
        <source>Error moving folder: </source>
        <translation>Error Moving Folder: </translation>
    </message>
    <message>
        <source>Error parsing %1 %2</source>
        <translation>Error parsing %1 %2</translation>
    </message>
    <message>
        <source>Free Resources Now</source>
        <translation>Cleanup Now</translation>
    </message>
    <message>
        <source>Free resources after idle period, minutes</source>
        <translation>Cleanup resources after idle period, min.</translation>
    </message>
    <message>
        <source>Free space:</source>
        <translation>Free Space:</translation>
    </message>
    <message>
        <source>Generation request</source>
        <translation>Generation Request</translation>
    </message>
    <message>
        <source>LAN</source>
        <translation>LAN</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>Load AI models on</source>
        <translation>Load AI Models on</translation>
    </message>
    <message>
        <source>Loading started...</source>
        <translation>Loading Started...</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) not downloaded: %1</source>
        <translation>
            <numerusform>%n file not downloaded: %1</numerusform>
            <numerusform>%n files not downloaded: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Local</source>
        <translation>Local</translation>
    </message>
    <message>
        <source>Managing the loading of your models</source>
        <translation>Managing the loading of your models</translation>
    </message>
    <message>
        <source>Memory and resources</source>
        <translation>Memory &amp; Resources</translation>
    </message>
    <message>
        <source>Model Name</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>Models</source>
        <translation>Models</translation>
    </message>
    <message>
        <source>Models Folder</source>
        <translation>Models Folder</translation>
    </message>
    <message>
        <source>Move Models Folder</source>
        <translation>Move Models Folder</translation>
    </message>
    <message>
        <source>No models folder is set up. Installing the service sets one up:
bramo-quelmo --install [models folder]</source>
        <translation>No models folder is set up. Installing the service sets one up:
bramo-quelmo --install [models folder]</translation>
    </message>
    <message>
        <source>No response</source>
        <translation>No response</translation>
    </message>
    <message>
        <source>Not enough available space at %1</source>
        <translation>Not enough available space at %1</translation>
    </message>
    <message>
        <source>Not loaded</source>
        <translation>Not Loaded</translation>
    </message>
    <message>
        <source>Offload to CPU</source>
        <translation>Occupy video memory only during calculations</translation>
    </message>
    <message>
        <source>On drive %1 only %2 MB available (%3 MB needed)</source>
        <translation>On drive %1 only %2 MB available (%3 MB needed)</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>Reserved VRAM for other applications</source>
        <translation>Reserved VRAM for other applications</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>Running</translation>
    </message>
    <message>
        <source>Select New Models Folder</source>
        <translation>Select New Models Folder</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>Server Mode</source>
        <translation>Server Mode</translation>
    </message>
    <message>
        <source>Server Port</source>
        <translation>Server Port</translation>
    </message>
    <message>
        <source>Server Settings</source>
        <translation>Server Settings</translation>
    </message>
    <message>
        <source>Server Status</source>
        <translation>Server Status</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>Storage</translation>
    </message>
    <message>
        <source>System start</source>
        <translation>System Start</translation>
    </message>
    <message>
        <source>Use memory map for loading model</source>
        <translation>Use memory map for loading model</translation>
    </message>
    <message>
        <source>Used:</source>
        <translation>Used:</translation>
    </message>
    <message>
        <source>sparo</source>
        <translation>BRAMO Sparo AI</translation>
    </message>
</context>
</TS>
