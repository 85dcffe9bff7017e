/*
 * Serves the two functions under /functions/v1 once start has loaded a prompt per AI action and
 * the configured provider. handle routes by name and method, checks the API key and bearer, then
 * hands off to deleteAccount or ai. ai passes a fixed order of gates (parse, provider, size,
 * concurrency, budget) before its one model call, and returns only the validated answer. The
 * concurrency gate is m_activeCalls, held through CallSlot.
 */
#include "functions/functions_service.h"

#include "functions/ai_answer.h"
#include "functions/ai_request.h"
#include "functions/openai_provider.h"
#include "functions/scripted_ai_provider.h"

#include <QFile>
#include <QLoggingCategory>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcFunctions, "tavrel.server.functions")

namespace {

constexpr int kAiCallsPerMinute = 60;
constexpr int kDaySeconds = 86400;

HttpResponse errorObject(int status, const QString &code)
{
    return HttpResponse::json(status, QJsonObject { { u"error"_s, code } });
}

// Holds one of the places for model calls at once while it lives.
class CallSlot
{
public:
    // Increments the referenced counter for its lifetime, so the counter must outlive it; copying
    // is deleted so one slot cannot decrement twice.
    explicit CallSlot(int &active)
        : m_active(active)
    {
        ++m_active;
    }
    ~CallSlot() { --m_active; }
    CallSlot(const CallSlot &) = delete;
    CallSlot &operator=(const CallSlot &) = delete;

private:
    int &m_active;
};

} // namespace

FunctionsService::FunctionsService(const ServerConfig &config, AuthService &auth, RateLimiter &limiter)
    : m_config(config)
    , m_auth(auth)
    , m_limiter(limiter)
{ }

FunctionsService::~FunctionsService() = default;

QString FunctionsService::start()
{
    // A missing prompt for any action fails start, so ai can read m_prompts without a fallback.
    for (const QString &action : AiRequest::actions()) {
        QFile file(u":/tavrel-server/prompts/"_s + action + u".md"_s);
        if (!file.open(QIODevice::ReadOnly))
            return u"the prompt for "_s + action + u" is missing"_s;
        m_prompts.insert(action, QString::fromUtf8(file.readAll()));
    }
    if (m_config.aiProvider == "scripted"_L1) {
        auto scripted = std::make_unique<ScriptedAiProvider>();
        const QString error = scripted->load(m_config.aiFixturesFile);
        if (!error.isEmpty())
            return error;
        m_provider = std::move(scripted);
    } else if (m_config.aiProvider == "openai"_L1) {
        if (m_config.aiBaseUrl.isEmpty() || m_config.aiModel.isEmpty())
            return u"ai/base_url and ai/model are needed for the openai provider"_s;
        m_provider = std::make_unique<OpenAiProvider>(
            m_config.aiBaseUrl, m_config.aiModel, m_config.aiApiKey, m_config.aiTimeoutSeconds);
    } else if (m_config.aiProvider != "none"_L1) {
        return u"unknown ai/provider "_s + m_config.aiProvider;
    }
    return {};
}

QCoro::Task<HttpResponse> FunctionsService::handle(HttpRequest request)
{
    // The name is the rest of the path after the prefix: /functions/v1/ai gives "ai".
    const QString name = request.path.mid(int(u"/functions/v1/"_s.size()));
    if (name != "delete-account"_L1 && name != "ai"_L1)
        co_return HttpResponse::json(404,
            QJsonObject {
                { u"code"_s, u"NOT_FOUND"_s }, { u"message"_s, u"Requested function was not found"_s } });
    if (request.method != "POST")
        co_return HttpResponse::json(405, QJsonObject { { u"message"_s, u"Method not allowed"_s } });
    // As on the hosted platform, the bearer is verified before the function runs.
    const Caller caller = Caller::resolve(request, m_config);
    // API key problems get their own messages; any other caller failure reads as an invalid JWT.
    if (caller.error == Caller::Error::MissingApiKey || caller.error == Caller::Error::InvalidApiKey)
        co_return HttpResponse::json(401,
            QJsonObject { { u"message"_s,
                caller.error == Caller::Error::MissingApiKey ? u"No API key found in request"_s
                                                             : u"Invalid API key"_s } });
    if (!caller.ok())
        co_return HttpResponse::json(
            401, QJsonObject { { u"code"_s, 401 }, { u"message"_s, u"Invalid JWT"_s } });
    if (name == "delete-account"_L1)
        co_return co_await deleteAccount(std::move(request));
    co_return co_await ai(std::move(request));
}

