/*
 * Runs the program's modal dialogs through Qt and turns each answer into the caller's terms: an id
 * for a message box, or true and a filled-in result for a picker. A cancelled picker returns false
 * and leaves the caller's output untouched. Text goes into Qt through FromCp932 and paths through
 * NativePath, and a chosen path comes back through StoredPath. Opening and saving share
 * RunFileDialog and differ only in the accept mode. Each dialog holds an OpenPromptScope while it
 * runs, and MessageBox checks PromptIsOpen first to decide whether a message can be put off.
 */
#include "platform/dialog_prompter.h"

#include "platform/codepage.h"
#include "platform/native_path.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace {

QMessageBox::StandardButtons ButtonsOf(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::kOk: return QMessageBox::Ok;
    case PromptButtons::kOkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case PromptButtons::kYesNo: return QMessageBox::Yes | QMessageBox::No;
    case PromptButtons::kYesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    // Reached only by a value outside the enumeration; the box then still has a button to close
    // it.
    return QMessageBox::Ok;
}

QMessageBox::Icon IconOf(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::kNone: return QMessageBox::NoIcon;
    case PromptIcon::kInformation: return QMessageBox::Information;
    case PromptIcon::kWarning: return QMessageBox::Warning;
    case PromptIcon::kError: return QMessageBox::Critical;
    case PromptIcon::kQuestion: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Closing the box with Esc or its title bar counts as its cancelling button.
int IdOf(int clicked, PromptButtons buttons)
{
    switch (clicked) {
    case QMessageBox::Ok: return kIdOk;
    case QMessageBox::Yes: return kIdYes;
    case QMessageBox::No: return kIdNo;
    case QMessageBox::Cancel: return kIdCancel;
    }
    return buttons == PromptButtons::kYesNo ? kIdNo : kIdCancel;
}

// Qt separates the patterns of one filter by blanks, so "*.jpg;*.png" becomes "*.jpg *.png";
// simplified() removes the doubled blanks that "; " would leave.
QString PatternsFor(QString patterns)
{
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    patterns.replace(QLatin1String("*.*"), QLatin1String("*"));
    return patterns.simplified();
}

// Drops a description's own "(*.csv)" tail so the pattern list is shown once.
QString DescriptionWithoutPatterns(QString description)
{
    const qsizetype open = description.lastIndexOf(QLatin1Char('('));
    // A bracket at position 0 is kept, as cutting there would leave "(*.csv)" with no description
    // at all.
    if (open > 0 && description.endsWith(QLatin1Char(')')))
        description.truncate(open);
    return description.trimmed();
}

bool RunFileDialog(const FileDialogRequest& request, QFileDialog::AcceptMode mode, std::string* path)
{
    QFileDialog dialog(QApplication::activeWindow(), FromCp932(request.title));
    dialog.setAcceptMode(mode);
    // Opening accepts only a file that exists; saving has to allow a name that does not exist yet.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilters(NameFiltersFromPairs(request.filter));
    dialog.setDefaultSuffix(FromCp932(request.defaultExtension));
    // Qt's option is the negative one, so the request's flag is inverted.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.promptOverwrite);
    if (!request.fileName.empty())
        dialog.selectFile(NativePath(request.fileName));
    // Must live across exec, whose nested event loop lets other code run, and ask for a box, while
    // this dialog is on screen.
    OpenPromptScope open;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    *path = StoredPath(dialog.selectedFiles().constFirst());
    return true;
}

}  // namespace

QStringList NameFiltersFromPairs(std::string_view filter)
{
    const QStringList parts = FromCp932(filter).split(QLatin1Char('|'));
    QStringList filters;
    // Takes description and pattern in pairs. "CSV File(*.csv)|*.csv|All(*.*)|*.*||" splits into
    // six parts, the last two empty: the pairs at 0 and 2 give "CSV File (*.csv)" and "All (*)",
    // and the empty description at 4 ends the loop. A last part without a partner is ignored.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        filters << DescriptionWithoutPatterns(parts[i]) + QLatin1String(" (") + PatternsFor(parts[i + 1])
                       + QLatin1Char(')');
    }
    return filters;
}

int DialogPrompter::MessageBox(std::string_view text, PromptButtons buttons, PromptIcon icon,
                               std::string_view caption)
{
    // A message that only informs can wait for the box on screen; one that asks
    // cannot, and opens over it.
    if (PromptIsOpen() && buttons == PromptButtons::kOk) {
        // The views only borrow the caller's text, so the posted call owns copies. It also
        // captures this, so the prompter must still exist when the call runs.
        PostPrompt([text = std::string(text), icon, caption = std::string(caption), this] {
            MessageBox(text, PromptButtons::kOk, icon, caption);
        });
        // Answers before the user has seen the message, which is possible because OK is the only
        // answer it has.
        return kIdOk;
    }
    const QString title = caption.empty() ? QGuiApplication::applicationDisplayName() : FromCp932(caption);
    QMessageBox box(IconOf(icon), title, FromCp932(text), ButtonsOf(buttons), QApplication::activeWindow());
    // Without this Qt guesses the format, and a message containing tags could be shown as rich
    // text.
    box.setTextFormat(Qt::PlainText);
    OpenPromptScope open;
    return IdOf(box.exec(), buttons);
}

bool DialogPrompter::OpenFile(const FileDialogRequest& request, std::string* path)
{
    return RunFileDialog(request, QFileDialog::AcceptOpen, path);
}

bool DialogPrompter::SaveFile(const FileDialogRequest& request, std::string* path)
{
    return RunFileDialog(request, QFileDialog::AcceptSave, path);
}

bool DialogPrompter::PickFolder(std::string_view title, std::string_view initialFolder, std::string* folder)
{
    OpenPromptScope open;
    const QString chosen = QFileDialog::getExistingDirectory(QApplication::activeWindow(), FromCp932(title),
                                                             NativePath(initialFolder));
    // Qt reports a cancelled folder dialog as an empty string.
    if (chosen.isEmpty())
        return false;
    *folder = StoredPath(chosen);
    return true;
}

bool DialogPrompter::PickColor(std::uint32_t initial, std::uint32_t* colour)
{
    // The colour is packed with red in the lowest byte: 0x336699 is red 0x99, green 0x66 and blue
    // 0x33. Bits above the lowest 24 are ignored here and come back as zero.
    const QColor start(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF);
    OpenPromptScope open;
    const QColor chosen = QColorDialog::getColor(start, QApplication::activeWindow());
    if (!chosen.isValid())
        return false;
    *colour = static_cast<std::uint32_t>(chosen.red()) | static_cast<std::uint32_t>(chosen.green()) << 8
              | static_cast<std::uint32_t>(chosen.blue()) << 16;
    return true;
}
