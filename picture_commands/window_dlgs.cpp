/*
 * Moves settings and item properties between plain values and the controls of two modal dialogs.
 * The caller fills a dialog's public fields, RunModal loads them into the controls, and OK reads
 * the controls back before the base class handles the button. For the preferences, CopyPrefsIn and
 * CopyPrefsBack stand at either end of that path, so the real settings stay untouched until the
 * caller copies the values back.
 */
#include "picture_commands/window_dlgs.h"

#include "common/frame_panes.h"
#include "common/program_settings.h"
#include "common/ui_strings.h"
#include "platform/data_exchange.h"
#include "platform/native_path.h"
#include "platform/prompter.h"
#include "platform/resources.h"
#include "platform/up_down_control.h"
#include "resources/resource_ids.h"

#include <QComboBox>
#include <QFileInfo>
#include <QSlider>

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kUiApplicationFilter = 62204;
constexpr int kUiCaptureSizeRange = 63340;

// A control that is missing or of another type is passed over.
void SetSpinRange(TemplateDialog& dialog, int id, int lower, int upper)
{
    if (auto* spin = dynamic_cast<UpDownControl*>(dialog.Control(id)))
        spin->SetRange(lower, upper);
}

}  // namespace

void CopyPrefsIn(const ProgramSettings& picture, const WebPrefs* web, PrefsValues& values)
{
    values.quality = picture.m_JPEGQUALITY;
    values.cacheCount = std::to_string(picture.m_NUMBEROFCACHE);
    values.lastPlacement = picture.m_LAST_WINDOW_SIZE_AND_POS;
    values.application = picture.OtherApplication;
    values.fade = picture.m_CHECK_FADE_EFFECT;
    values.fadeTime = picture.m_EDIT_FADETIME;
    values.autoKeyword = picture.bAutoKeyword ? 1 : 0;
    values.openGl = picture.bUseOpenGL ? 1 : 0;
    if (!web)
        return;
    values.popupBlock = web->popupBlockURLs;
    values.favicon = web->favicon;
    values.captureSize = web->captureSize;
    // The page capture cannot be switched off here: the box is hidden and always on.
    values.capture = 1;
    values.bigImage = web->bigImage;
    values.closeTabs = web->closeTabsAtExit;
    values.deleteHistory = web->deleteHistoryAtExit;
    values.deleteQueries = web->deleteQueriesAtExit;
    values.htmlText = web->getHtmlText;
}

void CopyPrefsBack(const PrefsValues& values, ProgramSettings& picture, WebPrefs* web)
{
    picture.m_JPEGQUALITY = values.quality;
    // strtol reads the leading digits and stops at the first other character: "300 MB" gives 300.
    picture.m_NUMBEROFCACHE = static_cast<int>(std::strtol(values.cacheCount.c_str(), nullptr, 10));
    picture.m_LAST_WINDOW_SIZE_AND_POS = values.lastPlacement;
    picture.bUseOpenGL = values.openGl != 0;
    picture.bAutoKeyword = values.autoKeyword != 0;
    picture.m_CHECK_FADE_EFFECT = values.fade;
    picture.m_EDIT_FADETIME = values.fadeTime;
    picture.OtherApplication = values.application;
    if (!web)
        return;
    web->popupBlockURLs = values.popupBlock;
    web->favicon = values.favicon;
    web->captureSize = values.captureSize;
    // Written as a constant, whatever the hidden box held, to match the 1 that CopyPrefsIn puts
    // there.
    web->capture = 1;
    web->bigImage = values.bigImage != 0 ? 1 : 0;
    web->closeTabsAtExit = values.closeTabs;
    web->deleteHistoryAtExit = values.deleteHistory;
    web->deleteQueriesAtExit = values.deleteQueries;
    web->getHtmlText = values.htmlText;
}

PrefsDlg::PrefsDlg(QWidget* parent) : TemplateDialog(DialogTemplateOf(kPrefsDialog), parent) {}

int PrefsDlg::RunModal()
{
    // The ranges have to be set before Exchange loads the values. A Qt slider pulls its value into
    // its range, so a quality of 100 would not fit one still at Qt's default of 0 to 99. With the
    // range set here, a stored quality of 40 shows as 50.
    SetSpinRange(*this, kPrefsCacheSpin, 100, 9000);
    SetSpinRange(*this, kPrefsCaptureSpin, 128, 768);
    SetSpinRange(*this, kPrefsFadeSpin, 1, 500);
    if (auto* slider = qobject_cast<QSlider*>(Control(kPrefsQuality)))
        slider->setRange(50, 100);
    // The list needs its entries before the load, or there is nothing for the stored index to
    // select.
    AddTemplateItems(qobject_cast<QComboBox*>(Control(kPrefsDeleteHistory)), DialogTemplateOf(kPrefsDialog), kPrefsDeleteHistory);
    Exchange(false);
    return TemplateDialog::RunModal();
}

