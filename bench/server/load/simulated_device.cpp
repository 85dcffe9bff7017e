#include "simulated_device.h"

#include "test_rows.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace {

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// An upsert answers 201 when it inserted and 200 when it updated.
bool acknowledged(int status)
{
    return status >= 200 && status < 300;
}

} // namespace

SimulatedDevice::SimulatedDevice(const LoadTarget &target, Setup setup, LoadStats &stats, QObject *parent)
    : QObject(parent)
    , m_target(target)
    , m_setup(std::move(setup))
    , m_stats(stats)
{
    m_syncTimer.setInterval(10000);
    connect(&m_syncTimer, &QTimer::timeout, this, &SimulatedDevice::sync);
    m_writeTimer.setInterval(3000 + QRandomGenerator::global()->bounded(2000));
    connect(&m_writeTimer, &QTimer::timeout, this, &SimulatedDevice::write);
    m_heartbeat.setInterval(25000); // the app's heartbeat
    connect(&m_heartbeat, &QTimer::timeout, this, [this] {
        if (m_socket)
            m_socket->sendText(compact({ { u"topic"_s, u"phoenix"_s }, { u"event"_s, u"heartbeat"_s },
                { u"payload"_s, QJsonObject {} }, { u"ref"_s, QString::number(++m_ref) } }));
    });
}

void SimulatedDevice::start()
{
    openRealtime();
    m_heartbeat.start();
    // Spread the devices' runs over the interval instead of all at once.
    QTimer::singleShot(QRandomGenerator::global()->bounded(10000), this, [this] {
        if (m_stopped)
            return;
        sync();
        m_syncTimer.start();
        if (m_setup.writer)
            m_writeTimer.start();
    });
}

void SimulatedDevice::stop()
{
    m_stopped = true;
    m_syncTimer.stop();
    m_writeTimer.stop();
    m_heartbeat.stop();
    if (m_socket)
        m_socket->disconnect(this);
}

BoundHttpClient::Headers SimulatedDevice::headers(bool json) const
{
    BoundHttpClient::Headers list { { "apikey", m_target.publishableKey },
        { "Authorization", "Bearer " + m_setup.accessToken } };
    if (json)
        list.append(std::pair(QByteArray("Content-Type"), QByteArray("application/json")));
    return list;
}

void SimulatedDevice::request(const QString &kind, const QByteArray &method, const QByteArray &target,
    BoundHttpClient::Headers headers, const QByteArray &body,
    std::function<void(const BoundHttpReply &)> done)
{
    if (!m_http)
        m_http = std::make_unique<BoundHttpClient>(
            m_setup.local, QHostAddress(QString::fromLatin1(m_target.host)), m_target.port);
    ++m_requestsInFlight;
    m_http->request(method, target, headers, body, [this, kind, done](const BoundHttpReply &reply) {
        --m_requestsInFlight;
        m_stats.count(kind, reply.status);
        done(reply);
    });
}

void SimulatedDevice::sync()
{
    if (m_requestsInFlight > 0)
        return; // the previous run has not finished
    if (m_setup.reconnects) {
        m_http.reset();
        ++m_stats.freshConnections;
    }
    request(u"sync: table_versions"_s, "POST", "/rest/v1/rpc/table_versions", headers(true), "{}",
        [this](const BoundHttpReply &reply) {
            if (reply.status != 200)
                return;
            m_stats.versionsMs.append(reply.ms);
            const QJsonArray rows = QJsonDocument::fromJson(reply.body).array();
            for (const QJsonValue &row : rows) {
                const QString table = row[u"table_name"_s].toString();
                const qint64 version = row[u"version"_s].toInteger();
                if (m_versions.value(table) != version) {
                    m_versions.insert(table, version);
                    fetch(table);
                }
            }
        });
}

void SimulatedDevice::fetch(const QString &table)
{
    const QByteArray target = "/rest/v1/" + table.toLatin1()
        + (table == "subtasks"_L1 ? "?select=*"_ba : "?select=*&user_id=eq."_ba + m_setup.userId.toLatin1());
    BoundHttpClient::Headers list = headers(false);
    list.append(std::pair(QByteArray("Accept-Profile"), QByteArray("public")));
    if (m_etags.contains(table))
        list.append(std::pair(QByteArray("If-None-Match"), QByteArray(m_etags.value(table))));
    request(u"sync: table fetch"_s, "GET", target, list, {}, [this, table](const BoundHttpReply &reply) {
        if (reply.status != 200 && reply.status != 304)
            return;
        m_stats.fetchMs.append(reply.ms);
        if (reply.status == 304)
            ++m_stats.notModified;
        else
            m_etags.insert(table, reply.header("etag"));
    });
}

