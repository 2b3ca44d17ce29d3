#pragma once
// Documents and addresses go to the desktop's own application for their type. The
// desktop tells only whether something took the address, never why nothing did.
#include <functional>

class QUrl;

// False when nothing opened it.
bool OpenOnDesktop(const QUrl& url);

// Tests stand in for the desktop, so that no real application starts and a desktop
// without one can be shown; an empty function gives the desktop back.
using DesktopOpener = std::function<bool(const QUrl& url)>;
void SetDesktopOpener(DesktopOpener opener);