// One list of fields serves both directions, so a control added here is loaded and saved alike.
// The direction is fixed by the mode given to DataExchange.
bool PrefsDlg::Exchange(bool save)
{
    DataExchange dx(this, save ? DataExchange::kSave : DataExchange::kLoad);
    dx.SliderPosition(kPrefsQuality, Values.quality);
    dx.Text(kPrefsCacheCount, Values.cacheCount);
    dx.Check(kPrefsLastPlacement, Values.lastPlacement);
    dx.Text(kPrefsApplication, Values.application);
    dx.Check(kPrefsAutoKeyword, Values.autoKeyword);
    dx.Check(kPrefsFade, Values.fade);
    // Any int passes here; the 1 to 500 set in RunModal binds the spin control alone.
    dx.Int(kPrefsFadeTime, Values.fadeTime, INT_MIN, INT_MAX);
    dx.Check(kPrefsOpenGl, Values.openGl);
    dx.Text(kPrefsPopupBlock, Values.popupBlock);
    dx.Check(kPrefsFavicon, Values.favicon);
    // The limits repeat those of the spin control, because a number can also be typed: 800 is
    // refused on saving. Without web settings the field holds its initial 0, which the narrow
    // range would reject, and OK could never succeed.
    if (CheckCaptureSize)
        dx.Int(kPrefsCaptureSize, Values.captureSize, 128, 768);
    else
        dx.Int(kPrefsCaptureSize, Values.captureSize, INT_MIN, INT_MAX);
    dx.Check(kPrefsCapture, Values.capture);
    dx.Check(kPrefsGraphCenter, Values.graphCenter);
    dx.Check(kPrefsBigImage, Values.bigImage);
    dx.Check(kPrefsCloseTabs, Values.closeTabs);
    dx.ComboIndex(kPrefsDeleteHistory, Values.deleteHistory);
    dx.Check(kPrefsDeleteQueries, Values.deleteQueries);
    dx.Check(kPrefsHtmlText, Values.htmlText);
    return dx.Ok();
}

void PrefsDlg::OnButton(int id)
{
    if (id == kPrefsBrowseApplication) {
        OnBrowseApplication();
        return;
    }
    // Returning before the base class sees the button keeps the dialog open for a correction.
    // Cancel skips the save, so Values does not take up the other edits.
    if (id == kIdOk && !Exchange(true)) {
        Prompter().Warning(UiString(kUiCaptureSizeRange));
        return;
    }
    TemplateDialog::OnButton(id);
}

void PrefsDlg::OnBrowseApplication()
{
    // Reads just this one box, so the file dialog starts from what the user has typed and not from
    // the value loaded earlier.
    DataExchange(this, DataExchange::kSave).Text(kPrefsApplication, Values.application);
    FileDialogRequest request;
    request.filter = UiString(kUiApplicationFilter);
    request.fileName = Values.application;
    std::string path;
    if (!Prompter().OpenFile(request, &path))
        return;
    // No name pattern tells a program here; the file's own permission does.
    const QFileInfo chosen(NativePath(path));
    // Folders commonly carry the execute permission too, so that test alone would let one through.
    if (!chosen.isFile() || !chosen.isExecutable()) {
        Prompter().Warning(CurrentResources().String(kNotExecutableString) + path);
        return;
    }
    Values.application = path;
    // Loads this one control; a full Exchange(false) would overwrite edits in the others that are
    // not saved yet.
    DataExchange(this, DataExchange::kLoad).Text(kPrefsApplication, Values.application);
}

UrlPropertiesDlg::UrlPropertiesDlg(QWidget* parent) : TemplateDialog(DialogTemplateOf(kUrlPropertiesDialog), parent) {}

int UrlPropertiesDlg::RunModal()
{
    DataExchange dx(this, DataExchange::kLoad);
    dx.Text(kUrlPropertiesTitle, Title);
    dx.Text(kUrlPropertiesUrl, Url);
    dx.Text(kUrlPropertiesKeywords, Keywords);
    dx.Text(kUrlPropertiesInfo, Info);
    return TemplateDialog::RunModal();
}

// Info is loaded but not read back, being for display only. The texts are taken as typed:
// EditUrlProperties trims the URL and keywords and splits the latter.
void UrlPropertiesDlg::OnButton(int id)
{
    if (id == kIdOk) {
        DataExchange dx(this, DataExchange::kSave);
        dx.Text(kUrlPropertiesTitle, Title);
        dx.Text(kUrlPropertiesUrl, Url);
        dx.Text(kUrlPropertiesKeywords, Keywords);
    }
    TemplateDialog::OnButton(id);
}
