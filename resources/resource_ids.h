#pragma once
// Resource ids the program looks its tables up by.

// The main frame's menu, accelerator table, toolbar and title string.
constexpr int kMainFrameResource = 128;
constexpr int kAboutDialog = 100;

// Controls of the About box.
constexpr int kAboutVersionEdit = 1185;
constexpr int kAboutSystemEdit = 1186;
