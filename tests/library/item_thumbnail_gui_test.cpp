/*
 * Checks how an ItemThumbnailMaker turns a file's platform icon into a thumbnail. The tests write
 * small shortcut files into a temporary folder and pass their stored paths to one maker, whose
 * first success decides what later calls give. The last test takes the application's style and
 * icon theme away for its duration, so the picture must come from the program itself.
 */
#include "library/item_thumbnail.h"
#include "platform/native_path.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QProxyStyle>
#include <QStyle>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace {

const RgbColor kSilver{192, 192, 192};

class IconThumbnailTest : public ::testing::Test {
protected:
    // The file closes on return, so its buffered text is on disk before the caller hands the path
    // to the maker.
    std::string WriteShortcut(const char* name)
    {
        const QString path = m_folder.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[InternetShortcut]\r\nURL=http://127.0.0.1/\r\n");
        return StoredPath(path);
    }

    QTemporaryDir m_folder;
    // GoogleTest builds a new fixture for each test; the missing-file test needs a maker that has
    // made no icon yet.
    ItemThumbnailMaker m_maker;
};

TEST_F(IconThumbnailTest, EveryLaterFileGetsTheFirstIcon)
{
    LorixImage first;
    ASSERT_TRUE(m_maker.MakeIconThumbnail(WriteShortcut("news.url"), &first));
    EXPECT_EQ(first.Width(), 128);
    EXPECT_EQ(first.Height(), 128);
    EXPECT_EQ(first.Depth(), 24);

    LorixImage second;
    ASSERT_TRUE(m_maker.MakeIconThumbnail(WriteShortcut("other site.url"), &second));
    EXPECT_EQ(second.ToQImage(), first.ToQImage());

    // Once made, the first icon stands for any file, even one that is gone.
    LorixImage third;
    EXPECT_TRUE(m_maker.MakeIconThumbnail(StoredPath(m_folder.filePath(QStringLiteral("gone.url"))), &third));
    EXPECT_EQ(third.ToQImage(), first.ToQImage());
}

TEST_F(IconThumbnailTest, MissingFileGivesNoIconAndCachesNothing)
{
    LorixImage image;
    EXPECT_FALSE(m_maker.MakeIconThumbnail(StoredPath(m_folder.filePath(QStringLiteral("gone.url"))), &image));
    EXPECT_FALSE(image.IsValid());
    // The same maker must succeed after its failure, which shows that the failure was not kept.
    EXPECT_TRUE(m_maker.MakeIconThumbnail(WriteShortcut("here.url"), &image));
    EXPECT_TRUE(image.IsValid());
}

// A style without standard icons and no icon theme: the platform has no icon at all
// for the file, as on a bare machine.
class IconlessStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap, const QStyleOption*, const QWidget*) const override { return {}; }
};

// Names are saved, not the style pointer, because setStyle deletes the style it replaces and owns
// the new one.
class IconlessPlatform {
public:
    IconlessPlatform() : m_style(QApplication::style()->name()), m_theme(QIcon::themeName())
    {
        QIcon::setThemeName(QString());
        QApplication::setStyle(new IconlessStyle);
    }
    ~IconlessPlatform()
    {
        QApplication::setStyle(m_style);
        QIcon::setThemeName(m_theme);
    }

private:
    QString m_style;
    QString m_theme;
};

TEST_F(IconThumbnailTest, WithoutAnyPlatformIconOurOwnPictureStandsIn)
{
    // Must precede the maker's call; its destructor restores style and theme even when an ASSERT
    // leaves the test early.
    IconlessPlatform iconless;
    LorixImage image;
    ASSERT_TRUE(m_maker.MakeIconThumbnail(WriteShortcut("news.url"), &image));
    ASSERT_EQ(image.Width(), 128);
    ASSERT_EQ(image.Height(), 128);
    EXPECT_EQ(image.GetPixel(0, 0), kSilver);
    EXPECT_EQ(image.GetPixel(127, 127), kSilver);
    // Inside the globe, clear of its lines: window pixel (43, 64), rows counted bottom-up.
    EXPECT_EQ(image.GetPixel(43, 127 - 64), (RgbColor{80, 150, 230}));
}

}  // namespace
