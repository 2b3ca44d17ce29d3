#pragma once
// The picture window's settings, section "ProgramData" of "Lorix.ini". Members carry
// the names of their keys. Every value has its default here, so a missing file or key
// starts the program as a first run does.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

class IniProfile;

// View modes of the picture window.
enum ViewMode {
    kViewFree = 0,
    kViewFolder = 2,
    kViewNewest = 4,
    kViewOldest = 5,
    kViewSearch = 6,
    kViewColorSimilar = 7,
};

struct ProgramSettings {
    std::string i_PlaceDir;
    std::string ReopenTreeItemDirName;
    int m_JPEGQUALITY = 95;
    int m_NUMBEROFCACHE = 500;
    int m_SCALETIME = 240;
    int m_INFOFROMEXIF = 1;
    int m_WHEEL_NEXTPREV = 0;
    int m_NEXT_AUTORUN = 0;
    int m_RGB_FUSEN_BKCOL = 0x6CF4E0;  // COLORREF 0x00BBGGRR
    int m_RGB_FUSEN_FRCOL = 0;
    double LastExitX = 0.0;  // days since 1970-01-01
    double LastExitY = 0.0;
    double LastExitZoom = 0.9;
    int m_ToolBar = 1;
    int m_StatusBar = 1;
    int m_LAST_WINDOW_SIZE_AND_POS = 0;
    int m_PaneMode = 1;  // bit 0 folder pane, bit 1 keyword pane
    int m_AGE = 0;
    int PicStartIndex = 0;
    bool bAutoKeyword = false;
    int m_ZoomEffect = 1;
    int m_TRANSITION_EFFECT = 2;
    int m_TRANSITION_TIME = 512;
    int m_TRANSITION_EFFECT2 = 1;
    int m_TRANSITION_TIME2 = 1024;
    int bCalendar = 0;
    int m_WHEEL_SCROLL = 1;
    int windowPoint1_x = 108;
    int windowPoint2_x = 100;
    int m_CHECK_REOPEN_TREE = 0;
    int m_TIMESTAMP_OK = 0;
    int m_CHECK_QUERY_INCREMENTAL = 1;
    int m_DETAIL_REPORT = 0;
    int m_ExpectImage = 1;
    int m_CHECK_CONFIG_VIDEO = 0;
    int m_CHECK_CONFIG_VIDEOSYNC = 0;
    int m_CONFIG_VIDEO_NUM = 1;
    int CurrentSingleColor = 0xB2AC4B;
    int m_RC_FIXHEIGHT = 240;
    int m_RC_FIXWH_HEIGHT = 240;
    int m_RC_FIXWH_WIDTH = 320;
    int m_RC_FIXWIDTH = 320;
    int m_RADIO_RC_FIXHEIGHT = 1;
    int m_RC_PADCOLOR = 0;
    int m_keyWordDefColor = 0xFFFFFF;
    int m_DetailTexture = 1;
    int m_CHECK_FADE_EFFECT = 1;
    int m_EDIT_FADETIME = 170;
    int m_FreeBarX = 100;
    int m_FreeBarY = 200;
    bool bUseOpenGL = false;  // kept for the file only: the renderer is always GDI
    int PictureDrawMode = kViewFolder;
    int ViewDivideMode = 200;  // grouping separator, 200 = folder
    int m_COMBO_USE_SUSIE = 0;  // plug-ins are not supported: always written as 0
    int m_colorPickDlg = 0;
    std::string OtherApplication;
    std::string m_EDIT_OTHER_FILE_EXTENSIONS = "url";

    // The main frame's placement as last saved.
    int m_LW_FLAGS = 0;
    int m_LW_SHOWCMD = 1;
    int m_LW_PTMINPOSITIONX = 0;
    int m_LW_PTMINPOSITIONY = 0;
    int m_LW_PTMAXPOSITIONX = 0;
    int m_LW_PTMAXPOSITIONY = 0;
    int m_LW_PTNORMALPOSITIONBOTTOM = 512;
    int m_LW_PTNORMALPOSITIONTOP = 0;
    int m_LW_PTNORMALPOSITIONLEFT = 0;
    int m_LW_PTNORMALPOSITIONRIGHT = 512;

    // Derived by Clamp.
    double TimeStep = 240 * 60.0;  // seconds per time-axis unit of the free view
    double TimeStepDays = 240 * 60.0 / 86400.0;
    std::vector<std::string> OtherExtensions;  // upper case, without dots

    // libraryFolder is the default import folder ("Favorites\" in the program folder);
    // now the default time-axis position of the free view.
    void Load(const IniProfile& ini, const std::string& libraryFolder, std::time_t now);
    // keptZoom: the picture zoom the web window keeps while the picture pane is hidden,
    // written in place of LastExitZoom when given.
    bool Save(IniProfile& ini, std::optional<double> keptZoom = std::nullopt);
    void Clamp();
    // Every key of the section once, in the order Save writes them.
    static std::vector<std::string> KeyNames();

private:
    void FixLoadedValues(double nowDays);
    bool WriteKeys(IniProfile& ini, double zoom) const;
};

inline constexpr char kProgramDataSection[] = "ProgramData";
