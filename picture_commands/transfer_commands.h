#pragma once
// The picture window's commands that carry the library out of and into files: the CSV
// and text exports, the CSV import and the JPEG comment tool.
class PictureDb;
class PictureWnd;

class TransferCommands {
public:
    TransferCommands(PictureWnd& window, PictureDb& db);

    void Register();

    void OnExportCsv();
    void ExportText();
    void OnImportCsv();
    void OnJpegCommentTool();

private:
    PictureWnd& m_window;
    PictureDb& m_db;
};
