#pragma once
// Source pictures for library items that are not pictures: the file's icon, or a
// capture of the web page an Internet shortcut points to. The import engine squeezes
// either to the 128 x 128 thumbnail.
#include "image/lorix_image.h"
#include "library/capture_helper.h"
#include "library/import_engine.h"

#include <cstddef>
#include <string>
#include <string_view>

class ItemThumbnailMaker : public ImportThumbnailSource {
public:
    // The capture program renders a square of this side: the web window's
    // "CaptureSize", or 384 when there is no web window.
    static constexpr int kCaptureSizeWithoutWebWindow = 384;
    // The command line as the capture program sees it (our helper: the one its request
    // stands for) may not be longer than this; a longer URL is refused rather than
    // handed over cut.
    static constexpr std::size_t kMaxCommandLine = 16383;
    // Long enough for the slowest page the helper still waits for (it gives up
    // after a minute), short enough that a hung program cannot hold the import.
    static constexpr int kDefaultCaptureLimitMs = 120000;

    int CaptureSize = kCaptureSizeWithoutWebWindow;
    // Asks the capture program for the page's keywords as well ("bAutoKeyword").
    bool bAutoKeyword = false;
    int CaptureLimitMs = kDefaultCaptureLimitMs;
    // A capture the caller already has (the page a bookmark saves), used in place of
    // running the capture program; null otherwise.
    const LorixImage* HandedCapture = nullptr;

    // The icon of the file at the stored path, drawn over silver into 128 x 128 pixels;
    // where the platform has no icon for it, a picture of our own stands in. The first
    // icon made is kept and handed out for every later file, whatever the file: all
    // shortcuts of one run share one look. False when the file does not exist.
    // Needs a QApplication.
    bool MakeIconThumbnail(const std::string& path, LorixImage* image) override;

    // A capture of the page that the ".url" file at the stored path points to. The URL
    // read from the file goes to *url (empty when the file has none: false). A handed
    // capture is copied; otherwise the capture program runs for the page and, with
    // bAutoKeyword, *keywords receives the page's keywords line. Our own helper stays
    // running for the next page until the run ends.
    // False when no picture came back; the caller then uses the icon.
    bool CaptureWebThumbnail(const std::string& path, LorixImage* image, std::string* url,
                             std::string* keywords) override;

    void EndOfRun() override;

private:
    bool RunCaptureProgram(const std::string& url, LorixImage* image, std::string* keywords);

    LorixImage IconThumbCache;
    bool bIconThumbCached = false;
    CaptureHelper Helper;
};
