#pragma once

#include "app/tavrel_application.h"
#include "data/task_repository.h"
#include "fixed_clock.h"
#include "wait_for.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The whole app on a temporary store and preferences, in an offscreen window, and the steps the
// window tests take.
class AppFixture
{
public:
    explicit AppFixture(const QString &seedSql = {}, const Clock &clock = Clock::system(),
        const AppConfig &config = {}, SecretStore *secrets = nullptr)
    {
        if (!seedSql.isEmpty()) {
            AppDatabase database(path());
            auto seed = [seedSql](SqlConnection &c) { c.executeScript(seedSql); };
            waitForTask(database.write(std::move(seed)));
        }
        // No window geometry or update schedule carries over from one test to the next.
        qputenv("TAVREL_DATA_DIR", dir.path().toLocal8Bit());
        app = std::make_unique<TavrelApplication>(config, path(), clock, secrets);
        loaded = app->load(engine);
    }

    ~AppFixture() { qunsetenv("TAVREL_DATA_DIR"); }

    QString path() const { return dir.filePath(u"tavrel.sqlite"_s); }

    QQuickWindow *window() const { return qobject_cast<QQuickWindow *>(engine.rootObjects().value(0)); }

    // Searches the visual tree, which also holds the items that repeaters create.
    QQuickItem *find(const QString &objectName) const
    {
        return window() ? findIn(window()->contentItem(), objectName) : nullptr;
    }

    static QQuickItem *findIn(QQuickItem *item, const QString &objectName)
    {
        if (item->objectName() == objectName)
            return item;
        for (QQuickItem *child : item->childItems()) {
            if (QQuickItem *found = findIn(child, objectName))
                return found;
        }
        return nullptr;
    }

    QTemporaryDir dir;
    QQmlApplicationEngine engine;
    std::unique_ptr<TavrelApplication> app;
    bool loaded = false;
};

// Two open tasks in today's list, so that the duel button shows.
inline void planTwoTasks(AppFixture &f)
{
    TaskRepository &tasks = *f.app->providers().taskRepository();
    for (const QString &title : { u"Write the offer"_s, u"Call the bank"_s })
        waitForTask(tasks.moveToToday(waitForTask(tasks.createInBacklog({ .title = title }))));
}

inline QQuickItem *topPage(AppFixture &f)
{
    return f.find(u"taskPages"_s)->property("currentItem").value<QQuickItem *>();
}

inline void click(AppFixture &f, QQuickItem *item)
{
    QTest::mouseClick(
        f.window(), Qt::LeftButton, {}, item->mapToScene(item->boundingRect().center()).toPoint());
}

// Switches to the tab of that navigation destination. A click can land while the bar is still
// settling into place, so it is repeated until the tab's page shows. The shell picks its first tab
// once the day's list is known after the rollover, so clicks wait for that choice.
inline void showTab(AppFixture &f, const QString &destination, const QString &page)
{
    QTRY_VERIFY(f.app->gate().todayTaskCount() >= 0);
    QTest::qWait(20);
    QTRY_VERIFY(f.find(destination) && f.find(page));
    QTRY_VERIFY((click(f, f.find(destination)), f.find(page)->isVisible()));
}

// The texts in the top bar of `page` set in the title size whose letter spacing is not the theme's.
inline QStringList titlesOffTheTheme(AppFixture &f, QQuickItem *page, QQuickItem *item = nullptr)
{
    item = item ? item : page;
    QStringList off;
    const QmlTheme &theme = f.app->theme();
    if (item->inherits("QQuickText") && item->isVisible()
        && item->mapToItem(page, QPointF()).y() < theme.property("topBarHeight").toInt()) {
        const QFont font = item->property("font").value<QFont>();
        // The font keeps letter spacing in 1/64 pixel steps.
        if (font.family() == theme.property("fontFamily").toString()
            && font.pixelSize() == theme.property("topBarTitleSize").toInt()
            && qAbs(font.letterSpacing() - theme.property("topBarTitleLetterSpacing").toReal()) > 0.02)
            off.append(item->property("text").toString());
    }
    for (QQuickItem *child : item->childItems())
        off += titlesOffTheTheme(f, page, child);
    return off;
}
