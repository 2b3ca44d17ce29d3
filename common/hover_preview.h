#pragma once
// The hover preview: one popup for the whole run that shows a picture beside the
// pointer after it has rested on a thumbnail, a tab or a graph node. The web window
// holds it; the picture window and the tab strip reach it through the web window.
#include <string>

class LorixImage;

class HoverPreview {
public:
    virtual ~HoverPreview() = default;
    // Arms the popup for a picture already in memory; false when the key was just left.
    virtual bool ShowImage(const std::string& source, const LorixImage& image, const std::string& key, int offsetX,
                           int offsetY) = 0;
    // Arms the popup for a picture file; false when the key was just left or the file is missing.
    virtual bool ShowFile(const std::string& path, const std::string& key, int offsetX, int offsetY) = 0;
    virtual void Hide() = 0;
    // The user opened or clicked the thing with this key: hide it and keep it hidden.
    virtual void HideIfShowing(const std::string& key) = 0;
};
