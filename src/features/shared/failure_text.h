#pragma once

#include <QString>
#include <exception>

// What a failed action tells the user, in the interface language: what failed, that nothing was
// lost, and what to do. Screens show it after "That did not work: ". A failure of the backend's
// sign-in says what the server refused, in the same words the sign-in screen uses; a failed table
// read or write (the sync) says whether the server was out of reach or refused. The technical text
// goes to the log (tavrel.store for the store's failures, tavrel.sync for the tables', tavrel.ui for
// anything else) and never to the screen. Every controller's action wrapper reports its failures through this
// one function.
QString failureText(const std::exception &error);

// What a screen shows in place of a list that could not be read; empty while `technical` (the
// watched query's error) is empty. The technical text goes to the log once per distinct text, as
// screens ask for this on every re-evaluation.
QString loadFailureText(const QString &technical);
