#pragma once
// Dialogs made from templates (platform/resource_tables.h). Sizes and positions
// in dialog units become pixels through the average character size of the font the
// dialog really gets, so a template keeps its proportions under any font the names
// map to and at any scale. A text that still needs more room (a longer translation)
// grows its control and the dialog with it; a dialog larger than its screen's work
// area scrolls its contents there. Every control keeps its template id; handlers
// find it with ControlById.
#include "platform/resource_tables.h"

#include <QDialog>
#include <QFont>
#include <QRect>
#include <QSize>

#include <vector>

class QButtonGroup;
class QScrollArea;

// Average character width (of "A"-"Z" and "a"-"z") and height of a font in pixels.
QSize DialogBaseUnits(const QFont& font);
// Dialog units -> pixels: x and width in quarters of the average width, y and
// height in eighths of the height, each edge rounded half away from zero.
QRect DialogUnitsToPixels(const QRect& units, QSize baseUnits);
QFont TemplateFont(const DialogTemplate& dialog);
// The current resources' template of that id. Where the tables lack it the template is
// empty, so the dialog opens bare instead of the program failing on a missing entry.
const DialogTemplate& DialogTemplateOf(int id);
class QComboBox;

// A drop-down list's items stand in its template text, one a line, in the resources'
// language; this adds them to the box.
void AddTemplateItems(QComboBox* combo, const DialogTemplate& dialog, int id);

// The least width of an editable box that a bar narrows where the row is short: a word
// of ten average letters still shows whole in it, beside its arrow and frame.
int EditableComboLeastWidth(const QComboBox* combo);

// The control of a dialog with that template id; null when there is none.
QWidget* ControlById(const QWidget* dialog, int id);
// The template id a control was made with; kNoControlId for other widgets.
int ControlId(const QWidget* control);

class TemplateDialog : public QDialog {
    Q_OBJECT
public:
    explicit TemplateDialog(const DialogTemplate& dialog, QWidget* parent = nullptr);

    // Shows the dialog modally and returns the id of the button that closed it;
    // Esc and the window's close box count as Cancel.
    int RunModal();
    void EndDialog(int id);

    QWidget* Control(int id) const { return ControlById(this, id); }

    void accept() override;
    void reject() override;
    void setVisible(bool visible) override;

    // Keeps the dialog inside a work area; where it is larger, its controls scroll,
    // so that every button stays reachable, and where it is taller, OK and Cancel stay
    // in view below the scrolling part.
    void FitInto(const QRect& workArea);

protected:
    // Called for every push button of the template. OK, Cancel, Yes and No end
    // the dialog with their id; dialogs override this to check their fields first.
    virtual void OnButton(int id);

private:
    // Returns how much the controls grew beyond the template's size.
    QSize BuildControls(const DialogTemplate& dialog, QSize baseUnits);
    void MoveControlsIntoScrollArea(bool scrollsDown);
    QWidget* MakeButtonStrip(const std::vector<QWidget*>& buttons);
    void PlaceScrollArea();
    QWidget* MakeControl(const DialogControl& control, QSize pixelSize);
    QWidget* MakePushButton(const DialogControl& control);
    QWidget* MakeRadioButton(const DialogControl& control, bool startsGroup);

    QButtonGroup* m_radioGroup = nullptr;  // the group radio buttons join while building
    QScrollArea* m_scroll = nullptr;       // made only for a dialog larger than its screen
    QWidget* m_buttonStrip = nullptr;      // its closing buttons, where it scrolls downwards
    bool m_fitted = false;
};
