/*
 * Handles the sign-up endpoint and the confirmation links mailed after it. signUp reads the body,
 * counts it against the rate limits, caps the metadata, drops stale unconfirmed accounts and looks
 * the address up. Then createUser inserts a new account, or signUpAgain refuses, fakes a first
 * sign-up, or restarts an unconfirmed one. When a PKCE challenge came and confirmation is on,
 * rememberSignUpFlow stores a pending flow that verify later fills with a one-time code. Every
 * statement list here begins with authRole and goes to the pool in one run call.
 */
#include "auth/auth_common.h"
#include "auth/auth_error.h"
#include "auth/auth_input.h"
#include "auth/auth_service.h"
#include "db/pg_pool.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <QUuid>

using namespace Qt::StringLiterals;
using namespace authcommon;
using namespace authinput;

// Sign-up, with or without e-mail confirmation, and the links of the confirmation mails.

namespace {

// What a first sign-up of the address would answer, for an address that already has an account.
QJsonObject lookalikeUser(const QString &email)
{
    // One timestamp fills confirmation_sent_at, created_at and updated_at alike, as a fresh insert
    // would.
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    // Each call draws a new random id, so repeated sign-ups of a taken address never show the same
    // id.
    return QJsonObject { { u"id"_s, QUuid::createUuid().toString(QUuid::WithoutBraces) },
        { u"aud"_s, u"authenticated"_s }, { u"role"_s, u"authenticated"_s }, { u"email"_s, email },
        { u"phone"_s, u""_s }, { u"confirmation_sent_at"_s, now },
        { u"app_metadata"_s,
            QJsonObject { { u"provider"_s, u"email"_s }, { u"providers"_s, QJsonArray { u"email"_s } } } },
        { u"user_metadata"_s, QJsonObject {} }, { u"identities"_s, QJsonArray {} }, { u"created_at"_s, now },
        { u"updated_at"_s, now }, { u"is_anonymous"_s, false } };
}

} // namespace

QCoro::Task<HttpResponse> AuthService::signUp(HttpRequest request)
{
    // A body that is not a JSON object is refused before anything is counted.
    const auto body = jsonObject(request.body);
    if (!body)
        co_return badJson(request);
    // The limit is counted before the form is read, so a sign-up with a bad address or password
    // still uses up the budget.
    if (const auto limited = co_await overLimit(request, signInHits(request, {}),
            u"over_email_send_rate_limit"_s, u"Email rate limit exceeded"_s))
        co_return *limited;
    SignUpForm form;
    if (const auto problem = readSignUp(request, *body, form))
        co_return *problem;

    // The results come back in order, and only the last one, the address lookup, is read below.
    const QList<PgStatement> findUser {
        authRole(),
        // Checked before the address is looked up, so the answer does not depend on it.
        { "select auth.capped_metadata($1::jsonb, $2)",
            { QJsonDocument(form.data).toJson(QJsonDocument::Compact),
                QByteArray::number(m_config.maxUserMetadataBytes) } },
        // Unconfirmed accounts expire here rather than on a timer: sign-up is where their address
        // is wanted again.
        { "delete from auth.users where email_confirmed_at is null "
          "and coalesce(confirmation_sent_at, created_at) < now() - make_interval(days => $1::int)",
            { QByteArray::number(m_config.unconfirmedExpiryDays) } },
        { "select id::text, email_confirmed_at is not null from auth.users u where lower(email) = $1",
            { text(form.email) } },
    };
    const PgReply existing = co_await m_pool.run(findUser);
    // Tested before ok(), so an oversized metadata refusal gets its own answer instead of the
    // generic database error.
    if (metadataRefused(existing))
        co_return metadataTooLarge(request);
    if (!existing.ok())
        co_return databaseError(request);
    // No row means no account, or only an unconfirmed one that the delete above has just removed,
    // so the address is free again.
    if (existing.last().rows.isEmpty())
        co_return co_await createUser(std::move(request), std::move(form));
    // Postgres returns a boolean column in text form as t or f. Column 1 tells whether the address
    // is confirmed.
    const bool confirmed = existing.last().text(0, 1) == "t";
    co_return co_await signUpAgain(
        std::move(request), std::move(form), existing.last().value(0, 0), confirmed);
}

