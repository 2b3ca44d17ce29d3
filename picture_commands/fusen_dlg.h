#pragma once
// The sticky-note editor: the note's text and, where the template shows them, its two
// colour swatches. The opener fills the members and reads them back after OK.
#include "common/color_helpers.h"
#include "platform/dialog_builder.h"

#include <string>

class FusenDlg : public TemplateDialog {
    Q_OBJECT
public:
    explicit FusenDlg(QWidget* parent);

    // CP932 with CR LF line ends, at most kFusenTextLimit bytes once OK went through.
    std::string Text;
    ColorRef BackColor = 0;
    ColorRef TextColor = 0;

    // Puts the members into the box and the swatches; the focus goes to the box.
    void OnInitDialog();

protected:
    // OK takes the box's text only when CP932 can hold all of it within the limit;
    // otherwise the user is told and the dialog stays open.
    void OnButton(int id) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PaintSwatches();
    void PickSwatchColor(ColorRef* colour);
};
