// PLACEHOLDER: replaced by the real hover preview.
#include "picture_view/picture_wnd.h"

void PictureWnd::ShowHoverPreview(const QPoint&) {}
void PictureWnd::HideHoverPreview() {}
