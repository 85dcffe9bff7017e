#include "app_fixture.h"

#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

using Page = StartupGateController::Page;

// What the window shows at start: the page the gate chooses, a damaged store, the stored
// appearance and language.
class TestAppStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QQuickStyle::setStyle(u"Material"_s); }
    void localModeWithSettingsShowsTheShellOnBacklogWhenTodayIsEmpty();
    void localModeWithoutSettingsShowsOnboarding();
    void damagedStoreShowsTheErrorAndKeepsTheFile();
    void edelIsDarkWithItsSurface();
    void storedEnglishLocaleShowsEnglishTexts_data();
    void storedEnglishLocaleShowsEnglishTexts();
};

void TestAppStart::localModeWithSettingsShowsTheShellOnBacklogWhenTodayIsEmpty()
{
    AppFixture f(u"INSERT INTO settings (user_id) VALUES ('local-user')"_s);
    QVERIFY(f.loaded);
    QCOMPARE(f.window()->title(), u"tavrel"_s);
    QTRY_COMPARE(f.app->gate().page(), Page::Shell);
    QTRY_VERIFY(f.find(u"backlogPage"_s) && f.find(u"backlogPage"_s)->isVisible());
    QVERIFY(!f.find(u"todayPage"_s)->isVisible());
}

void TestAppStart::localModeWithoutSettingsShowsOnboarding()
{
    AppFixture f;
    QVERIFY(f.loaded);
    QTRY_COMPARE(f.app->gate().page(), Page::Onboarding);
    QVERIFY(!f.find(u"todayPage"_s));
}

void TestAppStart::damagedStoreShowsTheErrorAndKeepsTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"tavrel.sqlite"_s);
    const QByteArray garbage(4096, '#');
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    {
        QQmlApplicationEngine engine;
        TavrelApplication app(AppConfig {}, path);
        QVERIFY(app.load(engine));
        QTRY_COMPARE(app.gate().page(), Page::Error);
        QVERIFY2(app.gate().errorText().contains(u"not a database"_s), qPrintable(app.gate().errorText()));
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), garbage);
}

void TestAppStart::edelIsDarkWithItsSurface()
{
    AppFixture f(u"INSERT INTO settings (user_id, appearance) VALUES ('local-user', 'edel')"_s);
    f.app->theme().setProperty("animationDuration", 0);
    QTRY_VERIFY(f.app->theme().property("dark").toBool());
    QTRY_COMPARE(f.window()->color(), QColor(0xFF14181C));
}

void TestAppStart::storedEnglishLocaleShowsEnglishTexts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("todayLabel");
    QTest::newRow("en") << u"'en'"_s << u"Today"_s;
    QTest::newRow("de") << u"'de'"_s << u"Heute"_s;
}

void TestAppStart::storedEnglishLocaleShowsEnglishTexts()
{
    QFETCH(QString, locale);
    QFETCH(QString, todayLabel);
    AppFixture f(u"INSERT INTO settings (user_id, locale) VALUES ('local-user', "_s + locale + u')');
    QTRY_COMPARE(f.app->gate().page(), Page::Shell);
    QTRY_COMPARE(QCoreApplication::translate("NavigationBar", "Today"), todayLabel);
    QTRY_VERIFY(f.find(u"destination0"_s));
    QTRY_COMPARE(f.find(u"destination0"_s)->property("label").toString(), todayLabel);
}

QTEST_MAIN(TestAppStart)
#include "tst_app_start.moc"
