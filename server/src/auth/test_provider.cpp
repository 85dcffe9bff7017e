#include "auth/auth_common.h"
#include "auth/auth_service.h"

using namespace Qt::StringLiterals;
using namespace authcommon;

// The built-in test provider: with auth/test_provider_email set, "google" and "apple" lead to a
// page that signs whoever opens it in as that address. For tests and single-user machines.

QCoro::Task<HttpResponse> AuthService::testProviderPage(HttpRequest request)
{
    const QString state = request.queryValue(u"state"_s);
    if (!validUuid(state) || m_config.testProviderEmail.isEmpty())
        co_return HttpResponse::html(400, "<!doctype html><p>Unknown sign-in request.</p>");
    const QString who = m_config.testProviderEmail.toHtmlEscaped();
    const QString page
        = u"<!doctype html><html><head><meta charset=\"utf-8\"><title>Test sign-in</title></head><body>"
          "<h1>Test sign-in provider</h1><p>This server signs everyone in as <b>%1</b>.</p>"
          "<form method=\"get\" action=\"/auth/v1/callback\"><input type=\"hidden\" name=\"state\" "
          "value=\"%2\">"
          "<button type=\"submit\">Continue as %1</button></form></body></html>"_s.arg(who, state);
    co_return HttpResponse::html(200, page.toUtf8());
}

AuthService::ProviderIdentity AuthService::testProviderIdentity(const QString &provider) const
{
    const QString email = m_config.testProviderEmail.trimmed().toLower();
    const QString subject = u"test:"_s + email;
    return { provider, subject, email,
        QJsonObject { { u"sub"_s, subject }, { u"email"_s, email }, { u"email_verified"_s, true } } };
}
