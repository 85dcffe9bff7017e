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
// answers only in the documented shapes.
class FunctionsService
{
public:
    FunctionsService(const ServerConfig &config, AuthService &auth);
    ~FunctionsService();

    QString start(); // empty on success
    QCoro::Task<HttpResponse> handle(HttpRequest request);

private:
    QCoro::Task<HttpResponse> deleteAccount(HttpRequest request);
    QCoro::Task<HttpResponse> ai(HttpRequest request);

    const ServerConfig &m_config;
    AuthService &m_auth;
    std::unique_ptr<AiProvider> m_provider;
    QHash<QString, QString> m_prompts;
    RateLimiter m_aiLimiter;
};