// A new task, or every third time a new title for one written before; then an event of it.
void SimulatedDevice::write()
{
    if (m_requestsInFlight > 0)
        return;
    QJsonObject row = rowFor(u"tasks"_s, m_setup.userId, {});
    if (++m_writes % 3 == 0 && !m_myTasks.isEmpty())
        row.insert(u"id"_s, m_myTasks[QRandomGenerator::global()->bounded(int(m_myTasks.size()))]);
    const QString id = row[u"id"_s].toString();
    const QString title = u"load %1 %2"_s.arg(m_setup.channel).arg(m_writes);
    row.insert(u"title"_s, title);
    BoundHttpClient::Headers list = headers(true);
    list.append(std::pair(QByteArray("Prefer"), QByteArray("resolution=merge-duplicates,return=minimal")));
    list.append(std::pair(QByteArray("Content-Profile"), QByteArray("public")));
    m_stats.sentAtNs.insert(title, m_stats.clock.nsecsElapsed());
    request(u"write"_s, "POST", "/rest/v1/tasks?on_conflict=id", list,
        QJsonDocument(QJsonArray { row }).toJson(QJsonDocument::Compact),
        [this, id, title](const BoundHttpReply &reply) {
            AcknowledgedRow &known = m_stats.acknowledged[id];
            if (!acknowledged(reply.status)) {
                if (reply.status == 0 && !known.table.isEmpty())
                    known.unansweredLater.append(title); // it may have committed
                if (known.table.isEmpty())
                    m_stats.acknowledged.remove(id);
                return;
            }
            m_stats.writeMs.append(reply.ms);
            known = { u"tasks"_s, title, {} };
            m_stats.expectedEvents.insert(title);
            if (!m_myTasks.contains(id))
                m_myTasks.append(id);
            writeEvent(id);
        });
}

void SimulatedDevice::writeEvent(const QString &taskId)
{
    const QJsonObject row = rowFor(u"task_events"_s, m_setup.userId, taskId);
    BoundHttpClient::Headers list = headers(true);
    list.append(std::pair(QByteArray("Prefer"), QByteArray("resolution=merge-duplicates,return=minimal")));
    list.append(std::pair(QByteArray("Content-Profile"), QByteArray("public")));
    const QString id = row[u"id"_s].toString();
    request(u"write"_s, "POST", "/rest/v1/task_events?on_conflict=id", list,
        QJsonDocument(QJsonArray { row }).toJson(QJsonDocument::Compact),
        [this, id](const BoundHttpReply &reply) {
            if (!acknowledged(reply.status))
                return;
            m_stats.writeMs.append(reply.ms);
            m_stats.acknowledged.insert(id, { u"task_events"_s, {}, {} });
        });
}

void SimulatedDevice::openRealtime()
{
    m_socket = new BoundWebSocket(m_setup.local, this);
    connect(m_socket, &BoundWebSocket::opened, this, [this] {
        QJsonArray changes;
        for (const QString &table : allTables()) {
            QJsonObject change { { u"event"_s, u"*"_s }, { u"schema"_s, u"public"_s },
                { u"table"_s, table } };
            if (table != "subtasks"_L1)
                change.insert(u"filter"_s, QString(u"user_id=eq."_s + m_setup.userId));
            changes.append(change);
        }
        const QJsonObject config { { u"postgres_changes"_s, changes }, { u"private"_s, false } };
        m_socket->sendText(compact(
            { { u"topic"_s, QString(u"realtime:"_s + m_setup.channel) }, { u"event"_s, u"phx_join"_s },
                { u"payload"_s,
                    QJsonObject { { u"config"_s, config },
                        { u"access_token"_s, QString::fromLatin1(m_setup.accessToken) } } },
                { u"ref"_s, QString::number(++m_ref) } }));
    });
    connect(m_socket, &BoundWebSocket::textReceived, this, &SimulatedDevice::onRealtimeText);
    connect(m_socket, &BoundWebSocket::refused, this,
        [this](int status) { ++m_stats.deviceRealtimeRefusals[status]; });
    connect(m_socket, &BoundWebSocket::closed, this, [this] {
        if (m_socket->upgradeStatus() == 0)
            ++m_stats.deviceRealtimeRefusals[0];
        else if (m_socket->upgradeStatus() == 101)
            ++m_stats.deviceRealtimeClosed;
        m_socket->deleteLater();
        m_socket = nullptr;
        if (!m_stopped) // the app tries again after a pause
            QTimer::singleShot(5000, this, [this] {
                if (!m_stopped && !m_socket)
                    openRealtime();
            });
    });
    m_socket->open(QHostAddress(QString::fromLatin1(m_target.host)), m_target.port,
        "/realtime/v1/websocket?apikey=" + m_target.publishableKey + "&vsn=1.0.0");
}

void SimulatedDevice::onRealtimeText(const QByteArray &text)
{
    const QJsonObject message = QJsonDocument::fromJson(text).object();
    if (message[u"event"_s].toString() != "postgres_changes"_L1)
        return;
    const QJsonObject data = message[u"payload"_s][u"data"_s].toObject();
    if (data[u"table"_s].toString() != "tasks"_L1)
        return;
    const QString title = data[u"record"_s][u"title"_s].toString();
    // Only the other device of the user counts: the writer's own socket hears its writes too.
    if (title.startsWith(u"load "_s + m_setup.channel + u' '))
        return;
    const auto sent = m_stats.sentAtNs.constFind(title);
    if (sent == m_stats.sentAtNs.cend() || m_stats.receivedEvents.contains(title))
        return;
    m_stats.receivedEvents.insert(title);
    m_stats.realtimeMs.append(double(m_stats.clock.nsecsElapsed() - *sent) / 1e6);
}
