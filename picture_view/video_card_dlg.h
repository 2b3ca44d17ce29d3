#pragma once
// The video-card dialog: the three texture settings of the renderer, with a text
// that works out the texture size they would give at the next start.
#include "platform/dialog_builder.h"

#include <string>

class VideoCardDlg : public TemplateDialog {
public:
    // maxTextureSize: the card's GL_MAX_TEXTURE_SIZE, 0 when no context can be made.
    VideoCardDlg(int textureSize, int maxTextureSize, QWidget* parent = nullptr);

    int RunModal();

    int m_CHECK_CONFIG_VIDEO = 0;
    int m_CONFIG_VIDEO_NUM = 0;
    int m_CHECK_CONFIG_VIDEOSYNC = 0;

protected:
    void OnButton(int id) override;

private:
    void OnInitDialog();
    void UpdateInfoText();
    bool Exchange(bool save);

    int m_textureSize;
    int m_maxTextureSize;
    bool m_initialised = false;
};

// The dialog's information text for the current size, the card's limit, and the
// settings as they stand in the dialog. CP932.
std::string VideoCardInfoText(int textureSize, int maxTextureSize, bool smallerTextures, int shift);
