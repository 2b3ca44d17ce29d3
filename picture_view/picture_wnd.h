#pragma once
// The picture window as far as the main frame needs it today: it keeps the
// "ProgramData" settings for its whole life, switches its view mode and shows which
// view is chosen. Listing, drawing and the library come with the picture window's own
// work and replace this class.
#include "app/frame_panes.h"
#include "app/program_settings.h"

#include <QFrame>

class PictureWnd : public QFrame, public PicturePane {
    Q_OBJECT
public:
    explicit PictureWnd(QWidget* parent);
    ~PictureWnd() override;

    QWidget* Widget() override { return this; }
    ProgramSettings& Settings() override { return m_settings; }
    void LoadSettings();
    void SaveSettings() override;

    int ViewMode() const override { return m_settings.PictureDrawMode; }
    void ChangeViewMode(int mode) override;

    bool IsCreditsPlaying() const override { return false; }
    void RequestCreditsStop() override {}
    bool IsColorPickToolOpen() const override { return false; }
    QWidget* SearchBar() const override { return nullptr; }
    QWidget* BarHost() const override { return nullptr; }
    void SetClientEdge(bool edge) override;

    void SearchByKeywordText(const std::string& text) override;
    void SetCaptionOfSelection(const std::string& text) override;
    void SetZoomFromSlider(int position) override {}
    void SetSeparatorKind(int code) override;
    void ImportAtStartup() override {}

    const CommandTable& Commands() const override { return m_commands; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ProgramSettings m_settings;
    CommandTable m_commands;
};

// The one picture window while it exists.
extern PictureWnd* ThePictureWnd;
