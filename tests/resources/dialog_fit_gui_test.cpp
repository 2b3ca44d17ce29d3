// Every dialog template built in both languages with the fonts that stand in for the
// templates' own: each text fits its control, each line a text breaks itself whole, no
// two visible controls overlap, and the dialog fits a 1024 x 768 work area (1920 x 1080
// when the process runs at scale 2, where the dialog may scroll but must stay on the
// screen).
#include "platform/codepage.h"
#include "platform/dialog_builder.h"
#include "platform/fonts.h"
#include "platform/resources.h"
#include "resources/builtin_resources.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>

#include <cstdlib>

namespace {

QString Plain(QString text)
{
    return text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
}

// What the control must hold, measured by its own font: empty where it fits.
QString TextOverflow(const QWidget* control)
{
    const QFontMetrics metrics(control->font());
    const QStyle* style = control->style();
    QSize room, text;
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        const int indent = label->frameWidth() > 0 ? metrics.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
        room = label->contentsRect().size() - QSize(indent, 0);
        text = metrics.boundingRect(QRect(QPoint(0, 0), room), Qt::TextWordWrap, label->text()).size();
        // A line the text breaks itself is never broken again, leaving a word alone.
        for (const QString& line : label->text().split(u'\n'))
            if (label->text().contains(u'\n') && metrics.horizontalAdvance(line) > room.width())
                return QStringLiteral("the line \"%1\" breaks in %2 px").arg(line).arg(room.width());
    } else if (qobject_cast<const QCheckBox*>(control) || qobject_cast<const QRadioButton*>(control)) {
        const int mark = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, control) +
                         style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, control);
        room = control->size() - QSize(mark, 0);
        text = QSize(metrics.horizontalAdvance(Plain(static_cast<const QAbstractButton*>(control)->text())), metrics.height());
    } else if (const auto* button = qobject_cast<const QPushButton*>(control)) {
        room = control->size() - QSize(style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, control), 0);
        text = QSize(metrics.horizontalAdvance(Plain(button->text())), metrics.height());
    } else {
        return {};
    }
    if (text.width() == 0 || (text.width() <= room.width() && text.height() <= room.height()))
        return {};
    return QStringLiteral("text %1x%2 in %3x%4").arg(text.width()).arg(text.height()).arg(room.width()).arg(room.height());
}

QString Describe(const QWidget* control)
{
    const auto* button = qobject_cast<const QAbstractButton*>(control);
    const auto* label = qobject_cast<const QLabel*>(control);
    const QString text = button ? button->text() : label ? label->text() : QString();
    return QStringLiteral("%1 #%2 \"%3\"").arg(QString::fromLatin1(control->metaObject()->className()))
        .arg(ControlId(control)).arg(text.left(40));
}

// A group box frames the controls inside it; any other pair must stand apart.
QStringList Overlaps(const QList<QWidget*>& controls)
{
    QStringList found;
    for (qsizetype i = 0; i < controls.size(); ++i)
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            const QRect a = controls[i]->geometry(), b = controls[j]->geometry();
            const bool frame = qobject_cast<QGroupBox*>(controls[i]) || qobject_cast<QGroupBox*>(controls[j]);
            if (a.intersects(b) && !(frame && (a.contains(b) || b.contains(a))))
                found << Describe(controls[i]) + QStringLiteral(" / ") + Describe(controls[j]);
        }
    return found;
}

struct Language {
    const char* name;
    bool english;
    friend void PrintTo(const Language& language, std::ostream* os) { *os << language.name; }
};

class DialogFitTest : public ::testing::TestWithParam<Language> {
protected:
    static void SetUpTestSuite() { InstallFontSubstitutions(); }

    ResourceSet Tables() const
    {
        Resources resources;
        if (GetParam().english)
            EXPECT_TRUE(resources.LoadModule(QStringLiteral(LORIX_TEST_ENGLISH_MODULE)));
        else
            resources.Install(JapaneseResources(), false);
        return resources.Tables();
    }

    // The screens the program is used on, in the process's own pixels.
    static QRect WorkArea()
    {
        const qreal scale = qApp->devicePixelRatio();
        return QRect(QPoint(0, 0), (scale > 1.5 ? QSizeF(1920, 1080) / scale : QSizeF(1024, 768)).toSize());
    }

    // Set LORIX_DIALOG_SHOTS to a folder to look at every dialog as built.
    void SaveShot(TemplateDialog& dialog, int id) const
    {
        const char* folder = std::getenv("LORIX_DIALOG_SHOTS");
        if (!folder)
            return;
        QDir().mkpath(QString::fromLocal8Bit(folder));
        dialog.grab().save(QStringLiteral("%1/%2_%3_x%4.png").arg(QString::fromLocal8Bit(folder))
                               .arg(id).arg(QString::fromLatin1(GetParam().name)).arg(qApp->devicePixelRatio()));
    }
};

TEST_P(DialogFitTest, EveryTextFitsAndNoControlsOverlap)
{
    const ResourceSet tables = Tables();
    ASSERT_FALSE(tables.dialogs.empty());
    for (const auto& [id, layout] : tables.dialogs) {
        SCOPED_TRACE(testing::Message() << "dialog " << id << " " << FromCp932(layout.caption).toStdString());
        TemplateDialog dialog(layout);
        QList<QWidget*> shown;
        for (QWidget* control : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!control->isHidden())
                shown << control;
        for (const QWidget* control : shown) {
            const QString overflow = TextOverflow(control);
            EXPECT_TRUE(overflow.isEmpty()) << Describe(control).toStdString() << ": " << overflow.toStdString();
        }
        const QStringList overlaps = Overlaps(shown);
        EXPECT_TRUE(overlaps.isEmpty()) << overlaps.join(u'\n').toStdString();
        for (const QWidget* control : shown)
            EXPECT_TRUE(dialog.rect().contains(control->geometry())) << Describe(control).toStdString();
        SaveShot(dialog, id);
    }
}

TEST_P(DialogFitTest, EveryDialogFitsTheWorkArea)
{
    const QRect area = WorkArea();
    for (const auto& [id, layout] : Tables().dialogs) {
        SCOPED_TRACE(testing::Message() << "dialog " << id);
        TemplateDialog dialog(layout);
        const QSize natural = dialog.size();
        if (qApp->devicePixelRatio() < 1.5) {
            EXPECT_TRUE(natural.width() <= area.width() && natural.height() <= area.height())
                << natural.width() << "x" << natural.height();
        }
        dialog.FitInto(area);
        EXPECT_LE(dialog.width(), area.width());
        EXPECT_LE(dialog.height(), area.height());
        // Every button stays reachable: on the dialog, or on a page its scroll area shows.
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (!button->isHidden()) {
                EXPECT_TRUE(button->parentWidget()->rect().contains(button->geometry())) << Describe(button).toStdString();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, DialogFitTest, ::testing::Values(Language{"Japanese", false}, Language{"English", true}));

}  // namespace
