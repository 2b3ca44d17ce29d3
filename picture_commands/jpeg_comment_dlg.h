#pragma once
// The JPEG comment tool: copies caption and keywords from the selected items' files
// into the library, or from the library into those files.
#include "platform/dialog_builder.h"

#include <vector>

class PictureDb;

class JpegCommentDlg : public TemplateDialog {
    Q_OBJECT
public:
    explicit JpegCommentDlg(QWidget* parent = nullptr);

    std::vector<int> Indices;
    PictureDb* Db = nullptr;
    // 0 reads the comments into the library, 1 writes the library into the comments.
    int Direction = 0;

    void OnStart();

protected:
    void OnButton(int id) override;

private:
    void EnableButtons(bool enable);
    void ShowProgress(int done, int total, int index);
};
