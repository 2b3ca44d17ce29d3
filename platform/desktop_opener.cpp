/*
 * Addresses go to a replaceable function kept in one static slot, or to QDesktopServices while
 * that slot is empty.
 */
#include "platform/desktop_opener.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

DesktopOpener& StandIn()
{
    static DesktopOpener opener;
    return opener;
}

}  // namespace

bool OpenOnDesktop(const QUrl& url)
{
    if (const DesktopOpener& opener = StandIn())
        return opener(url);
    return QDesktopServices::openUrl(url);
}

void SetDesktopOpener(DesktopOpener opener)
{
    StandIn() = std::move(opener);
}
