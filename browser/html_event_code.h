#pragma once
// The codes a tab passes to its owner's event callback. The numbers are the ones
// the web window has always dispatched on; gaps are events this engine never raises.
enum HtmlEventCode : int {
    kHtmlTitleChange = 0,         // text: the new title
    kHtmlDownloadComplete = 1,    // the load has finished
    kHtmlDownloadBegin = 2,       // a load has started
    kHtmlDocumentComplete = 3,    // text: the URL the load finished with
    kHtmlNavigateComplete = 5,    // text: the page's new URL
    kHtmlCommandStateChange = 6,  // a: kHtmlCommandForward or kHtmlCommandBack, b: enabled
    kHtmlStatusTextChange = 14,   // text: the link under the mouse, empty when it leaves
    kHtmlCloseWindow = 18,        // a page script closed its window
};

// The commands a kHtmlCommandStateChange event reports on.
enum HtmlCommand : int {
    kHtmlCommandForward = 1,
    kHtmlCommandBack = 2,
};
