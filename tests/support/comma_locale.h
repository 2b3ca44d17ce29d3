#pragma once
// A process locale whose decimal separator is a comma, as Qt's start-up gives a German
// user; machines without one installed get one compiled into a temporary folder.
// The locale in force before is restored when the object goes.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <clocale>
#include <string>

class CommaDecimalLocale {
public:
    CommaDecimalLocale() : m_saved(std::setlocale(LC_ALL, nullptr)) { m_active = Set(); }
    ~CommaDecimalLocale()
    {
        std::setlocale(LC_ALL, m_saved.c_str());
        qunsetenv("LOCPATH");
    }
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

    bool Active() const { return m_active; }

private:
    static bool HasDecimalComma() { return std::localeconv()->decimal_point[0] == ','; }

    bool Set()
    {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
            if (std::setlocale(LC_ALL, name) && HasDecimalComma())
                return true;
        const int built = QProcess::execute(QStringLiteral("localedef"),
                                            {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                                             QStringLiteral("ISO-8859-1"), m_scratch.filePath(QStringLiteral("de_DE"))});
        qputenv("LOCPATH", QFile::encodeName(m_scratch.path()));
        return built == 0 && std::setlocale(LC_ALL, "de_DE") && HasDecimalComma();
    }

    QTemporaryDir m_scratch;
    std::string m_saved;
    bool m_active = false;
};
