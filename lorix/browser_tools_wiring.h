#pragma once
// Gives the web window the browser tools that stand above it: the navigation graph
// with its window, and the page caches. They live as long as the web window.
class WebDlg;

void WireBrowserTools(WebDlg* web);
