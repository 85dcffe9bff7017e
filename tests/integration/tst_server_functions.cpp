/*
 * Tests the server's functions under /functions/v1: account deletion, and the ai function with its
 * request checks, answer shapes and limits. Most tests call the fixture server m_server as m_user,
 * signed up once in initTestCase; each row's expected answer is tied to the title or text it
 * sends. Tests that need other settings start their own ServerProcess with those settings and
 * still send through m_server.request, only to that process's url. The deletion test counts rows
 * with the secret key and attributes subtasks through m_subtaskOwners, which fillAllTables fills
 * as it writes.
 */
#include "server_process.h"
#include "test_rows.h"
#include "test_server.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace Qt::StringLiterals;

// The server functions: account deletion and the AI actions with their answer shapes.
class TestServerFunctions : public QObject
{
    Q_OBJECT

private:
    // The fixture server. The tests that start their own server still send their requests through
    // its request method.
    TestServer m_server;
    // Signed up once in initTestCase and used by every ai call that names no other user.
    TestSession m_user;

    QString function(const QString &name) const { return m_server.url() + u"/functions/v1/"_s + name; }
    // Posts a JSON body to the ai function. An empty token stands for m_user's, so this helper
    // cannot send a request with no token.
    HttpResult ai(const QJsonObject &body, const QByteArray &token = {})
    {
        return m_server.request(
            "POST", function(u"ai"_s), token.isEmpty() ? m_user.accessToken : token, jsonBytes(body));
    }
    HttpResult estimate(const QString &title)
    {
        return ai({ { u"action"_s, u"estimateDuration"_s }, { u"title"_s, title } });
    }

    // Every row of every table that belongs to the user, read with the secret key.
    int rowsOf(const TestSession &user)
    {
        int count = 0;
        for (const QString &table : allTables()) {
            const QString filter
                = table == "subtasks"_L1 ? u"select=id"_s : u"select=*&user_id=eq."_s + user.userId;
            const HttpResult r
                = m_server.request("GET", m_server.url() + u"/rest/v1/"_s + table + u"?"_s + filter,
                    m_server.secretKey(), {}, { { "apikey", m_server.secretKey() } });
            if (table == "subtasks"_L1) {
                for (const QJsonValue &v : r.array())
                    count += m_subtaskOwners.value(v.toObject().value(u"id"_s).toString()) == user.userId ? 1
                                                                                                          : 0;
            } else {
                count += int(r.array().size());
            }
        }
        return count;
    }
    // Subtask id to owner's user id, recorded by fillAllTables when it builds each subtask row.
    QHash<QString, QString> m_subtaskOwners;

    // Stores one row in every table as the user, all rows that name a task naming the same new
    // task. Each insert must answer 201. A failed QCOMPARE here ends only this helper, and the
    // calling test then goes on.
    void fillAllTables(const TestSession &user)
    {
        const QJsonObject task = rowFor(u"tasks"_s, user.userId, {});
        const QString taskId = task.value(u"id"_s).toString();
        for (const QString &table : allTables()) {
            // The tasks table gets the task itself, so its id is the one the other rows name.
            const QJsonObject row = table == "tasks"_L1 ? task : rowFor(table, user.userId, taskId);
            if (table == "subtasks"_L1)
                m_subtaskOwners.insert(row.value(u"id"_s).toString(), user.userId);
            // Settings merge on user_id, every other table on id.
            const QString target = table == "settings"_L1 ? u"user_id"_s : u"id"_s;
            const HttpResult r = m_server.request("POST",
                m_server.url() + u"/rest/v1/"_s + table + u"?on_conflict="_s + target, user.accessToken,
                jsonBytes(QJsonArray { row }), { { "Prefer", "resolution=merge-duplicates" } });
            QCOMPARE(r.status, 201);
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_server.isValid(), "TAVREL_TEST_SERVER_INFO does not name the fixture's info");
        m_user = m_server.signUp(u"ai"_s);
    }

