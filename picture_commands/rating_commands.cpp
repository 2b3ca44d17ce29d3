// Star ratings and open counts of the library's items.
#include "app/file_helpers.h"
#include "app/ui_strings.h"
#include "picture_view/group_label.h"
#include "picture_view/picture_wnd.h"
#include "platform/prompter.h"
#include "platform/wait_cursor.h"

#include <QApplication>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <limits>

namespace {

constexpr int kUiResetOpenCounts = 62148;

}  // namespace

bool PictureWnd::ListGroupedBy(int separator) const
{
    const int mode = ViewMode();
    return (mode == kViewNewest || mode == kViewOldest || mode == kViewSearch) &&
           m_settings.ViewDivideMode == separator;
}

// The lock bit and the unused high bits stay as they are. A record that cannot be
// read goes back unchanged, which the library ignores.
void PictureWnd::SetStars(int stars)
{
    for (int index : Selection) {
        PictureRecord record;
        Db.GetRecord(index, record);
        record.SetStars(stars);
        Db.SetRecord(index, record);
    }
    if (ListGroupedBy(kSeparatorRating))
        Db.SetDirty();
    update();
    if (Selection.size() == 1)
        ShowItemTitle(Selection.front());
}

// The file's own time is moved along with the record's, so the library and the
// folder agree on when the item was last opened.
void PictureWnd::CountOpen(int index, bool toZero)
{
    if (index < 0 || index >= Db.Count())
        return;
    if (m_settings.m_AGE) {
        Db.UpdateOpenRank(index, toZero);
    } else {
        PictureRecord record;
        Db.GetRecord(index, record);
        // A count at its ceiling stays there: wrapping would drop the most opened
        // item to the bottom of the order by open count.
        if (record.entry.openCount < std::numeric_limits<uint16_t>::max())
            ++record.entry.openCount;
        record.entry.time = int32_t(std::min<int64_t>(std::time(nullptr), std::numeric_limits<int32_t>::max()));
        SetFileTimes(FavoritesFolder + record.path, record.entry.time);
        Db.SetRecord(index, record);
    }
    if (ListGroupedBy(kSeparatorOpenCount))
        Db.SetDirty();
}

// The times of the files stay: a reset forgets how often, not when.
void PictureWnd::OnResetOpenCounts()
{
    if (!Prompter().AskYesNo(UiString(kUiResetOpenCounts)))
        return;
    WaitCursor wait;
    PictureRecord record;
    for (int i = 0; i < Db.Count(); ++i) {
        Db.GetRecord(i, record);
        record.entry.openCount = 0;
        Db.SetRecord(i, record);
    }
    repaint();
}
