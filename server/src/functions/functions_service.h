#pragma once

#include "auth/auth_service.h"
#include "auth/rate_limiter.h"
#include "config/server_config.h"
#include "functions/ai_provider.h"
#include "http/http_request.h"
#include "http/http_response.h"

#include <QCoroTask>
#include <memory>

// The two server functions under /functions/v1: "delete-account" removes the calling user with
// every row they own; "ai" runs one of six actions through the configured language model and
// answers only in the documented shapes. Model calls cost money: each is bounded in size, each
// user has a daily budget of calls and characters, and only so many run at once.
class FunctionsService
{
public:
    FunctionsService(const ServerConfig &config, AuthService &auth, RateLimiter &limiter);
    ~FunctionsService();

    QString start(); // empty on success
    QCoro::Task<HttpResponse> handle(HttpRequest request);

private:
    QCoro::Task<HttpResponse> deleteAccount(HttpRequest request);
    QCoro::Task<HttpResponse> ai(HttpRequest request);
    QCoro::Task<std::optional<HttpResponse>> overBudget(QString userId, qint64 characters);

    const ServerConfig &m_config;
    AuthService &m_auth;
    RateLimiter &m_limiter;
    std::unique_ptr<AiProvider> m_provider;
    QHash<QString, QString> m_prompts;
    int m_activeCalls = 0;
};
