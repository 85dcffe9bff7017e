#pragma once

#include "functions/ai_request.h"

#include <QJsonObject>
#include <optional>

// Turns a model's reply into the answer shape of its action, or nothing when the reply does not
// fit. The app only ever receives what comes out of here (or an error object).
std::optional<QJsonObject> validateAiAnswer(const AiRequest &request, const QString &modelText);
