#pragma once
// The similar-thumbnail survey: pictures whose colour histograms lie close together
// are grouped, and the groups are numbered in the similarity keys, largest first, so
// that the colour-similar view lists them one after another. The duplicate list
// "lorix_dup.dat" keeps a survey's result for a later look without a new run.
#include "library/picture_db.h"

#include <ctime>
#include <functional>
#include <string>
#include <vector>

inline constexpr char kDupListFileName[] = "lorix_dup.dat";

// Told how far the survey has come, as a record count out of the library's count, many
// times a second; false stops the survey.
using SurveyProgressCallback = std::function<bool(int index, int count)>;

// The key of an item in no group: past every group number the library could need.
uint32_t NoGroupKey(int count);

// Surveys the listed pictures, or every picture of the library when fewer than two are
// listed. Pictures without a histogram (computed first where missing) neither lead nor
// join a group. Returns the number of groups, 0 when none formed, -1 when stopped; the
// library is left sorted by similarity key unless stopped.
int SurveySimilarThumbnails(PictureDb& db, const std::vector<int>& indices, const SurveyProgressCallback& progress);

// The runtime's asctime form, "Wed Jan 02 03:04:05 2008\n", in English whatever the locale.
std::string AsctimeText(const std::tm& time);

// Writes the header, an empty line and "group path" for every grouped item in the
// library's order. False, with no file written, when the file cannot be created.
bool WriteDupList(PictureDb& db, const std::string& path, const std::tm& now);

// Sorts the library by path, ungroups every item and gives the listed paths still in
// the library their group numbers back. False, with every key as it was, when the file
// cannot be opened; *headerLine receives the file's first line.
bool ReadDupList(PictureDb& db, const std::string& path, std::string* headerLine);
