#pragma once
// The commands of the picture window's OpenGL renderer: the video-card settings,
// always offered, and the credits scene, offered only while the renderer is on.
class PictureWnd;
class SelectionCommands;

class GlCommands {
public:
    GlCommands(PictureWnd& window, SelectionCommands& selection);

    void Register();
    void OnVideoCardSettings();
    void OnViewCredits();

private:
    int MaxTextureSize();

    PictureWnd& m_window;
    SelectionCommands& m_selection;
};
