/*
 * Moves the settings between the profile and the struct through one table that pairs each key with
 * a pointer to its member. Load fills the members from the file or their defaults, then runs
 * FixLoadedValues and Clamp, which also derives the time steps and the extension list. Save clamps
 * first, writes the whole table in one batch and then flushes it. A new stored setting needs a
 * member with a default and a row in the table.
 */
#include "common/program_settings.h"

#include "common/csv.h"
#include "common/sjis_text.h"
#include "platform/ini_profile.h"

#include <cmath>
#include <type_traits>
#include <variant>

namespace {

const char* const S = kProgramDataSection;

// The numbering has gaps: 1 and 3 are no view modes, and Clamp turns them, like negative numbers,
// into the folder view.
bool IsShownViewMode(int mode)
{
    return mode == kViewFree || mode == kViewFolder || mode == kViewNewest || mode == kViewOldest ||
           mode == kViewSearch || mode == kViewColorSimilar;
}

// Takes 0 to 4, 100 to 105, 200 and 201. Loading replaces any other code by 200.
bool IsSeparatorCode(int code)
{
    return (code >= 0 && code <= 4) || (code >= 100 && code <= 105) || code == 200 || code == 201;
}

// Replaces each full-width blank by an ASCII blank, never matching across a
// double-byte character.
std::string NarrowBlanks(const std::string& text)
{
    std::string narrow;
    narrow.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        // Stepping by whole characters matters because 0x81 can also be a second byte: 83 81 40 is
        // one double-byte character and an "@", yet a plain search would find a full-width blank
        // in its last two bytes.
        const size_t length = SjisCharLength(text, at);
        if (length == 2 && text.compare(at, 2, "\x81\x40") == 0)
            narrow += ' ';
        else
            narrow.append(text, at, length);
        at += length;
    }
    return narrow;
}

