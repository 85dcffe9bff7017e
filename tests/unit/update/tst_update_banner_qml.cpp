/*
 * Loads the UpdateBanner QML component into a real QQuickView and drives it against the local
 * manifest server held by UpdateFixture. The fixture's context is injected process-wide before
 * each test and withdrawn after it. Each test sets the server's answer before showBanner, because
 * showing the banner starts the check by itself. The root item's visibility is the banner's
 * observable state, and its children are found by object name. Clicks go through the window at
 * each item's centre, so the buttons must be laid out and on screen.
 */
#include "update_fixture.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTest>

using namespace Qt::StringLiterals;

// The banner as the home shell shows it: hidden until the check after the first frame finds a
// newer version, then the message and its two buttons.
class TestUpdateBannerQml : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void appearsAfterTheFirstFrameWithTheVersion();
    void downloadOpensAndLaterHides();
    void staysHiddenWhenUpToDate();

private:
    void showBanner();
    QQuickItem *child(const char *name) const;
    void click(const char *name);

    std::unique_ptr<UpdateFixture> m_f;
    std::unique_ptr<QQuickView> m_view;
};

void TestUpdateBannerQml::initTestCase()
{
    // The Controls style has to be chosen before any QML engine loads Controls, so it is set once
    // for the whole run.
    QQuickStyle::setStyle(u"Material"_s);
}

void TestUpdateBannerQml::init()
{
    m_f = std::make_unique<UpdateFixture>();
    QVERIFY(m_f->server.isListening());
    // The banner reaches the fixture's services only through this injection, so it must happen
    // before showBanner loads the QML.
    UpdateContext::inject(&m_f->context);
}

void TestUpdateBannerQml::cleanup()
{
    // The view goes first so the banner is destroyed while the context it uses still exists. The
    // injection is then cleared before the fixture it points into is freed.
    m_view.reset();
    UpdateContext::inject(nullptr);
    m_f.reset();
}

void TestUpdateBannerQml::showBanner()
{
    m_view = std::make_unique<QQuickView>();
    m_view->engine()->addImportPath(u"qrc:/qt/qml"_s);
    m_view->setResizeMode(QQuickView::SizeRootObjectToView);
    m_view->setSource(QUrl(u"qrc:/qt/qml/Tavrel/Update/UpdateBanner.qml"_s));
    // If the QML fails to load, the engine's errors become the failure message.
    QVERIFY2(m_view->status() == QQuickView::Ready, qPrintable(QDebug::toString(m_view->errors())));
    m_view->resize(640, 72);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

QQuickItem *TestUpdateBannerQml::child(const char *name) const
{
    return m_view->rootObject()->findChild<QQuickItem *>(QString::fromLatin1(name));
}

void TestUpdateBannerQml::click(const char *name)
{
    QQuickItem *item = child(name);
    QVERIFY(item);
    // The centre is in scene coordinates, which for a QQuickView are the window coordinates
    // mouseClick expects. For example, a 100×40 button at scene position (500, 16) is clicked at
    // (550, 36).
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, centre.toPoint());
}

void TestUpdateBannerQml::appearsAfterTheFirstFrameWithTheVersion()
{
    // The 100 ms delay leaves time to see that the banner is still hidden just after the first
    // frame.
    m_f->server.answer(200, UpdateFixture::manifest("1.0.6"), std::chrono::milliseconds(100));
    showBanner();
    QVERIFY(!m_view->rootObject()->isVisible());

    QTRY_VERIFY(m_view->rootObject()->isVisible());
    QCOMPARE(child("message")->property("text").toString(), u"Version 1.0.6 is available"_s);
    // Showing the banner triggers exactly one check.
    QCOMPARE(m_f->server.requestCount(), 1);
}

void TestUpdateBannerQml::downloadOpensAndLaterHides()
{
    m_f->server.answer(200, UpdateFixture::manifest("1.0.6"));
    showBanner();
    QTRY_VERIFY(m_view->rootObject()->isVisible());

    click("downloadButton");
    QCOMPARE(m_f->opener.opened, QList { QUrl(u"https://tavrel.app/download/tavrel-1.0.6.exe"_s) });
    // Download leaves the banner up. Only Later hides it, and it also records the version as
    // snoozed in the store.
    QVERIFY(m_view->rootObject()->isVisible());

    click("laterButton");
    QVERIFY(!m_view->rootObject()->isVisible());
    QCOMPARE(m_f->store.read().snoozedVersion, u"1.0.6"_s);
}

void TestUpdateBannerQml::staysHiddenWhenUpToDate()
{
    m_f->server.answer(200, UpdateFixture::manifest("1.0.5"));
    showBanner();
    // Waiting for the request and the stored check time means visibility is tested after the
    // answer was handled, not before it arrived.
    QTRY_COMPARE(m_f->server.requestCount(), 1);
    QTRY_VERIFY(m_f->store.read().lastCheck.has_value());
    QVERIFY(!m_view->rootObject()->isVisible());
}

QTEST_MAIN(TestUpdateBannerQml)
#include "tst_update_banner_qml.moc"
