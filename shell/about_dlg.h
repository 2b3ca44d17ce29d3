#pragma once
// The About box: the program's version and build, the renderer, the system and the
// displays, in two read-only fields a user can copy into a report.
#include "platform/dialog_builder.h"

#include <string>
#include <vector>

class AboutDlg : public TemplateDialog {
    Q_OBJECT
public:
    explicit AboutDlg(QWidget* parent = nullptr);

    int RunModal();

    std::string m_version;
    std::string m_system;

private:
    void DoDataExchange(bool save);
};

// "Lorix(x64) ver.1.46\r\nBuild " and the build's date and time.
std::string AboutVersionText();
// The renderer, the system line and one line per display.
std::string AboutSystemText();

// "Linux 6.1 Build0\r\n" from a kernel version such as "6.1.0-18-amd64"; missing
// numbers count as 0.
std::string SystemVersionLine(const std::string& kernelVersion);
// Only the first three displays are listed, as the box has room for.
std::string DisplayLines(const std::vector<std::string>& displays);
