#include "browser_tools/page_settings_bar.h"

#include "common/read_only_run.h"
#include "common/ui_strings.h"
#include "browser/address_bar.h"
#include "browser/html_view.h"
#include "browser/web_dlg.h"
#include "browser_tools/zone_commands.h"
#include "platform/codepage.h"
#include "platform/data_exchange.h"
#include "resources/resource_ids.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <vector>

namespace {

constexpr int kZoomLabelFormat = 62023;
constexpr int kMinZoom = kLeastPageZoom / 10;
constexpr int kMaxZoom = kMostPageZoom / 10;
constexpr int kResetZoom = 10;
constexpr int kCookieRows = 6;

// The fonts that stand in for the bar's own are wider than the one its places were
// measured with: where a text would be cut, the texts are drawn a little smaller, all
// at one size.
void ShrinkToFit(const std::vector<QWidget*>& controls)
{
    constexpr int kSmallestPointSize = 6;
    int pointSize = controls.front()->font().pointSize();
    for (QWidget* control : controls) {
        QFont font = control->font();
        while (control->sizeHint().width() > control->width() && font.pointSize() > kSmallestPointSize) {
            font.setPointSize(font.pointSize() - 1);
            control->setFont(font);
        }
        pointSize = std::min(pointSize, font.pointSize());
    }
    for (QWidget* control : controls) {
        QFont font = control->font();
        font.setPointSize(pointSize);
        control->setFont(font);
    }
}

}  // namespace

// The format comes from the resources, which may be a loaded module: only "%d" and
// "%%" are understood, so no text of it can make a formatting call read past its
// arguments.
std::string FormatZoomLabel(const std::string& format, int percent)
{
    std::string text;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 'd') {
            text += std::to_string(percent);
            ++i;
        } else if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '%') {
            text += '%';
            ++i;
        } else {
            text += format[i];
        }
    }
    return text;
}

PageSettingsBar::PageSettingsBar(QWidget* statusBar, ZoneCommands* zones)
    : TemplateDialog(DialogTemplateOf(kPageSettingsDialog), statusBar), m_zones(zones)
{
    setWindowFlags(Qt::Widget);
    // The status bar draws its panes' frames, which must not show through the bar.
    setAutoFillBackground(true);
    m_slider = qobject_cast<QSlider*>(Control(kPageZoomSlider));
    m_label = qobject_cast<QLabel*>(Control(kPageZoomLabel));
    m_cookieList = qobject_cast<QComboBox*>(Control(kPageCookieList));
    AddTemplateItems(m_cookieList, DialogTemplateOf(kPageSettingsDialog), kPageCookieList);

    m_slider->setRange(kMinZoom, kMaxZoom);
    m_slider->setPageStep((kMaxZoom - kMinZoom) / 5);
    m_slider->setTickPosition(QSlider::NoTicks);
    m_slider->setValue(m_zoom);
    // Dragging the thumb only shows the zoom it would give; the page zooms once, when
    // the thumb is let go, or at once for a click beside the thumb or a key.
    connect(m_slider, &QSlider::valueChanged, this, [this] { OnHScroll(m_slider->isSliderDown()); });
    connect(m_slider, &QSlider::sliderReleased, this, [this] { OnHScroll(false); });
    connect(qobject_cast<QCheckBox*>(Control(kPageJavaScriptCheck)), &QCheckBox::clicked, this,
            &PageSettingsBar::OnJavaScript);
    for (int id : {kPageJavaCheck, kPageActiveXCheck, kPageActiveXDownloadCheck})
        connect(qobject_cast<QCheckBox*>(Control(id)), &QCheckBox::clicked, this, &PageSettingsBar::OnZoneCheck);
    connect(m_cookieList, &QComboBox::activated, this, &PageSettingsBar::OnCookieLevel);
    m_label->installEventFilter(this);
    m_label->setWordWrap(false);
    const QString untilSet = m_label->text();
    m_label->setText(FromCp932(FormatZoomLabel(UiString(kZoomLabelFormat), kMaxZoom * 10)));
    ShrinkToFit({m_label, Control(kPageJavaScriptCheck), Control(kPageJavaCheck), Control(kPageActiveXCheck),
                 Control(kPageActiveXDownloadCheck)});
    m_label->setText(untilSet);

    SetBarTip(Control(kPageActiveXCheck), 62037);
    SetBarTip(Control(kPageActiveXDownloadCheck), 62038);
    SetBarTip(Control(kPageJavaCheck), 62039);
    SetBarTip(Control(kPageJavaScriptCheck), 62040);
    SetBarTip(m_cookieList, 62007);
    SetBarTip(m_slider, 62041);
    SetBarTip(m_label, 62042);
    m_created = true;
}

void PageSettingsBar::Sync()
{
    if (ZoneSettings* zone = m_zones ? &m_zones->Zone() : nullptr) {
        zone->Read();
        m_JavaScript = zone->ScriptAllowed;
        m_Java = zone->JavaAllowed;
        m_ActiveX = zone->ActiveXAllowed;
        m_ActiveXDownload = zone->SignedActiveXDownloadAllowed;
        CookieIndex = zone->CookieLevel;
    }
    UpdateData(false);
    ShowCookieLevel();
    ShowZoom();
    UpdateZoomEnable();
}