    void deleteAccountRemovesEverythingOfTheCallerOnly()
    {
        const TestSession leaving = m_server.signUp(u"leaving"_s);
        const TestSession staying = m_server.signUp(u"staying"_s);
        fillAllTables(leaving);
        fillAllTables(staying);
        // Both users start with the same count, so the counts after deletion show which rows went
        // and whose.
        QCOMPARE(rowsOf(leaving), 12);
        QCOMPARE(rowsOf(staying), 12);

        const HttpResult r = m_server.request("POST", function(u"delete-account"_s), leaving.accessToken);
        QCOMPARE(r.status, 200);
        // The function answers exactly {"deleted": true}, and afterwards the leaving user has no
        // rows while the staying user keeps all 12.
        QCOMPARE(r.object(), (QJsonObject { { u"deleted"_s, true } }));
        QCOMPARE(rowsOf(leaving), 0);
        QCOMPARE(rowsOf(staying), 12);

        // The old access token still reaches the auth endpoint, which reports the user as not
        // found.
        QCOMPARE(m_server.request("GET", m_server.url() + u"/auth/v1/user"_s, leaving.accessToken)
                     .object()
                     .value(u"error_code"_s)
                     .toString(),
            u"user_not_found"_s);
        // A second deletion with the same token is refused, as is a token refresh with the old
        // refresh token.
        const HttpResult again = m_server.request("POST", function(u"delete-account"_s), leaving.accessToken);
        QVERIFY(again.status == 401 || again.status == 403);
        QCOMPARE(m_server
                     .request("POST", m_server.url() + u"/auth/v1/token?grant_type=refresh_token"_s, {},
                         jsonBytes(QJsonObject { { u"refresh_token"_s, leaving.refreshToken } }))
                     .status,
            400);
    }

    void functionsNeedASignedInUser()
    {
        // The publishable key and a malformed token are both refused with 401, for delete-account
        // and ai alike. An unknown function with a valid token gives 404.
        QCOMPARE(
            m_server.request("POST", function(u"delete-account"_s), m_server.publishableKey()).status, 401);
        QCOMPARE(m_server.request("POST", function(u"delete-account"_s), "x.y.z").status, 401);
        QCOMPARE(ai({ { u"action"_s, u"estimateDuration"_s }, { u"title"_s, u"Write report"_s } },
                     m_server.publishableKey())
                     .status,
            401);
        QCOMPARE(m_server.request("POST", function(u"nope"_s), m_user.accessToken).status, 404);
    }

    // The model endpoint gets the key in a header: never over plain http beyond this machine.
    void modelEndpointMustBeReachedSafely_data()
    {
        QTest::addColumn<QString>("baseUrl");
        QTest::addColumn<bool>("starts");
        // https and plain http to loopback are accepted; plain http to any other host, a private
        // network address included, stops the server from starting. Port 9 is never called, since
        // only start-up is tested.
        QTest::newRow("https") << u"https://models.example/v1"_s << true;
        QTest::newRow("http to loopback") << u"http://127.0.0.1:9/v1"_s << true;
        QTest::newRow("http elsewhere") << u"http://models.example/v1"_s << false;
        QTest::newRow("http to the local network") << u"http://192.168.1.20:8080/v1"_s << false;
    }
    void modelEndpointMustBeReachedSafely()
    {
        QFETCH(QString, baseUrl);
        QFETCH(bool, starts);
        const QString key = u"sk-key-that-stays-out-of-the-log"_s;
        ServerProcess server({ { u"TAVREL_AI_PROVIDER"_s, u"openai"_s }, { u"TAVREL_AI_BASE_URL"_s, baseUrl },
            { u"TAVREL_AI_MODEL"_s, u"some-model"_s }, { u"TAVREL_AI_API_KEY"_s, key } });
        QString error;
        // A refused start must name the ai/base_url setting in the log, and in no case may the log
        // contain the API key.
        QCOMPARE(server.start(&error), starts);
        if (!starts)
            QVERIFY2(server.log().contains("ai/base_url"), server.log().constData());
        QVERIFY(!server.log().contains(key.toUtf8()));
    }