// Cuts ASCII blanks only, at both ends; a text of nothing but blanks gives an empty one. In "  URL
// " the first other byte is at 2 and the last at 4, so 4 - 2 + 1 = 3 bytes are kept.
std::string TrimBlanks(const std::string& text)
{
    auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Every key of the section once, in the order Save writes them. A fixed key is
// written for other versions of the program but never read back: its value is the
// one this version always runs with.
enum KeyUse { kRead, kFixed };
// The type of the member pointer decides which profile call reads or writes the key. Load and
// WriteKeys each have a branch per type and treat what is left as a string, so a new value type
// needs a branch in both.
struct SettingsKey {
    const char* key;
    std::variant<int ProgramSettings::*, bool ProgramSettings::*, double ProgramSettings::*,
                 std::string ProgramSettings::*>
        member;
    KeyUse use = kRead;
};

// TimeStep, TimeStepDays and OtherExtensions have no row, since Clamp works them out from stored
// values.
const SettingsKey kSettingsKeys[] = {
    {"m_FreeBarX", &ProgramSettings::m_FreeBarX},
    {"m_FreeBarY", &ProgramSettings::m_FreeBarY},
    {"OtherApplication", &ProgramSettings::OtherApplication},
    {"i_PlaceDir", &ProgramSettings::i_PlaceDir},
    {"ReopenTreeItemDirName", &ProgramSettings::ReopenTreeItemDirName},
    {"m_EDIT_OTHER_FILE_EXTENSIONS", &ProgramSettings::m_EDIT_OTHER_FILE_EXTENSIONS, kFixed},
    {"m_JPEGQUALITY", &ProgramSettings::m_JPEGQUALITY},
    {"m_NUMBEROFCACHE", &ProgramSettings::m_NUMBEROFCACHE},
    {"m_INFOFROMEXIF", &ProgramSettings::m_INFOFROMEXIF, kFixed},
    {"m_SCALETIME", &ProgramSettings::m_SCALETIME},
    {"m_WHEEL_NEXTPREV", &ProgramSettings::m_WHEEL_NEXTPREV},
    {"m_NEXT_AUTORUN", &ProgramSettings::m_NEXT_AUTORUN},
    {"m_RGB_FUSEN_BKCOL", &ProgramSettings::m_RGB_FUSEN_BKCOL},
    {"m_RGB_FUSEN_FRCOL", &ProgramSettings::m_RGB_FUSEN_FRCOL},
    {"m_ToolBar", &ProgramSettings::m_ToolBar, kFixed},
    {"m_StatusBar", &ProgramSettings::m_StatusBar},
    {"m_LAST_WINDOW_SIZE_AND_POS", &ProgramSettings::m_LAST_WINDOW_SIZE_AND_POS},
    {"m_PaneMode", &ProgramSettings::m_PaneMode},
    {"m_AGE", &ProgramSettings::m_AGE},
    {"m_TRANSITION_EFFECT", &ProgramSettings::m_TRANSITION_EFFECT},
    {"m_TRANSITION_TIME", &ProgramSettings::m_TRANSITION_TIME},
    {"m_TRANSITION_EFFECT2", &ProgramSettings::m_TRANSITION_EFFECT2},
    {"m_TRANSITION_TIME2", &ProgramSettings::m_TRANSITION_TIME2},
    {"PicStartIndex", &ProgramSettings::PicStartIndex},
    {"m_ZoomEffect", &ProgramSettings::m_ZoomEffect},
    {"m_WHEEL_SCROLL", &ProgramSettings::m_WHEEL_SCROLL},
    {"windowPoint1_x", &ProgramSettings::windowPoint1_x},
    {"windowPoint2_x", &ProgramSettings::windowPoint2_x},
    {"bCalendar", &ProgramSettings::bCalendar},
    {"m_TIMESTAMP_OK", &ProgramSettings::m_TIMESTAMP_OK},
    {"m_CHECK_REOPEN_TREE", &ProgramSettings::m_CHECK_REOPEN_TREE},
    {"m_CHECK_QUERY_INCREMENTAL", &ProgramSettings::m_CHECK_QUERY_INCREMENTAL},
    {"m_DETAIL_REPORT", &ProgramSettings::m_DETAIL_REPORT},
    {"m_ExpectImage", &ProgramSettings::m_ExpectImage},
    {"CurrentSingleColor", &ProgramSettings::CurrentSingleColor},
    {"m_colorPickDlg", &ProgramSettings::m_colorPickDlg},
    {"m_COMBO_USE_SUSIE", &ProgramSettings::m_COMBO_USE_SUSIE, kFixed},
    {"m_CHECK_CONFIG_VIDEO", &ProgramSettings::m_CHECK_CONFIG_VIDEO},
    {"m_CHECK_CONFIG_VIDEOSYNC", &ProgramSettings::m_CHECK_CONFIG_VIDEOSYNC, kFixed},
    {"m_CONFIG_VIDEO_NUM", &ProgramSettings::m_CONFIG_VIDEO_NUM},
    {"m_RC_FIXHEIGHT", &ProgramSettings::m_RC_FIXHEIGHT},
    {"m_RC_FIXWH_HEIGHT", &ProgramSettings::m_RC_FIXWH_HEIGHT},
    {"m_RC_FIXWH_WIDTH", &ProgramSettings::m_RC_FIXWH_WIDTH},
    {"m_RC_FIXWIDTH", &ProgramSettings::m_RC_FIXWIDTH},
    {"m_RADIO_RC_FIXHEIGHT", &ProgramSettings::m_RADIO_RC_FIXHEIGHT},
    {"m_RC_PADCOLOR", &ProgramSettings::m_RC_PADCOLOR},
    {"ViewDivideMode", &ProgramSettings::ViewDivideMode},
    {"m_CHECK_FADE_EFFECT", &ProgramSettings::m_CHECK_FADE_EFFECT},
    {"m_EDIT_FADETIME", &ProgramSettings::m_EDIT_FADETIME},
    {"m_keyWordDefColor", &ProgramSettings::m_keyWordDefColor},
    {"m_DetailTexture", &ProgramSettings::m_DetailTexture},
    {"bAutoKeyword", &ProgramSettings::bAutoKeyword},
    {"bUseOpenGL", &ProgramSettings::bUseOpenGL},
    {"PictureDrawMode", &ProgramSettings::PictureDrawMode},
    {"m_LW_FLAGS", &ProgramSettings::m_LW_FLAGS},
    {"m_LW_SHOWCMD", &ProgramSettings::m_LW_SHOWCMD},
    {"m_LW_PTMINPOSITIONX", &ProgramSettings::m_LW_PTMINPOSITIONX},
    {"m_LW_PTMINPOSITIONY", &ProgramSettings::m_LW_PTMINPOSITIONY},
    {"m_LW_PTMAXPOSITIONX", &ProgramSettings::m_LW_PTMAXPOSITIONX},
    {"m_LW_PTMAXPOSITIONY", &ProgramSettings::m_LW_PTMAXPOSITIONY},
    {"m_LW_PTNORMALPOSITIONBOTTOM", &ProgramSettings::m_LW_PTNORMALPOSITIONBOTTOM},
    {"m_LW_PTNORMALPOSITIONTOP", &ProgramSettings::m_LW_PTNORMALPOSITIONTOP},
    {"m_LW_PTNORMALPOSITIONLEFT", &ProgramSettings::m_LW_PTNORMALPOSITIONLEFT},
    {"m_LW_PTNORMALPOSITIONRIGHT", &ProgramSettings::m_LW_PTNORMALPOSITIONRIGHT},
    {"LastExitX", &ProgramSettings::LastExitX},
    {"LastExitY", &ProgramSettings::LastExitY},
    {"LastExitZoom", &ProgramSettings::LastExitZoom},
};

}  // namespace

