/*
 * Registers Qt substitutes for a fixed table of Windows font names, filtering each list of
 * candidates down to the families installed. It needs the application object to exist, because it
 * queries the font database.
 */
#include "platform/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace {

struct Substitution {
    QString windowsName;
    QStringList candidates;  // in order of preference
};

// Keeps the order of preference and ignores case.
QStringList Installed(const QStringList& candidates)
{
    const QStringList families = QFontDatabase::families();
    QStringList present;
    for (const QString& name : candidates)
        if (families.contains(name, Qt::CaseInsensitive))
            present << name;
    return present;
}

}  // namespace

void InstallFontSubstitutions()
{
    // The other pitch comes last: kana in the wrong width are better than none. With only
    // IPAGothic installed, both CJK lists shrink to that one name.
    const QStringList proportionalCjk{QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP"),
                                      QStringLiteral("IPAGothic")};
    const QStringList fixedCjk{QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP"),
                               QStringLiteral("IPAPGothic")};
    const QStringList sans{QStringLiteral("DejaVu Sans")};
    const QStringList mono{QStringLiteral("DejaVu Sans Mono")};
    const Substitution table[] = {
        {QStringLiteral("MS UI Gothic"), proportionalCjk},
        {QString::fromUtf8("ＭＳ Ｐゴシック"), proportionalCjk},
        {QString::fromUtf8("ＭＳゴシック"), fixedCjk},
        {QStringLiteral("Tahoma"), sans},
        {QStringLiteral("Arial Black"), sans},
        {QStringLiteral("Lucida Console"), mono},
    };
    for (const Substitution& entry : table) {
        QStringList present = Installed(entry.candidates);
        if (!present.isEmpty())
            QFont::insertSubstitutions(entry.windowsName, present);
    }
}
