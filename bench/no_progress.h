#pragma once
// An import's progress that shows nothing and is never stopped, so a benchmark times
// the import's own work.
#include "image/lorix_image.h"
#include "library/import_engine.h"

#include <string>

class NoProgress : public ImportProgress {
public:
    void ShowScanText(const std::string&) override {}
    void ShowSurveyText(const std::string&) override {}
    void SetSurveyBar(int) override {}
    void ShowProgressText(const std::string&) override {}
    void SetProgressBar(int) override {}
    void ShowFileText(const std::string&) override {}
    void ShowPreview(const LorixImage&) override {}
    void ShowOnce() override {}
    bool IsAbort() const override { return false; }
    void SetAbort() override {}
    bool IsForce() const override { return false; }
};