void PageSettingsBar::SetZoom(int tenths)
{
    m_zoom = tenths;
    ShowZoom();
}

void PageSettingsBar::ShowZoom()
{
    if (!m_created)
        return;
    {
        const QSignalBlocker quiet(m_slider);
        m_slider->setValue(m_zoom);
    }
    m_label->setText(FromCp932(FormatZoomLabel(UiString(kZoomLabelFormat), m_zoom * 10)));
}

// A level the list has no row for (advanced, or any other setting) selects none.
void PageSettingsBar::ShowCookieLevel()
{
    m_cookieList->setCurrentIndex(CookieIndex >= 0 && CookieIndex < kCookieRows ? CookieIndex : -1);
}

void PageSettingsBar::UpdateZoomEnable()
{
    UpdateData(true);
    m_slider->setEnabled(m_JavaScript != 0);
}

void PageSettingsBar::UpdateData(bool save)
{
    DataExchange exchange(this, save ? DataExchange::kSave : DataExchange::kLoad);
    exchange.Check(kPageActiveXCheck, m_ActiveX);
    exchange.Check(kPageActiveXDownloadCheck, m_ActiveXDownload);
    exchange.Check(kPageJavaCheck, m_Java);
    exchange.Check(kPageJavaScriptCheck, m_JavaScript);
}

// The focus goes back to the picture window, so that keys stop moving the slider.
void PageSettingsBar::OnHScroll(bool dragging)
{
    m_zoom = m_slider->value();
    ShowZoom();
    if (!dragging)
        CallOwner(kZoomChanged);
    if (FocusPictureWindow)
        FocusPictureWindow();
}

void PageSettingsBar::OnResetZoom()
{
    m_zoom = kResetZoom;
    ShowZoom();
    CallOwner(kZoomChanged);
}

// The checks then show what the owner kept, which a run that cannot keep a switch
// leaves as it was.
void PageSettingsBar::OnZoneCheck()
{
    UpdateData(true);
    CallOwner(kZoneChanged);
    UpdateData(false);
}

void PageSettingsBar::OnJavaScript()
{
    OnZoneCheck();
    UpdateZoomEnable();
}

// The owner reads the zone back, so the list then shows the zone's own level again.
void PageSettingsBar::OnCookieLevel()
{
    if (!OwnerCallback)
        return;
    CookieIndex = m_cookieList->currentIndex();
    CallOwner(kZoneChanged);
    ShowCookieLevel();
}

void PageSettingsBar::CallOwner(int code)
{
    if (OwnerCallback)
        OwnerCallback(code);
}

bool PageSettingsBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_label && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        OnResetZoom();
        return true;
    }
    return TemplateDialog::eventFilter(watched, event);
}

bool PageSettingsCallback(PageSettingsBar& bar, WebDlg* web, ZoneSettings* zone, int code)
{
    if (code == PageSettingsBar::kZoomChanged) {
        if (web)
            web->SetTabZoom(bar.Zoom() * 10);
    } else if (code == PageSettingsBar::kZoneChanged && web && zone) {
        // The cookie level is never written back, so only a switch can be refused.
        zone->Read();
        const bool switched = zone->JavaAllowed != (bar.m_Java != 0) || zone->ScriptAllowed != (bar.m_JavaScript != 0) ||
                              zone->ActiveXAllowed != (bar.m_ActiveX != 0) ||
                              zone->SignedActiveXDownloadAllowed != (bar.m_ActiveXDownload != 0);
        if (!switched || MayChangeProgramFolder()) {
            zone->JavaAllowed = bar.m_Java != 0;
            zone->ScriptAllowed = bar.m_JavaScript != 0;
            zone->ActiveXAllowed = bar.m_ActiveX != 0;
            zone->SignedActiveXDownloadAllowed = bar.m_ActiveXDownload != 0;
            zone->CookieLevel = bar.CookieIndex;
            zone->Apply();
            zone->Read();
        }
        bar.m_Java = zone->JavaAllowed;
        bar.m_JavaScript = zone->ScriptAllowed;
        bar.m_ActiveX = zone->ActiveXAllowed;
        bar.m_ActiveXDownload = zone->SignedActiveXDownloadAllowed;
        bar.CookieIndex = zone->CookieLevel;
    }
    return true;
}

PageSettingsBar* MakePageSettingsBar(QWidget* statusBar, WebDlg* web)
{
    ZoneCommands* zones = web ? web->findChild<ZoneCommands*>() : nullptr;
    auto* bar = new PageSettingsBar(statusBar, zones);
    QPointer<WebDlg> window(web);
    QPointer<ZoneCommands> zoneCommands(zones);
    bar->OwnerCallback = [bar, window, zoneCommands](int code) {
        return PageSettingsCallback(*bar, window.data(), zoneCommands ? &zoneCommands->Zone() : nullptr, code);
    };
    bar->FocusPictureWindow = [window] {
        if (window && window->PictureWindow)
            window->PictureWindow->Widget()->setFocus();
    };
    return bar;
}