std::optional<HttpResponse> AuthService::readSignUp(
    const HttpRequest &request, const QJsonObject &body, SignUpForm &form) const
{
    // Trimmed and lowercased, the same form that every lower(email) lookup compares against.
    form.email = body.value(u"email"_s).toString().trimmed().toLower();
    form.password = body.value(u"password"_s).toString();
    form.redirectTo = request.queryValue(u"redirect_to"_s);
    const QJsonValue data = body.value(u"data"_s);
    // An empty address gets this password message too, not the invalid-address one.
    if (form.email.isEmpty() || form.password.isEmpty())
        return authError(request, 400, u"validation_failed"_s, u"Signup requires a valid password"_s);
    if (!validEmail(form.email))
        return invalidEmail(request);
    if (auto problem = passwordProblem(request, form.password))
        return problem;
    // A missing or null data field becomes an empty object through toObject. Any other non-object
    // is refused.
    if (!data.isUndefined() && !data.isNull() && !data.isObject())
        return authError(request, 400, u"validation_failed"_s, u"data must be an object"_s);
    form.data = data.toObject();
    const QString challenge = body.value(u"code_challenge"_s).toString();
    const QString method = body.value(u"code_challenge_method"_s).toString();
    // PKCE is optional. With neither field present the form keeps no challenge, and
    // rememberSignUpFlow adds nothing.
    if (challenge.isEmpty() && method.isEmpty())
        return std::nullopt;
    // Once either field is present, both are judged together, so a lone challenge or a lone method
    // goes to pkceProblem.
    if (auto problem = pkceProblem(request, challenge, method))
        return problem;
    form.codeChallenge = challenge;
    form.codeChallengeMethod = method.toLower();
    return std::nullopt;
}

// With PKCE the confirmation link hands out a code for grant_type=pkce. Only the newest sign-up's
// challenge counts: the client keeps one verifier and replaces it on each sign-up.
QList<PgStatement> AuthService::rememberSignUpFlow(const SignUpForm &form) const
{
    // Without confirmation mails, verify never runs for this sign-up, so no flow is stored.
    if (form.codeChallenge.isEmpty() || !m_config.confirmEmail)
        return {};
    // The delete comes first, so each user keeps at most one pending email flow. The insert finds
    // the user by address, so in createUser it has to follow the insert of the user.
    return {
        { "delete from auth.flow_state f using auth.users u where lower(u.email) = $1 "
          "and f.user_id = u.id and f.provider = 'email' and f.auth_code_hash is null",
            { text(form.email) } },
        { "insert into auth.flow_state (provider, code_challenge, code_challenge_method, redirect_to, "
          "user_id) "
          "select 'email', $2, $3, $4, id from auth.users where lower(email) = $1",
            { text(form.email), text(form.codeChallenge), text(form.codeChallengeMethod),
                text(safeRedirect(form.redirectTo)) } },
    };
}

// The address has an account already: refuse, pretend, or start its sign-up over.
QCoro::Task<HttpResponse> AuthService::signUpAgain(
    HttpRequest request, SignUpForm form, PgValue userId, bool confirmed)
{
    // With confirmation off, an existing address is reported openly.
    if (!m_config.confirmEmail)
        co_return authError(request, 422, u"user_already_exists"_s, u"User already registered"_s);
    // A confirmed account gets the fake answer, and no mail goes out.
    if (confirmed)
        co_return co_await pretendToSignUp(std::move(form));
    // Nobody proved the address yet, so the first registrant's password has no claim to it: this
    // sign-up replaces it, and only the newest mail's link confirms.
    const QString confirmation = randomToken();
    // authRole comes first, then the optional flow statements, then the update whose result is
    // read last.
    QList<PgStatement> signUpOver = QList<PgStatement> { authRole() } + rememberSignUpFlow(form);
    signUpOver.append(
        { "update auth.users u set encrypted_password = "
          "extensions.crypt($2, extensions.gen_salt('bf', 10)), raw_user_meta_data = $3::jsonb, "
          "confirmation_token_hash = $4, confirmation_sent_at = now(), updated_at = now() "
          "where id = $1 and email_confirmed_at is null returning auth.user_json(u)",
            { userId, text(form.password), QJsonDocument(form.data).toJson(QJsonDocument::Compact),
                tokenHash(confirmation) } });
    const PgReply started = co_await m_pool.run(signUpOver);
    if (!started.ok())
        co_return databaseError(request);
    // The email_confirmed_at is null guard leaves every row untouched if the address was confirmed
    // between the lookup and now, so the caller gets the fake answer.
    if (started.last().rows.isEmpty()) // confirmed a moment ago
        co_return co_await pretendToSignUp(std::move(form));
    // The token mailed is the one whose hash was just stored. It overwrites the previous hash, so
    // earlier links stop working.
    sendLink(form.email, u"Confirm your sign-up"_s, u"signup"_s, confirmation, form.redirectTo);
    co_return HttpResponse::json(200, started.last().text(0, 0));
}

