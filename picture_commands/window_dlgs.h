#pragma once
// The preferences dialog, which edits the settings of both windows in one place, and
// the properties dialog of a shortcut item.
#include "platform/dialog_builder.h"

#include <string>

struct ProgramSettings;
struct WebPrefs;

struct PrefsValues {
    int quality = 0;
    std::string cacheCount;
    int lastPlacement = 0;
    std::string application;
    int autoKeyword = 0;
    int fade = 0;
    int fadeTime = 0;
    int openGl = 0;
    std::string popupBlock;
    int favicon = 0;
    int captureSize = 0;
    int capture = 0;
    int graphCenter = 0;
    int bigImage = 0;
    int closeTabs = 0;
    int deleteHistory = -1;
    int deleteQueries = 0;
    int htmlText = 0;
};

// Without a web window its controls keep the values they were made with.
void CopyPrefsIn(const ProgramSettings& picture, const WebPrefs* web, PrefsValues& values);
// Leaves the ranges to ProgramSettings::Clamp; a cache count that is no number gives 0.
void CopyPrefsBack(const PrefsValues& values, ProgramSettings& picture, WebPrefs* web);

class PrefsDlg : public TemplateDialog {
    Q_OBJECT
public:
    explicit PrefsDlg(QWidget* parent);

    PrefsValues Values;
    // Without a web window its capture size is not the user's to get right.
    bool CheckCaptureSize = true;

    int RunModal();
    void OnBrowseApplication();

protected:
    void OnButton(int id) override;

private:
    bool Exchange(bool save);
};

class UrlPropertiesDlg : public TemplateDialog {
    Q_OBJECT
public:
    explicit UrlPropertiesDlg(QWidget* parent);

    std::string Title;
    std::string Url;
    std::string Keywords;
    std::string Info;

    int RunModal();

protected:
    void OnButton(int id) override;
};
