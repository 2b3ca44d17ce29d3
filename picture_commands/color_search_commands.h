#pragma once
// The picture window's colour searches: the colour-similar view of the selected item,
// its precise form over Fourier spectra, and the single-colour tool.
#include <QPoint>
#include <QPointer>

#include <cstdint>

class ColorPickDlg;
class PictureDb;
class PictureWnd;

class ColorSearchCommands {
public:
    ColorSearchCommands(PictureWnd& window, PictureDb& db);

    // Binds the colour commands and serves the button bar's colour-similar button and
    // the tool the settings reopen at the window's creation.
    void Register();

    void OnColorSimilarOfSelected();
    void OnColorPickTool();
    // The open single-colour tool; null while it is closed.
    ColorPickDlg* SingleColorTool() const;

private:
    void ShowColorSimilarView();
    void RefineSelectionOrder();
    void SearchSimilarColors(bool precise);
    void OnColorPicked(uint32_t colorref);
    void OnColorPickToolClosing(QPoint position);

    PictureWnd& m_window;
    PictureDb& m_db;
    QPointer<ColorPickDlg> m_singleColorTool;
};
