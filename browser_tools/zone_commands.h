#pragma once
// The web window's Security menu: the cookie levels and the switches for scripts, Java,
// signed-ActiveX downloads and ActiveX, over the web window's zone settings. Each
// check mark is read from the zone when the menu shows it, so it tells what the zone
// holds now, whoever changed it.
#include "browser_tools/zone_settings.h"

#include <QObject>

class WebDlg;

class ZoneCommands : public QObject {
    Q_OBJECT
public:
    // Registers the commands with the web window.
    explicit ZoneCommands(WebDlg& web, ZoneStore& store = InternetZone());

    ZoneSettings& Zone() { return m_zone; }

    void OnCookieLevel(int level);
    void OnToggleScript();
    void OnToggleJava();
    void OnToggleActiveXDownload();
    void OnToggleActiveX();

private:
    // The frame's page settings bar then shows what the zone holds.
    void ApplyAndSync();

    WebDlg& m_web;
    ZoneSettings m_zone;
};
