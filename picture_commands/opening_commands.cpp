// PLACEHOLDER: replaced by the real opening commands.
#include "picture_view/picture_wnd.h"

bool PictureWnd::OpenPicture(int, bool) { return true; }
bool PictureWnd::OpenSelection(int) { return false; }
void PictureWnd::OpenSelected() {}
bool PictureWnd::OpenWithAssociatedApp(int) { return true; }
bool PictureWnd::OpenWithChosenApp(int, const std::string&) { return true; }
void PictureWnd::OnOpenInNewTab() {}
void PictureWnd::OnOpenFolderUrls() {}
bool PictureWnd::DragOutSelection(const QPoint&) { return false; }
void PictureWnd::BindOpeningCommands() {}
