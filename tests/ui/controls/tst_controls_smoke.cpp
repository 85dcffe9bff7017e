#include "logged_problems.h"
#include "quick_test_setup.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

// Loads every QML file of Tavrel.Controls once in a window and renders a frame, so a file that no
// longer parses, names a missing type or throws in a binding fails here.
class TestControlsSmoke : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_setup.applicationAvailable();
        m_engine = std::make_unique<QQmlEngine>();
        m_setup.qmlEngineAvailable(m_engine.get());
    }

    void everyComponentLoads_data()
    {
        QTest::addColumn<QString>("type");
        const QStringList files = QDir(u":/qt/qml/Tavrel/Controls"_s).entryList({ u"*.qml"_s }, QDir::Files);
        QVERIFY(files.size() >= 20);
        // Singletons are reached by name, never made.
        QFile qmldir(u":/qt/qml/Tavrel/Controls/qmldir"_s);
        QVERIFY(qmldir.open(QIODevice::ReadOnly));
        QStringList singletons;
        for (const QByteArray &line : qmldir.readAll().split('\n')) {
            if (line.startsWith("singleton "))
                singletons.append(QString::fromUtf8(line.split(' ').value(1)));
        }
        QVERIFY(singletons.contains(u"Icons"_s));
        for (const QString &file : files) {
            if (!singletons.contains(file.chopped(4)))
                QTest::newRow(qPrintable(file)) << file.chopped(4);
        }
    }

    void everyComponentLoads()
    {
        QFETCH(QString, type);
        const QString source = uR"(import QtQuick
import QtQuick.Controls
import Tavrel.Controls
ApplicationWindow {
    width: 420; height: 360; visible: true
    %1 { id: shown }
    Component.onCompleted: if (shown.open !== undefined) shown.open()
})"_s.arg(type);

        QStringList problems;
        QQmlComponent component(m_engine.get());
        bool madeWindow = false;
        QImage frame;
        {
            const LoggedProblems logged;
            component.setData(source.toUtf8(), QUrl(u"qrc:/smoke/"_s + type + u".qml"_s));
            std::unique_ptr<QObject> object(component.create());
            auto *window = qobject_cast<QQuickWindow *>(object.get());
            madeWindow = window;
            // Grab from the running window: grabbing one that was never shown leaks its textures.
            if (window && QTest::qWaitForWindowExposed(window))
                frame = window->grabWindow();
            QCoreApplication::processEvents();
            // Hidden first, so the render loop releases the window's textures before it goes.
            if (window)
                window->hide();
            object.reset();
            problems = logged.messages();
        }

        QVERIFY2(component.errors().isEmpty(), qPrintable(component.errorString()));
        QVERIFY(madeWindow);
        QVERIFY(!frame.isNull());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

private:
    QuickTestSetup m_setup;
    std::unique_ptr<QQmlEngine> m_engine;
};

QTEST_MAIN(TestControlsSmoke)
#include "tst_controls_smoke.moc"