// Each key is read over the default of a fresh settings struct, except the import
// folder and the free view's position, whose defaults depend on the run; then the
// values no run can use are brought back into range.
void ProgramSettings::Load(const IniProfile& ini, const std::string& libraryFolder, std::time_t now)
{
    // The fallbacks come from a new struct and not from this object, so loading again does not
    // keep old values for keys the file lacks.
    const ProgramSettings defaults;
    const double nowDays = static_cast<double>(now) / 86400.0;
    for (const SettingsKey& entry : kSettingsKeys) {
        std::visit(
            [&](auto member) {
                using Value = std::remove_reference_t<decltype(this->*member)>;
                const Value& fallback = defaults.*member;
                // Whether a key is fixed is known only at run time, while the type branches after
                // it are settled at compile time. A bool is stored as a number, and anything but 0
                // reads as true.
                if (entry.use == kFixed)
                    this->*member = fallback;
                else if constexpr (std::is_same_v<Value, int>)
                    this->*member = ini.GetInt(S, entry.key, fallback);
                else if constexpr (std::is_same_v<Value, bool>)
                    this->*member = ini.GetInt(S, entry.key, fallback ? 1 : 0) != 0;
                else if constexpr (std::is_same_v<Value, double>)
                    this->*member = ini.GetReal(S, entry.key, fallback);
                else
                    this->*member = ini.GetString(S, entry.key, fallback);
            },
            entry.member);
    }
    // The loop has already read these two with the struct's plain defaults. Reading them again,
    // after the loop, puts in the defaults that belong to this run.
    i_PlaceDir = ini.GetString(S, "i_PlaceDir", libraryFolder);
    LastExitX = ini.GetReal(S, "LastExitX", nowDays);
    // These repairs are made on loading only. Save calls Clamp alone, so a search view that is
    // open at the end is written as 6 and becomes the folder view at the next start.
    FixLoadedValues(nowDays);
    Clamp();
}

