#pragma once
// A library folder holding A (with x) and b, its tree opened down to A\x:
// node 0 the library folder, 1 A, 2 A\x, 3 b; every label 20 pixels wide.
#include "library/folder_tree.h"
#include "platform/native_path.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class OpenFolderTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        for (const char* folder : {"A/x", "b"})
            ASSERT_TRUE(QDir(m_dir.path()).mkpath(QString::fromLatin1(folder)));
        tree.AddRootNode(StoredPath(m_dir.path()) + "\\");
        ASSERT_TRUE(tree.ExpandNode(0));
        ASSERT_TRUE(tree.ExpandNode(1));
        ASSERT_EQ(tree.NodeCount(), 4);
        for (int i = 0; i < tree.NodeCount(); ++i)
            SetLabelWidth(i, 20);
    }

    void SetLabelWidth(int index, int width)
    {
        FolderNode node;
        tree.GetNode(index, node);
        node.labelWidth = width;
        tree.SetNode(index, node);
    }

    QTemporaryDir m_dir;
    FolderTree tree;
};
