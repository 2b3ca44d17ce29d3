// Sticky notes: the editor makes and changes them, the search walks them by date. A
// note is a library item of its own kind whose payload holds its text and colours.
#include "app/sjis_text.h"
#include "app/ui_strings.h"
#include "library/fusen_note.h"
#include "picture_commands/fusen_dlg.h"
#include "picture_commands/fusen_search_dlg.h"
#include "picture_view/glyph_atlas.h"
#include "picture_view/picture_wnd.h"
#include "platform/prompter.h"

#include <algorithm>
#include <ctime>
#include <limits>

namespace {

constexpr int kCmdFindFusen = 32851;
constexpr int kCmdFindFusenTip = 32859;
constexpr int kCmdFindNextFusen = 32855;
constexpr int kCmdFindPreviousFusen = 32856;
constexpr int kCmdNewFusen = 32852;
constexpr int kCmdNewFusenTip = 32857;
constexpr int kCmdNewFusenAtPoint = 32951;

constexpr int kUiNothingThere = 62146;
constexpr int kUiNotFound = 62147;

constexpr float kFusenDepth = -5.0f;
constexpr int kFusenStoredSide = 256;
// A walk that wrapped this often without coming back to its start is lost.
constexpr int kSearchWrapLimit = 3;

int32_t SaturatedSeconds(double days)
{
    const int64_t seconds = DaysToSeconds(days);
    return int32_t(std::clamp<int64_t>(seconds, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

double DateOf(const DbIndexEntry& entry)
{
    return entry.time / 86400.0 + entry.dayOffset;
}

bool ReadNote(PictureDb& db, int index, FusenNote* note)
{
    const int size = db.GetDataSize(index);
    if (size <= 0)
        return false;
    std::vector<uint8_t> payload(static_cast<size_t>(size));
    return db.GetDataWO(index, payload.data(), size) && ReadFusenNote(payload, note);
}

}  // namespace

bool PictureWnd::AddFusen(const std::string& text, double date, double y, double scale, int64_t created,
                          int64_t modified)
{
    FusenNote note;
    note.text = text;
    note.textColor = ColorRef(m_settings.m_RGB_FUSEN_FRCOL);
    note.backColor = ColorRef(m_settings.m_RGB_FUSEN_BKCOL);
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
    const QSize size = GlyphAtlas::MeasureText(text);
    record.entry.sourceWidth = FusenSourceSide(size.width());
    record.entry.sourceHeight = FusenSourceSide(size.height());

    std::string name;
    Db.MakeFusenName(name);
    record.path = name;
    return Db.Add(name, payload, record, record.entry.sourceWidth, record.entry.sourceHeight, kFusenStoredSide,
                  kFusenStoredSide, -1, false);
}

void PictureWnd::NewFusen(double date, double y)
{
    FusenDlg dialog(this);
    dialog.BackColor = ColorRef(m_settings.m_RGB_FUSEN_BKCOL);
    dialog.TextColor = ColorRef(m_settings.m_RGB_FUSEN_FRCOL);
    dialog.OnInitDialog();
    if (dialog.RunModal() != kIdOk)
        return;
    m_settings.m_RGB_FUSEN_BKCOL = int(dialog.BackColor);
    m_settings.m_RGB_FUSEN_FRCOL = int(dialog.TextColor);
    const std::string text(TrimAsciiSpace(dialog.Text));
    if (text.empty())
        return;
    const int64_t now = std::time(nullptr);
    if (!AddFusen(text, date, y, 1.0, now, now))
        Prompter().MessageBox("Cannot add tag", PromptButtons::kOk, PromptIcon::kNone);
    Selection.clear();
    if (ViewMode() == kViewFree)
        UpdateVisibleItems();
    bAnchorSet = false;
    update();
    UpdateScrollBar();
}

// The edited note is stored before the old one goes, so a failed store loses nothing;
// what the editor does not show (lock, stars, keywords, caption, open count) moves
// over to the new record.
void PictureWnd::EditFusen(int index)
{
    PictureRecord old;
    FusenNote note;
    if (!Db.GetRecord(index, old) || old.entry.kind != kKindFusen || !ReadNote(Db, index, &note))
        return;
    FusenDlg dialog(this);
    dialog.Text = note.text;
    dialog.BackColor = note.backColor;
    dialog.TextColor = note.textColor;
    dialog.OnInitDialog();
    if (dialog.RunModal() != kIdOk)
        return;
    m_settings.m_RGB_FUSEN_BKCOL = int(dialog.BackColor);
    m_settings.m_RGB_FUSEN_FRCOL = int(dialog.TextColor);
    bool replaced = true;
    if (!dialog.Text.empty()) {
        replaced = AddFusen(dialog.Text, old.entry.time / 86400.0, old.entry.y, old.entry.scale, note.createdTime,
                            std::time(nullptr));
        if (replaced) {
            PictureRecord edited;
            Db.GetRecord(Db.Count() - 1, edited);
            edited.entry.flags = old.entry.flags;
            edited.entry.openCount = old.entry.openCount;
            edited.keywords = old.keywords;
            edited.title = old.title;
            Db.SetRecord(Db.Count() - 1, edited);
        } else {
            Prompter().MessageBox("Cannot add tag", PromptButtons::kOk, PromptIcon::kNone);
        }
    }
    if (replaced)
        Db.DeleteRecord(index);
    Selection.clear();
    if (ViewMode() == kViewFree)
        UpdateVisibleItems();
    update();
    UpdateScrollBar();
}

bool PictureWnd::SearchFusen(const std::string& text, int direction)
{
    if (direction == 0)
        return false;
    const std::string wanted = SjisToUpper(text);
    Selection.clear();
    if (Db.Count() == 0)
        return false;
    Db.SortByDateIfNeeded();
    FreeCamera.Update();
    int start = direction < 0 ? Db.LowerBoundByDate(FreeCamera.centerX) : Db.UpperBoundByDate(FreeCamera.centerX);
    if (start < 0)
        start = 0;
    int index = start;
    int wraps = 0;
    for (;;) {
        FusenNote note;
        const DbIndexEntry& entry = Db.Record(index).entry;
        if (entry.kind == kKindFusen && ReadNote(Db, index, &note) &&
            SjisFind(SjisToUpper(note.text), wanted) != std::string::npos) {
            FreeCamera.centerX = DateOf(entry);
            FreeCamera.centerY = entry.y;
            FreeCamera.Update();
            Selection.push_back(index);
            update();
            UpdateScrollBar();
            return true;
        }
        index += direction;
        if (index >= Db.Count()) {
            index = 0;
            ++wraps;
        } else if (index < 0) {
            index = Db.Count() - 1;
            ++wraps;
        }
        if (index == start)
            return false;
        if (wraps >= kSearchWrapLimit) {
            Prompter().MessageBox("LOOPERROR", PromptButtons::kOk, PromptIcon::kNone);
            return false;
        }
    }
}

void PictureWnd::OnFindFusen()
{
    FusenSearchDlg dialog(this);
    if (dialog.RunModal() != kIdOk)
        return;
    FusenSearchText = std::string(TrimAsciiSpace(dialog.Text));
    if (!FusenSearchText.empty() && !SearchFusen(FusenSearchText, 1))
        Prompter().MessageBox(UiString(kUiNothingThere), PromptButtons::kOk, PromptIcon::kNone);
}

void PictureWnd::OnFindNextFusen()
{
    if (!FusenSearchText.empty() && !SearchFusen(FusenSearchText, 1))
        Prompter().MessageBox(UiString(kUiNothingThere), PromptButtons::kOk, PromptIcon::kNone);
}

void PictureWnd::OnFindPreviousFusen()
{
    if (!FusenSearchText.empty() && !SearchFusen(FusenSearchText, -1))
        Prompter().MessageBox(UiString(kUiNotFound), PromptButtons::kOk, PromptIcon::kNone);
}

// Without a marked point the note goes a tenth into the visible world window, and
// that place becomes the marked point, so a cancelled note is offered there again.
void PictureWnd::OnNewFusen()
{
    if (!bAnchorSet) {
        FreeCamera.Update();
        AnchorX = FreeCamera.worldLeft + 0.1 * (FreeCamera.worldRight - FreeCamera.worldLeft);
        AnchorY = FreeCamera.worldBottom + 0.1 * (FreeCamera.worldTop - FreeCamera.worldBottom);
        bAnchorSet = true;
        update();
    }
    NewFusen(AnchorX, AnchorY);
}

void PictureWnd::OnNewFusenAtPoint()
{
    FreeCamera.Update();
    AnchorX = FreeCamera.PixelToWorldX(MenuPoint.x());
    AnchorY = FreeCamera.PixelToWorldY(MenuPoint.y());
    bAnchorSet = true;
    repaint();
    NewFusen(AnchorX, AnchorY);
}

void PictureWnd::BindFusenCommands()
{
    m_commands.On(kCmdFindFusen, [this] { OnFindFusen(); });
    m_commands.On(kCmdFindFusenTip, [this] { OnFindFusen(); });
    m_commands.On(kCmdFindNextFusen, [this] { OnFindNextFusen(); });
    m_commands.On(kCmdFindPreviousFusen, [this] { OnFindPreviousFusen(); });
    m_commands.On(kCmdNewFusen, [this] { OnNewFusen(); });
    m_commands.On(kCmdNewFusenTip, [this] { OnNewFusen(); });
    m_commands.On(kCmdNewFusenAtPoint, [this] { OnNewFusenAtPoint(); });
    // Notes live on the free view's time axis; nowhere else has a place to put one.
    for (int id : {kCmdFindFusen, kCmdFindFusenTip, kCmdFindNextFusen, kCmdFindPreviousFusen, kCmdNewFusen,
                   kCmdNewFusenTip, kCmdNewFusenAtPoint})
        m_commands.OnUpdate(id, [this](CommandUi& ui) { ui.Enable(ViewMode() == kViewFree); });
}
