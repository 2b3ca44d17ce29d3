/*
 * Edits one note's text and two colours on copies held in public members. The opener sets the
 * members before OnInitDialog shows them; colour picks change them at once, while the text is
 * written back only on an accepted OK. Line ends and code page are converted on the way in and
 * out.
 */
#include "picture_commands/fusen_dlg.h"

#include "library/fusen_note.h"
#include "platform/codepage.h"
#include "platform/prompter.h"
#include "platform/resources.h"
#include "resources/resource_ids.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>

#include <cstdio>

namespace {

// The stored text keeps the line ends the note has always had; the box shows LF.
QString ToBoxText(const std::string& text)
{
    QString shown = FromCp932(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

QString FromBoxText(QString text)
{
    // toPlainText() gives bare LF, so each line end grows to two bytes and counts as two against
    // the limit.
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text;
}

std::string TooLongMessage(int length)
{
    char text[512];
    // The resource string must take two ints, the limit first and then the length; snprintf cuts
    // the result at 511 bytes.
    std::snprintf(text, sizeof text, CurrentResources().String(kFusenTooLongString).c_str(), kFusenTextLimit, length);
    return text;
}

}  // namespace

FusenDlg::FusenDlg(QWidget* parent) : TemplateDialog(DialogTemplateOf(kFusenDialog), parent)
{
    for (int id : {kFusenTextColorSwatch, kFusenBackColorSwatch}) {
        if (QWidget* swatch = Control(id))
            swatch->installEventFilter(this);
    }
}

void FusenDlg::OnInitDialog()
{
    if (auto* box = qobject_cast<QPlainTextEdit*>(Control(kFusenTextBox))) {
        box->setPlainText(ToBoxText(Text));
        box->setFocus();
    }
    PaintSwatches();
}

void FusenDlg::OnButton(int id)
{
    if (id == kIdOk) {
        auto* box = qobject_cast<QPlainTextEdit*>(Control(kFusenTextBox));
        // Without a box the text is empty and passes the limit, so box->setFocus() below runs only
        // with a real box.
        const std::string text = box ? ToCp932(FromBoxText(box->toPlainText())) : std::string();
        if (text.size() > size_t(kFusenTextLimit)) {
            Prompter().Warning(TooLongMessage(int(text.size())));
            box->setFocus();
            return;
        }
        Text = text;
    }
    TemplateDialog::OnButton(id);
}

bool FusenDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The swatches are plain widgets without a click signal, so a left button release stands for
    // the click; returning true ends its handling here.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Control(kFusenBackColorSwatch)) {
            PickSwatchColor(&BackColor);
            return true;
        }
        if (watched == Control(kFusenTextColorSwatch)) {
            PickSwatchColor(&TextColor);
            return true;
        }
    }
    return TemplateDialog::eventFilter(watched, event);
}

// A cancelled chooser keeps the colour; the swatches are painted again either way.
void FusenDlg::PickSwatchColor(ColorRef* colour)
{
    uint32_t chosen = *colour;
    if (Prompter().PickColor(*colour, &chosen))
        *colour = chosen;
    PaintSwatches();
}

void FusenDlg::PaintSwatches()
{
    const std::pair<int, ColorRef> swatches[] = {{kFusenTextColorSwatch, TextColor}, {kFusenBackColorSwatch, BackColor}};
    for (const auto& [id, colour] : swatches) {
        QWidget* swatch = Control(id);
        if (!swatch)
            continue;
        QPalette palette = swatch->palette();
        palette.setColor(QPalette::Window, ToQColor(colour));
        swatch->setPalette(palette);
        // A plain child widget does not fill itself with its palette's Window colour unless told
        // to.
        swatch->setAutoFillBackground(true);
        swatch->update();
    }
}
