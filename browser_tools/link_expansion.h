#pragma once
// Which of a page's links the graph window adds as nodes: pages (kind 1) or pictures
// (kind 2), never queries, anchors, script-like text or advertising folders.
#include <string>
#include <vector>

constexpr int kExpandPages = 1;
constexpr int kExpandPictures = 2;

bool PassesExpandFilter(const std::string& link, int kind);
std::vector<std::string> FilterExpandLinks(const std::vector<std::string>& links, int kind);
