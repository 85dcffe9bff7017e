#include "app/app_config.h"
#include "app/tavrel_application.h"
#include "logged_problems.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// What a type needs to be made on its own, beyond `Type {}`: the required properties that its
// screen would set.
const QHash<QString, QString> s_needs {
    { u"Tavrel.Today/TodayTopBar"_s, u"controller: TodayController { providers: Providers }"_s },
    { u"Tavrel.Today/TodayTaskList"_s, u"controller: TodayController { providers: Providers }"_s },
    { u"Tavrel.Today/TodayRowMenu"_s, u"controller: TodayController { providers: Providers }"_s },
    { u"Tavrel.Today/TodayHintHeader"_s, u"controller: TodayController { providers: Providers }"_s },
    { u"Tavrel.Today/UnplannedTimeRow"_s, u"controller: TodayCapacityController { providers: Providers }"_s },
    { u"Tavrel.Capture/CaptureDetails"_s, u"controller: QuickCaptureController { providers: Providers }"_s },
    { u"Tavrel.Focus/FocusBody"_s, u"controller: FocusController { providers: Providers }"_s },
    { u"Tavrel.TaskDetail/TaskDetailBody"_s, u"controller: TaskDetailController { providers: Providers }"_s },
    { u"Tavrel.Triage/TriageStartPage"_s, u"controller: TriageController { providers: Providers }"_s },
    { u"Tavrel.Settings/AppearanceCard"_s, u"appearance: \"frisch\""_s },
    { u"Tavrel.Today/TodayTaskMouseArea"_s, u"target: Item {}"_s },
    { u"Tavrel.App/CarryOverlay"_s, u"today: Item {}\nbacklog: Item {}"_s },
    // List rows take what their model's row holds.
    { u"Tavrel.Goals/GoalRow"_s,
        u"goalId: \"g\"; name: \"House\"; status: \"active\"; contextLine: \"\"; alignmentLines: []"_s },
    { u"Tavrel.Today/TodayTaskRow"_s,
        u"index: 0; taskId: \"t\"; title: \"Call the bank\"; done: false; important: false; urgent: false; "
        u"priorityLevel: null; estimatedMinutes: 0; isStart: false; reorderKey: \"t\""_s },
};

// Types that only another object can give what they need; they are made with it, in its tests.
const QHash<QString, QString> s_exceptions {
    // A triage runner comes from TriageController.startAssigning(), never on its own.
    { u"Tavrel.Triage/TriageRunner"_s, u"needs a TriageRunnerController"_s },
    { u"Tavrel.Triage/TriageCard"_s, u"needs a TriageRunnerController"_s },
};

struct ModuleType
{
    QString uri;
    QString name;
    bool singleton = false;
};

// The module's QML files from its qmldir, and its C++ types from the qmltypes file the qmldir names.
// Types QML cannot make (models owned by a controller, anonymous and value types) are left out.
QList<ModuleType> typesOf(const QString &moduleDir)
{
    QFile qmldir(moduleDir + u"/qmldir"_s);
    if (!qmldir.open(QIODevice::ReadOnly))
        return {};
    QString uri;
    QString typeinfo;
    QList<ModuleType> types;
    for (const QString &line : QString::fromUtf8(qmldir.readAll()).split(u'\n')) {
        const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        if (words.value(0) == u"module"_s)
            uri = words.value(1);
        else if (words.value(0) == u"typeinfo"_s)
            typeinfo = words.value(1);
        else if (words.size() == 4 && words.value(0) == u"singleton"_s)
            types.append({ uri, words.value(1), true });
        else if (words.size() == 3 && words.value(2).endsWith(u".qml"_s))
            types.append({ uri, words.value(0), false });
    }
    QFile info(moduleDir + u'/' + typeinfo);
    if (typeinfo.isEmpty() || !info.open(QIODevice::ReadOnly))
        return types;
    // One "Component {" block per C++ type; only exported reference types are QML elements.
    const QStringList blocks = QString::fromUtf8(info.readAll()).split(u"\n    Component {"_s).mid(1);
    static const QRegularExpression exported(uR"(exports: \["([^/"]+)/(\w+) )"_s);
    for (const QString &block : blocks) {
        const QRegularExpressionMatch match = exported.match(block);
        const bool singleton = block.contains(u"isSingleton: true"_s);
        if (!match.hasMatch() || !block.contains(u"accessSemantics: \"reference\""_s)
            || (block.contains(u"isCreatable: false"_s) && !singleton))
            continue;
        types.append({ match.captured(1), match.captured(2), singleton });
    }
    return types;
}

} // namespace

// Makes every type the app's modules register, once: a C++ type or QML file that no longer loads,
// misses a type, throws in a binding or warns while it is made fails here with its name.
// Singletons are read, not made.
class TestQmlTypes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QQuickStyle::setStyle(u"Material"_s);
        QVERIFY(m_dir.isValid());
        m_app = std::make_unique<TavrelApplication>(AppConfig {}, m_dir.filePath(u"tavrel.sqlite"_s));
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(u"qrc:/qt/qml"_s);
    }

    void cleanupTestCase()
    {
        m_engine.reset();
        m_app.reset();
    }

    void everyTypeIsMade_data()
    {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("singleton");
        const QDir modules(QStringLiteral(TAVREL_QML_DIR "/Tavrel"));
        int count = 0;
        for (const QString &module : modules.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            // The controls' picture maker is a test's module, not the app's.
            if (module == u"ControlsShowcase"_s)
                continue;
            for (const ModuleType &type : typesOf(modules.filePath(module))) {
                const QString tag = type.uri + u'/' + type.name;
                QTest::newRow(qPrintable(tag)) << type.uri << type.name << type.singleton;
                ++count;
            }
        }
        // A broken walk would otherwise pass with nothing to check.
        QVERIFY(count > 100);
    }

    void everyTypeIsMade()
    {
        QFETCH(QString, uri);
        QFETCH(QString, name);
        QFETCH(bool, singleton);
        const QString tag = uri + u'/' + name;
        if (s_exceptions.contains(tag))
            QSKIP(qPrintable(s_exceptions.value(tag)));
        const QString body
            = singleton ? u"property var read: %1"_s.arg(name) : u"%1 { %2 }"_s.arg(name, s_needs.value(tag));
        const QString source = uR"(import QtQuick
import QtQuick.Controls
import Tavrel.Data
import %1
ApplicationWindow {
    width: 480; height: 860
    %2
})"_s.arg(uri, body);

        QStringList problems;
        QQmlComponent component(m_engine.get());
        bool readSingleton = false;
        {
            const LoggedProblems logged;
            component.setData(source.toUtf8(), QUrl(u"qrc:/types/"_s + name + u".qml"_s));
            std::unique_ptr<QObject> object(component.create());
            QCoreApplication::processEvents();
            readSingleton = object && !object->property("read").isNull();
            object.reset();
            problems = logged.messages();
        }

        QVERIFY2(component.errors().isEmpty(), qPrintable(tag + u": "_s + component.errorString()));
        QVERIFY2(problems.isEmpty(), qPrintable(tag + u": "_s + problems.join(u'\n')));
        if (singleton)
            QVERIFY2(readSingleton, qPrintable(tag + u" reads as nothing"_s));
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TavrelApplication> m_app;
    std::unique_ptr<QQmlEngine> m_engine;
};

QTEST_MAIN(TestQmlTypes)
#include "tst_qml_types.moc"
