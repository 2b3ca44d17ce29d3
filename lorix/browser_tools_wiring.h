#pragma once
// Gives the web window the browser tools that stand above it: the navigation graph
// with its window, the page caches and the Internet zone's switches. They live as long
// as the web window.
class WebDlg;

void WireBrowserTools(WebDlg* web);