// Answers as a first sign-up would, so the call does not reveal who has an account; the password
// is hashed as for a real sign-up, so neither does the time the answer takes.
QCoro::Task<HttpResponse> AuthService::pretendToSignUp(SignUpForm form)
{
    // The hash is thrown away. Only the time it takes matters, so the answer takes as long as a
    // real sign-up.
    co_await hashForNothing(form.password);
    co_return HttpResponse::json(200, lookalikeUser(form.email));
}

QCoro::Task<void> AuthService::hashForNothing(QString password)
{
    // Uses the same bcrypt cost of 10 as the real inserts and updates.
    const QList<PgStatement> hash { authRole(),
        { "select extensions.crypt($1, extensions.gen_salt('bf', 10))", { text(password) } } };
    co_await m_pool.run(hash);
}

QCoro::Task<HttpResponse> AuthService::createUser(HttpRequest request, SignUpForm form)
{
    const bool autoconfirm = !m_config.confirmEmail;
    // Sent as the text true or false, and both inserts read it as a boolean ($4 in the first, $2
    // in the second).
    const QByteArray confirmed = autoconfirm ? "true" : "false";
    const QString confirmation = randomToken();
    // With autoconfirm, email_confirmed_at is set and the confirmation columns stay null.
    // Otherwise it is the reverse. email_proven_at stays null either way, until a link or a
    // provider proves the address. The email identity uses the user's own id as its provider_id.
    QList<PgStatement> insertUser {
        authRole(),
        { "insert into auth.users (email, encrypted_password, raw_user_meta_data, email_confirmed_at, "
          "confirmation_token_hash, confirmation_sent_at) "
          "values ($1, extensions.crypt($2, extensions.gen_salt('bf', 10)), $3::jsonb, "
          "case when $4 then now() end, case when not $4 then $5 end, case when not $4 then now() end)",
            { text(form.email), text(form.password), QJsonDocument(form.data).toJson(QJsonDocument::Compact),
                confirmed, tokenHash(confirmation) } },
        { "insert into auth.identities (user_id, provider, provider_id, identity_data) "
          "select id, 'email', id::text, jsonb_build_object('sub', id::text, 'email', email, "
          "'email_verified', $2::boolean) from auth.users where lower(email) = $1",
            { text(form.email), confirmed } },
    };
    insertUser += rememberSignUpFlow(form);
    // Read last: column 0 goes to the log and the session, and column 1 is the response body.
    insertUser.append({ "select id::text, auth.user_json(u) from auth.users u where lower(email) = $1",
        { text(form.email) } });
    const PgReply created = co_await m_pool.run(insertUser);
    if (!created.ok()) {
        // A unique violation (SQLSTATE 23505) means the address got an account after the lookup in
        // signUp.
        if (created.error->sqlState == "23505")
            co_return authError(request, 422, u"user_already_exists"_s, u"User already registered"_s);
        co_return databaseError(request);
    }
    const QString userId = QString::fromUtf8(created.last().text(0, 0));
    qCInfo(lcAuth) << "signed up user" << userId;
    // Without confirmation, the new user is signed in at once, with a session of kind password.
    if (autoconfirm)
        co_return co_await startSession(request, userId, u"password"_s);
    sendLink(form.email, u"Confirm your sign-up"_s, u"signup"_s, confirmation, form.redirectTo);
    co_return HttpResponse::json(200, created.last().text(0, 1));
}

