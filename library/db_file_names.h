#pragma once
// Names of the database files inside the database folder.
inline constexpr char kIndexFileName[] = "lorix_idx.dat";
inline constexpr char kDataFileName[] = "lorix_dat.dat";
inline constexpr char kKeywordFileName[] = "lorix_kwd.dat";
inline constexpr char kPathFileName[] = "lorix_fnm.dat";
inline constexpr char kUrlFileName[] = "lorix_url.dat";
inline constexpr char kTitleFileName[] = "lorix_ttl.dat";
inline constexpr char kColorFileName[] = "lorix_col.dat";
// What the last unit left in each file it wrote: the size and checksum of each, so
// that a start can tell a file the library wrote from one changed outside it.
inline constexpr char kWrittenFileName[] = "lorix_sum.dat";
// The CSV backup the last close left, with the written record it followed: the backup
// lists what the library holds while both are still as they were then.
inline constexpr char kBackupStampFileName[] = "lorix_bks.dat";
// Present only while a unit of new library files is being put in place.
inline constexpr char kCommitFileName[] = "lorix_commit.dat";
inline constexpr char kBackupSuffix[] = ".bak";
inline constexpr char kTempSuffix[] = ".tmp";
inline constexpr char kLibraryFolderName[] = "Favorites\\";