QCoro::Task<HttpResponse> FunctionsService::deleteAccount(HttpRequest request)
{
    const AuthService::BearerUser bearer = co_await m_auth.requireUser(request);
    if (bearer.error)
        co_return errorObject(401, u"not_authenticated"_s);
    const QString userId = bearer.caller.userId();
    const std::optional<bool> deleted = co_await m_auth.deleteUser(userId);
    // nullopt means the deletion failed (500); false answers 401 as for a caller who is not signed
    // in.
    if (!deleted)
        co_return errorObject(500, u"delete_failed"_s);
    if (!*deleted)
        co_return errorObject(401, u"not_authenticated"_s);
    qCInfo(lcFunctions) << "account deleted" << userId;
    co_return HttpResponse::json(200, QJsonObject { { u"deleted"_s, true } });
}

QCoro::Task<HttpResponse> FunctionsService::ai(HttpRequest request)
{
    const AuthService::BearerUser bearer = co_await m_auth.requireUser(request);
    if (bearer.error)
        co_return errorObject(401, u"not_authenticated"_s);
    const AiRequest aiRequest = AiRequest::parse(request.body);
    if (!aiRequest.error.isEmpty())
        co_return errorObject(400, aiRequest.error);
    if (!m_provider)
        co_return errorObject(503, u"ai_not_configured"_s);
    const QString systemPrompt = m_prompts.value(aiRequest.action);
    const QString userMessage = aiRequest.userMessage();
    // Both texts count: a 3000-character prompt and a 500-character message make 3500, checked
    // here before any call place or budget is used.
    const qint64 characters = systemPrompt.size() + userMessage.size();
    if (characters > m_config.aiMaxRequestCharacters)
        co_return errorObject(413, u"ai_request_too_large"_s);
    // Taken before the budget is counted, so a call turned away for this costs no budget.
    if (m_activeCalls >= m_config.aiMaxConcurrentCalls)
        co_return errorObject(503, u"ai_busy"_s);
    // Nothing suspends between the check above and taking the slot, and the slot lives until the
    // coroutine ends, covering the budget count and the model call.
    const CallSlot slot(m_activeCalls);
    if (const auto refused = co_await overBudget(bearer.caller.userId(), characters))
        co_return *refused;

    const AiCompletion completion
        = co_await m_provider->complete(aiRequest.action, systemPrompt, userMessage);
    // The failure detail goes to the log only; the client sees a generic code.
    if (!completion.ok) {
        qCWarning(lcFunctions).noquote()
            << "model call failed for" << aiRequest.action << ':' << completion.error;
        co_return errorObject(502, u"ai_unavailable"_s);
    }
    // Budget was counted before the call, so a failed or misshapen answer still uses it.
    const std::optional<QJsonObject> answer = validateAiAnswer(aiRequest, completion.text);
    if (!answer) {
        qCWarning(lcFunctions) << "model answer of the wrong shape for" << aiRequest.action;
        co_return errorObject(502, u"ai_invalid_answer"_s);
    }
    co_return HttpResponse::json(200, *answer);
}

QCoro::Task<std::optional<HttpResponse>> FunctionsService::overBudget(QString userId, qint64 characters)
{
    // Three counters per user: 60 calls a minute, daily calls, and daily characters where this
    // call weighs its character count.
    QList<RateLimiter::Hit> hits {
        { u"ai"_s, userId, kAiCallsPerMinute, 60 },
        { u"ai_daily_calls"_s, userId, m_config.aiDailyCallsPerUser, kDaySeconds },
        { u"ai_daily_characters"_s, userId, m_config.aiDailyCharactersPerUser, kDaySeconds, characters },
    };
    const RateLimiter::Result counted = co_await m_limiter.count(std::move(hits));
    if (counted.outcome == RateLimiter::Outcome::Failed)
        co_return errorObject(503, u"server_busy"_s);
    if (counted.outcome == RateLimiter::Outcome::Limited)
        co_return errorObject(
            429, counted.kind == "ai"_L1 ? u"ai_rate_limited"_s : u"ai_daily_limit_reached"_s);
    co_return std::nullopt;
}
