/*
 * Moves the program's settings between the profile file and the fields of ProgramSettings. Load
 * reads each stored key with a default, replaces values a new run cannot use, and ends with Clamp,
 * which enforces ranges and computes the derived fields. Save clamps again, since the fields may
 * have changed during the run, then writes the keys in one batch and flushes the file. A new
 * setting needs a line in both Load and WriteKeys, with the same key text.
 */
#include "app/program_settings.h"

#include "app/csv.h"
#include "app/sjis_text.h"
#include "platform/ini_profile.h"

#include <cmath>

namespace {

const char* const S = kProgramDataSection;

// Clamp uses this to reject stored modes that name no view, such as one left by a damaged or
// hand-edited file.
bool IsShownViewMode(int mode)
{
    return mode == kViewFree || mode == kViewFolder || mode == kViewNewest || mode == kViewOldest ||
           mode == kViewSearch || mode == kViewColorSimilar;
}

// The accepted codes lie in separate groups, 0 to 4, 100 to 105, and 200 and 201, so a plain range
// check would let 5 or 99 through.
bool IsSeparatorCode(int code)
{
    return (code >= 0 && code <= 4) || (code >= 100 && code <= 105) || code == 200 || code == 201;
}

// Replaces each full-width blank by an ASCII blank, never matching across a
// double-byte character.
std::string NarrowBlanks(std::string text)
{
    const std::string wide = "\x81\x40";
    // The text shrinks by one byte at each replacement. The search goes on at at + 1, just past
    // the new blank, which is at most the end of the text.
    for (size_t at = SjisFind(text, wide); at != std::string::npos; at = SjisFind(text, wide, at + 1))
        text.replace(at, 2, " ");
    return text;
}

std::string TrimBlanks(const std::string& text)
{
    auto first = text.find_first_not_of(' ');
    // Text that is empty or all blanks has no first character to keep; without this return, substr
    // would throw for a start beyond the end.
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

// Fills every field from the profile, so it can run on a fresh object. The library folder and the
// current time serve as defaults for i_PlaceDir and LastExitX, which have no fixed one.
void ProgramSettings::Load(const IniProfile& ini, const std::string& libraryFolder, std::time_t now)
{
    // Time positions are counted in days since 1970: 1296000000 seconds become 15000.0.
    const double nowDays = static_cast<double>(now) / 86400.0;
    i_PlaceDir = ini.GetString(S, "i_PlaceDir", libraryFolder);
    ReopenTreeItemDirName = ini.GetString(S, "ReopenTreeItemDirName", "");
    m_JPEGQUALITY = ini.GetInt(S, "m_JPEGQUALITY", 95);
    m_NUMBEROFCACHE = ini.GetInt(S, "m_NUMBEROFCACHE", 500);
    m_SCALETIME = ini.GetInt(S, "m_SCALETIME", 240);
    // Not read from the file. WriteKeys still writes the key, but a stored value has no effect on
    // the next run; the same holds for m_ToolBar and m_CHECK_CONFIG_VIDEOSYNC below.
    m_INFOFROMEXIF = 1;
    m_WHEEL_NEXTPREV = ini.GetInt(S, "m_WHEEL_NEXTPREV", 0);
    m_NEXT_AUTORUN = ini.GetInt(S, "m_NEXT_AUTORUN", 0);
    m_RGB_FUSEN_BKCOL = ini.GetInt(S, "m_RGB_FUSEN_BKCOL", 0x6CF4E0);
    m_RGB_FUSEN_FRCOL = ini.GetInt(S, "m_RGB_FUSEN_FRCOL", 0);
    LastExitX = ini.GetReal(S, "LastExitX", nowDays);
    // A stored infinity or NaN would spread through later arithmetic on the position, so it falls
    // back to the present.
    if (!std::isfinite(LastExitX))
        LastExitX = nowDays;
    LastExitY = ini.GetReal(S, "LastExitY", 0.0);
    LastExitZoom = ini.GetReal(S, "LastExitZoom", 0.9);
    // The camera cannot show anything at a zero, negative or undefined zoom.
    if (!(LastExitZoom > 0.0) || !std::isfinite(LastExitZoom))
        LastExitZoom = 3.0;
    m_ToolBar = 1;
    m_StatusBar = ini.GetInt(S, "m_StatusBar", 1);
    m_LAST_WINDOW_SIZE_AND_POS = ini.GetInt(S, "m_LAST_WINDOW_SIZE_AND_POS", 0);
    m_PaneMode = ini.GetInt(S, "m_PaneMode", 1);
    m_AGE = ini.GetInt(S, "m_AGE", 0);
    PicStartIndex = ini.GetInt(S, "PicStartIndex", 0);
    // Only the lower end is checked here, because the number of pictures is not known to this
    // class.
    if (PicStartIndex < 0)
        PicStartIndex = 0;
    bAutoKeyword = ini.GetInt(S, "bAutoKeyword", 0) != 0;
    m_ZoomEffect = ini.GetInt(S, "m_ZoomEffect", 1);
    m_TRANSITION_EFFECT = ini.GetInt(S, "m_TRANSITION_EFFECT", 2);
    m_TRANSITION_TIME = ini.GetInt(S, "m_TRANSITION_TIME", 512);
    m_TRANSITION_EFFECT2 = ini.GetInt(S, "m_TRANSITION_EFFECT2", 1);
    m_TRANSITION_TIME2 = ini.GetInt(S, "m_TRANSITION_TIME2", 1024);
    bCalendar = ini.GetInt(S, "bCalendar", 0);
    m_WHEEL_SCROLL = ini.GetInt(S, "m_WHEEL_SCROLL", 1);
    windowPoint1_x = ini.GetInt(S, "windowPoint1_x", 108);
    windowPoint2_x = ini.GetInt(S, "windowPoint2_x", 100);
    m_CHECK_REOPEN_TREE = ini.GetInt(S, "m_CHECK_REOPEN_TREE", 0);
    m_TIMESTAMP_OK = ini.GetInt(S, "m_TIMESTAMP_OK", 0);
    m_CHECK_QUERY_INCREMENTAL = ini.GetInt(S, "m_CHECK_QUERY_INCREMENTAL", 1);
    m_DETAIL_REPORT = ini.GetInt(S, "m_DETAIL_REPORT", 0);
    m_ExpectImage = ini.GetInt(S, "m_ExpectImage", 1);
    m_CHECK_CONFIG_VIDEO = ini.GetInt(S, "m_CHECK_CONFIG_VIDEO", 0);
    m_CHECK_CONFIG_VIDEOSYNC = 0;
    m_CONFIG_VIDEO_NUM = ini.GetInt(S, "m_CONFIG_VIDEO_NUM", 1);
    CurrentSingleColor = ini.GetInt(S, "CurrentSingleColor", 0xB2AC4B);
    m_RC_FIXHEIGHT = ini.GetInt(S, "m_RC_FIXHEIGHT", 240);
    m_RC_FIXWH_HEIGHT = ini.GetInt(S, "m_RC_FIXWH_HEIGHT", 240);
    m_RC_FIXWH_WIDTH = ini.GetInt(S, "m_RC_FIXWH_WIDTH", 320);
    m_RC_FIXWIDTH = ini.GetInt(S, "m_RC_FIXWIDTH", 320);
    m_RADIO_RC_FIXHEIGHT = ini.GetInt(S, "m_RADIO_RC_FIXHEIGHT", 1);
    m_RC_PADCOLOR = ini.GetInt(S, "m_RC_PADCOLOR", 0);
    m_keyWordDefColor = ini.GetInt(S, "m_keyWordDefColor", 0xFFFFFF);
    m_DetailTexture = ini.GetInt(S, "m_DetailTexture", 1);
    m_CHECK_FADE_EFFECT = ini.GetInt(S, "m_CHECK_FADE_EFFECT", 1);
    m_EDIT_FADETIME = ini.GetInt(S, "m_EDIT_FADETIME", 170);
    m_FreeBarX = ini.GetInt(S, "m_FreeBarX", 100);
    m_FreeBarY = ini.GetInt(S, "m_FreeBarY", 200);
    bUseOpenGL = ini.GetInt(S, "bUseOpenGL", 0) != 0;
    PictureDrawMode = ini.GetInt(S, "PictureDrawMode", kViewFolder);
    // The free view needs the OpenGL renderer, which never runs; the search and
    // colour-similarity views need a query that a new run does not have.
    if (PictureDrawMode == kViewFree || PictureDrawMode == kViewSearch || PictureDrawMode == kViewColorSimilar)
        PictureDrawMode = kViewFolder;
    // A stored 0 becomes 100, while a missing key has already given 200.
    if (m_FreeBarY == 0)
        m_FreeBarY = 100;
    ViewDivideMode = ini.GetInt(S, "ViewDivideMode", 200);
    // An unknown code falls back to 200, the same value a missing key gives.
    if (!IsSeparatorCode(ViewDivideMode))
        ViewDivideMode = 200;
    ini.GetInt(S, "m_COMBO_USE_SUSIE", 0);
    m_COMBO_USE_SUSIE = 0;
    m_colorPickDlg = ini.GetInt(S, "m_colorPickDlg", 0);
    OtherApplication = ini.GetString(S, "OtherApplication", "");
    // Fixed at each load, whatever the file holds; Clamp turns it into the single entry URL in
    // OtherExtensions.
    m_EDIT_OTHER_FILE_EXTENSIONS = "url";
    m_LW_FLAGS = ini.GetInt(S, "m_LW_FLAGS", 0);
    m_LW_SHOWCMD = ini.GetInt(S, "m_LW_SHOWCMD", 1);
    m_LW_PTMINPOSITIONX = ini.GetInt(S, "m_LW_PTMINPOSITIONX", 0);
    m_LW_PTMINPOSITIONY = ini.GetInt(S, "m_LW_PTMINPOSITIONY", 0);
    m_LW_PTMAXPOSITIONX = ini.GetInt(S, "m_LW_PTMAXPOSITIONX", 0);
    m_LW_PTMAXPOSITIONY = ini.GetInt(S, "m_LW_PTMAXPOSITIONY", 0);
    // Without stored values the normal position runs from 0 to 512 in both directions.
    m_LW_PTNORMALPOSITIONBOTTOM = ini.GetInt(S, "m_LW_PTNORMALPOSITIONBOTTOM", 512);
    m_LW_PTNORMALPOSITIONTOP = ini.GetInt(S, "m_LW_PTNORMALPOSITIONTOP", 0);
    m_LW_PTNORMALPOSITIONLEFT = ini.GetInt(S, "m_LW_PTNORMALPOSITIONLEFT", 0);
    m_LW_PTNORMALPOSITIONRIGHT = ini.GetInt(S, "m_LW_PTNORMALPOSITIONRIGHT", 512);
    // This must stay last, because it checks and derives from the fields read above.
    Clamp();
}

// Brings the fields into their valid ranges and recomputes TimeStep, TimeStepDays and
// OtherExtensions from them. Running it twice changes nothing more, so both Load and Save can call
// it. Code that changes m_SCALETIME or the extension text sees the derived fields follow only
// after the next call.
void ProgramSettings::Clamp()
{
    // Negating the comparison also sends NaN to 0.0; fabs(LastExitY) > 100.0 would be false for
    // NaN and let it through.
    if (!(std::fabs(LastExitY) <= 100.0))
        LastExitY = 0.0;
    if (m_JPEGQUALITY < 30)
        m_JPEGQUALITY = 30;
    if (m_JPEGQUALITY > 100)
        m_JPEGQUALITY = 100;
    // The cache size is kept from 400 to 32768: a stored 100 becomes 400, and the default of 500
    // passes unchanged.
    if (m_NUMBEROFCACHE < 400)
        m_NUMBEROFCACHE = 400;
    if (m_NUMBEROFCACHE > 0x8000)
        m_NUMBEROFCACHE = 0x8000;
    // m_SCALETIME is in minutes: the default 240 gives 14400 seconds, which is one sixth of a day.
    TimeStep = m_SCALETIME * 60.0;
    TimeStepDays = TimeStep / 86400.0;
    if (PictureDrawMode > 8)
        PictureDrawMode = kViewFree;
    else if (!IsShownViewMode(PictureDrawMode))
        PictureDrawMode = kViewFolder;
    // Full-width blanks must become ASCII blanks before the trim and the split, which know only
    // the ASCII one. For example, " url jpg " becomes "URL JPG" and then two entries.
    std::string extensions = TrimBlanks(NarrowBlanks(SjisToUpper(m_EDIT_OTHER_FILE_EXTENSIONS)));
    OtherExtensions = SplitString(extensions, " ");
}

// Writes the fields as they stand, so Save clamps them first. The zoom is a parameter because the
// value for the file may differ from LastExitZoom, which this const method leaves alone.
bool ProgramSettings::WriteKeys(IniProfile& ini, double zoom) const
{
    bool ok = true;
    // The write stands before && ok in all three helpers, so it still runs after an earlier
    // failure. One key that fails does not keep the rest from being written, and ok stays false
    // from then on.
    auto writeInt = [&](const char* key, int value) { ok = ini.WriteInt(S, key, value) && ok; };
    auto writeString = [&](const char* key, const std::string& value) { ok = ini.WriteString(S, key, value) && ok; };
    auto writeReal = [&](const char* key, double value) { ok = ini.WriteReal(S, key, value) && ok; };
    writeInt("m_FreeBarX", m_FreeBarX);
    writeInt("m_FreeBarY", m_FreeBarY);
    writeString("OtherApplication", OtherApplication);
    writeString("i_PlaceDir", i_PlaceDir);
    writeString("ReopenTreeItemDirName", ReopenTreeItemDirName);
    writeString("m_EDIT_OTHER_FILE_EXTENSIONS", m_EDIT_OTHER_FILE_EXTENSIONS);
    writeInt("m_JPEGQUALITY", m_JPEGQUALITY);
    writeInt("m_NUMBEROFCACHE", m_NUMBEROFCACHE);
    writeInt("m_INFOFROMEXIF", m_INFOFROMEXIF);
    writeInt("m_SCALETIME", m_SCALETIME);
    writeInt("m_WHEEL_NEXTPREV", m_WHEEL_NEXTPREV);
    writeInt("m_NEXT_AUTORUN", m_NEXT_AUTORUN);
    writeInt("m_RGB_FUSEN_BKCOL", m_RGB_FUSEN_BKCOL);
    writeInt("m_RGB_FUSEN_FRCOL", m_RGB_FUSEN_FRCOL);
    writeInt("m_ToolBar", m_ToolBar);
    writeInt("m_StatusBar", m_StatusBar);
    writeInt("m_LAST_WINDOW_SIZE_AND_POS", m_LAST_WINDOW_SIZE_AND_POS);
    writeInt("m_PaneMode", m_PaneMode);
    writeInt("m_AGE", m_AGE);
    writeInt("m_TRANSITION_EFFECT", m_TRANSITION_EFFECT);
    writeInt("m_TRANSITION_TIME", m_TRANSITION_TIME);
    writeInt("m_TRANSITION_EFFECT2", m_TRANSITION_EFFECT2);
    writeInt("m_TRANSITION_TIME2", m_TRANSITION_TIME2);
    writeInt("PicStartIndex", PicStartIndex);
    writeInt("m_ZoomEffect", m_ZoomEffect);
    writeInt("m_WHEEL_SCROLL", m_WHEEL_SCROLL);
    writeInt("windowPoint1_x", windowPoint1_x);
    writeInt("windowPoint2_x", windowPoint2_x);
    writeInt("bCalendar", bCalendar);
    writeInt("m_TIMESTAMP_OK", m_TIMESTAMP_OK);
    writeInt("m_CHECK_REOPEN_TREE", m_CHECK_REOPEN_TREE);
    writeInt("m_CHECK_QUERY_INCREMENTAL", m_CHECK_QUERY_INCREMENTAL);
    writeInt("m_DETAIL_REPORT", m_DETAIL_REPORT);
    writeInt("m_ExpectImage", m_ExpectImage);
    writeInt("CurrentSingleColor", CurrentSingleColor);
    writeInt("m_colorPickDlg", m_colorPickDlg);
    writeInt("m_COMBO_USE_SUSIE", m_COMBO_USE_SUSIE);
    writeInt("m_CHECK_CONFIG_VIDEO", m_CHECK_CONFIG_VIDEO);
    writeInt("m_CHECK_CONFIG_VIDEOSYNC", m_CHECK_CONFIG_VIDEOSYNC);
    writeInt("m_CONFIG_VIDEO_NUM", m_CONFIG_VIDEO_NUM);
    writeInt("m_RC_FIXHEIGHT", m_RC_FIXHEIGHT);
    writeInt("m_RC_FIXWH_HEIGHT", m_RC_FIXWH_HEIGHT);
    writeInt("m_RC_FIXWH_WIDTH", m_RC_FIXWH_WIDTH);
    writeInt("m_RC_FIXWIDTH", m_RC_FIXWIDTH);
    writeInt("m_RADIO_RC_FIXHEIGHT", m_RADIO_RC_FIXHEIGHT);
    writeInt("m_RC_PADCOLOR", m_RC_PADCOLOR);
    writeInt("ViewDivideMode", ViewDivideMode);
    writeInt("m_CHECK_FADE_EFFECT", m_CHECK_FADE_EFFECT);
    writeInt("m_EDIT_FADETIME", m_EDIT_FADETIME);
    writeInt("m_keyWordDefColor", m_keyWordDefColor);
    writeInt("m_DetailTexture", m_DetailTexture);
    // The two bool settings are stored as 1 or 0; Load takes any value other than 0 as true.
    writeInt("bAutoKeyword", bAutoKeyword ? 1 : 0);
    writeInt("bUseOpenGL", bUseOpenGL ? 1 : 0);
    writeInt("PictureDrawMode", PictureDrawMode);
    writeInt("m_LW_FLAGS", m_LW_FLAGS);
    writeInt("m_LW_SHOWCMD", m_LW_SHOWCMD);
    writeInt("m_LW_PTMINPOSITIONX", m_LW_PTMINPOSITIONX);
    writeInt("m_LW_PTMINPOSITIONY", m_LW_PTMINPOSITIONY);
    writeInt("m_LW_PTMAXPOSITIONX", m_LW_PTMAXPOSITIONX);
    writeInt("m_LW_PTMAXPOSITIONY", m_LW_PTMAXPOSITIONY);
    writeInt("m_LW_PTNORMALPOSITIONBOTTOM", m_LW_PTNORMALPOSITIONBOTTOM);
    writeInt("m_LW_PTNORMALPOSITIONTOP", m_LW_PTNORMALPOSITIONTOP);
    writeInt("m_LW_PTNORMALPOSITIONLEFT", m_LW_PTNORMALPOSITIONLEFT);
    writeInt("m_LW_PTNORMALPOSITIONRIGHT", m_LW_PTNORMALPOSITIONRIGHT);
    writeReal("LastExitX", LastExitX);
    writeReal("LastExitY", LastExitY);
    writeReal("LastExitZoom", zoom);
    return ok;
}

// With keptZoom set, that zoom goes into the file in place of the current one, and LastExitZoom
// itself stays as it is. Returns true only when every key was written and the flush succeeded.
bool ProgramSettings::Save(IniProfile& ini, std::optional<double> keptZoom)
{
    Clamp();
    bool ok;
    {
        // The inner block ends the batch before Flush is called below; without the braces it would
        // still be open at that point.
        IniProfile::Batch batch(ini);
        ok = WriteKeys(ini, keptZoom.value_or(LastExitZoom));
    }
    // Flush stands first so that it runs even when a key failed, and what could be written still
    // reaches the file.
    return ini.Flush() && ok;
}
