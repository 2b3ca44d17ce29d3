/*
 * Gathers the About box's two texts and shows them. The command handler fills the dialog's members
 * first, and RunModal then copies them into the controls before the modal loop starts. The system
 * text is put together from the kernel version and the screens Qt reports at that moment.
 */
#include "shell/about_dlg.h"

#include "shell/lorix_app.h"
#include "shell/main_frame.h"
#include "platform/codepage.h"
#include "platform/data_exchange.h"
#include "resources/resource_ids.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSysInfo>

#include <cstdio>
#include <cstdlib>

namespace {

std::string DisplayName(const QScreen* screen)
{
    QString name = (screen->manufacturer() + QLatin1Char(' ') + screen->model()).trimmed();
    // Trimming leaves nothing when the screen reports neither maker nor model.
    if (name.isEmpty())
        name = screen->name();
    return ToCp932(name);
}

}  // namespace

AboutDlg::AboutDlg(QWidget* parent) : TemplateDialog(DialogTemplateOf(kAboutDialog), parent) {}

int AboutDlg::RunModal()
{
    // Texts assigned to the members after this point would not reach the controls.
    DoDataExchange(false);
    return TemplateDialog::RunModal();
}

void AboutDlg::DoDataExchange(bool save)
{
    DataExchange exchange(this, save ? DataExchange::kSave : DataExchange::kLoad);
    exchange.Text(kAboutVersionEdit, m_version);
    exchange.Text(kAboutSystemEdit, m_system);
}

void LorixApp::OnAppAbout()
{
    AboutDlg dialog(m_mainWnd.data());
    dialog.m_version = AboutVersionText();
    dialog.m_system = AboutSystemText();
    dialog.RunModal();
}

std::string AboutVersionText()
{
    return std::string("Lorix(x64) ver.1.46\r\nBuild ") + __DATE__ + " " + __TIME__;
}

std::string AboutSystemText()
{
    std::vector<std::string> displays;
    for (const QScreen* screen : QGuiApplication::screens())
        displays.push_back(DisplayName(screen));
    return "GDI\r\n" + SystemVersionLine(QSysInfo::kernelVersion().toStdString()) + DisplayLines(displays);
}

std::string SystemVersionLine(const std::string& kernelVersion)
{
    int numbers[3] = {0, 0, 0};
    const char* at = kernelVersion.c_str();
    for (int& number : numbers) {
        char* end = nullptr;
        long value = std::strtol(at, &end, 10);
        if (end == at)
            break;
        number = static_cast<int>(value);
        at = (*end == '.') ? end + 1 : end;
        // Only a dot leads on to another number. Without this stop "6.1-18" would have its "-18"
        // read as a negative build; as it is, the build stays 0.
        if (end == at)
            break;
    }
    // Room enough for three ints of up to 11 characters each beside the fixed text.
    char line[64];
    std::snprintf(line, sizeof line, "Linux %d.%d Build%d\r\n", numbers[0], numbers[1], numbers[2]);
    return line;
}

std::string DisplayLines(const std::vector<std::string>& displays)
{
    std::string lines;
    // Fewer than three displays give fewer lines, and none gives an empty string.
    for (size_t i = 0; i < displays.size() && i < 3; ++i)
        lines += displays[i] + "\r\n";
    return lines;
}
