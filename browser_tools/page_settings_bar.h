#pragma once
// The page settings bar at the right end of the status bar: the current tab's zoom and
// the Internet zone's switches with the cookie level. The bar holds only values and
// controls; each change goes to its owner callback (code 0 the zoom, code 1 a switch or
// the cookie level), and without one the controls change nothing but the bar.
#include "common/frame_panes.h"
#include "platform/dialog_builder.h"

#include <QPointer>

#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;
class WebDlg;
class ZoneCommands;
class ZoneSettings;

// The zoom label's text: the format's "%d" takes the per cent, "%%" is a per-cent sign.
std::string FormatZoomLabel(const std::string& format, int percent);

class PageSettingsBar : public TemplateDialog, public PageSettingsPane {
    Q_OBJECT
public:
    enum OwnerCode { kZoomChanged = 0, kZoneChanged = 1 };

    // zones holds the web window's zone, which Sync reads and shows; without it Sync
    // shows the bar's own values.
    PageSettingsBar(QWidget* statusBar, ZoneCommands* zones);

    QWidget* Widget() override { return this; }
    void Sync() override;
    void SetZoom(int tenths) override;
    int Zoom() const { return m_zoom; }

    void ShowZoom();
    void ShowCookieLevel();
    void UpdateZoomEnable();
    // Moves the four checks between the controls and the members.
    void UpdateData(bool save);

    void OnHScroll(bool dragging);
    void OnResetZoom();
    void OnZoneCheck();
    void OnJavaScript();
    void OnCookieLevel();

    std::function<bool(int code)> OwnerCallback;
    // Gives the picture window the keyboard after a zoom move; unset, the focus stays.
    std::function<void()> FocusPictureWindow;
    // Check values, 0 or 1.
    int m_ActiveX = 0;
    int m_ActiveXDownload = 0;
    int m_Java = 0;
    int m_JavaScript = 0;
    int CookieIndex = 0;

    QSlider* ZoomSlider() const { return m_slider; }
    QLabel* ZoomLabel() const { return m_label; }
    QComboBox* CookieList() const { return m_cookieList; }

    // The bar lives as long as the frame: Esc and Enter never close it.
    void accept() override {}
    void reject() override {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CallOwner(int code);

    QPointer<ZoneCommands> m_zones;
    QSlider* m_slider;
    QLabel* m_label;
    QComboBox* m_cookieList;
    int m_zoom = 10;  // tens of per cent, 2 to 20
    bool m_created = false;
};

// The main frame's side of the bar: zoom changes go to the web window's current tab,
// switch changes to the web window's zone, whose read-back values the bar then holds.
bool PageSettingsCallback(PageSettingsBar& bar, WebDlg* web, ZoneSettings* zone, int code);

// The bar for the frame's status bar, wired to the web window and its zone.
PageSettingsBar* MakePageSettingsBar(QWidget* statusBar, WebDlg* web);