void ProgramSettings::FixLoadedValues(double nowDays)
{
    if (!std::isfinite(LastExitX))
        LastExitX = nowDays;
    // The camera cannot show anything at a zero, negative or undefined zoom.
    if (!(LastExitZoom > 0.0) || !std::isfinite(LastExitZoom))
        LastExitZoom = 3.0;
    if (PicStartIndex < 0)
        PicStartIndex = 0;
    // The free view needs the OpenGL renderer, which never runs; the search and
    // colour-similarity views need a query that a new run does not have.
    if (PictureDrawMode == kViewFree || PictureDrawMode == kViewSearch || PictureDrawMode == kViewColorSimilar)
        PictureDrawMode = kViewFolder;
    // Only a stored 0 becomes 100; a missing key has already received 200 from the struct.
    if (m_FreeBarY == 0)
        m_FreeBarY = 100;
    if (!IsSeparatorCode(ViewDivideMode))
        ViewDivideMode = 200;
}

void ProgramSettings::Clamp()
{
    // The test is negated so that a NaN, which fails every comparison, is also set to 0. Exactly
    // 100 and -100 are kept.
    if (!(std::fabs(LastExitY) <= 100.0))
        LastExitY = 0.0;
    // Kept within 30..100: 12 becomes 30 and 250 becomes 100.
    if (m_JPEGQUALITY < 30)
        m_JPEGQUALITY = 30;
    if (m_JPEGQUALITY > 100)
        m_JPEGQUALITY = 100;
    // Kept within 400..32768.
    if (m_NUMBEROFCACHE < 400)
        m_NUMBEROFCACHE = 400;
    if (m_NUMBEROFCACHE > 0x8000)
        m_NUMBEROFCACHE = 0x8000;
    // m_SCALETIME counts minutes: 240 gives 14400 seconds, a sixth of a day. Clamp has to run
    // after a change of it, or both steps stay at the old scale.
    TimeStep = m_SCALETIME * 60.0;
    TimeStepDays = TimeStep / 86400.0;
    if (PictureDrawMode > 8)
        PictureDrawMode = kViewFree;
    else if (!IsShownViewMode(PictureDrawMode))
        PictureDrawMode = kViewFolder;
    // Full-width blanks must be narrowed before the trim and the split, which look for the ASCII
    // blank alone. The default "url" reaches the split as "URL".
    std::string extensions = TrimBlanks(NarrowBlanks(SjisToUpper(m_EDIT_OTHER_FILE_EXTENSIONS)));
    OtherExtensions = SplitString(extensions, " ");
}

std::vector<std::string> ProgramSettings::KeyNames()
{
    std::vector<std::string> names;
    // Fixed keys are listed too, because they are written to the file like the others.
    for (const SettingsKey& entry : kSettingsKeys)
        names.emplace_back(entry.key);
    return names;
}

bool ProgramSettings::WriteKeys(IniProfile& ini, double zoom) const
{
    // The zoom goes into a copy, so writing a kept zoom leaves this object's LastExitZoom alone.
    ProgramSettings written = *this;
    written.LastExitZoom = zoom;
    // In the branches below each write stands before "&& ok", so one failed key does not keep the
    // later ones from being written, and the failure is still reported.
    bool ok = true;
    for (const SettingsKey& entry : kSettingsKeys) {
        std::visit(
            [&](auto member) {
                const auto& value = written.*member;
                using Value = std::remove_cvref_t<decltype(value)>;
                if constexpr (std::is_same_v<Value, int>)
                    ok = ini.WriteInt(S, entry.key, value) && ok;
                else if constexpr (std::is_same_v<Value, bool>)
                    ok = ini.WriteInt(S, entry.key, value ? 1 : 0) && ok;
                else if constexpr (std::is_same_v<Value, double>)
                    ok = ini.WriteReal(S, entry.key, value) && ok;
                else
                    ok = ini.WriteString(S, entry.key, value) && ok;
            },
            entry.member);
    }
    return ok;
}

bool ProgramSettings::Save(IniProfile& ini, std::optional<double> keptZoom)
{
    // This changes the members themselves, so the running program also goes on with the clamped
    // values. A kept zoom is not checked here.
    Clamp();
    bool ok;
    {
        // The inner block ends the batch before Flush is called.
        IniProfile::Batch batch(ini);
        ok = WriteKeys(ini, keptZoom.value_or(LastExitZoom));
    }
    // Flush comes first in the test so that it runs even when a key could not be written.
    return ini.Flush() && ok;
}
