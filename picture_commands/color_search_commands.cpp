/*
 * Runs the colour searches and puts their result on screen as the colour-similar view. A search
 * from the selection computes similarity first, refines the order by spectra if it is the precise
 * one, and then enters the view. A search from the single-colour tool enters the view first and
 * then orders the library by the picked colour. Both set the window's precise-search flag at the
 * start. The tool is tracked by a guarded pointer, which decides whether the command opens a new
 * one or raises the old.
 */
#include "picture_commands/color_search_commands.h"

#include "library/color_search.h"
#include "library/spectrum_search.h"
#include "picture_commands/color_pick_dlg.h"
#include "picture_view/picture_wnd.h"
#include "platform/command_router.h"
#include "platform/ini_profile.h"
#include "platform/wait_cursor.h"
#include "resources/command_ids.h"

#include <QApplication>
#include <QGuiApplication>

namespace {

constexpr char kSection[] = "ProgramData";
constexpr char kToolX[] = "m_colorPickDlgPosX";
constexpr char kToolY[] = "m_colorPickDlgPosY";

}  // namespace

ColorSearchCommands::ColorSearchCommands(PictureWnd& window, PictureDb& db) : m_window(window), m_db(db) {}

void ColorSearchCommands::Register()
{
    CommandTable& commands = m_window.CommandBindings();
    commands.On(kCmdColorSimilarView, [this] { SearchSimilarColors(false); });
    commands.On(kCmdColorSimilarOfSelected, [this] { OnColorSimilarOfSelected(); });
    commands.On(kCmdPreciseColorSearch, [this] { SearchSimilarColors(true); });
    // The view menu shows the colour-similar view checked while it is the view.
    commands.OnUpdate(kCmdColorSimilarOfSelected,
                      [this](CommandUi& ui) { ui.SetCheck(m_window.ViewMode() == kViewColorSimilar); });
    commands.On(kCmdColorPickTool, [this] { OnColorPickTool(); });
    commands.OnUpdate(kCmdColorPickTool, [this](CommandUi& ui) { ui.SetCheck(m_window.IsColorPickToolOpen()); });
    PictureActions& actions = m_window.Actions();
    actions.colorSimilarOfSelected = [this] { OnColorSimilarOfSelected(); };
    actions.colorPickTool = [this] { OnColorPickTool(); };
    actions.colorPickToolOpen = [this] { return !m_singleColorTool.isNull(); };
}

ColorPickDlg* ColorSearchCommands::SingleColorTool() const
{
    return m_singleColorTool.data();
}

void ColorSearchCommands::OnColorSimilarOfSelected()
{
    SearchSimilarColors(false);
}

void ColorSearchCommands::OnColorPickTool()
{
    // Only one tool exists at a time; a second command brings the open one forward.
    if (m_singleColorTool) {
        m_singleColorTool->raise();
        m_singleColorTool->activateWindow();
        return;
    }
    // Without a stored place the tool opens at 0, 0.
    const QPoint position(Profile().GetInt(kSection, kToolX, 0), Profile().GetInt(kSection, kToolY, 0));
    m_singleColorTool = new ColorPickDlg(uint32_t(m_window.Settings().CurrentSingleColor), &m_window);
    // The window is the context object of both connections, so they end with it.
    QObject::connect(m_singleColorTool, &ColorPickDlg::ColorPicked, &m_window,
                     [this](uint32_t colorref) { OnColorPicked(colorref); });
    QObject::connect(m_singleColorTool, &ColorPickDlg::Closing, &m_window,
                     [this](QPoint place) { OnColorPickToolClosing(place); });
    m_singleColorTool->move(position);
    m_singleColorTool->show();
}

// The colour-similar view is entered with the list held back, so the order by the new
// keys is the first thing drawn.
void ColorSearchCommands::ShowColorSimilarView()
{
    m_window.Settings().PicStartIndex = 0;
    // The repaint below runs while drawing is suppressed. The callers repaint once more after the
    // flag is cleared, and that draws the list.
    m_window.View().bSuppressDrawing = true;
    m_window.SetViewMode(kViewColorSimilar);
    m_window.repaint();
    m_window.View().bSuppressDrawing = false;
    m_window.UpdateBarStates();
    m_window.setFocus();
}

// Ctrl held while the precise search starts compares edge images instead. The sort
// moves the records under the selection, which rides across it on select marks.
void ColorSearchCommands::RefineSelectionOrder()
{
    // Asks for the keys held at this moment, not those of the last event handled.
    const bool edge = QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
    // The selection holds indices, which the sort makes stale. Marks stay with their records: if
    // the selected item 7 is sorted to place 2, reading the marks back gives 2.
    m_db.Setselectmarkvector(m_window.Selection());
    RefineByFft(m_db, true, edge, m_window.View().DrawnCount,
                [this](const std::string& text) { m_window.SetStatusText(text); });
    m_db.GetSelectMarks(m_window.Selection());
}

void ColorSearchCommands::SearchSimilarColors(bool precise)
{
    m_window.SetPreciseSearch(precise);
    m_window.UpdateBarStates();
    // The refinement works on the order this leaves, so it has to run first.
    m_window.ComputeSimilarityToSelection();
    if (precise) {
        WaitCursor wait;
        RefineSelectionOrder();
    }
    ShowColorSimilarView();
    m_window.repaint();
}

void ColorSearchCommands::OnColorPicked(uint32_t colorref)
{
    m_window.SetPreciseSearch(false);
    WaitCursor wait;
    // Kept in the settings so that the next tool opened starts with this colour.
    m_window.Settings().CurrentSingleColor = int(colorref);
    m_window.UpdateBarStates();
    ShowColorSimilarView();
    m_window.View().SimilarityReference = SearchBySingleColor(m_db, colorref, m_window.HistogramProgress());
    // The search has reordered the list, so the view starts again from its beginning.
    m_window.ResetStartIndex();
    m_window.repaint();
}

// Only a close by the user remembers the place; the picture window's end deletes the
// tool without it.
void ColorSearchCommands::OnColorPickToolClosing(QPoint position)
{
    m_window.SetPreciseSearch(false);
    Profile().WriteInt(kSection, kToolX, position.x());
    Profile().WriteInt(kSection, kToolY, position.y());
    // The closed tool is deleted only later, from the event loop. Clearing the pointer now lets a
    // command given before then open a new tool instead of raising the closing one.
    m_singleColorTool = nullptr;
}
