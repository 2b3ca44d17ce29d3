/*
 * Lets the user choose texture settings and keeps an explanatory text in step with them. RunModal
 * loads the members into the controls before the modal loop starts; after that each click on the
 * check box or change of the shift runs UpdateInfoText, which saves the controls back into the
 * members and formats the text from them.
 */
#include "picture_view/video_card_dlg.h"

#include "common/ui_strings.h"
#include "platform/codepage.h"
#include "platform/data_exchange.h"
#include "platform/up_down_control.h"
#include "resources/resource_ids.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <climits>
#include <cstdio>

// The third number is what the shift gives, before the start-up's limit of 2048.
std::string VideoCardInfoText(int textureSize, int maxTextureSize, bool smallerTextures, int shift)
{
    // The mask keeps the shift count within 0 to 31, since shifting an int by more or by a
    // negative count is undefined. 8192 with shift 2 gives 2048; a shift of 33 counts as 1 and
    // gives 4096.
    const int next = smallerTextures ? maxTextureSize >> (shift & 31) : maxTextureSize;
    const std::string& format = UiString(smallerTextures ? 62266 : 62267);
    char text[512];
    std::snprintf(text, sizeof text, format.c_str(), textureSize, maxTextureSize, next);
    return text;
}

VideoCardDlg::VideoCardDlg(int textureSize, int maxTextureSize, QWidget* parent)
    : TemplateDialog(DialogTemplateOf(kVideoCardDialog), parent), m_textureSize(textureSize), m_maxTextureSize(maxTextureSize)
{
    if (auto* box = qobject_cast<QCheckBox*>(Control(kVideoSmallerTextures)))
        connect(box, &QCheckBox::clicked, this, [this] { UpdateInfoText(); });
    // Unlike clicked, textChanged also fires when the program writes the box, as the load in
    // OnInitDialog does.
    if (auto* edit = qobject_cast<QLineEdit*>(Control(kVideoShiftEdit)))
        connect(edit, &QLineEdit::textChanged, this, [this] { UpdateInfoText(); });
}

int VideoCardDlg::RunModal()
{
    OnInitDialog();
    return TemplateDialog::RunModal();
}

void VideoCardDlg::OnInitDialog()
{
    Exchange(false);
    if (auto* spin = dynamic_cast<UpDownControl*>(Control(kVideoShiftSpin)))
        spin->SetRange(1, 4);
    // Set only after the load: an update in the middle of it would save controls not yet filled
    // over members still waiting to be loaded.
    m_initialised = true;
    UpdateInfoText();
}

bool VideoCardDlg::Exchange(bool save)
{
    DataExchange dx(this, save ? DataExchange::kSave : DataExchange::kLoad);
    dx.Check(kVideoSmallerTextures, m_CHECK_CONFIG_VIDEO);
    // The exchange accepts the full int range, so the spin control's 1 to 4 does not bound a typed
    // number.
    dx.Int(kVideoShiftEdit, m_CONFIG_VIDEO_NUM, INT_MIN, INT_MAX);
    dx.Check(kVideoSyncDrawing, m_CHECK_CONFIG_VIDEOSYNC);
    return dx.Ok();
}

void VideoCardDlg::UpdateInfoText()
{
    if (!m_initialised)
        return;
    // The result is not checked, so the text is rebuilt even when the save fails. The members
    // follow the controls from here on, before OK is pressed.
    Exchange(true);
    if (QWidget* spin = Control(kVideoShiftSpin))
        spin->setEnabled(m_CHECK_CONFIG_VIDEO != 0);
    const std::string text = VideoCardInfoText(m_textureSize, m_maxTextureSize, m_CHECK_CONFIG_VIDEO != 0,
                                               m_CONFIG_VIDEO_NUM);
    if (auto* edit = qobject_cast<QPlainTextEdit*>(Control(kVideoInfoText)))
        edit->setPlainText(FromCp932(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void VideoCardDlg::OnButton(int id)
{
    // A failed save returns before the base class sees the OK button.
    if (id == kIdOk && !Exchange(true))
        return;
    TemplateDialog::OnButton(id);
}
