#pragma once
// The current resources: every lookup of a string, menu, accelerator table,
// toolbar or dialog template goes through the one object CurrentResources().
// Start-up installs the built-in Japanese tables (resources/builtin_resources.h),
// then lets the English module replace them when it loads.
#include "platform/resource_tables.h"

#include <QKeySequence>
#include <QString>
#include <memory>
#include <string>

class QLibrary;

class Resources {
public:
    Resources();
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    // Makes tables whose texts are UTF-8 current, converting every text to CP932.
    // Returns false when a text held a character CP932 cannot (it became "?").
    bool Install(ResourceSet tables, bool english);

    // Loads a resource module and makes its tables current with the English flag
    // set. A missing file, a file that does not load, lacks the entry point or
    // refuses our schema version returns false and leaves the tables as they were,
    // without a message. The module stays loaded for the rest of the run.
    bool LoadModule(const QString& path);

    // The application object's English-resources flag: 1 when a module's tables
    // are current, else 0.
    int EnglishFlag() const { return m_english ? 1 : 0; }

    // CP932 text of a string id; empty when the id has no text.
    std::string String(int id) const;
    // null when the id is missing.
    const Menu* FindMenu(int id) const;
    const AcceleratorTable* FindAccelerators(int id) const;
    const Toolbar* FindToolbar(int id) const;
    const DialogTemplate* FindDialog(int id) const;

    const ResourceSet& Tables() const { return m_tables; }

private:
    ResourceSet m_tables;
    bool m_english = false;
    std::unique_ptr<QLibrary> m_module;
};

Resources& CurrentResources();

// The key sequence a QAction or QShortcut takes for an accelerator entry.
QKeySequence KeySequenceOf(const Accelerator& accelerator);
