#pragma once

#include "http/http_request.h"
#include "http/http_response.h"

// Error answers of the auth API in the shape the client asked for: with the version header
// {"code","message"} (the header echoed), without it {"code":<status>,"error_code","msg"}.
HttpResponse authError(const HttpRequest &request, int status, const QString &code, const QString &message,
    const QJsonObject &extra = {});
