#pragma once
// Dialogs made from templates (platform/resource_tables.h). Sizes and positions
// in dialog units become pixels through the template font's average character
// size, so a template keeps its proportions under any font the names map to.
// Every control keeps its template id; handlers find it with ControlById.
#include "platform/resource_tables.h"

#include <QDialog>
#include <QFont>
#include <QRect>
#include <QSize>

class QButtonGroup;

// Average character width (of "A"-"Z" and "a"-"z") and height of a font in pixels.
QSize DialogBaseUnits(const QFont& font);
// Dialog units -> pixels: x and width in quarters of the average width, y and
// height in eighths of the height, rounded as the units have always been.
QRect DialogUnitsToPixels(const QRect& units, QSize baseUnits);
QFont TemplateFont(const DialogTemplate& dialog);
class QComboBox;

// A drop-down list's items stand in its template text, one a line, in the resources'
// language; this adds them to the box.
void AddTemplateItems(QComboBox* combo, const DialogTemplate& dialog, int id);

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

protected:
    // Called for every push button of the template. OK, Cancel, Yes and No end
    // the dialog with their id; dialogs override this to check their fields first.
    virtual void OnButton(int id);

private:
    void BuildControls(const DialogTemplate& dialog, QSize baseUnits);
    QWidget* MakeControl(const DialogControl& control, QSize pixelSize);
    QWidget* MakePushButton(const DialogControl& control);
    QWidget* MakeRadioButton(const DialogControl& control, bool startsGroup);

    QButtonGroup* m_radioGroup = nullptr;  // the group radio buttons join while building
};