    void requestsAreChecked_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        // A body that is not JSON or has no known action gives unknown_action. A known action with
        // a missing or badly typed field gives invalid_request: a title that is a number, skill
        // text that is only blank, an output type other than those accepted, or a message with the
        // system role.
        QTest::newRow("unknown action") << R"({"action":"writePoem","title":"x"})"_ba << u"unknown_action"_s;
        QTest::newRow("no action") << R"({"title":"x"})"_ba << u"unknown_action"_s;
        QTest::newRow("not JSON") << "action=clarify"_ba << u"unknown_action"_s;
        QTest::newRow("no title") << R"({"action":"clarify","note":"x"})"_ba << u"invalid_request"_s;
        QTest::newRow("title not text")
            << R"({"action":"estimateDuration","title":42})"_ba << u"invalid_request"_s;
        QTest::newRow("empty skill text")
            << R"({"action":"runSkill","skill":"s","text":" ","output":"text"})"_ba << u"invalid_request"_s;
        QTest::newRow("bad output type")
            << R"({"action":"runSkill","skill":"s","text":"t","output":"poem"})"_ba << u"invalid_request"_s;
        QTest::newRow("bad conversation")
            << R"({"action":"compassTurn","messages":[{"role":"system","text":"x"}]})"_ba
            << u"invalid_request"_s;
    }
    void requestsAreChecked()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        // The raw body is sent as given, which is why it is held as bytes and not built as JSON.
        const HttpResult r = m_server.request("POST", function(u"ai"_s), m_user.accessToken, body);
        QCOMPARE(r.status, 400);
        // The error body has exactly one key, error.
        QCOMPARE(r.object(), (QJsonObject { { u"error"_s, error } }));
    }

    void estimateDuration_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("answer");
        // Success carries only minutes, as a number: text minutes become 25, and a fenced
        // fractional answer becomes the whole number 18.
        QTest::newRow("number") << u"Write report"_s << 200 << QJsonObject { { u"minutes"_s, 45 } };
        QTest::newRow("text") << u"Minutes as text"_s << 200 << QJsonObject { { u"minutes"_s, 25 } };
        QTest::newRow("fenced, fractional")
            << u"Fenced answer"_s << 200 << QJsonObject { { u"minutes"_s, 18 } };
        // An answer that cannot be used gives 502 ai_invalid_answer, and an unreachable model
        // gives 502 ai_unavailable.
        QTest::newRow("wrong key") << u"Wrong key"_s << 502
                                   << QJsonObject { { u"error"_s, u"ai_invalid_answer"_s } };
        QTest::newRow("prose") << u"Prose answer"_s << 502
                               << QJsonObject { { u"error"_s, u"ai_invalid_answer"_s } };
        QTest::newRow("message without minutes")
            << u"Gateway text"_s << 502 << QJsonObject { { u"error"_s, u"ai_invalid_answer"_s } };
        QTest::newRow("absurd") << u"Forever"_s << 502
                                << QJsonObject { { u"error"_s, u"ai_invalid_answer"_s } };
        QTest::newRow("model unreachable")
            << u"Model down"_s << 502 << QJsonObject { { u"error"_s, u"ai_unavailable"_s } };
    }
    void estimateDuration()
    {
        QFETCH(QString, title);
        QFETCH(int, status);
        QFETCH(QJsonObject, answer);
        const HttpResult r = estimate(title);
        QCOMPARE(r.status, status);
        QCOMPARE(r.object(), answer);
    }

    void runSkill_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("answer");
        // A question answer, holding the question and its options, is returned whichever output
        // was asked for; a question with no options, or steps that are all blank, is refused with
        // 502.
        QTest::newRow("steps") << u"Plan the move"_s << u"steps"_s << 200
                               << QJsonObject { { u"steps"_s,
                                      QJsonArray { u"Book a van"_s, u"Pack the boxes"_s } } };
        QTest::newRow("text") << u"Summarise this"_s << u"text"_s << 200
                              << QJsonObject { { u"text"_s, u"A short summary."_s } };
        QTest::newRow("question") << u"Which room"_s << u"steps"_s << 200
                                  << QJsonObject { { u"question"_s,
                                         QJsonObject { { u"question"_s, u"Which room first?"_s },
                                             { u"options"_s, QJsonArray { u"Kitchen"_s, u"Bath"_s } } } } };
        QTest::newRow("question without options") << u"Empty question"_s << u"text"_s << 502
                                                  << QJsonObject { { u"error"_s, u"ai_invalid_answer"_s } };
        QTest::newRow("only blank steps")
            << u"No steps"_s << u"steps"_s << 502 << QJsonObject { { u"error"_s, u"ai_invalid_answer"_s } };
        // The text sent is the same as in the steps row, but with output text the answer is a text
        // answer.
        QTest::newRow("steps where text was asked")
            << u"Plan the move"_s << u"text"_s << 200 << QJsonObject { { u"text"_s, u"ignored"_s } };
    }
    void runSkill()
    {
        QFETCH(QString, text);
        QFETCH(QString, output);
        QFETCH(int, status);
        QFETCH(QJsonObject, answer);
        const HttpResult r = ai({ { u"action"_s, u"runSkill"_s }, { u"skill"_s, u"plan"_s },
            { u"text"_s, text }, { u"output"_s, output } });
        QCOMPARE(r.status, status);
        QCOMPARE(r.object(), answer);
    }

    void parseTaskKeepsOnlyWellFormedFields()
    {
        // The title comes back without the deadline and urgency words, with urgent, a due date
        // worked out from the today field, and minutes. Exactly these four fields are expected.
        HttpResult r = ai(
            { { u"action"_s, u"parseTask"_s }, { u"title"_s, u"Zahnarzt anrufen bis Montag, dringend"_s },
                { u"today"_s, u"2026-05-01 (Friday)"_s } });
        QCOMPARE(r.status, 200);
        QCOMPARE(r.object(),
            (QJsonObject { { u"title"_s, u"Zahnarzt anrufen"_s }, { u"urgent"_s, true },
                { u"due"_s, u"2026-05-04"_s }, { u"minutes"_s, 15 } }));
        // A second call, sent without a today field, must be refused with ai_invalid_answer and
        // return no fields.
        r = ai({ { u"action"_s, u"parseTask"_s }, { u"title"_s, u"Without title please"_s } });
        QCOMPARE(r.object(), (QJsonObject { { u"error"_s, u"ai_invalid_answer"_s } }));
    }

    void clarifyKeepsUsableQuestions()
    {
        const HttpResult r = ai({ { u"action"_s, u"clarify"_s }, { u"title"_s, u"Write report"_s } });
        QCOMPARE(r.status, 200);
        const QJsonArray questions = r.object().value(u"questions"_s).toArray();
        // Exactly one question is returned to the caller.
        QCOMPARE(questions.size(), 1);
        QCOMPARE(questions[0].toObject().value(u"question"_s).toString(), u"How long is the report?"_s);
    }

    void suggestSubtasks()
    {
        HttpResult r = ai({ { u"action"_s, u"suggestSubtasks"_s }, { u"title"_s, u"Edit the paper"_s } });
        QCOMPARE(r.object(),
            (QJsonObject { { u"steps"_s, QJsonArray { u"Open the file"_s, u"Edit the intro"_s } } }));
        // An empty step list is a valid 200 answer; an answer that is not a list is refused.
        r = ai({ { u"action"_s, u"suggestSubtasks"_s }, { u"title"_s, u"Already small"_s } });
        QCOMPARE(r.status, 200);
        QCOMPARE(r.object(), (QJsonObject { { u"steps"_s, QJsonArray {} } }));
        r = ai({ { u"action"_s, u"suggestSubtasks"_s }, { u"title"_s, u"Not a list"_s } });
        QCOMPARE(r.object(), (QJsonObject { { u"error"_s, u"ai_invalid_answer"_s } }));
    }

    void modelCallsAreBoundedInSize()
    {
        // A separate server whose model requests may hold at most 1500 characters.
        ServerProcess server({ { u"TAVREL_AI_MAX_REQUEST_CHARACTERS"_s, u"1500"_s } });
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
        const auto estimateAt = [&](const QString &title) {
            return m_server.request("POST", server.url() + u"/functions/v1/ai"_s, m_user.accessToken,
                jsonBytes(QJsonObject { { u"action"_s, u"estimateDuration"_s }, { u"title"_s, title } }));
        };
        const HttpResult r = estimateAt(u"Write report "_s + QString(1000, u'x'));
        QCOMPARE(r.status, 413);
        QCOMPARE(r.object(), (QJsonObject { { u"error"_s, u"ai_request_too_large"_s } }));
        QCOMPARE(estimateAt(u"Write report"_s).status, 200);
    }

    // Kept in the database: every server on it spends from the same budget, and a restart
    // forgets nothing.
    void dailyBudgetsHoldAcrossServers()
    {
        // Two calls per user per day, with two server processes sharing that setting.
        const QHash<QString, QString> settings { { u"TAVREL_AI_DAILY_CALLS_PER_USER"_s, u"2"_s } };
        ServerProcess one(settings), two(settings);
        QString error;
        // Both processes must start; error holds the reason for the first that did not.
        QVERIFY2(one.start(&error) && two.start(&error), qPrintable(error));
        const TestSession user = m_server.signUp(u"budget"_s);
        const auto estimateAt = [&](const ServerProcess &server, const TestSession &who) {
            return m_server.request("POST", server.url() + u"/functions/v1/ai"_s, who.accessToken,
                jsonBytes(QJsonObject {
                    { u"action"_s, u"estimateDuration"_s }, { u"title"_s, u"Write report"_s } }));
        };
        // One call on each process spends the user's two calls, so a third on either is refused
        // with 429.
        QCOMPARE(estimateAt(one, user).status, 200);
        QCOMPARE(estimateAt(two, user).status, 200);
        const HttpResult r = estimateAt(one, user);
        QCOMPARE(r.status, 429);
        QCOMPARE(r.object(), (QJsonObject { { u"error"_s, u"ai_daily_limit_reached"_s } }));
        // A newly signed-up user still gets 200 on the second process, so the budget is kept per
        // user.
        QCOMPARE(estimateAt(two, m_server.signUp(u"budget"_s)).status, 200);
    }

    void dailyCharacterBudget()
    {
        // The prompt of estimateDuration is some 560 characters; a long title doubles a call.
        ServerProcess server({ { u"TAVREL_AI_DAILY_CHARACTERS_PER_USER"_s, u"2000"_s } });
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
        const TestSession user = m_server.signUp(u"characters"_s);
        const auto estimateAt = [&](const QString &title) {
            return m_server.request("POST", server.url() + u"/functions/v1/ai"_s, user.accessToken,
                jsonBytes(QJsonObject { { u"action"_s, u"estimateDuration"_s }, { u"title"_s, title } }));
        };
        // 613 title characters plus about 560 of prompt gives about 1173: the first call fits in
        // 2000, and a second would bring the total to about 2346.
        const QString longTitle = u"Write report "_s + QString(600, u'x');
        QCOMPARE(estimateAt(longTitle).status, 200);
        const HttpResult r = estimateAt(longTitle);
        QCOMPARE(r.status, 429);
        QCOMPARE(r.object(), (QJsonObject { { u"error"_s, u"ai_daily_limit_reached"_s } }));
        // The call turned away cost nothing: a short one still fits.
        QCOMPARE(estimateAt(u"Write report"_s).status, 200);
    }

    void simultaneousModelCallsAreCapped()
    {
        // A model endpoint that answers only when told to.
        QTcpServer model;
        // A fake model on loopback, on a port the system chooses, passed to the server below
        // through its base URL.
        QVERIFY(model.listen(QHostAddress::LocalHost, 0));
        QList<QTcpSocket *> waiting;
        QHash<QTcpSocket *, QByteArray> received;
        // Every connection waits in waiting until answerAll runs, and its bytes build up in
        // received.
        connect(&model, &QTcpServer::newConnection, this, [&] {
            while (QTcpSocket *socket = model.nextPendingConnection()) {
                waiting.append(socket);
                connect(socket, &QTcpSocket::readyRead, this,
                    [&received, socket] { received[socket] += socket->readAll(); });
            }
        });
        // Answered only once the whole request is read, so closing resets nothing.
        const auto wholeRequest = [&](QTcpSocket *socket) {
            // Lowercased, so the header name matches however it was written.
            const QByteArray in = received.value(socket).toLower();
            const qsizetype end = in.indexOf("\r\n\r\n");
            const qsizetype length = in.indexOf("content-length: ");
            // Ready once the headers have ended and the body after them is as long as
            // Content-Length says. The number is read from the 16 characters after
            // "content-length: ", up to 8 characters and ending at the carriage return; for
            // "content-length: 57\r\n" that gives 57.
            return end > 0 && length > 0
                && in.size() - end - 4 >= in.mid(length + 16, 8).split('\r').value(0).toInt();
        };
        const auto answerAll = [&] {
            // Each waiting request must be read in full within 5 seconds before any answer is
            // written.
            for (QTcpSocket *socket : std::as_const(waiting))
                QTRY_VERIFY_WITH_TIMEOUT(wholeRequest(socket), 5000);
            // A chat-completion answer whose message content is {"minutes": 30}, sent to every
            // waiting socket.
            const QByteArray body = jsonBytes(QJsonObject { { u"choices"_s,
                QJsonArray { QJsonObject {
                    { u"message"_s, QJsonObject { { u"content"_s, u"{\"minutes\": 30}"_s } } } } } } });
            for (QTcpSocket *socket : std::as_const(waiting)) {
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n"
                              "Content-Length: "
                    + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                // Each connection is closed once its answer is written, and waiting is emptied so
                // the next call can be counted from zero.
                socket->disconnectFromHost();
            }
            waiting.clear();
        };
        // A server that sends every model call to the fake model and allows only one call at a
        // time.
        ServerProcess server({ { u"TAVREL_AI_PROVIDER"_s, u"openai"_s },
            { u"TAVREL_AI_BASE_URL"_s, u"http://127.0.0.1:%1/v1"_s.arg(model.serverPort()) },
            { u"TAVREL_AI_MODEL"_s, u"stand-in"_s }, { u"TAVREL_AI_MAX_CONCURRENT_CALLS"_s, u"1"_s } });
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(server.url() + u"/functions/v1/ai"_s));
        request.setRawHeader("apikey", m_server.publishableKey());
        request.setRawHeader("Authorization", "Bearer " + m_user.accessToken);
        request.setRawHeader("Content-Type", "application/json");
        const QByteArray body = R"({"action":"estimateDuration","title":"Write report"})";
        // Sent without blocking, so the QTRY waits below keep the event loop running while this
        // call reaches the fake model and is held there.
        std::unique_ptr<QNetworkReply> first(network.post(request, body));
        // One waiting connection means the first call now occupies the only model slot.
        QTRY_COMPARE_WITH_TIMEOUT(waiting.size(), 1, 10000);

        // The same ai path, but on this test's own server instead of the fixture server.
        HttpResult r = m_server.request(
            "POST", function(u"ai"_s).replace(m_server.url(), server.url()), m_user.accessToken, body);
        // With the slot taken, the second call is turned away at once with 503 ai_busy.
        QCOMPARE(r.status, 503);
        QCOMPARE(r.object(), (QJsonObject { { u"error"_s, u"ai_busy"_s } }));

        answerAll();
        // Once answered, the first call ends with 200 and frees the slot.
        QTRY_VERIFY_WITH_TIMEOUT(first->isFinished(), 10000);
        QCOMPARE(first->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        // With the first call over, the next one may go to the model.
        std::unique_ptr<QNetworkReply> next(network.post(request, body));
        // A further call reaches the model again, so the slot is given back after the earlier
        // call.
        QTRY_COMPARE_WITH_TIMEOUT(waiting.size(), 1, 10000);
        answerAll();
        QTRY_VERIFY_WITH_TIMEOUT(next->isFinished(), 10000);
        QCOMPARE(next->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    }

    void compassTurnIsNormalised()
    {
        // One user message with a placeholder in brackets, and one open area.
        const HttpResult r = ai({ { u"action"_s, u"compassTurn"_s },
            { u"messages"_s,
                QJsonArray { QJsonObject {
                    { u"role"_s, u"user"_s }, { u"text"_s, u"I live with [PARTNER_1]."_s } } } },
            { u"openAreas"_s, QJsonArray { u"FAMILY"_s } } });
        QCOMPARE(r.status, 200);
        const QJsonObject turn = r.object();
        QCOMPARE(turn.value(u"message"_s).toString(), u"Tell me about your family."_s);
        QCOMPARE(turn.value(u"can_close"_s), QJsonValue(false));
        QCOMPARE(turn.value(u"area"_s).toString(), u"FAMILY"_s);
        const QJsonArray proposals = turn.value(u"proposals"_s).toArray();
        // Six proposals in this order, the bracketed placeholder kept as its label.
        QCOMPARE(proposals.size(), 6);
        QStringList labels;
        for (const QJsonValue &p : proposals)
            labels.append(p.toObject().value(u"label"_s).toString());
        QCOMPARE(labels,
            (QStringList { u"[PARTNER_1]"_s, u"Honesty"_s, u"Climbing"_s, u"Something odd"_s, u"Cat"_s,
                u"Iceland trip"_s }));
        // The fourth proposal is of type other with orientation none; the third is marked
        // uncertain and names Sport as its parent label.
        QCOMPARE(proposals[3].toObject().value(u"type"_s).toString(), u"other"_s);
        QCOMPARE(proposals[3].toObject().value(u"orientation"_s).toString(), u"none"_s);
        QCOMPARE(proposals[2].toObject().value(u"uncertain"_s), QJsonValue(true));
        QCOMPARE(proposals[2].toObject().value(u"parent_label"_s).toString(), u"Sport"_s);
    }
};

QTEST_GUILESS_MAIN(TestServerFunctions)
#include "tst_server_functions.moc"
