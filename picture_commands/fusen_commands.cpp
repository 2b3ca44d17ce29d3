/*
 * Creates, edits and finds text notes, which are kept as picture records of their own kind on the
 * free view's time axis. A new note passes from the dialog through the colour settings into a
 * payload and a record; an edit builds a second record the same way and then removes the first.
 * Searching walks the records in date order, moves the camera to a hit and selects it. Selection,
 * camera and marked point belong to the window, while the last search text is kept here for the
 * next and previous commands.
 */
#include "picture_commands/fusen_commands.h"

#include "common/sjis_text.h"
#include "common/ui_strings.h"
#include "library/fusen_note.h"
#include "picture_commands/fusen_dlg.h"
#include "picture_commands/fusen_search_dlg.h"
#include "picture_view/glyph_atlas.h"
#include "picture_view/picture_wnd.h"
#include "platform/prompter.h"
#include "resources/command_ids.h"

#include <algorithm>
#include <ctime>
#include <limits>

namespace {

constexpr int kUiNothingThere = 62146;
constexpr int kUiNotFound = 62147;

constexpr float kFusenDepth = -5.0f;
constexpr int kFusenStoredSide = 256;
// A walk that wrapped this often without coming back to its start is lost.
constexpr int kSearchWrapLimit = 3;

// The record holds its time as 32-bit seconds, so a date too far out is pinned to the nearest
// limit instead of wrapping round. One day is 86400 seconds, which puts the limits at about 24855
// days either side of zero.
int32_t SaturatedSeconds(double days)
{
    const int64_t seconds = DaysToSeconds(days);
    return int32_t(std::clamp<int64_t>(seconds, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The date in days, as the camera's horizontal axis uses it: a time of 43200 with a dayOffset of 2
// gives 2.5.
double DateOf(const DbIndexEntry& entry)
{
    return entry.time / 86400.0 + entry.dayOffset;
}

// Fails on an empty or missing payload, a failed read, or data that does not parse as a note;
// callers use the note only after true.
bool ReadNote(PictureDb& db, int index, FusenNote* note)
{
    const int size = db.GetDataSize(index);
    if (size <= 0)
        return false;
    std::vector<uint8_t> payload(static_cast<size_t>(size));
    return db.GetDataWO(index, payload.data(), size) && ReadFusenNote(payload, note);
}

}  // namespace

FusenCommands::FusenCommands(PictureWnd& window, PictureDb& db) : m_window(window), m_db(db) {}

void FusenCommands::Register()
{
    CommandTable& commands = m_window.CommandBindings();
    commands.On(kCmdFindFusen, [this] { OnFindFusen(); });
    commands.On(kCmdFindFusenTip, [this] { OnFindFusen(); });
    commands.On(kCmdFindNextFusen, [this] { OnFindNextFusen(); });
    commands.On(kCmdFindPreviousFusen, [this] { OnFindPreviousFusen(); });
    commands.On(kCmdNewFusen, [this] { OnNewFusen(); });
    commands.On(kCmdNewFusenTip, [this] { OnNewFusen(); });
    commands.On(kCmdNewFusenAtPoint, [this] { OnNewFusenAtPoint(); });
    // Notes live on the free view's time axis; nowhere else has a place to put one.
    for (int id : {kCmdFindFusen, kCmdFindFusenTip, kCmdFindNextFusen, kCmdFindPreviousFusen, kCmdNewFusen,
                   kCmdNewFusenTip, kCmdNewFusenAtPoint})
        commands.OnUpdate(id, [this](CommandUi& ui) { ui.Enable(m_window.ViewMode() == kViewFree); });
    // The window edits a note through this callback, which like the command bindings holds this
    // object's address, so the object must stay alive as long as they can be called.
    m_window.Actions().editFusen = [this](int index) { EditFusen(index); };
}

// Takes the colours from the settings and not from its arguments, so callers store the dialog's
// colours there first. The date is in days; the created and modified times are passed through as
// given. Returns false when no payload could be made or the database refused the record.
bool FusenCommands::AddFusen(const std::string& text, double date, double y, double scale, int64_t created,
                             int64_t modified)
{
    FusenNote note;
    note.text = text;
    note.textColor = ColorRef(m_window.Settings().m_RGB_FUSEN_FRCOL);
    note.backColor = ColorRef(m_window.Settings().m_RGB_FUSEN_BKCOL);
    note.createdTime = created;
    note.modifiedTime = modified;
    const std::vector<uint8_t> payload = MakeFusenNotePayload(note);
    if (payload.empty())
        return false;

    PictureRecord record;
    record.entry.time = SaturatedSeconds(date);
    record.entry.y = float(y);
    record.entry.scale = float(scale);
    record.entry.kind = kKindFusen;
    record.entry.depth = kFusenDepth;
    // The source size follows from the measured text, so a changed text needs a new measurement;
    // an edit gets one by coming through here again.
    const QSize size = GlyphAtlas::MeasureText(text);
    record.entry.sourceWidth = FusenSourceSide(size.width());
    record.entry.sourceHeight = FusenSourceSide(size.height());

    std::string name;
    // The database supplies the name, which then serves both as the name passed to Add and as the
    // record's path, since a note has no picture file behind it.
    m_db.MakeFusenName(name);
    record.path = name;
    return m_db.Add(name, payload, record, record.entry.sourceWidth, record.entry.sourceHeight, kFusenStoredSide,
                  kFusenStoredSide, -1, false);
}

void FusenCommands::NewFusen(double date, double y)
{
    // Asked before the dialog opens, so nobody types a note that could not be stored.
    if (!m_window.MayChangeLibrary())
        return;
    FusenDlg dialog(&m_window);
    // The fields are filled before OnInitDialog, and the dialog is run only after it.
    dialog.BackColor = ColorRef(m_window.Settings().m_RGB_FUSEN_BKCOL);
    dialog.TextColor = ColorRef(m_window.Settings().m_RGB_FUSEN_FRCOL);
    dialog.OnInitDialog();
    if (dialog.RunModal() != kIdOk)
        return;
    // Must come before AddFusen, which reads the colours back from the settings. They also stay as
    // the starting colours of the next new note, even when the text turns out blank.
    m_window.Settings().m_RGB_FUSEN_BKCOL = int(dialog.BackColor);
    m_window.Settings().m_RGB_FUSEN_FRCOL = int(dialog.TextColor);
    // A text of blanks alone counts as no note, and the marked point is left where it was.
    const std::string text(TrimAsciiSpace(dialog.Text));
    if (text.empty())
        return;
    // A new note carries the same moment as its created and modified time.
    const int64_t now = std::time(nullptr);
    if (!AddFusen(text, date, y, 1.0, now, now))
        Prompter().MessageBox("Cannot add tag", PromptButtons::kOk, PromptIcon::kNone);
    m_window.Selection().clear();
    if (m_window.ViewMode() == kViewFree)
        m_window.UpdateVisibleItems();
    // Reached once a store was tried, whether or not it succeeded; a cancelled or blank note
    // returns earlier and keeps its point.
    m_window.ClearAnchor();
    m_window.update();
    m_window.UpdateScrollBar();
}

// The edited note is stored before the old one goes, so a failed store loses nothing;
// what the editor does not show (lock, stars, keywords, caption, open count) moves
// over to the new record.
void FusenCommands::EditFusen(int index)
{
    PictureRecord old;
    FusenNote note;
    // Other kinds of record and unreadable notes are left alone, without a message.
    if (!m_db.GetRecord(index, old) || old.entry.kind != kKindFusen || !ReadNote(m_db, index, &note))
        return;
    FusenDlg dialog(&m_window);
    dialog.Text = note.text;
    dialog.BackColor = note.backColor;
    dialog.TextColor = note.textColor;
    dialog.OnInitDialog();
    // Permission is asked only after OK, so a note can still be opened and read while the library
    // may not be changed.
    if (dialog.RunModal() != kIdOk || !m_window.MayChangeLibrary())
        return;
    // As for a new note, the colours go through the settings because AddFusen takes them from
    // there.
    m_window.Settings().m_RGB_FUSEN_BKCOL = int(dialog.BackColor);
    m_window.Settings().m_RGB_FUSEN_FRCOL = int(dialog.TextColor);
    // Starts out true so that an emptied text skips the store and goes straight to the delete:
    // clearing the text removes the note.
    bool replaced = true;
    if (!dialog.Text.empty()) {
        // The creation time comes from the old note and only the modified time is renewed.
        replaced = AddFusen(dialog.Text, old.entry.time / 86400.0, old.entry.y, old.entry.scale, note.createdTime,
                            std::time(nullptr));
        if (replaced) {
            PictureRecord edited;
            // Relies on Add having put the new record last, so this has to run before anything
            // sorts or deletes records.
            m_db.GetRecord(m_db.Count() - 1, edited);
            edited.entry.flags = old.entry.flags;
            edited.entry.openCount = old.entry.openCount;
            edited.keywords = old.keywords;
            edited.title = old.title;
            m_db.SetRecord(m_db.Count() - 1, edited);
        } else {
            Prompter().MessageBox("Cannot add tag", PromptButtons::kOk, PromptIcon::kNone);
        }
    }
    // The new record went in behind the old one, so index still names the old note here. After a
    // failed store the old note stays.
    if (replaced)
        m_db.DeleteRecord(index);
    // The selection holds record indices, which a delete can shift, so it is emptied rather than
    // adjusted.
    m_window.Selection().clear();
    if (m_window.ViewMode() == kViewFree)
        m_window.UpdateVisibleItems();
    m_window.update();
    m_window.UpdateScrollBar();
}

// Direction is 1 towards later dates or -1 towards earlier ones; 0 is refused because the walk
// would never advance. The walk begins at the date in the centre of the free view, not at a
// remembered position, and a hit moves that centre. The old selection is dropped even when nothing
// is found.
bool FusenCommands::SearchFusen(const std::string& text, int direction)
{
    if (direction == 0)
        return false;
    // Both sides are compared in upper case, so the search ignores case.
    const std::string wanted = SjisToUpper(text);
    m_window.Selection().clear();
    if (m_db.Count() == 0)
        return false;
    // The date bounds below are looked up by position, which needs the records in date order.
    m_db.SortByDateIfNeeded();
    ViewCamera& camera = m_window.FreeCamera();
    camera.Update();
    int start = direction < 0 ? m_db.LowerBoundByDate(camera.centerX) : m_db.UpperBoundByDate(camera.centerX);
    if (start < 0)
        start = 0;
    int index = start;
    int wraps = 0;
    for (;;) {
        FusenNote note;
        const DbIndexEntry& entry = m_db.Record(index).entry;
        // The kind is tested first, so payloads are read for notes alone and pictures cost only a
        // look at their entry.
        if (entry.kind == kKindFusen && ReadNote(m_db, index, &note) &&
            SjisFind(SjisToUpper(note.text), wanted) != std::string::npos) {
            camera.centerX = DateOf(entry);
            camera.centerY = entry.y;
            camera.Update();
            // The selection was emptied above, so the hit becomes the only selected item.
            m_window.Selection().push_back(index);
            m_window.update();
            m_window.UpdateScrollBar();
            return true;
        }
        // The walk is circular: with 5 records, a step forward from 4 lands on 0 and a step back
        // from 0 lands on 4, each counted as a wrap.
        index += direction;
        if (index >= m_db.Count()) {
            index = 0;
            ++wraps;
        } else if (index < 0) {
            index = m_db.Count() - 1;
            ++wraps;
        }
        // Back at the start, every record has been tested once without a match. With a single
        // record this happens after the first step.
        if (index == start)
            return false;
        if (wraps >= kSearchWrapLimit) {
            Prompter().MessageBox("LOOPERROR", PromptButtons::kOk, PromptIcon::kNone);
            return false;
        }
    }
}

void FusenCommands::OnFindFusen()
{
    FusenSearchDlg dialog(&m_window);
    if (dialog.RunModal() != kIdOk)
        return;
    // Kept even when nothing matches, so next and previous repeat it. Confirming a blank text
    // clears it, and those two commands then do nothing.
    m_fusenSearchText = std::string(TrimAsciiSpace(dialog.Text));
    if (!m_fusenSearchText.empty() && !SearchFusen(m_fusenSearchText, 1))
        Prompter().MessageBox(UiString(kUiNothingThere), PromptButtons::kOk, PromptIcon::kNone);
}

void FusenCommands::OnFindNextFusen()
{
    if (!m_fusenSearchText.empty() && !SearchFusen(m_fusenSearchText, 1))
        Prompter().MessageBox(UiString(kUiNothingThere), PromptButtons::kOk, PromptIcon::kNone);
}

void FusenCommands::OnFindPreviousFusen()
{
    if (!m_fusenSearchText.empty() && !SearchFusen(m_fusenSearchText, -1))
        Prompter().MessageBox(UiString(kUiNotFound), PromptButtons::kOk, PromptIcon::kNone);
}

// Without a marked point the note goes a tenth into the visible world window, and
// that place becomes the marked point, so a cancelled note is offered there again.
void FusenCommands::OnNewFusen()
{
    if (!m_window.AnchorSet()) {
        ViewCamera& camera = m_window.FreeCamera();
        camera.Update();
        // With a visible range from 100 to 120 the note goes to 102; the vertical place is
        // measured up from the bottom edge in the same way.
        m_window.SetAnchor(camera.worldLeft + 0.1 * (camera.worldRight - camera.worldLeft),
                           camera.worldBottom + 0.1 * (camera.worldTop - camera.worldBottom));
        m_window.update();
    }
    NewFusen(m_window.AnchorX(), m_window.AnchorY());
}

void FusenCommands::OnNewFusenAtPoint()
{
    ViewCamera& camera = m_window.FreeCamera();
    // The camera is brought up to date first, since the pixel conversion depends on its current
    // state.
    camera.Update();
    const QPoint point = m_window.MenuPoint();
    m_window.SetAnchor(camera.PixelToWorldX(point.x()), camera.PixelToWorldY(point.y()));
    // Draws at once, so the moved point is on screen before the modal dialog opens.
    m_window.repaint();
    NewFusen(m_window.AnchorX(), m_window.AnchorY());
}
