#include "auth/auth_common.h"
#include "auth/auth_service.h"
#include "db/pg_pool.h"

#include <QJsonDocument>
#include <QUrl>

using namespace Qt::StringLiterals;
using namespace authcommon;

// The user behind a provider's identity: the one it signed in as before, else the account with
// the same (verified) address, else a new one. Then the flow gets its code for grant_type=pkce.

namespace {

// The user of the identity, else of the address. $2 provider, $3 e-mail, $4 subject.
constexpr auto kUserOfIdentity
    = "coalesce((select user_id from auth.identities where provider = $2 "
      "and provider_id = $4), (select id from auth.users where lower(email) = $3))";
// Every statement does nothing unless the flow ($1) still waits for its code.
constexpr auto kFlowPending
    = "exists (select 1 from auth.flow_state where id = $1 and auth_code_hash is null)";

QByteArray sql(std::initializer_list<const char *> parts)
{
    QByteArray text;
    for (const char *part : parts)
        text += part;
    return text;
}

} // namespace

QCoro::Task<HttpResponse> AuthService::completeProviderSignIn(
    HttpRequest request, FlowState flow, ProviderIdentity identity)
{
    const QString code = randomToken();
    const QList<PgValue> who { text(flow.id), text(identity.provider), text(identity.email),
        text(identity.subject), QJsonDocument(identity.data).toJson(QJsonDocument::Compact) };
    const QList<PgValue> flowAndWho = who.mid(0, 4); // statements that do not need the data
    const QList<PgStatement> signIn {
        authRole(),
        { "select 1 from auth.flow_state where id = $1 and auth_code_hash is null for update", { who[0] } },
        { sql({ "insert into auth.users (email, email_confirmed_at, email_proven_at, raw_app_meta_data, "
                "raw_user_meta_data) "
                "select $3::text, now(), now(), jsonb_build_object('provider', $2::text, 'providers', "
                "jsonb_build_array($2::text)), $5::jsonb where ",
              kFlowPending, " and ", kUserOfIdentity, " is null on conflict ((lower(email))) do nothing" }),
            who },
        // The password of an account whose address nobody proved (unconfirmed, or confirmed at
        // once) may be anybody's who typed the address. Its owner now signs in: neither that
        // password nor the sessions it opened may keep the account open to whoever chose it.
        { sql({ "delete from auth.sessions where user_id = (select id from auth.users where id = ",
              kUserOfIdentity, " and email_proven_at is null) and ", kFlowPending }),
            flowAndWho },
        { sql({ "update auth.users set email_confirmed_at = coalesce(email_confirmed_at, now()), "
                "email_proven_at = now(), encrypted_password = null, confirmation_token_hash = null, "
                "updated_at = now() where id = ",
              kUserOfIdentity, " and email_proven_at is null and ", kFlowPending }),
            flowAndWho },
        { sql({ "insert into auth.identities (user_id, provider, provider_id, identity_data, "
                "last_sign_in_at) "
                "select ",
              kUserOfIdentity, ", $2, $4, $5::jsonb, now() where ", kFlowPending,
              " on conflict (provider, provider_id) do update set identity_data = excluded.identity_data, "
              "last_sign_in_at = now(), updated_at = now()" }),
            who },
        { sql({ "update auth.users set raw_app_meta_data = jsonb_set(raw_app_meta_data, '{providers}', "
                "coalesce(raw_app_meta_data -> 'providers', '[]') || to_jsonb($2::text)) where id = ",
              kUserOfIdentity, " and not coalesce(raw_app_meta_data -> 'providers', '[]') ? $2 and ",
              kFlowPending }),
            flowAndWho },
        // The code's time limit runs from now.
        { sql({ "update auth.flow_state set auth_code_hash = $5, created_at = now(), user_id = ",
              kUserOfIdentity, " where id = $1 and auth_code_hash is null returning redirect_to" }),
            flowAndWho + QList<PgValue> { tokenHash(code) } },
    };
    const PgReply reply = co_await m_pool.run(signIn);
    if (!reply.ok())
        co_return databaseError(request);
    if (reply.last().rows.isEmpty())
        co_return flowError(request, m_config.siteUrl, u"invalid_request"_s, u"bad_oauth_state"_s,
            u"OAuth state parameter is invalid or was already used"_s);
    qCInfo(lcAuth) << "signed in with" << identity.provider;
    QUrl target(QString::fromUtf8(reply.last().text(0, 0)));
    QUrlQuery query(target);
    query.addQueryItem(u"code"_s, code);
    target.setQuery(query);
    co_return HttpResponse::redirect(
        target.toString(QUrl::FullyEncoded).toUtf8(), request.method == "POST" ? 303 : 302);
}