bool AuthService::sendLink(const QString &to, const QString &subject, const QString &type,
    const QString &token, const QString &redirectTo) const
{
    // The link leads to verify, which passes redirect_to through safeRedirect a second time.
    QUrl link(m_config.publicUrl + u"/auth/v1/verify"_s);
    QUrlQuery query;
    query.addQueryItem(u"token"_s, token);
    query.addQueryItem(u"type"_s, type);
    query.addQueryItem(
        u"redirect_to"_s, QString::fromUtf8(QUrl::toPercentEncoding(safeRedirect(redirectTo))));
    link.setQuery(query);
    const QString text = u"Follow this link to confirm:\n\n"_s + link.toString(QUrl::FullyEncoded) + u'\n';
    return m_mailer.send(to, subject, text);
}

QCoro::Task<HttpResponse> AuthService::verify(HttpRequest request)
{
    const QString type = request.queryValue(u"type"_s);
    const QString token = request.queryValue(u"token"_s);
    // Drawn even when no flow will use it. Only its hash goes into the database, and the plain
    // value goes only into the redirect.
    const QString code = randomToken();
    PgStatement confirm;
    // Both link types expire 24 hours after the mail was sent. Any other type leaves confirm
    // without SQL, so no query runs.
    if (type == "signup"_L1) {
        // Confirms the address and, after a PKCE sign-up, issues the code of its flow. The code's
        // time limit runs from now, not from the sign-up, which may be a day old.
        confirm
            = { "with confirmed as (update auth.users set email_confirmed_at = "
                "coalesce(email_confirmed_at, now()), email_proven_at = coalesce(email_proven_at, now()), "
                "confirmation_token_hash = null, updated_at = now() "
                "where confirmation_token_hash = $1 "
                "and confirmation_sent_at > now() - interval '24 hours' returning id), "
                "issued as (update auth.flow_state set auth_code_hash = $2, created_at = now() "
                "where id = (select f.id from auth.flow_state f join confirmed c on f.user_id = c.id "
                "where f.provider = 'email' and f.auth_code_hash is null "
                "order by f.created_at desc limit 1) returning redirect_to) "
                "select id, (select redirect_to from issued) from confirmed",
                  { tokenHash(token), tokenHash(code) } };
    } else if (type == "email_change"_L1) {
        // Moves the pending address into email and marks it proven. No PKCE code is issued here,
        // and the statement returns only the id.
        confirm
            = { "update auth.users set email = email_change, email_proven_at = now(), email_change = null, "
                "email_change_token_hash = null, email_change_sent_at = null, updated_at = now() "
                "where email_change_token_hash = $1 "
                "and email_change_sent_at > now() - interval '24 hours' returning id",
                  { tokenHash(token) } };
    }
    PgReply reply;
    // An empty token or an unknown type leaves reply without results, which the check below treats
    // as failure.
    if (!token.isEmpty() && !confirm.sql.isEmpty()) {
        const QList<PgStatement> confirmLink { authRole(), confirm };
        reply = co_await m_pool.run(confirmLink);
    }
    QUrl target(safeRedirect(request.queryValue(u"redirect_to"_s)));
    // On failure, the error parameters are added to the caller's redirect_to, after safeRedirect.
    if (!reply.ok() || reply.results.isEmpty() || reply.last().rows.isEmpty()) {
        QUrlQuery query(target);
        query.addQueryItem(u"error"_s, u"access_denied"_s);
        query.addQueryItem(u"error_code"_s, u"otp_expired"_s);
        query.addQueryItem(u"error_description"_s, u"Email link is invalid or has expired"_s);
        target.setQuery(query);
    } else if (const PgValue flowRedirect = reply.last().value(0, 1)) {
        target = QUrl(QString::fromUtf8(*flowRedirect));
        QUrlQuery query(target);
        query.addQueryItem(u"code"_s, code);
        target.setQuery(query);
    }
    // 303 makes the browser follow the redirect with a GET.
    co_return HttpResponse::redirect(target.toString(QUrl::FullyEncoded).toUtf8(), 303);
}
