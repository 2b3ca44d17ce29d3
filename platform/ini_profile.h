#pragma once
// The settings file: profile semantics over an ini file in CP932 with CR LF.
// Sections and keys compare case-insensitively (ASCII letters only, never a trail
// byte); values are stored as they are, without quoting or escaping. Every line the
// program does not change, comments and foreign sections included, survives a rewrite.
#include <QString>
#include <string>
#include <string_view>
#include <vector>

class IniProfile {
public:
    // Reads the file into memory. A missing file is an empty profile (the first write
    // creates it); false only when the file exists but cannot be read.
    bool Open(const QString& nativePath);
    const QString& FileName() const { return m_path; }

    // A key that is missing or has an empty value gives the default.
    std::string GetString(std::string_view section, std::string_view key, std::string_view def) const;
    // A leading signed decimal, saturated to int; 0 for a value that is not a number.
    int GetInt(std::string_view section, std::string_view key, int def) const;
    // Read in the "C" locale whatever the process locale is; 0 for a value that is not a number.
    double GetReal(std::string_view section, std::string_view key, double def) const;

    // Each write rewrites the whole file unless a Batch is open; the result tells
    // whether the file on disk now holds the value.
    bool WriteString(std::string_view section, std::string_view key, std::string_view value);
    bool WriteInt(std::string_view section, std::string_view key, int value);
    // Six decimals in the "C" locale, as "%f" writes under it.
    bool WriteReal(std::string_view section, std::string_view key, double value);

    // Writes the file when something changed since the last successful write.
    bool Flush();

    // Holds the rewrites back while a settings section writes dozens of keys, so the
    // file is replaced once; the batch that closes last writes it.
    class Batch {
    public:
        explicit Batch(IniProfile& profile) : m_profile(profile) { ++m_profile.m_batchDepth; }
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        IniProfile& m_profile;
    };

private:
    struct KeyLine {
        std::size_t line;
        std::string_view key;  // as the file spells it
        std::string_view value;
    };

    bool FindKey(std::string_view section, std::string_view key, KeyLine* found) const;
    std::size_t FindSection(std::string_view section) const;
    std::size_t EndOfSection(std::size_t header) const;
    bool Store(std::string_view section, std::string_view key, std::string_view value);

    QString m_path;
    std::vector<std::string> m_lines;
    int m_batchDepth = 0;
    bool m_dirty = false;
};

// The program's one settings file; start-up opens it in the program folder.
IniProfile& Profile();
