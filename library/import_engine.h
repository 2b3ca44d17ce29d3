#pragma once
// The import: scans folders or paths for Internet shortcuts, decides for each file
// whether it is new, unchanged or to be replaced, makes its 128 x 128 JPEG thumbnail
// with its colour histogram and adds or replaces its record. It works on a PictureDb
// and reaches the window it runs in only through the interfaces below, so it runs the
// same under the import dialog and in tests.
#include "image/lorix_image.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ImportScanner;
class KeywordList;
class PictureDb;
struct PictureRecord;
struct ScanEntry;

// The import dialog as the engine sees it: its texts, bars and preview, and the flags
// the run reads and writes.
class ImportProgress {
public:
    virtual ~ImportProgress() = default;
    virtual void ShowScanText(const std::string& text) = 0;
    // The survey pass, and the pass that makes the thumbnails.
    virtual void ShowSurveyText(const std::string& text) = 0;
    virtual void SetSurveyBar(int percent) = 0;
    virtual void ShowProgressText(const std::string& text) = 0;
    virtual void SetProgressBar(int percent) = 0;
    virtual void ShowFileText(const std::string& text) = 0;
    virtual void ShowPreview(const LorixImage& thumbnail) = 0;
    // Makes the dialog visible unless it already is: a file-list run stays hidden
    // until it finds something to add.
    virtual void ShowOnce() = 0;
    virtual bool IsAbort() const = 0;
    virtual void SetAbort() = 0;
    virtual bool IsForce() const = 0;
};

// Where thumbnails come from: a file's icon, or a capture of the page a shortcut
// names (which also reads its URL and may bring the page's keywords).
class ImportThumbnailSource {
public:
    virtual ~ImportThumbnailSource() = default;
    virtual bool MakeIconThumbnail(const std::string& path, LorixImage* image) = 0;
    virtual bool CaptureWebThumbnail(const std::string& path, LorixImage* image, std::string* url,
                                     std::string* keywords) = 0;
    // The run has made its last thumbnail: whatever was kept running for its pages may go.
    virtual void EndOfRun() {}
};

// The browser's Internet-zone switches: scripts, Java and ActiveX go off while pages
// are captured for thumbnails and come back as they were. No zone store exists yet,
// so the default switches nothing.
class ImportZoneSwitch {
public:
    virtual ~ImportZoneSwitch() = default;
    virtual void SwitchOff() {}
    virtual void Restore() {}
};

// The day of the month of a time in local time, which starts a new stack of items on
// the time axis; 0 when the time cannot be converted.
class ImportClock {
public:
    virtual ~ImportClock() = default;
    virtual int DayOfMonth(int64_t time) const;
};

// A file left out of an import, named in its message.
struct LeftOutFile {
    std::string path;  // stored form
    int reasonId = 0;  // the string that says why, "%s" for the path; 0 names the path alone
};

struct ImportOptions {
    int jpegQuality = 95;
    bool keepStoredTime = false;  // a replaced item keeps its time and the file gets it back
    double timeStepDays = 240 * 60.0 / 86400.0;
    std::vector<std::string> otherExtensions;  // upper case, without dots
    bool webCapture = false;
    std::string screenShotsFolder;  // stored form, ending in "\"
    // Files the caller could not bring into the library folder for this run: the run's
    // one message names every one with those it leaves out itself.
    std::vector<LeftOutFile> notCopied;
};

struct ImportResult {
    int found = 0;
    int added = 0;     // new in the survey
    int replaced = 0;  // to be replaced in the survey
    int skipped = 0;
    int failures = 0;
    // Left out: the library's data file keeps no longer path, so the next close would
    // drop such a record. The run's one message names them.
    std::vector<std::string> tooLongPaths;
    // Left out: the library takes their paths for those of others of the run, in upper
    // and lower case alone, and holds those.
    std::vector<std::string> caseTwinPaths;
    // Imported with their URL cut to the longest a shortcut gives.
    std::vector<std::string> cutUrlPaths;
    // The disk filled during the run: the entries it could not save, the refused
    // one first, are those the next run brings in; of the items already in the
    // library that a capture run replaces, only the captures are missing.
    bool diskFull = false;
    std::vector<std::string> unsavedPaths;
    std::vector<std::string> unsavedCaptures;
    bool aborted = false;
    // Stopped by a close of the program, not by the user's Esc: the rest is still wanted.
    bool stoppedByClose = false;
    double lastImportX = -1.0;  // day position of the last item placed; -1 when none
    double lastImportY = 0.0;
};

class ImportEngine {
public:
    ImportEngine(PictureDb& db, ImportThumbnailSource& thumbnails, ImportZoneSwitch& zone, const ImportClock& clock);

    ImportOptions options;
    // The picture window's status line.
    std::function<void(const std::string&)> statusText;
    // Set while thumbnails are made: the picture window's drawing and prefetch stand still.
    bool* busy = nullptr;

    ImportResult Run(bool fileListMode, const std::string& folders, const std::vector<std::string>& paths,
                     ImportProgress& progress);

private:
    struct Stack {
        double height = 0.0;
        int day = 0;
    };
    // A page's capture and the file of the captures folder it goes to.
    struct Capture {
        std::string file;
        LorixImage image;
        std::string source;  // the shortcut, as the run's message names it
    };

    void Status(int id);
    ImportResult RunPasses(bool fileListMode, const std::string& folders, const std::vector<std::string>& paths,
                           ImportProgress& progress);
    void Prepare(ImportProgress& progress);
    void Survey(ImportScanner& scanner, ImportProgress& progress, ImportResult& result);
    std::vector<bool> CaseTwins(const ImportScanner& scanner);
    bool HoldsPath(const std::string& path);
    void MakeThumbnails(ImportScanner& scanner, ImportProgress& progress, ImportResult& result);
    bool ImportEntry(const ScanEntry& entry, ImportProgress& progress, ImportResult& result, Stack& stack);
    void NoteUnsaved(ImportScanner& scanner, int from, ImportResult& result);
    int FindRecord(const std::string& path);
    bool LoadSource(const ScanEntry& entry, LorixImage* image, std::string* url, std::string* keywords,
                    Capture* capture);
    void KeepUntilCommitted(Capture&& capture);
    bool SaveCommittedCaptures(ImportResult& result);
    bool AddRecord(int index, const std::vector<uint8_t>& jpeg, const PictureRecord& record, int sourceWidth,
                   int sourceHeight);

    PictureDb& m_db;
    ImportThumbnailSource& m_thumbnails;
    ImportZoneSwitch& m_zone;
    const ImportClock& m_clock;
    // The captures of the records made since the last commit.
    std::vector<Capture> m_uncommittedCaptures;
};

// The thumbnail of a source picture: squeezed to 128 x 128 (sharpened when it was
// larger) and encoded as JPEG at the quality, or lower where the payload would not
// fit the library's 65 535 bytes. False when the source cannot be encoded at all.
bool MakeImportThumbnail(LorixImage& image, int quality, std::vector<uint8_t>* jpeg);

// Stacks new items of one day down the time axis, in steps of their height.
// Returns the y of an item of aspect ratio a (height / width), given the stack so far.
double StackItem(double* stackHeight, double timeStepDays, double aspect);

// Page keywords go in when the record holds fewer than five: each word not yet among
// them, in order.
void MergePageKeywords(const std::string& text, KeywordList* keywords);
