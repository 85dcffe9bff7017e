#pragma once

#include <QDateTime>
#include <functional>

class Providers;

// The moment every picture shows: a Thursday morning.
QDateTime galleryNow();

// Fills the store behind `providers` with a realistic week of a user in the middle of a move: projects
// and goals, three finished past days (a streak), today's list with one task done, a backlog, today's
// available time with a buffer and a note of unplanned time. Titles in English or German.
// `setNow` sets the providers' clock, so past days are written on their own date.
void seedGalleryStore(Providers &providers, bool english, const std::function<void(QDateTime)> &setNow);
